#pragma once

#include <QPair>
#include <QString>
#include <QStringList>
#include <QVector>

/// The address of a database on a PostgreSQL server,
/// "postgresql://user:password@host:port/name?parameter=value".
///
/// What it leaves out is taken where PostgreSQL's own programs take it: from the variables PGHOST, PGUSER,
/// PGPASSWORD, PGSERVICE and so on, the service and password files.
class PostgresAddress {
public:
    /// Whether a text is meant as an address: it begins with "postgresql://" or "postgres://".
    static bool isAddress(const QString& text);

    /// Exception if the text is no valid address; it does not repeat the text, which may hold a password.
    explicit PostgresAddress(const QString& text);

    /// Server and database as a person knows them, in one line and without a password.
    QString place() const;

    /// A text in which passwords, those of the environment as well, are replaced by "***".
    QString withoutSecrets(const QString& text) const;

    /// The stated parameters by the names that PostgreSQL gives them.
    const QVector<QPair<QString, QString>>& parameters() const { return m_parameters; }
    /// An empty text for one that is not stated.
    QString parameter(const QString& name) const;

private:
    QVector<QPair<QString, QString>> m_parameters;
    QStringList m_secrets;
};

#include "support/testmain.h"

#include <database/exception.h>
#include <database/postgresaddress.h>

/// Addresses of databases, without a server.
class tst_postgresaddress : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void tellsAddressesFromFiles();
    void tellsThePlaceWithoutPassword_data();
    void tellsThePlaceWithoutPassword();
    void refusesWithoutRepeating_data();
    void refusesWithoutRepeating();
    void hidesPasswords();
};

void tst_postgresaddress::tellsAddressesFromFiles()
{
    QVERIFY(PostgresAddress::isAddress(QStringLiteral("postgresql://host/name")));
    QVERIFY(PostgresAddress::isAddress(QStringLiteral("postgres://")));
    for (const char* const file :
        {"", "postgresql", "postgresql:/x", "/a/postgresql://b", "desk.sqlite", ":memory:"})
        QVERIFY(!PostgresAddress::isAddress(QString::fromLatin1(file)));
}

void tst_postgresaddress::tellsThePlaceWithoutPassword_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("place");
    const auto row = [](const char* address, const char* place) {
        QTest::newRow(address) << QString::fromUtf8(address) << QString::fromUtf8(place);
    };
    row("postgresql://trader:secret@market:5433/chains?sslmode=require", "market:5433/chains");
    row("postgresql://trader:secret@market/chains", "market/chains");
    row("postgresql:///chains?host=/run/pg&password=secret", "/run/pg/chains");
    row("postgresql://?service=desk", "service desk");
    row("postgresql://", "PostgreSQL");
    row("postgresql://[::1]:9/x", "::1:9/x");
    row("postgresql://u:secret@h/secret", "h/***");
}

void tst_postgresaddress::tellsThePlaceWithoutPassword()
{
    QFETCH(QString, address);
    QFETCH(QString, place);
    const PostgresAddress parsed(address);
    QCOMPARE(parsed.place(), place);
}

void tst_postgresaddress::refusesWithoutRepeating_data()
{
    QTest::addColumn<QString>("address");
    for (const char* const address : {"postgresql://u:secret@[::1/x", "postgresql://u:secret@h/x?nonsense=1",
             "postgresql://u:secret@h/x?=", "postgresql://u:secret%zz@h/x", "host=h password=secret",
             "secret", ""})
        QTest::newRow(*address ? address : "empty") << QString::fromLatin1(address);
}

void tst_postgresaddress::refusesWithoutRepeating()
{
    QFETCH(QString, address);
    QString text;
    try {
        const PostgresAddress parsed(address);
    } catch (const Exception& error) {
        text = error.text();
    }
    QVERIFY(text.startsWith(QLatin1String("The address of the PostgreSQL database is not valid")));
    QVERIFY(!text.contains(QLatin1String("secret")));
}

void tst_postgresaddress::hidesPasswords()
{
    qputenv("PGPASSWORD", "fromoutside");
    const PostgresAddress address(QStringLiteral("postgresql://u:in%20side@h/x?sslpassword=key"));
    qunsetenv("PGPASSWORD");
    QCOMPARE(address.withoutSecrets(QStringLiteral("a in side b fromoutside c key")),
        QStringLiteral("a *** b *** c ***"));
    QCOMPARE(address.parameter(QStringLiteral("user")), QStringLiteral("u"));
    QCOMPARE(address.parameter(QStringLiteral("port")), QString());
}

PLOT2D_TEST_MAIN(tst_postgresaddress)
#include "tst_postgresaddress.moc"

// The archive's connection string read as libpq reads it: a password is found wherever
// libpq would take one, and the program's bounds win over the string's own.

#include "archive/ConnectionString.h"
#include "resources/ConstsZVX.h"

#include <QtTest>

class TstConnectionString : public QObject
{
    Q_OBJECT

private slots:
    void problem_data();
    void problem();
    void limitsWin();
};

void TstConnectionString::problem_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("problem"); // empty: taken
    const QString password = QString::fromUtf8(ConstsZVX::ArchivePasswordRefused);
    const QString invalid = QString::fromUtf8(ConstsZVX::ArchiveConnectionInvalid);
    const QString uri = QString::fromUtf8(ConstsZVX::ArchiveUri);
    QTest::newRow("service") << "service=zorvex"
                             << "";
    QTest::newRow("host and database") << "host=/run/pg dbname=zvx"
                                       << "";
    QTest::newRow("blanks around =") << "host = serwer  dbname =zvx"
                                     << "";
    QTest::newRow("quoted value naming a password") << "application_name='password=x' dbname=zvx"
                                                    << "";
    QTest::newRow("escaped quote in a value") << R"(application_name='a\'b password=c' dbname=zvx)"
                                              << "";
    QTest::newRow("password after a blank") << "dbname=zvx password=tajne" << password;
    QTest::newRow("password after ;, which Qt makes a blank")
        << "dbname=zvx;password=tajne" << password;
    QTest::newRow("password first, upper case") << "PASSWORD='a b' dbname=zvx" << password;
    QTest::newRow("password with blanks around =") << "dbname=zvx password = x" << password;
    QTest::newRow("sslpassword") << "sslpassword=x sslkey=/k" << password;
    QTest::newRow("password in an address value")
        << "host=h dbname=postgresql://u:tajne@h/db" << password;
    QTest::newRow("password in a dbname libpq expands")
        << "dbname='host=h password=tajne'" << password;
    QTest::newRow("address with a password") << "postgresql://u:tajne@serwer/zvx" << password;
    QTest::newRow("short address with a password") << "postgres://u:tajne@serwer" << password;
    QTest::newRow("password among an address's parameters")
        << "postgres://serwer/zvx?sslmode=require&pass%77ord=tajne" << password;
    QTest::newRow("address without a password") << "postgresql://serwer/zvx" << uri;
    QTest::newRow("unterminated quote") << "dbname='zvx password=x" << invalid;
    QTest::newRow("keyword without =") << "dbname zvx" << invalid;
    QTest::newRow("= without keyword") << "=zvx" << invalid;
}

void TstConnectionString::problem()
{
    QFETCH(QString, text);
    QFETCH(QString, problem);
    QCOMPARE(ConnectionString::Problem(text), problem);
}

// "connect_timeout=0" (wait for ever) in the string, or ";"-joined: the program's own
// bounds come last, where libpq takes them.
void TstConnectionString::limitsWin()
{
    const auto parameters = ConnectionString::Parse(
        ConnectionString::WithLimits(QStringLiteral("dbname=zvx;connect_timeout=0"), 3));
    QVERIFY(parameters);
    QString timeout;
    for (const ConnectionString::Parameter& p : *parameters)
        if (p.keyword == QLatin1String("connect_timeout"))
            timeout = p.value;
    QCOMPARE(timeout, QStringLiteral("3"));
    QCOMPARE(parameters->first().keyword, QStringLiteral("dbname"));
}

QTEST_GUILESS_MAIN(TstConnectionString)
#include "tst_connectionstring.moc"

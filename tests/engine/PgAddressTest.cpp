#include "engine/EngineError.h"
#include "engine/ServerAddress.h"

#include <gtest/gtest.h>

using dao::ServerAddress;

namespace {

// The message of the failure parsing text raises (empty when it parses).
QString refusal(const QString &text)
{
    try {
        ServerAddress::parse(text);
    } catch (const dao::EngineError &e) {
        EXPECT_EQ(e.number(), 3001);
        return e.description();
    }
    return {};
}

QStringList keywordPairs(const ServerAddress &a, const QString &password)
{
    ServerAddress::Keywords k = a.keywords(password);
    const char *const *keys = k.keys();
    const char *const *values = k.values();
    QStringList pairs;
    for (int i = 0; keys[i]; ++i)
        pairs << QString::fromUtf8(keys[i]) + QLatin1Char('=') + QString::fromUtf8(values[i]);
    return pairs;
}

} // namespace

TEST(PgAddress, RecognisesServerAddressesOnly)
{
    EXPECT_TRUE(dao::isServerAddress(QStringLiteral("postgresql://srv/archivio")));
    EXPECT_TRUE(dao::isServerAddress(QStringLiteral("  POSTGRES://srv/archivio")));
    EXPECT_FALSE(dao::isServerAddress(QStringLiteral("/home/ufficio/tavorio.mdb")));
    EXPECT_FALSE(dao::isServerAddress(QStringLiteral("C:\\postgresql\\tavorio.mdb")));
    EXPECT_FALSE(dao::isServerAddress(QStringLiteral("postgresql:/srv")));
}

TEST(PgAddress, ParsesEveryPartAndShowsItBack)
{
    const ServerAddress a = ServerAddress::parse(
        QStringLiteral("postgresql://ufficio@server.comune.it:5433/tavorio%20sud?sslmode=require&connect_timeout=4"));
    EXPECT_EQ(a.role, QStringLiteral("ufficio"));
    EXPECT_EQ(a.host, QStringLiteral("server.comune.it"));
    EXPECT_EQ(a.port, 5433);
    EXPECT_EQ(a.database, QStringLiteral("tavorio sud"));
    EXPECT_EQ(a.sslmode, QStringLiteral("require"));
    EXPECT_EQ(a.connectTimeout, 4);
    EXPECT_EQ(a.displayText(), QStringLiteral("postgresql://ufficio@server.comune.it:5433/tavorio%20sud?sslmode=require"));

    const ServerAddress v6 = ServerAddress::parse(QStringLiteral("postgres://[::1]:6000/a"));
    EXPECT_EQ(v6.host, QStringLiteral("::1"));
    EXPECT_EQ(v6.port, 6000);
    EXPECT_EQ(v6.displayText(), QStringLiteral("postgresql://[::1]:6000/a"));

    // A socket folder given in the query, as the test server's administrator address does.
    const ServerAddress socket = ServerAddress::parse(QStringLiteral("postgresql://admin@/postgres?host=%2Ftmp%2Fpg%20x&port=22000"));
    EXPECT_EQ(socket.host, QStringLiteral("/tmp/pg x"));
    EXPECT_EQ(socket.port, 22000);
    EXPECT_EQ(socket.sslmode, QStringLiteral("verify-full"));
    EXPECT_EQ(ServerAddress::parse(socket.displayText()).host, socket.host);
}

TEST(PgAddress, KeywordsCarryEachValueApartSoNothingTypedAddsAKeyword)
{
    const ServerAddress a = ServerAddress::parse(QStringLiteral("postgresql://u@h/db%20sslmode%3Ddisable%20host%3Devil"));
    EXPECT_EQ(a.database, QStringLiteral("db sslmode=disable host=evil"));
    const QStringList pairs = keywordPairs(a, QStringLiteral("s3cr'et x=y"));
    EXPECT_EQ(pairs, (QStringList{"host=h", "user=u", "dbname=db sslmode=disable host=evil", "password=s3cr'et x=y",
                                  "sslmode=verify-full", "channel_binding=require", "connect_timeout=10", "keepalives=1",
                                  "keepalives_idle=5", "keepalives_interval=2", "keepalives_count=2",
                                  "tcp_user_timeout=10000", "application_name=tavorio"}));
    EXPECT_FALSE(keywordPairs(a, {}).join(',').contains(QLatin1String("password")));
}

TEST(PgAddress, RefusesMalformedAddressesInItalianWithoutRepeatingAPassword)
{
    for (const QString &text : {QStringLiteral("postgresql://ufficio:Segreto1@srv/db"),
                                QStringLiteral("postgresql://ufficio:Seg@reto1@srv/db"),
                                QStringLiteral("postgresql://srv/db?password=Segreto1"),
                                QStringLiteral("postgresql://ufficio:Seg?reto1@srv/db")}) {
        const QString message = refusal(text);
        EXPECT_TRUE(message.startsWith(QLatin1String("Indirizzo del server dell'archivio non valido"))) << message.toStdString();
        EXPECT_FALSE(message.contains(QLatin1String("reto1"))) << message.toStdString();
    }
    EXPECT_TRUE(refusal(QStringLiteral("postgresql://srv")).contains(QLatin1String("manca il nome del database")));
    EXPECT_TRUE(refusal(QStringLiteral("postgresql://srv:porta/db")).contains(QLatin1String("la porta")));
    EXPECT_TRUE(refusal(QStringLiteral("postgresql://srv:70000/db")).contains(QLatin1String("la porta")));
    EXPECT_TRUE(refusal(QStringLiteral("postgresql://srv/db?sslmode=sempre")).contains(QLatin1String("sslmode")));
    EXPECT_TRUE(refusal(QStringLiteral("postgresql://srv/db?options=-c%20x")).contains(QLatin1String("non ammessa")));
    EXPECT_TRUE(refusal(QStringLiteral("/tmp/tavorio.mdb")).contains(QLatin1String("postgresql://")));
}

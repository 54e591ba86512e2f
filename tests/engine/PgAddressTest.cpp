#include "engine/ArchiveLocation.h"
#include "engine/EngineError.h"
#include "engine/ServerAddress.h"

#include <gtest/gtest.h>

using dao::ServerAddress;

namespace {

// The message of the address failure `call` raises (empty when it raises none).
template <typename Call>
QString refusalOf(Call call)
{
    try {
        call();
    } catch (const dao::EngineError &e) {
        EXPECT_EQ(e.number(), 3001);
        return e.description();
    }
    return {};
}

// The message of the failure parsing text raises (empty when it parses).
QString refusal(const QString &text)
{
    return refusalOf([&] { ServerAddress::parse(text); });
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
    EXPECT_TRUE(dao::ArchiveLocation(QStringLiteral("postgresql://srv/archivio")).isServer());
    EXPECT_TRUE(dao::ArchiveLocation(QStringLiteral("  POSTGRES://srv/archivio")).isServer());
    EXPECT_FALSE(dao::ArchiveLocation(QStringLiteral("/home/ufficio/tavorio.mdb")).isServer());
    EXPECT_FALSE(dao::ArchiveLocation(QStringLiteral("C:\\postgresql\\tavorio.mdb")).isServer());
    EXPECT_FALSE(dao::ArchiveLocation(QStringLiteral("postgresql:/srv")).isServer());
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

// An address edited through its fields reads back as the same address: the scheme and the
// options as written, an option set again at the end with the binding its sslmode implies,
// fields assigned directly written too, and each edit checked as the parser checks it.
TEST(PgAddress, EditsKeepTheAddressAsWrittenAndParseBackTheSame)
{
    ServerAddress a = ServerAddress::parse(
        QStringLiteral("postgres://ufficio@/tavorio?sslmode=disable&host=%2Ftmp%2Fpg%20x&port=6000"));
    EXPECT_EQ(a.channelBinding, QStringLiteral("disable"));
    EXPECT_EQ(a.text(), QStringLiteral("postgres://ufficio@/tavorio?sslmode=disable&host=%2Ftmp%2Fpg%20x&port=6000"));
    a.setSslMode(QStringLiteral("require"));
    a.setSslRootCert(QStringLiteral("/etc/ufficio ca.crt"));
    a.role = QStringLiteral("anna rossi");
    a.sslKey = QStringLiteral("/k");
    EXPECT_EQ(a.channelBinding, QStringLiteral("require"));
    EXPECT_EQ(a.text(), QStringLiteral("postgres://anna%20rossi@/tavorio?host=%2Ftmp%2Fpg%20x&port=6000&sslmode=require"
                                       "&sslrootcert=%2Fetc%2Fufficio%20ca.crt&sslkey=%2Fk"));
    const ServerAddress back = ServerAddress::parse(a.text());
    EXPECT_EQ(keywordPairs(back, QStringLiteral("pw")), keywordPairs(a, QStringLiteral("pw")));

    EXPECT_ANY_THROW(a.setConnectTimeout(QStringLiteral("mai")));
    EXPECT_ANY_THROW(a.setSslMode(QStringLiteral("prefer")));
    // Edits complete an address before it is checked: a setting's sslmode decides over the one written.
    ServerAddress remote = ServerAddress::parseForEdit(QStringLiteral("postgresql://u@nas/db?sslmode=disable"));
    EXPECT_TRUE(refusalOf([&] { remote.checkUsable(); }).contains(QLatin1String("solo per un server su questo computer")));
    remote.setSslMode(QStringLiteral("verify-ca"));
    EXPECT_EQ(refusalOf([&] { remote.checkUsable(); }), QString());
    EXPECT_EQ(remote.text(), QStringLiteral("postgresql://u@nas/db?sslmode=verify-ca"));

    EXPECT_EQ(dao::addressWithRole(QStringLiteral("postgresql://ufficio@[::1]:5433/db?connect_timeout=4"), QStringLiteral("anna")),
              QStringLiteral("postgresql://anna@[::1]:5433/db?connect_timeout=4"));
    EXPECT_EQ(dao::addressWithRole(QStringLiteral(" postgresql://u:segreta@h/db"), QStringLiteral("anna")),
              QStringLiteral("postgresql://u:segreta@h/db"))
        << "a malformed address is left for the connection to refuse";
}

// The server named in tavorio.ini: the address as the connection gets it, the SSL key as its
// sslmode, and the settings refused before anything connects (a message that never repeats a
// password), read back through the real start-up and the folder choice of an installed program.

#include "AppTestSupport.h"

#include "app/ApplicationFolder.h"
#include "controls/TMessageBox.h"
#include "forms/main/ArchiveServerSetting.h"
#include "forms/main/StartupSequence.h"
#include "forms/main/Tfrm_main.h"
#include "forms/ErrorBox.h"
#include "store/TArcDatabase.h"

#include <QTemporaryDir>
#include <QUrl>
#include <gtest/gtest.h>
#include <vector>

namespace {

class ArchiveServerSettingTest : public testing::Test {
protected:
    ArchiveServerSetting read(const QByteArray &ini)
    {
        apptest::writeFile(m_dir.filePath(QStringLiteral("tavorio.ini")), ini);
        return readArchiveServerSetting(m_dir.filePath(QStringLiteral("tavorio.ini")));
    }
    QTemporaryDir m_dir;
};

TEST_F(ArchiveServerSettingTest, AddressAndSslModeMakeTheConnectionsAddress)
{
    EXPECT_EQ(readArchiveServerSetting(m_dir.filePath(QStringLiteral("tavorio.ini"))).address, QString());
    EXPECT_EQ(read("[frm_main]\r\nTop=10\r\n").address, QString()) << "a layout store alone means the file";
    EXPECT_EQ(read("[Server]\r\nIndirizzo=\r\n").address, QString());

    EXPECT_EQ(read("[Server]\r\nIndirizzo=postgresql://ufficio@nas:5432/tavorio\r\n").address,
              QStringLiteral("postgresql://ufficio@nas:5432/tavorio"));
    const ArchiveServerSetting tls = read("[frm_main]\nTop=1\n[server]\nindirizzo=postgres://ufficio@nas/tavorio\nSSL=Require\n");
    EXPECT_EQ(tls.address, QStringLiteral("postgres://ufficio@nas/tavorio?sslmode=require"));
    EXPECT_TRUE(tls.problem.isEmpty());
    // The key decides over an sslmode written in the address; other parameters stay.
    EXPECT_EQ(read("[Server]\nIndirizzo=postgresql://u@h/db?sslmode=disable&connect_timeout=5\nSSL=verify-full\n").address,
              QStringLiteral("postgresql://u@h/db?connect_timeout=5&sslmode=verify-full"));

    // The authority's file is found in the application folder; the wait bounds every connect.
    const ArchiveServerSetting office = read("[Server]\nIndirizzo=postgresql://sportello@nas/tavorio\n"
                                             "Certificato=ufficio ca.crt\nAttesa=4\n");
    EXPECT_EQ(office.address, QStringLiteral("postgresql://sportello@nas/tavorio?sslrootcert=")
                                  + QString::fromUtf8(QUrl::toPercentEncoding(m_dir.filePath(QStringLiteral("ufficio ca.crt"))))
                                  + QStringLiteral("&connect_timeout=4"));
    EXPECT_TRUE(read("[Server]\nIndirizzo=postgresql://u@nas/db\nAttesa=mai\n").problem.contains(QStringLiteral("connect_timeout")));
}

TEST_F(ArchiveServerSettingTest, RefusedSettingsSayWhyWithoutThePassword)
{
    for (const QByteArray address : {QByteArray("postgresql://ufficio:Segreta1@nas/tavorio"),
                                     QByteArray("postgresql://nas/tavorio?password=Segreta1")}) {
        const ArchiveServerSetting setting = read("[Server]\nIndirizzo=" + address + "\n");
        EXPECT_TRUE(setting.address.isEmpty());
        EXPECT_TRUE(setting.problem.contains(QStringLiteral("non deve contenere la password"))) << setting.problem.toStdString();
        EXPECT_FALSE(setting.problem.contains(QStringLiteral("Segreta1")));
    }
    const ArchiveServerSetting foreign = read("[Server]\nIndirizzo=mysql://nas/tavorio\n");
    EXPECT_TRUE(foreign.address.isEmpty());
    EXPECT_TRUE(foreign.problem.startsWith(QStringLiteral("   L'indirizzo del server dell'archivio in tavorio.ini non è valido")));
    const ArchiveServerSetting badSsl = read("[Server]\nIndirizzo=postgresql://u@h/db\nSSL=sempre\n");
    EXPECT_TRUE(badSsl.address.isEmpty());
    EXPECT_EQ(badSsl.problem, QStringLiteral("   Il valore SSL=sempre in tavorio.ini non è valido: usate verify-full, "
                                             "verify-ca, require, disable.   "));
    // A link that would try again without TLS, or go without it across the network, is no setting.
    EXPECT_TRUE(read("[Server]\nIndirizzo=postgresql://u@h/db\nSSL=prefer\n").address.isEmpty());
    const ArchiveServerSetting plain = read("[Server]\nIndirizzo=postgresql://u@nas/db\nSSL=disable\n");
    EXPECT_TRUE(plain.address.isEmpty());
    EXPECT_TRUE(plain.problem.contains(QStringLiteral("solo per un server su questo computer"))) << plain.problem.toStdString();
    EXPECT_EQ(read("[Server]\nIndirizzo=postgresql://u@127.0.0.1/db?channel_binding=disable\n").address,
              QStringLiteral("postgresql://u@127.0.0.1/db?channel_binding=disable"));
}

TEST_F(ArchiveServerSettingTest, AFolderNamingAServerHoldsAnArchive)
{
    EXPECT_FALSE(app::holdsArchive(m_dir.path()));
    read("[Server]\nIndirizzo=postgresql://ufficio@nas/tavorio\n");
    EXPECT_TRUE(app::holdsArchive(m_dir.path()));
}

// A refused setting ends the start-up before any connect, in the program's message box.
TEST(ArchiveServerStartup, ARefusedSettingEndsTheProgramWithoutConnecting)
{
    apptest::WorkingFolder folder;
    apptest::writeFile(folder.file(QStringLiteral("tavorio.ini")),
                       "[Server]\nIndirizzo=postgresql://ufficio:Segreta1@nas/tavorio\n");
    std::vector<QString> shown;
    const TMessageBox::ScopedExecHook hook([&](const TMessageBox::Request &request) {
        shown.push_back(request.text);
        return true;
    });
    int connects = 0;
    Tfrm_main window([&](Tfrm_main &w) {
        w.Database().OnBeforeConnect = [&](TArcDatabase &) { ++connects; };
        return Tfrm_main::realStartup(w);
    });

    EXPECT_EQ(window.startupOutcome(), StartupOutcome::ConnectionFailed);
    EXPECT_TRUE(window.endRequested());
    EXPECT_EQ(connects, 0);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_TRUE(shown[0].contains(QStringLiteral("non deve contenere la password")));
    EXPECT_FALSE(shown[0].contains(QStringLiteral("Segreta1")));
}

} // namespace

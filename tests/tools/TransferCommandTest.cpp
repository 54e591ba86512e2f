// trasferisci as the real executable: a whole archive, with a table of pictures added and
// cards deleted, copied to the test server (a file when the tests run without one) and back
// to an encrypted file, every row, key and key counter equal to the original's; crea-archivio
// and verifica on a server address; the targets refused; and the row-by-row comparison the
// command checks its copies with.

#include "tests/tools/ToolsHarness.h"

#include "archive/ArchiveComparison.h"
#include "archive/CliError.h"
#include "engine/Constants.h"
#include "engine/DBEngine.h"
#include "engine/Database.h"
#include "engine/Recordset.h"
#include "engine/Workspace.h"
#include "store/Schema.h"
#include "tests/support/PgTestServer.h"
#include "tests/support/TestArchive.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {

const QString kPictures = QStringLiteral("Foto");

// Every byte value, a long run and an empty picture: what a lossy text path would change.
std::vector<QByteArray> pictures()
{
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all.append(char(b));
    return {all, QByteArray(200000, '\xff') + all, QByteArray()};
}

using toolstest::withArchive;

// Adds a table of pictures (a key counter, a link, a binary field, a caption) to an archive.
void addPictures(const QString &path)
{
    withArchive(path, {}, [](dao::Database &db) {
        db.CreateTable({kPictures,
                        {{QStringLiteral("ID_FOTO"), dao::dbLong, 0, true, false, {}, {}},
                         {QStringLiteral("ID_SCHEDA"), dao::dbLong, 0, false, true, {}, {}},
                         {QStringLiteral("Immagine"), dao::dbLongBinary, 0, false, false, {}, {}},
                         {QStringLiteral("Didascalia"), dao::dbText, 50, false, false, {}, {}}}});
        auto rs = db.OpenRecordset(kPictures, dao::dbOpenDynaset);
        qint64 card = 0;
        for (const QByteArray &picture : pictures()) {
            rs->AddNew();
            rs->field(QStringLiteral("ID_SCHEDA")).setValue(dao::Value(++card));
            if (!picture.isEmpty())
                rs->field(QStringLiteral("Immagine")).setValue(dao::Value(picture));
            rs->field(QStringLiteral("Didascalia")).setValue(dao::Value(QStringLiteral("Foto n° %1 è").arg(card)));
            rs->Update();
        }
    });
}

void deleteCard(const QString &path, qint64 card)
{
    withArchive(path, {}, [&](dao::Database &db) {
        db.OpenRecordset(QStringLiteral("Select * From [Anagrafica] Where [ID_SCHEDA] = %1;").arg(card))->Delete();
    });
}

// Adds a card; the key the archive gave it.
qint64 addCard(const QString &path, const QString &password)
{
    qint64 key = 0;
    withArchive(path, password, [&](dao::Database &db) {
        auto rs = db.OpenRecordset(QStringLiteral("Anagrafica"), dao::dbOpenDynaset);
        rs->AddNew();
        rs->field(QStringLiteral("Capofamiglia")).setValue(dao::Value(QStringLiteral("Nuova")));
        rs->Update();
        rs->setBookmark(rs->LastModified());
        key = rs->field(QStringLiteral("ID_SCHEDA")).value().asInt();
    });
    return key;
}

// trasferisci DA A, the two passwords on standard input.
toolstest::CommandResult transfer(const QString &from, const QString &to, const QString &fromPassword = {},
                                  const QString &toPassword = {})
{
    return toolstest::runCli({QStringLiteral("trasferisci"), from, to, QStringLiteral("--password-stdin")}, {},
                             (fromPassword + QLatin1Char('\n') + toPassword + QLatin1Char('\n')).toUtf8());
}

class TransferCommandTest : public testing::Test {
protected:
    QString path(const char *name) const { return m_dir.filePath(QString::fromLatin1(name)); }
    // The second place of a round trip: a database of the test server where one runs.
    void SetUp() override
    {
        m_middle = testsupport::pgAvailable() ? testsupport::newPgDatabase() : path("intermedio.mdb");
        m_middlePassword = testsupport::pgAvailable() ? testsupport::pgOfficePassword() : QString();
    }
    QTemporaryDir m_dir;
    QString m_middle;
    QString m_middlePassword;
};

TEST_F(TransferCommandTest, RoundTripKeepsEveryTableKeyAndPicture)
{
    testsupport::createArchive(path("a.mdb"), {}, 25);
    addPictures(path("a.mdb"));
    withArchive(path("a.mdb"), {}, [](dao::Database &db) {
        db.CreateQueryDef(QStringLiteral("Schede di Roma"), QStringLiteral("Select * From [Anagrafica] Where [Citta] = \"Roma\";"));
        db.CreateQueryDef(QStringLiteral("Senza ISEE"), QStringLiteral("Select * From [Anagrafica] Where [Scad_ISEE] IS NULL;"));
    });
    // Keys with a gap, and a counter beyond the last key left.
    deleteCard(path("a.mdb"), 7);
    deleteCard(path("a.mdb"), 25);

    const auto there = transfer(path("a.mdb"), m_middle, {}, m_middlePassword);
    ASSERT_EQ(there.exitCode, 0) << there.err.toStdString();
    const auto counted = toolstest::verify(toolstest::Mode::Executable, m_middle, m_middlePassword);
    ASSERT_EQ(counted.exitCode, 0) << counted.err.toStdString();
    EXPECT_TRUE(counted.out.startsWith(QStringLiteral("Anagrafica 23\n"))) << counted.out.toStdString();
    const auto back = transfer(m_middle, path("c.mdb"), m_middlePassword, QStringLiteral("segreto"));
    ASSERT_EQ(back.exitCode, 0) << back.err.toStdString();
    EXPECT_TRUE(back.out.contains(QStringLiteral("9 tabelle"))) << back.out.toStdString();

    // Read back independently of the command's own comparison.
    toolstest::ArchiveProbe original(path("a.mdb"));
    toolstest::ArchiveProbe copy(path("c.mdb"), QStringLiteral("segreto"));
    QStringList tables;
    for (const dao::TableSpec &table : schema::archiveTables())
        tables << table.name;
    // The history of the deleted cards came along.
    tables << kPictures << QStringLiteral("Storia");
    EXPECT_FALSE(original.dump(QStringLiteral("Storia")).isEmpty());
    for (const QString &table : tables)
        EXPECT_EQ(copy.dump(table), original.dump(table)) << table.toStdString();
    const std::vector<dao::Value> copied = copy.column(kPictures, QStringLiteral("Immagine"));
    ASSERT_EQ(copied.size(), pictures().size());
    EXPECT_EQ(copied[0].asBytes(), pictures()[0]);
    EXPECT_EQ(copied[1].asBytes(), pictures()[1]);
    EXPECT_TRUE(copied[2].isNull());
    const auto queries = [](dao::Database &db) {
        QStringList texts;
        for (const dao::QueryDefInfo &query : db.QueryDefs())
            texts << query.name + QLatin1Char('=') + query.sql;
        return texts;
    };
    EXPECT_EQ(queries(copy.db()), queries(original.db()));
    EXPECT_EQ(queries(copy.db()).size(), 2);
    EXPECT_EQ(copy.column(QStringLiteral("Anagrafica"), QStringLiteral("ID_SCHEDA")),
              original.column(QStringLiteral("Anagrafica"), QStringLiteral("ID_SCHEDA")));

    // The copy is encrypted: without its password it does not open.
    EXPECT_EQ(toolstest::verify(toolstest::Mode::Executable, path("c.mdb")).exitCode, int(cli::ExitCode::BadPassword));
    // A card added to the copy takes the key the original would give, and the copy records it.
    EXPECT_EQ(addCard(path("c.mdb"), QStringLiteral("segreto")), addCard(path("a.mdb"), {}));
    toolstest::ArchiveProbe recorded(path("c.mdb"), QStringLiteral("segreto"));
    const QStringList history = recorded.dump(QStringLiteral("Storia"));
    EXPECT_EQ(history.filter(QStringLiteral("|inserimento|Capofamiglia||Nuova")).size(), 1);
}

TEST_F(TransferCommandTest, ServerArchiveIsMadeOnceInAnEmptyDatabase)
{
    if (!testsupport::pgAvailable())
        GTEST_SKIP() << "no test server";
    const auto made = toolstest::create(toolstest::Mode::Executable, m_middle, cli::ArchiveContents::demo(), m_middlePassword);
    ASSERT_EQ(made.exitCode, 0) << made.err.toStdString();
    ASSERT_EQ(toolstest::create(toolstest::Mode::Executable, path("demo.mdb"), cli::ArchiveContents::demo()).exitCode, 0);
    const auto onServer = toolstest::verify(toolstest::Mode::Executable, m_middle, m_middlePassword);
    EXPECT_EQ(onServer.exitCode, 0) << onServer.err.toStdString();
    EXPECT_EQ(onServer.out, toolstest::verify(toolstest::Mode::Executable, path("demo.mdb")).out);
    toolstest::ArchiveProbe server(m_middle, m_middlePassword);
    toolstest::ArchiveProbe file(path("demo.mdb"));
    EXPECT_EQ(server.dump(QStringLiteral("Anagrafica")), file.dump(QStringLiteral("Anagrafica")));
    EXPECT_EQ(server.dump(QStringLiteral("Stampe")), file.dump(QStringLiteral("Stampe")));

    // A database that holds tables is never written: neither made again nor a target.
    const auto again = toolstest::create(toolstest::Mode::Executable, m_middle, cli::ArchiveContents::demo(), m_middlePassword);
    EXPECT_EQ(again.exitCode, int(cli::ExitCode::Refused));
    EXPECT_TRUE(again.err.contains(QStringLiteral("contiene già delle tabelle"))) << again.err.toStdString();
    const auto over = transfer(path("demo.mdb"), m_middle, {}, m_middlePassword);
    EXPECT_EQ(over.exitCode, int(cli::ExitCode::Refused));
    const auto wrong = transfer(path("demo.mdb"), testsupport::newPgDatabase(), {}, QStringLiteral("sbagliata"));
    EXPECT_EQ(wrong.exitCode, int(cli::ExitCode::BadPassword)) << wrong.err.toStdString();
    EXPECT_FALSE(wrong.err.contains(QStringLiteral("sbagliata")));
    EXPECT_EQ(server.dump(QStringLiteral("Anagrafica")), file.dump(QStringLiteral("Anagrafica")));
}

TEST_F(TransferCommandTest, ListsAndStatisticsReadAServerArchiveAsTheirFile)
{
    if (!testsupport::pgAvailable())
        GTEST_SKIP() << "no test server";
    ASSERT_EQ(toolstest::create(toolstest::Mode::Executable, m_middle, cli::ArchiveContents::demo(), m_middlePassword).exitCode, 0);
    ASSERT_EQ(toolstest::create(toolstest::Mode::Executable, path("demo.mdb"), cli::ArchiveContents::demo()).exitCode, 0);
    // A server's archive takes its lists from the folder the command runs in.
    ASSERT_TRUE(QDir(m_dir.path()).mkdir(QStringLiteral("stampe")));
    ASSERT_TRUE(QFile::copy(QStringLiteral(TAVORIO_SOURCE_DIR "/data/stampe/elenco_fascia.qnf"),
                            path("stampe/elenco_fascia.qnf")));
    const auto run = [&](const QString &archive, const QString &password, QStringList args) {
        args.insert(1, archive);
        args << QStringLiteral("--password-stdin");
        return toolstest::runCli(args, m_dir.path(), (password + QLatin1Char('\n')).toUtf8());
    };
    // Both runs write one file: the second replaces the first, as asked.
    const QStringList print{QStringLiteral("stampa"), QStringLiteral("--elenco"), QStringLiteral("Elenco per fascia"),
                            QStringLiteral("--pdf"), QStringLiteral("elenco.pdf"), QStringLiteral("--sovrascrivi")};
    const auto fromFile = run(path("demo.mdb"), {}, print);
    ASSERT_EQ(fromFile.exitCode, 0) << fromFile.err.toStdString();
    const auto fromServer = run(m_middle, m_middlePassword, print);
    ASSERT_EQ(fromServer.exitCode, 0) << fromServer.err.toStdString();
    EXPECT_TRUE(fromFile.out.startsWith(QStringLiteral("Stampate "))) << fromFile.out.toStdString();
    EXPECT_EQ(fromServer.out, fromFile.out);   // the same number of pages
    const QStringList statistics{QStringLiteral("statistiche"), QStringLiteral("--al"), QStringLiteral("01/06/2026")};
    const auto counted = run(m_middle, m_middlePassword, statistics);
    EXPECT_EQ(counted.exitCode, 0) << counted.err.toStdString();
    EXPECT_EQ(counted.out, run(path("demo.mdb"), {}, statistics).out);
}

TEST_F(TransferCommandTest, ACopyTheServerRefusesHalfwayIsReported)
{
    if (!testsupport::pgAvailable())
        GTEST_SKIP() << "no test server";
    testsupport::createArchive(path("a.mdb"), {}, 3);
    // A text the file keeps and the server refuses (a zero character in it).
    withArchive(path("a.mdb"), {}, [](dao::Database &db) {
        auto rs = db.OpenRecordset(QStringLiteral("Anagrafica"), dao::dbOpenDynaset);
        rs->Edit();
        rs->field(QStringLiteral("Note")).setValue(dao::Value(QStringLiteral("prima") + QChar(0) + QStringLiteral("dopo")));
        rs->Update();
    });
    const auto copied = transfer(path("a.mdb"), m_middle, {}, m_middlePassword);
    EXPECT_EQ(copied.exitCode, int(cli::ExitCode::Refused));
    EXPECT_TRUE(copied.err.contains(QStringLiteral("carattere nullo"))) << copied.err.toStdString();
    EXPECT_TRUE(copied.err.contains(QStringLiteral("svuotarlo prima di riprovare"))) << copied.err.toStdString();
    // Nothing of the copy stayed: what is left is marked as an unfinished copy.
    const auto left = toolstest::verify(toolstest::Mode::Executable, m_middle, m_middlePassword);
    EXPECT_EQ(left.exitCode, int(cli::ExitCode::Damaged)) << left.err.toStdString();
    EXPECT_EQ(cli::userTables(toolstest::ArchiveProbe(m_middle, m_middlePassword).db()),
              QStringList{QStringLiteral("CopiaNonTerminata")});
    // And a second try is refused until the database is emptied.
    EXPECT_EQ(transfer(path("a.mdb"), m_middle, {}, m_middlePassword).exitCode, int(cli::ExitCode::Refused));
}

TEST_F(TransferCommandTest, RefusesWhatItMustNotTouch)
{
    testsupport::createArchive(path("a.mdb"), QStringLiteral("giusta"), 2);
    toolstest::writeFile(path("esiste.mdb"), "appunti\n");

    const auto existing = transfer(path("a.mdb"), path("esiste.mdb"), QStringLiteral("giusta"));
    EXPECT_EQ(existing.exitCode, int(cli::ExitCode::Refused));
    EXPECT_TRUE(existing.err.contains(QStringLiteral("esiste già"))) << existing.err.toStdString();
    EXPECT_EQ(toolstest::fileBytes(path("esiste.mdb")), QByteArray("appunti\n"));

    const auto wrong = transfer(path("a.mdb"), path("b.mdb"), QStringLiteral("sbagliata"));
    EXPECT_EQ(wrong.exitCode, int(cli::ExitCode::BadPassword));
    EXPECT_FALSE(wrong.err.contains(QStringLiteral("sbagliata")));
    EXPECT_FALSE(QFileInfo::exists(path("b.mdb")));

    const auto missing = transfer(path("manca.mdb"), path("b.mdb"));
    EXPECT_EQ(missing.exitCode, int(cli::ExitCode::NotAnArchive));
    EXPECT_FALSE(QFileInfo::exists(path("b.mdb")));

    const auto usage = toolstest::runCli({QStringLiteral("trasferisci"), path("a.mdb")});
    EXPECT_EQ(usage.exitCode, int(cli::ExitCode::Usage));

    // A password written in an address is refused and never repeated.
    for (const QStringList &args : {QStringList{QStringLiteral("trasferisci"), path("a.mdb"),
                                                QStringLiteral("postgresql://ufficio:sEgReTo@127.0.0.1/tavorio")},
                                    QStringList{QStringLiteral("verifica"), QStringLiteral("postgres://ufficio:sEgReTo@server/t")}}) {
        const auto refused = toolstest::runCli(args);
        EXPECT_EQ(refused.exitCode, int(cli::ExitCode::Usage));
        EXPECT_TRUE(refused.err.contains(QStringLiteral("password"))) << refused.err.toStdString();
        EXPECT_FALSE(refused.err.contains(QStringLiteral("sEgReTo")) || refused.out.contains(QStringLiteral("sEgReTo")));
    }
}

TEST_F(TransferCommandTest, ComparisonNamesTheRowAndFieldThatDiffer)
{
    testsupport::createArchive(path("a.mdb"), {}, 3);
    addPictures(path("a.mdb"));
    ASSERT_EQ(transfer(path("a.mdb"), path("b.mdb")).exitCode, 0);
    withArchive(path("b.mdb"), {}, [](dao::Database &db) {
        auto rs = db.OpenRecordset(kPictures, dao::dbOpenDynaset);
        rs->Move(1);
        QByteArray changed = pictures()[1];
        changed[100000] = 'x';
        rs->Edit();
        rs->field(QStringLiteral("Immagine")).setValue(dao::Value(changed));
        rs->Update();
    });
    toolstest::ArchiveProbe a(path("a.mdb"));
    toolstest::ArchiveProbe b(path("b.mdb"));
    const cli::Comparison same = cli::compareArchives(a.db(), a.db());
    EXPECT_TRUE(same.differences.isEmpty());
    EXPECT_EQ(same.tables, 9);
    const cli::Comparison differ = cli::compareArchives(a.db(), b.db());
    ASSERT_EQ(differ.differences.size(), 1) << differ.differences.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(differ.differences[0].startsWith(QStringLiteral("Tabella Foto, riga 2, campo Immagine: 200256 byte [")))
        << differ.differences[0].toStdString();
}

} // namespace

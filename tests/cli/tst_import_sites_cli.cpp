// kelpo-cli import-sites: the load is kept without questions, what was added is
// printed, and a refusal changes nothing.
#include "book/book_file.h"
#include "cli/cli.h"
#include "platform/database.h"
#include "support/cli_run.h"
#include "support/temp_book.h"

#include <QtTest>

using namespace kelpo;

class TestImportSitesCli : public QObject {
    Q_OBJECT

  private slots:
    void importsAndKeepsTheLoad()
    {
        test::TempProgramFolder folder;
        folder.copyShipped(book::kTemplateFile);
        const QString source = folder.copyShipped(book::kSampleBook, "SAMPLE.MDB");
        const QString dest = folder.file("NEW.MDB");
        const int sites = Database::open(source)->scalar("SELECT count(*) FROM Records WHERE Name <> ''").toInt();
        const test::CliRun r = test::RunCliCommand({"import-sites", dest, source});
        QCOMPARE(r.code, 0);
        QVERIFY2(r.err.isEmpty(), qPrintable(r.err));
        QVERIFY(r.outLines().contains(QStringLiteral("Sites added: %1").arg(sites)));
        QCOMPARE(Database::open(dest)->scalar("SELECT count(*) FROM Records").toInt(), sites);

        // A second run finds every site there already.
        const test::CliRun again = test::RunCliCommand({"import-sites", dest, source});
        QCOMPARE(again.code, 0);
        QVERIFY(again.outLines().contains("Sites added: 0"));
        // With --allow-duplicates they are copied again.
        QVERIFY(test::RunCliCommand({"import-sites", dest, source, "--allow-duplicates"})
                    .outLines()
                    .contains(QStringLiteral("Sites added: %1").arg(sites)));
    }

    void refusesWhatIsNotABook()
    {
        test::TempProgramFolder folder;
        const QString dest = folder.copyShipped(book::kTemplateFile, "DEST.MDB");
        test::WriteFile(folder.file("NOTES.MDB"), "not a Book");
        const QByteArray before = test::FolderFingerprint(folder.path());
        const test::CliRun r = test::RunCliCommand({"import-sites", dest, folder.file("NOTES.MDB")});
        QCOMPARE(r.code, 2);
        QVERIFY2(r.err.contains("is not a Kelpo Book file"), qPrintable(r.err));
        QCOMPARE(test::FolderFingerprint(folder.path()), before);
        QCOMPARE(test::RunCliCommand({"import-sites", dest}).code, 2);
    }
};

QTEST_GUILESS_MAIN(TestImportSitesCli)
#include "tst_import_sites_cli.moc"

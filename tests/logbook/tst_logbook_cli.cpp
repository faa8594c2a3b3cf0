// kelpo-cli log: a site's log entries in the log window's order, in the three formats.
#include "book/book_file.h"
#include "cli/cli.h"
#include "support/cli_run.h"
#include "support/temp_book.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

using namespace kelpo;
using kelpo::test::TempProgramFolder;

namespace {

using Run = test::CliRun;
Run run(const QStringList &args) { return test::RunCliCommand(args); }

} // namespace

class TestLogbookCli : public QObject {
    Q_OBJECT

    TempProgramFolder folder;
    QString sample;

  private slots:
    void initTestCase()
    {
        sample = folder.copyShipped(book::kSampleBook);
        // A second entry of site 1 in the older forms another tool may have written, with a
        // comma, a quote and a line break in its notes.
        test::PlainSql(sample, "INSERT INTO Log (SiteID, Date, StartTime, EndTime, Buddy, Comment) VALUES "
                               "(1, '7/4/98', '1899-12-30 07:05:00', '8:15 PM', 'Ann', 'Reef, \"big\"\nfish')");
    }

    // The entries come in the window's order with every Log column, dates and
    // times in the Book's own forms, texts exactly as stored.
    void log_formats()
    {
        const QByteArray before = test::FolderFingerprint(folder.path());
        Run r = run({"log", sample, "--site", "1", "--format", "json"});
        QCOMPARE(r.code, 0);
        QVERIFY(r.err.isEmpty());
        const QStringList lines = r.outLines();
        QCOMPARE(lines.size(), 2);
        const QJsonObject first = QJsonDocument::fromJson(lines[0].toUtf8()).object();
        const QJsonObject second = QJsonDocument::fromJson(lines[1].toUtf8()).object();
        QCOMPARE(first.size(), 24);
        QCOMPARE(first.value("Buddy").toString(), QStringLiteral("Mike R."));
        QCOMPARE(first.value("Date").toString(), QStringLiteral("1997-06-14"));
        QCOMPARE(first.value("BPressure").toDouble(), 30.02);
        QCOMPARE(second.value("Date").toString(), QStringLiteral("1998-07-04"));
        QCOMPARE(second.value("StartTime").toString(), QStringLiteral("07:05"));
        QCOMPARE(second.value("EndTime").toString(), QStringLiteral("20:15"));
        QVERIFY(second.value("Qty").isNull());
        QCOMPARE(second.value("Comment").toString(), QStringLiteral("Reef, \"big\"\nfish"));

        r = run({"log", sample, "--site", "1", "--format", "csv"});
        QCOMPARE(r.code, 0);
        QVERIFY(r.out.startsWith(QStringLiteral("ID,SiteID,Date,StartTime,EndTime,BottomTime,")));
        QVERIFY(r.out.contains(QStringLiteral(",\"Reef, \"\"big\"\"\nfish\"\n")));

        r = run({"log", sample, "--site", "1"});
        QCOMPARE(r.code, 0);
        QCOMPARE(r.outLines().size(), 3); // the header and one line per entry
        QVERIFY(r.outLines().at(0).startsWith(QStringLiteral("ID  SiteID  Date")));
        QVERIFY(r.outLines().at(2).contains(QStringLiteral("Reef, \"big\" fish")));
        QCOMPARE(test::FolderFingerprint(folder.path()), before); // read-only
    }

    // None: a site without entries, a site that is not in the Book (its entries
    // left behind count for nothing); bad numbers are bad usage.
    void log_noneAndBadUsage_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("message");

        QTest::newRow("site without entries") << QStringList{"--site", "2"} << 1 << "site 2 has no log entries";
        QTest::newRow("no such site") << QStringList{"--site", "999"} << 1 << "there is no site 999";
        QTest::newRow("site number missing") << QStringList{} << 2 << "option --site is required";
        QTest::newRow("site not a number") << QStringList{"--site", "1x"} << 2 << "--site takes a site number";
        QTest::newRow("site zero") << QStringList{"--site", "0"} << 2 << "--site takes a site number";
        QTest::newRow("bad format") << QStringList{"--site", "1", "--format", "xml"} << 2
                                    << "--format must be table, csv or json";
    }

    void log_noneAndBadUsage()
    {
        QFETCH(QStringList, args);
        QFETCH(int, code);
        QFETCH(QString, message);
        const Run r = run(QStringList{"log", sample} + args);
        QCOMPARE(r.code, code);
        QVERIFY(r.out.isEmpty());
        QVERIFY2(r.err.contains(message), qPrintable(r.err));
    }

    void log_deletedSite()
    {
        const QString copy = folder.copyShipped(book::kSampleBook, QStringLiteral("GONE.MDB"));
        test::PlainSql(copy, "DELETE FROM Records WHERE ID = 17");
        const Run r = run({"log", copy, "--site", "17"});
        QCOMPARE(r.code, 1);
        QVERIFY(r.out.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestLogbookCli)
#include "tst_logbook_cli.moc"

// kelpo-cli report: the reports of File > Print as PDF files.
#include "book/book_file.h"
#include "cli/cli.h"
#include "support/cli_run.h"
#include "support/temp_book.h"

#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QtTest>

using namespace kelpo;
using kelpo::test::TempProgramFolder;

namespace {

using Run = test::CliRun;
Run run(const QStringList &args) { return test::RunCliCommand(args); }

QString pdfText(const QString &pdf)
{
    QProcess p;
    p.start(QStandardPaths::findExecutable("pdftotext"), {"-layout", pdf, "-"});
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The starts of the cells of a line as pdftotext -layout writes it: text
// after two blanks or more (a single blank stays inside a cell).
QList<int> cellStarts(const QString &line)
{
    QList<int> starts;
    for (int i = 0; i < line.size(); ++i)
        if (line.at(i) != ' ' && (i == 0 || (i >= 2 && line.at(i - 1) == ' ' && line.at(i - 2) == ' ')))
            starts << i;
    return starts;
}

} // namespace

class TestReportsCli : public QObject {
    Q_OBJECT

    TempProgramFolder folder;
    QString sample;

  private slots:
    void initTestCase() { sample = folder.copyShipped(book::kSampleBook); }

    void writesEachReport_data()
    {
        QTest::addColumn<QStringList>("words");
        QTest::addColumn<QString>("text");
        QTest::newRow("page") << QStringList{"page", "--site", "3"} << "Name: Capt'n Bob's Ledge";
        QTest::newRow("tab") << QStringList{"tab", "--region", "carolinas"} << "carolinas Tab Sites as of";
        QTest::newRow("sites") << QStringList{"sites"} << "List of Sites as of";
        QTest::newRow("duplicates") << QStringList{"duplicates"} << "END OF REPORT";
        QTest::newRow("counts") << QStringList{"counts"} << "Gulf - Panhandle";
    }
    void writesEachReport()
    {
        QFETCH(QStringList, words);
        QFETCH(QString, text);
        const QByteArray before = test::FolderFingerprint(folder.path());
        const QString pdf = folder.file(QStringLiteral("out/%1.pdf").arg(words.first()));
        QDir().mkpath(folder.file("out"));
        const Run r = run(QStringList{"report", sample} + words + QStringList{"--output", pdf});
        QCOMPARE(r.code, 0);
        QCOMPARE(r.out, pdf + "\n");
        const QString got = pdfText(pdf);
        QVERIFY2(got.contains(text), qPrintable(got));
        QVERIFY(got.contains("Page : 1"));
        QFile::remove(pdf);
        QDir().rmdir(folder.file("out"));
        QCOMPARE(test::FolderFingerprint(folder.path()), before); // read-only
    }

    // The tables as another program reads them: every cell of every row
    // starts where its column's heading starts, rows without TDs, without a
    // position or with long texts included; positions carry N and W.
    void tablesLineUp_data()
    {
        QTest::addColumn<QStringList>("words");
        QTest::addColumn<QString>("heading");
        QTest::newRow("sites") << QStringList{"sites"} << "No";
        QTest::newRow("tab") << QStringList{"tab", "--region", "Gulf - Panhandle"} << "No";
        QTest::newRow("duplicates") << QStringList{"duplicates"} << "Group";
    }
    void tablesLineUp()
    {
        QFETCH(QStringList, words);
        QFETCH(QString, heading);
        const QString book = folder.copyShipped(book::kSampleBook, "TABLES.MDB");
        test::PlainSql(book, "INSERT INTO Records (Name, Area, SiteType, Depth, TD1, TD2, LAT, L1, LON, L2, Notes) "
                             "SELECT Name || ' the second of that name', Area, SiteType, Depth, TD1, TD2, LAT, L1, "
                             "LON, L2, Notes FROM Records WHERE ID <= 6");
        const QString pdf = folder.file(QStringLiteral("%1.pdf").arg(words.first()));
        const Run r = run(QStringList{"report", book} + words + QStringList{"--output", pdf});
        QCOMPARE(r.code, 0);
        const QStringList lines = pdfText(pdf).split('\n');
        const auto headingLine =
            std::find_if(lines.begin(), lines.end(), [&](const QString &l) { return l.startsWith(heading + "  "); });
        QVERIFY(headingLine != lines.end());
        const QList<int> stops = cellStarts(*headingLine);
        QVERIFY2(stops.size() >= 7, qPrintable(*headingLine));
        static const QRegularExpression row("^ *\\d+  ");
        int rows = 0;
        for (const QString &l : lines) {
            if (!row.match(l).hasMatch())
                continue;
            ++rows;
            for (int start : cellStarts(l))
                QVERIFY2(stops.contains(start),
                         qPrintable(QStringLiteral("column %1 of\n%2\nunder\n%3").arg(start).arg(l, *headingLine)));
        }
        QVERIFY(rows >= 6);
        const QString all = lines.join('\n');
        QVERIFY2(all.contains(QRegularExpression("3018\\.270 N +08629\\.880 W")), qPrintable(all));
    }

    void refusals_data()
    {
        QTest::addColumn<QStringList>("words");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("message");
        QTest::newRow("no kind") << QStringList{} << 2 << "the kind of report is missing";
        QTest::newRow("unknown kind") << QStringList{"chart", "--output", "x.pdf"} << 2 << "unknown kind 'chart'";
        QTest::newRow("page without site") << QStringList{"page", "--output", "x.pdf"} << 2 << "--site is required";
        QTest::newRow("site of a list") << QStringList{"sites", "--site", "3", "--output", "x.pdf"} << 2
                                        << "--site is for the page report";
        QTest::newRow("no output") << QStringList{"counts"} << 2 << "--output is required";
        QTest::newRow("missing site") << QStringList{"page", "--site", "999", "--output", "x.pdf"} << 1
                                      << "there is no site 999";
        QTest::newRow("empty region") << QStringList{"tab", "--region", "Nowhere", "--output", "x.pdf"} << 1
                                      << "no sites in the Region Nowhere";
    }
    void refusals()
    {
        QFETCH(QStringList, words);
        QFETCH(int, code);
        QFETCH(QString, message);
        const Run r = run(QStringList{"report", sample} + words);
        QCOMPARE(r.code, code);
        QVERIFY2(r.err.contains(message), qPrintable(r.err));
        QVERIFY(r.out.isEmpty());
        QVERIFY(!QFile::exists("x.pdf"));
    }

    void unwritableOutput()
    {
        const Run r = run({"report", sample, "counts", "--output", folder.file("no/such/folder/x.pdf")});
        QCOMPARE(r.code, 2);
        QVERIFY2(r.err.contains("cannot be written"), qPrintable(r.err));
    }
};

QTEST_MAIN(TestReportsCli)
#include "tst_reports_cli.moc"

// kelpo-cli plot: the chart of a Region offscreen, as a PNG and as a PDF page.
#include "book/book_file.h"
#include "support/cli_run.h"
#include "support/temp_book.h"

#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QtTest>

using namespace kelpo;

class TestPlotCli : public QObject {
    Q_OBJECT

    test::TempProgramFolder folder;
    QString sample;

  private slots:
    void initTestCase() { sample = folder.copyShipped(book::kSampleBook); }

    void png()
    {
        const QString coast = folder.file(QStringLiteral("KEYS.CST"));
        test::WriteFile(coast, "Keys\r\n3\r\n    24.50000-081.50000\r\n    24.70000-081.20000\r\nbad\r\n");
        const QString out = folder.file(QStringLiteral("keys.png"));
        const test::CliRun r =
            test::RunCliCommand({"plot", sample, "--region", "Florida Keys", "--center", "24 40,8130", "--width", "80",
                                 "--coastline", coast, "--output", out});
        QCOMPARE(r.code, 0);
        QCOMPARE(r.outLines(), QStringList{out});
        QVERIFY(r.err.contains(QLatin1String("1 line could not be read")));
        const QImage image(out);
        QCOMPARE(image.size(), QSize(1600, 1000));
        // The centre of the image is the centre asked for: the black centre mark.
        QCOMPARE(qRed(image.pixel(800, 500)), 0);
        int red = 0, blue = 0;
        for (int y = 0; y < image.height(); y += 2) {
            for (int x = 0; x < image.width(); x += 2) {
                const QRgb p = image.pixel(x, y);
                red += qRed(p) > 200 && qGreen(p) < 80 && qBlue(p) < 80;
                blue += qBlue(p) > 200 && qRed(p) < 80 && qGreen(p) < 80;
            }
        }
        QVERIFY(red > 5);
        QVERIFY(blue > 20);
    }

    // The program itself, as a script runs it: the chart needs fonts, which
    // the command gets without a display.
    void fromTheShell()
    {
        const QString out = folder.file(QStringLiteral("shell.png"));
        QProcess cli;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(QStringLiteral("QT_QPA_PLATFORM"));
        env.remove(QStringLiteral("DISPLAY"));
        env.remove(QStringLiteral("WAYLAND_DISPLAY"));
        cli.setProcessEnvironment(env);
        cli.start(QStringLiteral(KELPO_CLI_BINARY), {"plot", sample, "--region", "Florida Keys", "--output", out});
        QVERIFY(cli.waitForFinished(120000));
        QVERIFY2(cli.exitCode() == 0, cli.readAllStandardError().constData());
        QCOMPARE(QImage(out).size(), QSize(1600, 1000));
    }

    void pdf()
    {
        const QString out = folder.file(QStringLiteral("chart.pdf"));
        const test::CliRun r =
            test::RunCliCommand({"plot", sample, "--region", "Gulf - Southwest FL", "--output", out});
        QCOMPARE(r.code, 0);
        const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
        if (pdftotext.isEmpty())
            QSKIP("pdftotext is not installed");
        QProcess p;
        p.start(pdftotext, {out, QStringLiteral("-")});
        QVERIFY(p.waitForFinished(60000));
        const QString text = QString::fromUtf8(p.readAllStandardOutput()).simplified();
        // Sites 8151.9 to 8156.25, 2608.125 to 2620.5: the centre 8154/2614; 183.6
        // miles across are 204 minutes of longitude there, 114.75 miles down
        // a little over 57 minutes of latitude each way.
        QVERIFY2(text.contains(QLatin1String("Top Latitude = 27 12, Bottom Latitude = 25 15, Left Longitude= 83 37, "
                                             "Right Longitude= 80 11")),
                 qPrintable(text));
        QVERIFY(text.contains(QLatin1String("Center=8154-2614, Increments= 10")));
    }

    void refusals_data()
    {
        QTest::addColumn<QStringList>("words");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("message");
        QTest::newRow("no region") << QStringList{"--output", "x.png"} << 2 << "--region is required";
        QTest::newRow("bad centre") << QStringList{"--region", "Carolinas", "--center", "N26", "--output", "x.png"} << 2
                                    << "--center takes";
        QTest::newRow("bad width") << QStringList{"--region", "Carolinas", "--width", "-3", "--output", "x.png"} << 2
                                   << "--width takes";
        QTest::newRow("bad output") << QStringList{"--region", "Carolinas", "--output", "x.gif"} << 2 << ".png or .pdf";
        QTest::newRow("empty region") << QStringList{"--region", "Nowhere", "--output", "x.png"} << 1
                                      << "no site of the Region Nowhere";
        QTest::newRow("missing coast") << QStringList{"--region", "Carolinas", "--coastline",
                                                      "NONE.CST", "--output",  "x.png"}
                                       << 2 << "error 53";
        // A coastline file that gives nothing to draw is refused, saying why.
        QTest::newRow("empty coast") << QStringList{"--region",  "Carolinas", "--coastline",
                                                    "EMPTY.CST", "--output",  "x.png"}
                                     << 2 << "EMPTY.CST is empty";
        QTest::newRow("junk coast") << QStringList{"--region", "Carolinas", "--coastline",
                                                   "JUNK.CST", "--output",  "x.png"}
                                    << 2 << "JUNK.CST holds no point that can be read";
        QTest::newRow("carriage returns only")
            << QStringList{"--region", "Carolinas", "--coastline", "CR.CST", "--output", "x.png"} << 2
            << "CR.CST holds no points";
    }
    void refusals()
    {
        QFETCH(QStringList, words);
        QFETCH(int, code);
        QFETCH(QString, message);
        test::WriteFile(QStringLiteral("EMPTY.CST"), QByteArray());
        test::WriteFile(QStringLiteral("JUNK.CST"), "\x89PNG\r\n\x1a\n binary junk\r\nno points here\r\n");
        test::WriteFile(QStringLiteral("CR.CST"), "\r\r\r\r\r\r\r\r");
        const test::CliRun r = test::RunCliCommand(QStringList{"plot", sample} + words);
        for (const char *name : {"EMPTY.CST", "JUNK.CST", "CR.CST"})
            QFile::remove(QString::fromLatin1(name));
        QCOMPARE(r.code, code);
        QVERIFY2(r.err.contains(message), qPrintable(r.err));
        QVERIFY(!QFile::exists(QStringLiteral("x.png")));
    }
};

QTEST_MAIN(TestPlotCli)
#include "tst_plot_cli.moc"

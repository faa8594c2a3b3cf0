#include "plot/gshhg.h"
#include "support/cli_run.h"
#include "support/temp_book.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace kelpo;
using kelpo::test::RunCliCommand;

class TestCoastlineCli : public QObject {
    Q_OBJECT

  private slots:
    void writesTheShore();
    void openOcean();
    void usageFaults_data();
    void usageFaults();
    void shorelinesMissingOrDamaged();
    void everyResolutionOfTheWindow();
};

void TestCoastlineCli::writesTheShore()
{
    if (!QFile::exists(plot::ShorelineFile(plot::DefaultShorelineFolder(), plot::ShorelineResolution::Intermediate)))
        QSKIP("the intermediate resolution of the shorelines is not installed");
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("KEYS.CST"));
    // Key West, edges as the Book writes positions, longitudes west.
    const auto run = RunCliCommand({"coastline", "--north", "2440", "--south", "24 25.5", "--west", "8200", "--east",
                                    "8140", "--resolution", "intermediate", "--output", path});
    QCOMPARE(run.code, 0);
    QCOMPARE(run.outLines(), QStringList{path});
    const QByteArray text = test::ReadFile(path);
    QVERIFY(text.startsWith(
        "Kelpo coastline from the GSHHG shorelines (intermediate): N 2440, S 2425.5, W 8200, E 8140\r\n"));
    QList<QByteArray> lines = text.split('\n');
    QCOMPARE(lines.takeLast(), QByteArray()); // the last line ends in CR LF too
    for (const QByteArray &line : lines)
        QVERIFY(line.endsWith('\r'));
    // Line 2 counts every line after it.
    QCOMPARE(lines.at(1).trimmed().toLongLong(), qlonglong(lines.size() - 2));
    QVERIFY(lines.size() > 20);
    for (qsizetype i = 2; i < lines.size(); ++i) {
        const QByteArray line = lines[i].chopped(1);
        if (line.isEmpty())
            continue;
        const double latitude = line.mid(4, 8).toDouble();
        const double longitude = line.mid(13).toDouble();
        QCOMPARE(line.at(12), '-');
        QVERIFY2(latitude >= 24.425 - 1e-5 && latitude <= 24 + 40 / 60.0 + 1e-5, line.constData());
        QVERIFY2(longitude >= 81 + 40 / 60.0 - 1e-5 && longitude <= 82 + 1e-5, line.constData());
    }
    QVERIFY(run.err.contains(QStringLiteral("intermediate resolution")));
}

void TestCoastlineCli::openOcean()
{
    if (!plot::DefaultShorelineResolution())
        QSKIP("no shorelines are installed");
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("SEA.CST"));
    const auto run =
        RunCliCommand({"coastline", "--north=3000", "--south=2800", "--west=7000", "--east=6800", "--output", path});
    QCOMPARE(run.code, 1);
    QVERIFY(run.err.contains(QStringLiteral("no sea shore crosses the box")));
    QVERIFY(test::ReadFile(path).endsWith("\r\n0\r\n"));
}

void TestCoastlineCli::usageFaults_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("message");
    const QStringList box{"--north", "2500", "--south", "2400", "--west", "8200", "--east", "8100"};
    QTest::newRow("no output") << box << "--output is required";
    QTest::newRow("no east") << box.mid(0, 6) + QStringList{"--output", "x.cst"} << "--east is required";
    QTest::newRow("sixty minutes") << QStringList{"--north", "2460",   "--south", "2400",     "--west",
                                                  "8200",    "--east", "8100",    "--output", "x.cst"}
                                   << "a degree has 60";
    QTest::newRow("not a position") << QStringList{"--north", "N25",    "--south", "2400",     "--west",
                                                   "8200",    "--east", "8100",    "--output", "x.cst"}
                                    << "degrees and minutes";
    QTest::newRow("south of north") << QStringList{"--north", "2400",   "--south", "2500",     "--west",
                                                   "8200",    "--east", "8100",    "--output", "x.cst"}
                                    << "north edge";
    QTest::newRow("resolution") << box + QStringList{"--resolution", "medium", "--output", "x.cst"}
                                << "crude, low, intermediate, high or full";
    QTest::newRow("unknown option") << box + QStringList{"--region", "Keys", "--output", "x.cst"}
                                    << "unknown option --region";
}

void TestCoastlineCli::usageFaults()
{
    QFETCH(QStringList, args);
    QFETCH(QString, message);
    const auto run = RunCliCommand(QStringList{"coastline"} + args);
    QCOMPARE(run.code, 2);
    QVERIFY2(run.err.contains(message), qPrintable(run.err));
    QVERIFY(!QFile::exists(QStringLiteral("x.cst")));
}

void TestCoastlineCli::shorelinesMissingOrDamaged()
{
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("COAST.CST"));
    const QStringList box{"coastline", "--north", "2500",     "--south", "2400",         "--west",  "8200",
                          "--east",    "8100",    "--output", out,       "--shorelines", dir.path()};
    auto run = RunCliCommand(box);
    QCOMPARE(run.code, 2);
    QVERIFY2(run.err.contains(QStringLiteral("no GSHHG shorelines are installed")), qPrintable(run.err));
    run = RunCliCommand(box + QStringList{"--resolution", "full"});
    QCOMPARE(run.code, 2);
    QVERIFY2(run.err.contains(QStringLiteral("gmt-gshhg-full")), qPrintable(run.err));

    test::WriteFile(dir.filePath(QStringLiteral("binned_GSHHS_l.nc")), QByteArray("CDF\x01 damaged", 11));
    run = RunCliCommand(box);
    QCOMPARE(run.code, 2);
    QVERIFY2(run.err.contains(QStringLiteral("binned_GSHHS_l.nc")), qPrintable(run.err));
    QVERIFY(!QFile::exists(out));
}

// The command offers the resolutions the "Coastline from Shorelines" window
// offers, crude included, and makes a file at each one installed.
void TestCoastlineCli::everyResolutionOfTheWindow()
{
    const auto help = RunCliCommand({"coastline", "--help"});
    for (plot::ShorelineResolution r :
         {plot::ShorelineResolution::Crude, plot::ShorelineResolution::Low, plot::ShorelineResolution::Intermediate,
          plot::ShorelineResolution::High, plot::ShorelineResolution::Full})
        QVERIFY2(help.out.contains(plot::ShorelineResolutionName(r) + QLatin1Char(' ')),
                 qPrintable(plot::ShorelineResolutionName(r)));
    QVERIFY(help.out.contains(QStringLiteral("crude|low|intermediate|high|full")));
    if (!QFile::exists(plot::ShorelineFile(plot::DefaultShorelineFolder(), plot::ShorelineResolution::Crude)))
        QSKIP("the crude resolution of the shorelines is not installed");
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("FLORIDA.CST"));
    const auto run = RunCliCommand({"coastline", "--north", "3100", "--south", "2400", "--west", "8800", "--east",
                                    "7900", "--resolution", "crude", "--output", path});
    QCOMPARE(run.code, 0);
    QVERIFY(test::ReadFile(path).startsWith("Kelpo coastline from the GSHHG shorelines (crude): "));
}

QTEST_GUILESS_MAIN(TestCoastlineCli)
#include "tst_coastline_cli.moc"

#include "plot/cst_writer.h"
#include "plot/gshhg.h"
#include "support/temp_book.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <limits>

using namespace kelpo;
using namespace kelpo::plot;

namespace {

// The distance in metres from a point to the nearest line of the pieces, on
// a flat patch of the earth around the point (fine for a few kilometres).
double metresToShore(const std::vector<ShorelinePiece> &pieces, double latitude, double longitude)
{
    const double metresPerDegree = 1852.0 * 60.0;
    const double east = std::cos(latitude * M_PI / 180.0);
    const auto local = [&](const ShorelinePoint &p) {
        return QPointF((longitude - p.longitude) * east * metresPerDegree, (p.latitude - latitude) * metresPerDegree);
    };
    double best = std::numeric_limits<double>::infinity();
    for (const ShorelinePiece &piece : pieces)
        for (size_t i = 1; i < piece.size(); ++i) {
            const QPointF a = local(piece[i - 1]);
            const QPointF b = local(piece[i]);
            const QPointF d = b - a;
            const double length2 = QPointF::dotProduct(d, d);
            const double t = length2 > 0 ? std::clamp(-QPointF::dotProduct(a, d) / length2, 0.0, 1.0) : 0.0;
            const QPointF nearest = a + t * d;
            best = std::min(best, std::hypot(nearest.x(), nearest.y()));
        }
    return best;
}

QString installed(ShorelineResolution r)
{
    const QString file = ShorelineFile(DefaultShorelineFolder(), r);
    return QFile::exists(file) ? file : QString();
}

} // namespace

class TestShorelines : public QObject {
    Q_OBJECT

  private slots:
    void knownShorePoints_data();
    void knownShorePoints();
    void openOceanHasNoShore();
    void clippedToTheBox();
    void cancelStopsWithNothing();
    void boxProblems_data();
    void boxProblems();
    void damagedFiles_data();
    void damagedFiles();
    void coastlineText();
    void coastlineFileWholeOrNothing();
};

// Shore points whose position is known: the extracted line passes within the
// resolution's accuracy of each.
void TestShorelines::knownShorePoints_data()
{
    QTest::addColumn<int>("resolution");
    QTest::addColumn<double>("latitude");
    QTest::addColumn<double>("longitude");
    QTest::addColumn<double>("metres");
    const int high = int(ShorelineResolution::High);
    const int intermediate = int(ShorelineResolution::Intermediate);
    // Key West's south shore (Smathers Beach to the Southernmost Point).
    QTest::newRow("Key West, high") << high << 24.5465 << 81.7975 << 300.0;
    QTest::newRow("Key West, intermediate") << intermediate << 24.5465 << 81.7975 << 1500.0;
    // Cape Hatteras point and Palm Beach's shore.
    QTest::newRow("Cape Hatteras, high") << high << 35.2225 << 75.5290 << 300.0;
    QTest::newRow("Palm Beach, high") << high << 26.7050 << 80.0335 << 300.0;
}

void TestShorelines::knownShorePoints()
{
    QFETCH(int, resolution);
    QFETCH(double, latitude);
    QFETCH(double, longitude);
    QFETCH(double, metres);
    const QString file = installed(ShorelineResolution(resolution));
    if (file.isEmpty())
        QSKIP("this resolution of the shorelines is not installed");
    const ShorelineBox box{latitude + 0.2, latitude - 0.2, longitude + 0.2, longitude - 0.2};
    const ShorelineExtract got = ExtractShorelines(file, box);
    QVERIFY2(got.error.isEmpty(), qPrintable(got.error));
    QVERIFY(!got.pieces.empty());
    const double distance = metresToShore(got.pieces, latitude, longitude);
    QVERIFY2(distance <= metres, qPrintable(QStringLiteral("%1 m from the shore").arg(distance)));
}

void TestShorelines::openOceanHasNoShore()
{
    const QString file = installed(ShorelineResolution::Low);
    if (file.isEmpty())
        QSKIP("the low resolution of the shorelines is not installed");
    // The Sargasso Sea between the Bahamas and Bermuda.
    const ShorelineExtract got = ExtractShorelines(file, {30.0, 28.0, 70.0, 68.0});
    QVERIFY2(got.error.isEmpty(), qPrintable(got.error));
    QCOMPARE(got.pieces.size(), size_t(0));
}

// Every point lies in the box, and where the shore leaves it the piece ends on
// an edge; a box reaching over a bin's edge (bins are whole degrees) joins bins.
void TestShorelines::clippedToTheBox()
{
    const QString file = installed(ShorelineResolution::Intermediate);
    if (file.isEmpty())
        QSKIP("the intermediate resolution of the shorelines is not installed");
    // Across Florida's Atlantic shore at Palm Beach and a bin's edge at 80 W.
    const ShorelineBox box{27.3, 26.2, 80.3, 79.7};
    const ShorelineExtract got = ExtractShorelines(file, box);
    QVERIFY2(got.error.isEmpty(), qPrintable(got.error));
    QVERIFY(!got.pieces.empty());
    int onEdge = 0;
    for (const ShorelinePiece &piece : got.pieces) {
        QVERIFY(piece.size() >= 2);
        for (const ShorelinePoint &p : piece) {
            QVERIFY2(p.latitude >= box.south - 1e-9 && p.latitude <= box.north + 1e-9,
                     qPrintable(QString::number(p.latitude)));
            QVERIFY2(p.longitude >= box.east - 1e-9 && p.longitude <= box.west + 1e-9,
                     qPrintable(QString::number(p.longitude)));
        }
        for (const ShorelinePoint &end : {piece.front(), piece.back()})
            if (std::abs(end.latitude - box.north) < 1e-9 || std::abs(end.latitude - box.south) < 1e-9)
                ++onEdge;
    }
    // The shore runs north and south through the box: it is cut at the north
    // and the south edge at least.
    QVERIFY(onEdge >= 2);
    // The shore near 80.04 W is found on both sides of the bin edge at 27 N.
    const double shore = metresToShore(got.pieces, 26.7050, 80.0335);
    QVERIFY2(shore < 1500, qPrintable(QString::number(shore)));
}

void TestShorelines::cancelStopsWithNothing()
{
    const QString file = installed(ShorelineResolution::Low);
    if (file.isEmpty())
        QSKIP("the low resolution of the shorelines is not installed");
    int calls = 0;
    const ShorelineExtract got = ExtractShorelines(file, {36.5, 24.0, 88.0, 75.0}, [&](size_t, size_t) {
        ++calls;
        return false;
    });
    QVERIFY(got.cancelled);
    QVERIFY(got.error.isEmpty());
    QCOMPARE(got.pieces.size(), size_t(0));
    QCOMPARE(calls, 1);
}

void TestShorelines::boxProblems_data()
{
    QTest::addColumn<double>("north");
    QTest::addColumn<double>("south");
    QTest::addColumn<double>("west");
    QTest::addColumn<double>("east");
    QTest::addColumn<QString>("problem");
    QTest::newRow("fine") << 31.0 << 24.0 << 88.0 << 79.0 << QString();
    QTest::newRow("south of the equator") << 10.0 << -5.0 << 88.0 << 79.0 << "northern latitudes only";
    QTest::newRow("east of Greenwich") << 51.0 << 50.0 << 1.0 << -1.0 << "western longitudes only";
    QTest::newRow("north below south") << 24.0 << 31.0 << 88.0 << 79.0 << "north edge";
    QTest::newRow("west east of east") << 31.0 << 24.0 << 79.0 << 88.0 << "west edge";
    QTest::newRow("not a number") << qQNaN() << 24.0 << 88.0 << 79.0 << "numbers";
}

void TestShorelines::boxProblems()
{
    QFETCH(double, north);
    QFETCH(double, south);
    QFETCH(double, west);
    QFETCH(double, east);
    QFETCH(QString, problem);
    const QString got = ShorelineBoxProblem({north, south, west, east});
    if (problem.isEmpty())
        QCOMPARE(got, QString());
    else
        QVERIFY2(got.contains(problem), qPrintable(got));
    // The extraction refuses such a box before it opens anything.
    if (!problem.isEmpty())
        QCOMPARE(ExtractShorelines(QStringLiteral("/nonexistent.nc"), {north, south, west, east}).error, got);
}

// A file that is missing, not netCDF, cut short or of another kind: a clear
// error and no shore.
void TestShorelines::damagedFiles_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("error");
    QFile crude(ShorelineFile(DefaultShorelineFolder(), ShorelineResolution::Crude));
    QByteArray real;
    if (crude.open(QIODevice::ReadOnly))
        real = crude.readAll();
    QTest::newRow("missing") << QByteArray() << "is not installed";
    QTest::newRow("text") << QByteArray("Not a shoreline file\r\n") << "cannot be read";
    QTest::newRow("netCDF magic only") << QByteArray("CDF\x01\0\0\0\0", 8) << "";
    if (!real.isEmpty()) {
        QTest::newRow("cut short") << real.left(real.size() / 2) << "";
        QByteArray bins = real;
        // Another netCDF file: the border file has the same layout, so damage a name.
        const qsizetype at = bins.indexOf("N_bins_in_360_longitude_range");
        if (at >= 0)
            bins[at] = 'X';
        QTest::newRow("a name changed") << bins << "";
    }
}

void TestShorelines::damagedFiles()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, error);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("binned_GSHHS_x.nc"));
    if (!bytes.isEmpty())
        test::WriteFile(path, bytes);
    const ShorelineExtract got = ExtractShorelines(path, {25.0, 24.0, 82.0, 81.0});
    QVERIFY2(!got.error.isEmpty(), "a damaged file gave no error");
    qInfo().noquote() << got.error;
    QVERIFY2(got.error.contains(error), qPrintable(got.error));
    QVERIFY2(got.error.contains(path), qPrintable(got.error));
    QCOMPARE(got.pieces.size(), size_t(0));
}

void TestShorelines::coastlineText()
{
    const std::vector<ShorelinePiece> pieces{
        {{24.546123, 81.800119}, {24.5461234, 81.8001194}, {24.55, 81.79}, {9.5, 5.25}},
        {{25.0, 80.0}}, // one point: no line, left out
        {{35.222516, 75.529004}, {35.3, 75.5}},
    };
    const QByteArray text = CoastlineText(QStringLiteral("Kelpo coastline\nhigh"), pieces);
    const QByteArray expected = "Kelpo coastline high\r\n"
                                "6\r\n"
                                "    24.54612-081.80012\r\n"
                                "    24.55000-081.79000\r\n"
                                "    09.50000-005.25000\r\n"
                                "\r\n"
                                "    35.22252-075.52900\r\n"
                                "    35.30000-075.50000\r\n";
    QCOMPARE(text, expected);
    QCOMPARE(CoastlineEntryCount(pieces), 6LL);
    QCOMPARE(CoastlineText(QStringLiteral("none"), {}), QByteArray("none\r\n0\r\n"));
}

void TestShorelines::coastlineFileWholeOrNothing()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("COAST.CST"));
    const std::vector<ShorelinePiece> pieces{{{24.5, 81.8}, {24.6, 81.7}}};
    QCOMPARE(WriteCoastlineFile(path, QStringLiteral("first"), pieces), QString());
    QCOMPARE(test::ReadFile(path), CoastlineText(QStringLiteral("first"), pieces));
    // A folder that does not exist: an error naming the path, nothing written.
    const QString nowhere = dir.filePath(QStringLiteral("no/COAST.CST"));
    const QString error = WriteCoastlineFile(nowhere, QStringLiteral("x"), pieces);
    QVERIFY(error.contains(nowhere));
    QVERIFY(!QFile::exists(nowhere));
    // A shorter coast replaces the file whole: nothing of the longer one is left.
    QCOMPARE(WriteCoastlineFile(path, QStringLiteral("second"), {}), QString());
    QCOMPARE(test::ReadFile(path), QByteArray("second\r\n0\r\n"));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("COAST.CST")});
}

QTEST_GUILESS_MAIN(TestShorelines)
#include "tst_shorelines.moc"

#include "geo/arc_minutes.h"
#include "geo/geometry.h"
#include "platform/error.h"
#include "platform/number_text.h"
#include "support/exact.h"

#include <QTest>

using namespace kelpo;
using namespace kelpo::geo;

namespace {

// A bound as text: its shortest number text, or "undefined".
QString boundText(const std::optional<double> &bound)
{
    return bound ? NumberText(*bound) : QStringLiteral("undefined");
}

QString boxText(const Box &box)
{
    return QStringLiteral("lat %1..%2 lon %3..%4")
        .arg(boundText(box.lowLat), boundText(box.highLat), boundText(box.lowLon), boundText(box.highLon));
}

} // namespace

class TestGeoGeometry : public QObject {
    Q_OBJECT

  private slots:
    void pointBox_data();
    void pointBox();
    void trackBox_data();
    void trackBox();
    void corridorWorkedExample();
    void corridorCornersRoundToEven();
    void equalLatitudesFail_data();
    void equalLatitudesFail();
    void equalLongitudes();
    void inCorridor_data();
    void inCorridor();
};

void TestGeoGeometry::pointBox_data()
{
    QTest::addColumn<QString>("lat");
    QTest::addColumn<QString>("lon");
    QTest::addColumn<int>("n");
    QTest::addColumn<QString>("expected");

    QTest::newRow("centre 2620.5 8156.5, N 2") << "2620.5"
                                               << "8156.5" << 2 << "lat 2618.5..2622.5 lon 8154.5..8158.5";
    QTest::newRow("N 60 is one degree") << "2620"
                                        << "8100" << 60 << "lat 2520..2720 lon 8000..8200";
    QTest::newRow("carry across a degree") << "2659.5"
                                           << "8100.5" << 2 << "lat 2657.5..2701.5 lon 8058.5..8102.5";
    QTest::newRow("N 0 is the point") << "2620.5"
                                      << "8156.5" << 0 << "lat 2620.5..2620.5 lon 8156.5..8156.5";
    QTest::newRow("empty latitude") << ""
                                    << "8156.5" << 2 << "lat undefined..undefined lon 8154.5..8158.5";
    QTest::newRow("longitude not a number") << "2620.5"
                                            << "W81" << 2 << "lat 2618.5..2622.5 lon undefined..undefined";
    QTest::newRow("zero and negative") << "0"
                                       << "-8156.5" << 2 << "lat undefined..undefined lon undefined..undefined";
}

void TestGeoGeometry::pointBox()
{
    QFETCH(QString, lat);
    QFETCH(QString, lon);
    QFETCH(int, n);
    QFETCH(QString, expected);
    QCOMPARE(boxText(PointBox(lat, lon, std::int16_t(n))), expected);
}

void TestGeoGeometry::trackBox_data()
{
    QTest::addColumn<QStringList>("track"); // start lat, start lon, end lat, end lon
    QTest::addColumn<int>("n");
    QTest::addColumn<QString>("expected");

    const QString box = "lat 2555..2615 lon 8055..8205";
    QTest::newRow("north-east") << QStringList{"2600", "8200", "2610", "8100"} << 5 << box;
    QTest::newRow("south-west") << QStringList{"2610", "8100", "2600", "8200"} << 5 << box;
    QTest::newRow("north-west") << QStringList{"2600", "8100", "2610", "8200"} << 5 << box;
    QTest::newRow("south-east") << QStringList{"2610", "8200", "2600", "8100"} << 5 << box;
    QTest::newRow("same point") << QStringList{"2600", "8200", "2600", "8200"} << 5 << "lat 2555..2605 lon 8155..8205";
    QTest::newRow("empty end latitude") << QStringList{"2600", "8200", "", "8100"} << 5
                                        << "lat undefined..2605 lon 8055..8205";
    QTest::newRow("empty start longitude")
        << QStringList{"2600", "", "2610", "8100"} << 5 << "lat 2555..2615 lon undefined..8105";
}

void TestGeoGeometry::trackBox()
{
    QFETCH(QStringList, track);
    QFETCH(int, n);
    QFETCH(QString, expected);
    QCOMPARE(boxText(TrackBox(track[0], track[1], track[2], track[3], std::int16_t(n))), expected);
}

void TestGeoGeometry::corridorWorkedExample()
{
    const Corridor c = MakeCorridor(u"2600", u"8200", u"2610", u"8100", 5);
    KELPO_COMPARE_EXACT(c.m, -6.0);
    KELPO_COMPARE_EXACT(c.c0.lat, 1565.0);
    KELPO_COMPARE_EXACT(c.c0.lon, 4925.0);
    KELPO_COMPARE_EXACT(c.c1.lat, 1555.0);
    KELPO_COMPARE_EXACT(c.c1.lon, 4925.0);
    KELPO_COMPARE_EXACT(c.c2.lat, 1575.0);
    KELPO_COMPARE_EXACT(c.c2.lon, 4855.0);
    KELPO_COMPARE_EXACT(c.c3.lat, 1565.0);
    KELPO_COMPARE_EXACT(c.c3.lon, 4855.0);

    const CorridorOffsets inside = EdgeOffsets(c, u"2605", u"8130");
    KELPO_COMPARE_EXACT(inside.ts, 1565.0);
    KELPO_COMPARE_EXACT(inside.gs, 4890.0);
    KELPO_COMPARE_EXACT(inside.e1, -35.0);
    KELPO_COMPARE_EXACT(inside.e2, 25.0);
    QVERIFY(InCorridor(c, u"2605", u"8130"));

    const CorridorOffsets outside = EdgeOffsets(c, u"2630", u"8130");
    KELPO_COMPARE_EXACT(outside.e1, 115.0);
    KELPO_COMPARE_EXACT(outside.e2, 175.0);
    QVERIFY(!InCorridor(c, u"2630", u"8130"));
}

// Corners are total minutes rounded to whole minutes, halves to even.
void TestGeoGeometry::corridorCornersRoundToEven()
{
    const Corridor c = MakeCorridor(u"2600.5", u"8200.5", u"2610.5", u"8100.5", 5);
    KELPO_COMPARE_EXACT(c.m, -6.0);
    KELPO_COMPARE_EXACT(c.c0.lat, 1566.0); // 1565.5
    KELPO_COMPARE_EXACT(c.c0.lon, 4926.0); // 4925.5
    KELPO_COMPARE_EXACT(c.c1.lat, 1556.0); // 1555.5
    KELPO_COMPARE_EXACT(c.c2.lat, 1576.0); // 1575.5
    KELPO_COMPARE_EXACT(c.c2.lon, 4856.0); // 4855.5
}

void TestGeoGeometry::equalLatitudesFail_data()
{
    QTest::addColumn<QStringList>("track");
    QTest::newRow("same latitude") << QStringList{"2600", "8200", "2600", "8100"};
    QTest::newRow("same latitude written differently") << QStringList{"26 00", "8200", "2600.000", "8100"};
    QTest::newRow("same point") << QStringList{"2600", "8200", "2600", "8200"};
    QTest::newRow("all empty") << QStringList{"", "", "", ""};
}

void TestGeoGeometry::equalLatitudesFail()
{
    QFETCH(QStringList, track);
    try {
        MakeCorridor(track[0], track[1], track[2], track[3], 5);
        QFAIL("no calculation error");
    } catch (const kelpo::Error &e) {
        QCOMPARE(e.number(), kelpo::err::DivisionByZero);
        QCOMPARE(e.text(), QString("Division by zero"));
    }
}

// A north-south track has slope 0: both edge lines run through the c0 longitude.
void TestGeoGeometry::equalLongitudes()
{
    for (const auto &[from, to] : {std::pair{u"2600", u"2610"}, std::pair{u"2610", u"2600"}}) {
        const Corridor c = MakeCorridor(from, u"8200", to, u"8200", 5);
        KELPO_COMPARE_EXACT(c.m, 0.0);
        KELPO_COMPARE_EXACT(c.c0.lon, 4925.0);
        KELPO_COMPARE_EXACT(c.c1.lon, 4925.0);
        const CorridorOffsets o = EdgeOffsets(c, u"2605", u"8200");
        KELPO_COMPARE_EXACT(o.e1, o.e2);
        QVERIFY(InCorridor(c, u"2605", u"8205"));
        QVERIFY(!InCorridor(c, u"2605", u"8200"));
        QVERIFY(!InCorridor(c, u"2605", u"8210"));
    }
}

void TestGeoGeometry::inCorridor_data()
{
    QTest::addColumn<QStringList>("track");
    QTest::addColumn<QString>("lat");
    QTest::addColumn<QString>("lon");
    QTest::addColumn<bool>("in");

    // The same line between 2600 8200 and 2610 8100 (and its mirror) run each
    // way; at 2605 the corridor spans 8105 to 8205 around the track at 8130.
    const QList<std::pair<const char *, QStringList>> tracks = {
        {"north-east", {"2600", "8200", "2610", "8100"}},
        {"south-west", {"2610", "8100", "2600", "8200"}},
    };
    for (const auto &[name, track] : tracks) {
        const QByteArray n(name);
        QTest::newRow(n + " west of the track") << track << "2605"
                                                << "8133" << true;
        QTest::newRow(n + " east of the track") << track << "2605"
                                                << "8127" << true;
        QTest::newRow(n + " western point") << track << "2600"
                                            << "8200" << true;
        QTest::newRow(n + " beyond the east edge") << track << "2605"
                                                   << "8100" << false;
        QTest::newRow(n + " far north") << track << "2630"
                                        << "8130" << false;
        QTest::newRow(n + " west of the west limit") << track << "2600"
                                                     << "8206" << false;
    }
    const QList<std::pair<const char *, QStringList>> mirrored = {
        {"north-west", {"2600", "8100", "2610", "8200"}},
        {"south-east", {"2610", "8200", "2600", "8100"}},
    };
    for (const auto &[name, track] : mirrored) {
        const QByteArray n(name);
        QTest::newRow(n + " west of the track") << track << "2605"
                                                << "8133" << true;
        QTest::newRow(n + " east of the track") << track << "2605"
                                                << "8127" << true;
        QTest::newRow(n + " western point") << track << "2610"
                                            << "8200" << true;
        QTest::newRow(n + " beyond the east edge") << track << "2605"
                                                   << "8100" << false;
        QTest::newRow(n + " far south") << track << "2540"
                                        << "8130" << false;
        QTest::newRow(n + " west of the west limit") << track << "2610"
                                                     << "8206" << false;
    }
    // Sites are taken at their whole-minute positions, halves to even.
    const QStringList ne = tracks[0].second;
    QTest::newRow("8204.5 rounds to 8204, inside") << ne << "2600"
                                                   << "8204.5" << true;
    QTest::newRow("8205.4 rounds to 8205, on the limit") << ne << "2600"
                                                         << "8205.4" << true;
    QTest::newRow("8205.5 rounds to 8206, outside") << ne << "2600"
                                                    << "8205.5" << false;
    QTest::newRow("text with blanks") << ne << "26 05"
                                      << "81 30" << true;
}

void TestGeoGeometry::inCorridor()
{
    QFETCH(QStringList, track);
    QFETCH(QString, lat);
    QFETCH(QString, lon);
    QFETCH(bool, in);
    const Corridor c = MakeCorridor(track[0], track[1], track[2], track[3], 5);
    QCOMPARE(InCorridor(c, lat, lon), in);
}

QTEST_GUILESS_MAIN(TestGeoGeometry)
#include "tst_geo_geometry.moc"

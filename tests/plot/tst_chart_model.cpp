// The chart model: where positions land, what is drawn, rings, grid, edge
// texts, zoom, clicks and the centre questions.
#include "plot/chart_model.h"
#include "plot/plot_controller.h"

#include "book/selection.h"
#include "platform/number_text.h"

#include "support/book_fixture.h"

#include <GeographicLib/Geodesic.hpp>
#include <GeographicLib/Math.hpp>

#include <QtTest>

#include <cmath>

using namespace kelpo;
using namespace kelpo::plot;

namespace {

ChartModel chartAt(double lon, double lat, double extent = ChartModel::kDefaultExtent)
{
    ChartModel m;
    m.centre = {lon, lat};
    m.width = m.height = extent;
    return m;
}

// The position (minutes, west-positive longitude) the given nautical miles
// from a centre on a bearing, along the WGS84 geodesic.
QPointF milesFrom(const ChartModel &m, double bearing, double miles)
{
    double lat = 0, lon = 0;
    GeographicLib::Geodesic::WGS84().Direct(m.centreLatMinutes() / 60, -m.centreLonMinutes() / 60, bearing,
                                            miles * 1852, lat, lon);
    return {-lon * 60, lat * 60};
}

double chartDistance(const ChartModel &m, QPointF minutes)
{
    const QPointF p = m.toChart(minutes.x(), minutes.y()) - QPointF(m.width / 2, m.height / 2);
    return std::hypot(p.x(), p.y());
}

} // namespace

class TestChartModel : public QObject {
    Q_OBJECT

  private slots:
    void arcMinutes_data()
    {
        QTest::addColumn<double>("ddmm");
        QTest::addColumn<double>("minutes");
        QTest::newRow("2620.5") << 2620.5 << 1580.5;
        QTest::newRow("2659.7") << 2659.7 << 1619.7;
        QTest::newRow("whole degree") << 8200.0 << 4920.0;
        QTest::newRow("fraction carried") << 2630.25 << 1590.25;
        QTest::newRow("minutes only") << 45.5 << 45.5;
    }
    void arcMinutes()
    {
        QFETCH(double, ddmm);
        QFETCH(double, minutes);
        QCOMPARE(ArcMinutes(ddmm), minutes);
        QCOMPARE(PositionFromArcMinutes(minutes), ddmm);
    }

    // A position lands where the Mercator chart puts it: the centre in the
    // middle, west to the left, north up, and back to the same minutes.
    void transform()
    {
        const ChartModel m = chartAt(8200, 2630);
        QCOMPARE(m.toChart(4920, 1590), QPointF(91.8, 91.8));
        const QPointF west = m.toChart(ArcMinutes(8210), ArcMinutes(2640));
        QVERIFY(west.x() < 91.8 && west.y() < 91.8);
        for (const QPointF &minutes : {QPointF(ArcMinutes(8150.5), ArcMinutes(2620.5)), QPointF(5000, 1500)}) {
            const QPointF back = m.minutesAt(m.toChart(minutes.x(), minutes.y()));
            QVERIFY(std::fabs(back.x() - minutes.x()) < 1e-6 && std::fabs(back.y() - minutes.y()) < 1e-6);
        }
        // A minute of longitude is the parallel's share: cos(26.5 degrees) of a mile, near enough.
        QVERIFY(std::fabs(m.unitsPerLonMinute() - std::cos(26.5 * M_PI / 180)) < 0.005);
    }

    // The isometric latitude the chart plots, against GeographicLib's own,
    // and back: inside the table of steps and beyond it, north and south.
    void isometricLatitude_data()
    {
        QTest::addColumn<double>("degrees");
        for (double d : {0.0, 10.1, 26.51, 35.0, 59.99, 79.95, 84.95, -24.5})
            QTest::addRow("%g", d) << d;
    }
    void isometricLatitude()
    {
        QFETCH(double, degrees);
        const double f = 1 / 298.257223563;
        const double e = std::sqrt(f * (2 - f));
        const double expected = std::asinh(GeographicLib::Math::taupf(std::tan(degrees * M_PI / 180), e));
        QVERIFY2(std::fabs(IsometricLatitude(degrees * 60) - expected) < 1e-10,
                 qPrintable(QString::number(IsometricLatitude(degrees * 60) - expected)));
        QVERIFY(std::fabs(LatitudeFromIsometric(expected) - degrees * 60) < 1e-7);
    }

    // A mile is a mile every way: points ten miles east and north of the
    // centre lie ten units from it, at the equator as at 35 degrees north,
    // where a chart of minutes drew the east one 18 % short.
    void aMileIsAMile_data()
    {
        QTest::addColumn<double>("lat");
        QTest::newRow("equator") << 1.0;
        QTest::newRow("25 N") << 2500.0;
        QTest::newRow("35 N") << 3500.0;
        QTest::newRow("60 N") << 6000.0;
    }
    void aMileIsAMile()
    {
        QFETCH(double, lat);
        const ChartModel m = chartAt(7600, lat, 40);
        for (double bearing : {0.0, 45.0, 90.0, 180.0, 270.0}) {
            const double d = chartDistance(m, milesFrom(m, bearing, 10));
            // Within the Mercator chart's own growth of scale over ten miles (a quarter per cent at 60 N).
            QVERIFY2(std::fabs(d - 10) < 0.03, qPrintable(QStringLiteral("%1 degrees: %2").arg(bearing).arg(d)));
        }
        // A ring of the chart is the same distance every way round.
        for (const QPointF &p : m.ringOutline(10))
            QVERIFY(std::fabs(std::hypot(p.x(), p.y()) - 10) < 0.03);
        QCOMPARE(m.ringOutline(10).size(), size_t(121));
    }

    void sitesOutsideNotDrawn()
    {
        ChartModel m = chartAt(8200, 2630, 20); // 20 miles: 11.2 minutes of longitude each way, 10 of latitude
        m.sites = {{8211.3, 2630, 1}, {8211.1, 2630, 2}, {8148.7, 2630, 3},
                   {8200, 2640.1, 4}, {8200, 2639.9, 5}, {8300, 2630, 6}};
        QCOMPARE(m.drawnSites(), (std::vector<int>{1, 4}));
    }

    void sameWholeMinuteDrawnOnce()
    {
        ChartModel m = chartAt(8200, 2630);
        m.sites = {{8201.2, 2631.4, 1}, {8200.8, 2630.9, 2}, {8205, 2635, 3}, {8201, 2631, 4}};
        // The second rounds to the first's 8201/2631; the fourth follows another site, so it is drawn.
        QCOMPARE(m.drawnSites(), (std::vector<int>{0, 2, 3}));
    }

    void labels()
    {
        ChartModel m;
        const ChartSite s(8156.5, 2620.5, 17);
        QCOMPARE(m.label(s), QStringLiteral(" 2620- 8156")); // halves to even
        m.labelMode = LabelMode::Number;
        QCOMPARE(m.label(s), QStringLiteral(" 17"));
    }

    void openingCentre_data()
    {
        QTest::addColumn<QList<QPointF>>("sites"); // (lon, lat)
        QTest::addColumn<double>("lon");
        QTest::addColumn<double>("lat");
        QTest::newRow("two sites, minutes over 59")
            << QList<QPointF>{{8156.5, 2620.5}, {8210, 2640}} << 8200.0 << 2630.0;
        QTest::newRow("one site rounded") << QList<QPointF>{{8237.6, 2733.4}} << 8238.0 << 2733.0;
        QTest::newRow("beyond 180 degrees") << QList<QPointF>{{17000, 2620}, {19100, 2640}} << 8200.0 << 2630.0;
        QTest::newRow("beyond 90 degrees") << QList<QPointF>{{8100, 8900}, {8120, 9300}} << 8110.0 << 2800.0;
    }
    void openingCentre()
    {
        QFETCH(QList<QPointF>, sites);
        QFETCH(double, lon);
        QFETCH(double, lat);
        std::vector<ChartSite> table;
        for (const QPointF &p : sites)
            table.emplace_back(p.x(), p.y(), 1);
        const auto c = OpeningCentre(table);
        QVERIFY(c);
        QCOMPARE(c->lon, lon);
        QCOMPARE(c->lat, lat);
        QVERIFY(!OpeningCentre({}));
    }

    void zoom()
    {
        ChartModel m;
        m.zoomIn();
        m.zoomIn();
        QVERIFY(qAbs(m.width - 183.6 / 1.69) < 1e-9);
        QVERIFY(qAbs(m.width - 108.64) < 0.01);
        m.zoomOut();
        m.zoomOut();
        QVERIFY(qFuzzyCompare(m.width, 183.6));
        QVERIFY(qFuzzyCompare(m.height, 183.6));
    }

    void wheelZoomKeepsThePointUnderThePointer()
    {
        ChartModel m = chartAt(8200, 2630);
        const QSizeF surface(800, 500);
        const QPointF pointer(200, 100);
        const QPointF before = m.minutesAt(m.toChartFromPixels(pointer, surface));
        m.zoomAbout(pointer, surface, 1.3);
        QVERIFY(qAbs(m.width - 183.6 / 1.3) < 1e-9);
        const QPointF after = m.minutesAt(m.toChartFromPixels(pointer, surface));
        QVERIFY(qAbs(after.x() - before.x()) < 0.002);
        QVERIFY(qAbs(after.y() - before.y()) < 0.002);
        // A drag follows the pointer: what was under it moves with it.
        m.panByPixels(QPointF(40, -30), surface, pointer);
        const QPointF moved = m.minutesAt(m.toChartFromPixels(pointer + QPointF(40, -30), surface));
        QVERIFY(qAbs(moved.x() - before.x()) < 0.002);
        QVERIFY(qAbs(moved.y() - before.y()) < 0.002);
    }

    // The rings' spacing follows the view (1, 2, 5, 10 ... miles, at most 20
    // across its longer side) unless the user set one; they reach the farthest corner.
    void rings_data()
    {
        QTest::addColumn<double>("extent");
        QTest::addColumn<double>("set");
        QTest::addColumn<double>("spacing");
        QTest::newRow("opening view") << 183.6 << 0.0 << 10.0;
        QTest::newRow("zoomed in twice") << 108.6 << 0.0 << 10.0;
        QTest::newRow("zoomed in more") << 90.0 << 0.0 << 5.0;
        QTest::newRow("a harbour") << 20.0 << 0.0 << 1.0;
        QTest::newRow("under a mile") << 8.0 << 0.0 << 0.5;
        QTest::newRow("an ocean") << 1500.0 << 0.0 << 100.0;
        QTest::newRow("the user's") << 183.6 << 5.0 << 5.0;
    }
    void rings()
    {
        QFETCH(double, extent);
        QFETCH(double, set);
        QFETCH(double, spacing);
        ChartModel m = chartAt(8200, 2630, extent);
        m.rangeIncrement = set;
        QCOMPARE(m.ringSpacing(), spacing);
        const std::vector<double> r = m.ringRadii();
        QCOMPARE(r.front(), spacing);
        QVERIFY(r.back() <= std::hypot(extent, extent) / 2);
        QVERIFY(r.back() + spacing > std::hypot(extent, extent) / 2);
        QVERIFY(m.statusText().endsWith(QStringLiteral("Increments=") + SignedNumberText(spacing)));
    }

    // The view takes a surface's proportions, its longer side keeping the longer extent.
    void fitTo()
    {
        ChartModel m;
        m.fitTo(QSizeF(800, 500));
        QCOMPARE(m.width, 183.6);
        QVERIFY(qFuzzyCompare(m.height, 183.6 * 500 / 800));
        m.fitTo(QSizeF(300, 600));
        QCOMPARE(m.height, 183.6);
        QVERIFY(qFuzzyCompare(m.width, 91.8));
        m.fitTo(QSizeF(800, 500)); // back to the first: the same view
        QCOMPARE(m.width, 183.6);
    }

    void grid()
    {
        const ChartModel m = chartAt(8200, 2630);
        const std::vector<GridLine> lines = m.gridLines();
        QStringList vertical, horizontal;
        for (const GridLine &g : lines) {
            QVERIFY(g.at > 0 && g.at < 183.6);
            (g.vertical ? vertical : horizontal) << g.label;
        }
        // 183.6 miles are 102 minutes of longitude each way at 26 30 N: 80 20 ... 83 40.
        QCOMPARE(vertical.size(), 21);
        QVERIFY(vertical.contains(QStringLiteral("82 00")));
        QVERIFY(vertical.contains(QStringLiteral("82  10")));
        QVERIFY(vertical.contains(QStringLiteral("83  40")));
        QCOMPARE(horizontal.size(), 19);
        QVERIFY(horizontal.contains(QStringLiteral("25 00")));
        for (const GridLine &g : lines) {
            if (g.label == QLatin1String("82 00") || g.label == QLatin1String("26  30"))
                QCOMPARE(g.at, 91.8); // through the centre
        }
        // Ten minutes of latitude a little longer to the north: a Mercator chart.
        double y25 = 0, y2510 = 0, y28 = 0, y2810 = 0;
        for (const GridLine &g : lines) {
            y25 = g.label == QLatin1String("25 00") ? g.at : y25;
            y2510 = g.label == QLatin1String("25  10") ? g.at : y2510;
            y28 = g.label == QLatin1String("27  50") ? g.at : y28;
            y2810 = g.label == QLatin1String("28 00") ? g.at : y2810;
        }
        QVERIFY(y28 - y2810 > y25 - y2510);
        const auto d = m.diagonals();
        QCOMPARE(d[0], QLineF(91.8, 91.8, 0, 0));
        QCOMPARE(d[2].p2(), QPointF(183.6, 183.6));
    }

    void edgeTexts_data()
    {
        QTest::addColumn<double>("minutes");
        QTest::addColumn<QString>("text");
        QTest::newRow("minutes") << 5013.0 << " 83 33";
        QTest::newRow("whole degree") << 4980.0 << " 8300";
        QTest::newRow("one-digit minutes") << 4805.0 << " 80 05";
        QTest::newRow("fraction") << 5013.25 << " 83 33.25";
    }
    // The edge texts: degrees and minutes as the tool writes them, each just
    // outside its edge of the view (a whole minute and one beyond it).
    void edgeTexts()
    {
        QFETCH(double, minutes);
        QFETCH(QString, text);
        QCOMPARE(EdgeText(minutes), text);
        for (const ChartModel &m : {chartAt(8200, 2630), chartAt(8127, 3507, 60), chartAt(8200.25, 2630.5)}) {
            const EdgeTexts e = m.edgeTexts();
            auto value = [](const QString &t) { return ArcMinutes(NumericValue(t)); };
            QVERIFY(value(e.left) > m.leftMinutes() && value(e.left) < m.leftMinutes() + 2);
            QVERIFY(value(e.right) < m.rightMinutes() && value(e.right) > m.rightMinutes() - 2);
            QVERIFY(value(e.top) > m.topMinutes() && value(e.top) < m.topMinutes() + 2);
            QVERIFY(value(e.bottom) < m.bottomMinutes() && value(e.bottom) > m.bottomMinutes() - 2);
        }
    }

    void statusText()
    {
        ChartModel m = chartAt(8200, 2630);
        const EdgeTexts e = m.edgeTexts();
        QCOMPARE(m.statusText(), QStringLiteral("L=%1, R=%2, T=%3, B=%4, Center=8200-2630, Increments= 10")
                                     .arg(e.left, e.right, e.top, e.bottom));
    }

    void hitTesting()
    {
        ChartModel m = chartAt(8200, 2630);
        m.sites = {{8210, 2640, 7}, {8210.6, 2640, 8}, {8000, 2700, 9}};
        const QSizeF surface(918, 459); // 5 pixels a mile across, 2.5 down
        const QPointF at = m.toPixels(m.toChart(ArcMinutes(8210), ArcMinutes(2640)), surface);
        QCOMPARE(at, m.toPixels(m.toChartIsometric(m.sites[0].lonMinutes, m.sites[0].mercator), surface));
        QCOMPARE(m.siteAt(at + QPointF(1, 1), surface, 4).value_or(-1), 0);
        QCOMPARE(m.siteAt(at - QPointF(2, 0), surface, 4).value_or(-1), 1); // the nearer one
        QVERIFY(!m.siteAt(at + QPointF(10, 0), surface, 4));
        // Outside the view.
        QVERIFY(!m.siteAt(m.toPixels(m.toChart(ArcMinutes(8000), ArcMinutes(2700)), surface), surface, 4));
        QVERIFY(m.onCentre(QPointF(459 + 2, 229.5 - 2), surface, 4));
        QVERIFY(!m.onCentre(QPointF(459 + 6, 229.5), surface, 4));
    }

    void openAsksTheCentre()
    {
        test::ScriptedPrompt prompt;
        ChartModel m;
        m.sites = {{8156.5, 2620.5, 1}, {8210, 2640, 2}};
        prompt.inputs = {QStringLiteral("2630"), QStringLiteral("8201")};
        QVERIFY(OpenChart(prompt, m));
        QCOMPARE(m.centre.lat, 2630.0);
        QCOMPARE(m.centre.lon, 8201.0);

        // No site, or an empty answer: "No Data to Plot" and the tool stays shut.
        for (const QStringList &answers : {QStringList{}, QStringList{QStringLiteral("2630"), QString()}}) {
            prompt.clear();
            ChartModel none;
            if (!answers.isEmpty())
                none.sites = m.sites;
            prompt.inputs = answers;
            QVERIFY(!OpenChart(prompt, none));
            QCOMPARE(prompt.last().title, QStringLiteral("No Data to Plot"));
            QCOMPARE(prompt.last().text, QStringLiteral("No sites with Lat/Lon\ncoordinates exist."));
        }
    }

    void newCenter_data()
    {
        QTest::addColumn<QStringList>("answers");
        QTest::addColumn<double>("lon");
        QTest::addColumn<double>("lat");
        QTest::addColumn<int>("beeps");
        QTest::newRow("both") << QStringList{"2700", "8300"} << 8300.0 << 2700.0 << 0;
        QTest::newRow("fractions kept") << QStringList{"26 30.5", "8159.75"} << 8159.75 << 2630.5 << 0;
        QTest::newRow("zero latitude") << QStringList{"0", "8300"} << 8200.0 << 2630.0 << 1;
        QTest::newRow("empty latitude") << QStringList{} << 8200.0 << 2630.0 << 1;
        QTest::newRow("latitude kept") << QStringList{"2700", ""} << 8200.0 << 2700.0 << 1;
    }
    void newCenter()
    {
        QFETCH(QStringList, answers);
        QFETCH(double, lon);
        QFETCH(double, lat);
        QFETCH(int, beeps);
        test::ScriptedPrompt prompt;
        ChartModel m = chartAt(8200, 2630);
        prompt.inputs = answers;
        AskNewCenter(prompt, m);
        QCOMPARE(m.centre.lon, lon);
        QCOMPARE(m.centre.lat, lat);
        QCOMPARE(prompt.beeps, beeps);
    }

    void newCenterFractionCarried()
    {
        // A fractional centre moves the sites by the fraction, not by a rounded centre.
        ChartModel m = chartAt(8200.5, 2630.5);
        QCOMPARE(m.toChart(ArcMinutes(8200.5), ArcMinutes(2630.5)), QPointF(91.8, 91.8));
        const QPointF p = m.toChart(ArcMinutes(8200), ArcMinutes(2630));
        QVERIFY(std::fabs(p.x() - (91.8 + 0.5 * m.unitsPerLonMinute())) < 1e-9);
        QVERIFY(std::fabs(p.y() - 92.3) < 0.005); // half a minute of latitude: 0.498 miles here
        QCOMPARE(m.statusText().section(QStringLiteral(", "), 4),
                 QStringLiteral("Center=8200.5-2630.5, Increments= 10"));
    }

    void increments()
    {
        test::ScriptedPrompt prompt;
        ChartModel m;
        prompt.inputs = {QStringLiteral("5")};
        QVERIFY(AskIncrements(prompt, m));
        QCOMPARE(m.ringSpacing(), 5.0);
        prompt.inputs = {QStringLiteral("0")};
        QVERIFY(!AskIncrements(prompt, m));
        QCOMPARE(m.ringSpacing(), 5.0);
        QCOMPARE(prompt.beeps, 1);
        prompt.inputs = {QStringLiteral("Auto")};
        QVERIFY(AskIncrements(prompt, m));
        QCOMPARE(m.ringSpacing(), 10.0);
    }

    void sitesOfTheTab()
    {
        test::BookFixture f;
        Database &db = f.openShipped(QStringLiteral("SAMPLE.MDB"));
        const std::vector<qint64> ids = SelectedSiteIds(db, Selection::Region(QStringLiteral("Gulf - Southwest FL")));
        QCOMPARE(ids.size(), size_t(3));
        const std::vector<ChartSite> sites = ReadChartSites(db, ids);
        QCOMPARE(sites.size(), size_t(3));
        for (const ChartSite &s : sites) {
            QVERIFY(s.lon > 8100 && s.lon < 8200);
            QVERIFY(s.lat > 2600 && s.lat < 2630);
            QCOMPARE(s.lonMinutes, ArcMinutes(s.lon));
            const QStringList lines = s.tag.split(QLatin1Char('\n'));
            QCOMPARE(lines.size(), 3);
            QVERIFY(lines[1].startsWith(QLatin1String("TD1=")) && lines[1].contains(QLatin1String(" Depth=")));
            QVERIFY(lines[2].startsWith(QLatin1String("Lat=")) && lines[2].contains(QLatin1String(" Lon=")));
        }
        // A site without a longitude is left out.
        db.execScript(QStringLiteral("UPDATE Records SET LON = NULL WHERE ID = %1").arg(ids[0]));
        QCOMPARE(ReadChartSites(db, ids).size(), size_t(2));
    }
};

QTEST_MAIN(TestChartModel)
#include "tst_chart_model.moc"

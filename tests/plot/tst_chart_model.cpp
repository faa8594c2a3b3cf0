// The chart model: where positions land, what is drawn, rings, grid, edge
// texts, zoom, clicks and the centre questions.
#include "plot/chart_model.h"
#include "plot/plot_controller.h"

#include "book/selection.h"

#include "support/book_fixture.h"

#include <QtTest>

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

    void transform()
    {
        const ChartModel m = chartAt(8200, 2630);
        // At the centre: the middle of the view.
        QCOMPARE(m.toChart(4920, 1590), QPointF(91.8, 91.8));
        // West-positive: a larger longitude lies to the left, a larger latitude above.
        const QPointF west = m.toChart(ArcMinutes(8210), ArcMinutes(2640));
        QVERIFY(qFuzzyCompare(west.x(), 81.8));
        QVERIFY(qFuzzyCompare(west.y(), 81.8));
        const QPointF east = m.toChart(ArcMinutes(8150.5), ArcMinutes(2620.5));
        QVERIFY(qFuzzyCompare(east.x(), 101.3));
        QVERIFY(qFuzzyCompare(east.y(), 101.3));
        QCOMPARE(m.minutesAt(east).x(), ArcMinutes(8150.5));
    }

    void sitesOutsideNotDrawn()
    {
        ChartModel m = chartAt(8200, 2630, 20); // longitudes 8150 to 8210 in view
        m.sites = {{8210, 2630, 1}, {8209.9, 2630, 2}, {8150, 2630, 3},
                   {8200, 2640, 4}, {8200, 2639.5, 5}, {8300, 2630, 6}};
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
        m.panByPixels(QPointF(40, -30), surface);
        const QPointF moved = m.minutesAt(m.toChartFromPixels(pointer + QPointF(40, -30), surface));
        QVERIFY(qAbs(moved.x() - before.x()) < 0.002);
        QVERIFY(qAbs(moved.y() - before.y()) < 0.002);
    }

    void rings()
    {
        ChartModel m;
        m.rangeIncrement = 5;
        const std::vector<double> r = m.ringRadii(true);
        QCOMPARE(r.size(), size_t(37)); // 0, 5 ... 180 within 183.6
        QCOMPARE(r[0], 0.0);
        QCOMPARE(r[1], 5.0);
        QCOMPARE(r.back(), 180.0);
        m.width = 50; // the longer side of the surface sets the extent
        QCOMPARE(m.ringRadii(true).back(), 50.0);
        QCOMPARE(m.ringRadii(false).back(), 180.0);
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
        QCOMPARE(vertical.size(), 19); // 80 28.2 to 83 31.8: 80 30 ... 83 30
        QVERIFY(vertical.contains(QStringLiteral("82 00")));
        QVERIFY(vertical.contains(QStringLiteral("82  10")));
        QCOMPARE(horizontal.size(), 19);
        QVERIFY(horizontal.contains(QStringLiteral("25 00")));
        for (const GridLine &g : lines) {
            if (g.label == QLatin1String("82 00"))
                QCOMPARE(g.at, 91.8); // through the centre
        }
        const auto d = m.diagonals();
        QCOMPARE(d[0], QLineF(91.8, 91.8, 0, 0));
        QCOMPARE(d[2].p2(), QPointF(183.6, 183.6));
    }

    void edgeTexts_data()
    {
        QTest::addColumn<double>("lon");
        QTest::addColumn<double>("lat");
        QTest::addColumn<QStringList>("ltrb");
        QTest::newRow("opening view") << 8200.0 << 2630.0 << QStringList{" 83 33", " 80 27", " 28 03", " 24 57"};
        QTest::newRow("whole degree") << 8127.0 << 2607.0 << QStringList{" 8300", " 79 54", " 27 40", " 24 34"};
        // A New Center answer with a fraction is carried through.
        QTest::newRow("fraction") << 8200.25 << 2630.5 << QStringList{" 83 33.25", " 80 27.25", " 28 03.5", " 24 57.5"};
    }
    void edgeTexts()
    {
        QFETCH(double, lon);
        QFETCH(double, lat);
        QFETCH(QStringList, ltrb);
        const EdgeTexts e = chartAt(lon, lat).edgeTexts();
        QCOMPARE((QStringList{e.left, e.right, e.top, e.bottom}), ltrb);
    }

    void statusText()
    {
        ChartModel m = chartAt(8200, 2630);
        QCOMPARE(m.statusText(),
                 QStringLiteral("L= 83 33, R= 80 27, T= 28 03, B= 24 57, Center=8200-2630, Increments= 1"));
        m.zoomIn(); // 141.2: 71 minutes and one
        QCOMPARE(m.edgeTexts().top, QStringLiteral(" 27 42"));
    }

    void hitTesting()
    {
        ChartModel m = chartAt(8200, 2630);
        m.sites = {{8210, 2640, 7}, {8210.6, 2640, 8}, {8000, 2700, 9}};
        const QSizeF surface(918, 459); // 5 pixels a minute across, 2.5 down
        const QPointF at = m.toPixels(m.toChart(ArcMinutes(8210), ArcMinutes(2640)), surface);
        QCOMPARE(at, QPointF(409, 204.5));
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
        QVERIFY(qFuzzyCompare(p.x(), 92.3));
        QVERIFY(qFuzzyCompare(p.y(), 92.3));
        QCOMPARE(m.statusText().section(QStringLiteral(", "), 4),
                 QStringLiteral("Center=8200.5-2630.5, Increments= 1"));
    }

    void increments()
    {
        test::ScriptedPrompt prompt;
        ChartModel m;
        prompt.inputs = {QStringLiteral("5")};
        QVERIFY(AskIncrements(prompt, m));
        QCOMPARE(m.rangeIncrement, 5.0);
        prompt.inputs = {QStringLiteral("0")};
        QVERIFY(!AskIncrements(prompt, m));
        QCOMPARE(m.rangeIncrement, 5.0);
        QCOMPARE(prompt.beeps, 1);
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

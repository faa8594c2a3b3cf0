// The chart painter on an image: the site's mark red where the model puts
// it, the coast blue behind it, nothing outside the target.
#include "plot/chart_painter.h"

#include <QImage>
#include <QPainter>
#include <QtTest>

#include <algorithm>

using namespace kelpo::plot;

namespace {

// The colour's strongest channel clearly leads in the pixel (antialiased
// lines blend into the paper at their edges).
bool near(QRgb pixel, QRgb colour)
{
    const int c[3] = {qRed(colour), qGreen(colour), qBlue(colour)};
    const int p[3] = {qRed(pixel), qGreen(pixel), qBlue(pixel)};
    if (c[0] == c[1] && c[1] == c[2]) // black or white: every channel near it
        return qAbs(p[0] - c[0]) < 60 && qAbs(p[1] - c[1]) < 60 && qAbs(p[2] - c[2]) < 60;
    const int lead = int(std::max_element(c, c + 3) - c);
    for (int i = 0; i < 3; ++i) {
        if (i != lead && p[lead] - p[i] < 80)
            return false;
    }
    return true;
}

// Whether a colour is found within r pixels of a point.
bool colourAround(const QImage &image, QPointF at, QRgb colour, int r = 2)
{
    for (int dy = -r; dy <= r; ++dy) {
        for (int dx = -r; dx <= r; ++dx) {
            const QPoint p = at.toPoint() + QPoint(dx, dy);
            if (image.rect().contains(p) && near(image.pixel(p), colour))
                return true;
        }
    }
    return false;
}

} // namespace

class TestChartPainter : public QObject {
    Q_OBJECT

  private slots:
    void probes()
    {
        ChartModel m;
        m.centre = {8200, 2630};
        m.width = 60;
        m.height = 40;
        m.grid = false;
        m.rings = false;
        m.sites = {{8210, 2640, 1}};
        // A coast running north-south 20 minutes east of the centre, with a break.
        Coastline coast;
        for (double lat : {2600.0, 2620.0, 2640.0, 2660.0}) {
            coast.lon.push_back(ArcMinutes(8140));
            coast.lat.push_back(ArcMinutes(lat));
        }
        const double gap = std::numeric_limits<double>::quiet_NaN();
        coast.lon.push_back(gap);
        coast.lat.push_back(gap);
        coast.lon.push_back(ArcMinutes(8250));
        coast.lat.push_back(ArcMinutes(2630));

        QImage image(600, 400, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::gray);
        QPainter painter(&image);
        const QRectF target(0, 0, 600, 400);
        PaintChart(painter, target, m, &coast);
        painter.end();

        const QSizeF size = target.size();
        const QPointF site = m.toPixels(m.toChart(ArcMinutes(8210), ArcMinutes(2640)), size);
        QVERIFY(colourAround(image, site, kSiteColour));
        const QPointF shore = m.toPixels(m.toChart(ArcMinutes(8140), ArcMinutes(2625)), size);
        QVERIFY(colourAround(image, shore, kCoastColour));
        QVERIFY(!colourAround(image, QPointF(300, 300), kCoastColour, 10)); // the break joins nothing
        QCOMPARE(image.pixel(10, 390), qRgb(255, 255, 255));                // white paper
        QVERIFY(near(image.pixel(300, 200), qRgb(0, 0, 0)));                // the centre mark

        // Drawn into a part of the image, nothing falls outside it.
        image.fill(Qt::gray);
        painter.begin(&image);
        PaintChart(painter, QRectF(100, 100, 300, 200), m, &coast);
        painter.end();
        QCOMPARE(image.pixel(99, 150), QColor(Qt::gray).rgb());
        QCOMPARE(image.pixel(450, 150), QColor(Qt::gray).rgb());
        QVERIFY(colourAround(image, QPointF(100 + 200 / 2.0, 100 + 100 / 2.0), kSiteColour));
    }

    // The sites' marks and labels the same on pixels (stamped, at either
    // pixel ratio) and through the painter's own lines (a printer, a PDF, a
    // scaled preview): the mark on the site, the label to its right, and a
    // label running past the chart's edge cut there.
    void sitesDrawnAlike_data()
    {
        // ratio: device pixels per unit of the chart's target; letters: device
        // pixels per point of the marks and letters, which are sized for the
        // device (a printer's painter counting in tenths of points included).
        QTest::addColumn<double>("ratio");
        QTest::addColumn<bool>("scaled");
        QTest::addColumn<double>("letters");
        QTest::newRow("pixels") << 1.0 << false << 1.0;
        QTest::newRow("pixels at ratio 2") << 2.0 << false << 2.0;
        QTest::newRow("the painter's lines") << 2.0 << true << 1.0;
    }

    void sitesDrawnAlike()
    {
        QFETCH(double, ratio);
        QFETCH(bool, scaled);
        QFETCH(double, letters);
        ChartModel m;
        m.centre = {8200, 2630};
        m.width = 50;
        m.height = 40;
        m.grid = false;
        m.rings = false;
        m.labelMode = LabelMode::Number;
        m.sites = {{8210, 2640, 1234}, {8132.5, 2620, 5678}}; // the second about a mile inside the right edge
        const QRectF target(0, 0, 500, 400);

        QImage image(int(600 * ratio), int(400 * ratio), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::gray);
        QPainter painter(&image);
        if (scaled)
            painter.scale(ratio, ratio); // a transform that is not a move: the painter's own lines
        else
            image.setDevicePixelRatio(ratio);
        if (!scaled) {
            painter.end();
            painter.begin(&image);
        }
        PaintChart(painter, target, m, nullptr);
        painter.end();
        image.setDevicePixelRatio(1);

        auto px = [&](QPointF logical) { return logical * ratio; };
        const QPointF site = m.toPixels(m.toChart(ArcMinutes(8210), ArcMinutes(2640)), target.size());
        QVERIFY(colourAround(image, px(site), kSiteColour));
        // The label: red a few pixels right of the mark, none left of it.
        int right = 0, left = 0;
        int first = image.width(), last = -1;
        for (int y = int(px(site).y() - 8 * letters); y <= int(px(site).y() + 6 * letters); ++y) {
            for (int x = int(px(site).x() + 4.5 * letters); x < int(px(site).x() + 60 * letters); ++x) {
                if (near(image.pixel(x, y), kSiteColour)) {
                    ++right;
                    first = std::min(first, x);
                    last = std::max(last, x);
                }
            }
            for (int x = int(px(site).x() - 40 * letters); x < int(px(site).x() - 4.5 * letters); ++x)
                left += near(image.pixel(x, y), kSiteColour);
        }
        QVERIFY2(right > 10 * letters * letters, qPrintable(QString::number(right)));
        QCOMPARE(left, 0);
        // "1234" in 7-point letters is the same length on any device: about 20
        // logical pixels (a painter that took the pixel ratio for a zoom wrote
        // it half as long).
        const double length = (last - first + 1) / letters;
        QVERIFY2(length > 15 && length < 35, qPrintable(QString::number(length)));

        const QPointF edge = m.toPixels(m.toChart(ArcMinutes(8132.5), ArcMinutes(2620)), target.size());
        QVERIFY(edge.x() > 480 && edge.x() < 500);
        QVERIFY(colourAround(image, px(edge), kSiteColour));
        for (int y = 0; y < image.height(); ++y) {
            for (int x = int(target.right() * ratio) + 1; x < image.width(); ++x)
                QCOMPARE(image.pixel(x, y), QColor(Qt::gray).rgb());
        }
    }

    // A label that would overprint another takes another place beside its
    // mark, and none is printed over the centre mark.
    void labelsKeepApart()
    {
        ChartModel m;
        m.centre = {8200, 2630};
        m.width = 60;
        m.height = 40;
        m.grid = false;
        m.rings = false;
        m.labelMode = LabelMode::Number;
        const QRectF target(0, 0, 600, 400); // ten pixels a mile
        const double lonMile = 1 / m.unitsPerLonMinute();
        auto lon = [&](double miles) { return PositionFromArcMinutes(ArcMinutes(8200) - miles * lonMile); };
        // B a mile and a half east of A: its label on the right would run into A's.
        // C half a mile west of the centre: its label on the right would cross the mark.
        m.sites = {{lon(-10), 2640, 1111}, {lon(-8.5), 2640, 2222}, {lon(-0.8), 2630, 3333}};
        QImage image(600, 400, QImage::Format_ARGB32_Premultiplied);
        QPainter painter(&image);
        PaintChart(painter, target, m, nullptr);
        painter.end();
        auto red = [&](QRectF area) {
            int n = 0;
            for (int y = int(area.top()); y <= int(area.bottom()); ++y)
                for (int x = int(area.left()); x <= int(area.right()); ++x)
                    n += image.rect().contains(x, y) && near(image.pixel(x, y), kSiteColour);
            return n;
        };
        auto at = [&](int i) {
            return m.toPixels(m.toChartIsometric(m.sites[size_t(i)].lonMinutes, m.sites[size_t(i)].mercator),
                              target.size());
        };
        const QPointF a = at(0), b = at(1), centre(300, 200);
        QVERIFY(red(QRectF(a.x() + 5, a.y() - 8, 20, 12)) > 10); // A's label on its right
        // B's label is not on its right over A's, but above or below it.
        QCOMPARE(red(QRectF(b.x() + 12, b.y() - 8, 30, 12)), 0);
        QVERIFY(red(QRectF(b.x() - 15, b.y() - 20, 30, 14)) + red(QRectF(b.x() - 15, b.y() + 6, 30, 14)) > 20);
        // Nothing red on the centre mark or its letter.
        QCOMPARE(red(QRectF(centre.x() - 4, centre.y() - 14, 16, 18)), 0);
        // C's label is still shown, beside its mark.
        const QPointF c = at(2);
        QVERIFY(red(QRectF(c.x() - 50, c.y() - 25, 44, 50)) + red(QRectF(c.x() - 25, c.y() - 25, 50, 19)) +
                    red(QRectF(c.x() - 25, c.y() + 6, 50, 19)) >
                20);
    }

    // The grid's labels never lie on one another: a latitude line just below
    // the top edge meets the longitudes' labels there, and a longitude line
    // near the left edge meets the latitudes' labels; each label keeps a place
    // of its own inside the chart.
    void gridLabelsApart()
    {
        ChartModel m;
        m.width = 60;
        m.height = 40;
        // 26 50 lies 5 pixels below the top, 82 30 10 pixels from the left:
        // the centre found by a few steps, as the scale follows its latitude.
        m.centre = {8201, 2630.5};
        for (int i = 0; i < 6; ++i) {
            const double lat = m.centreLatMinutes() + ArcMinutes(2650) - m.minutesAt(QPointF(30, 0.5)).y();
            const double lon = m.centreLonMinutes() + ArcMinutes(8230) - m.minutesAt(QPointF(1, 20)).x();
            m.centre = {PositionFromArcMinutes(lon), PositionFromArcMinutes(lat)};
        }
        const QRectF target(0, 0, 600, 400);
        QFont font;
        font.setPixelSize(12);
        const QFontMetricsF fm(font);
        const std::vector<GridLabel> labels = PlaceGridLabels(m, target, fm, 1);
        QVERIFY(labels.size() >= 6);
        for (size_t i = 0; i < labels.size(); ++i) {
            QVERIFY(target.contains(labels[i].rect));
            for (size_t j = i + 1; j < labels.size(); ++j)
                QVERIFY2(!labels[i].rect.intersects(labels[j].rect),
                         qPrintable(labels[i].text + " and " + labels[j].text));
        }
        auto labelOf = [&](const GridLine &g) -> const GridLabel * {
            for (const GridLabel &l : labels)
                if (l.text == g.label)
                    return &l;
            return nullptr;
        };
        const std::vector<GridLine> lines = m.gridLines();
        const GridLine *top = nullptr, *left = nullptr;
        for (const GridLine &g : lines) {
            if (!g.vertical && (!top || g.at < top->at))
                top = &g;
            if (g.vertical && (!left || g.at < left->at))
                left = &g;
        }
        QVERIFY(top && left);
        QVERIFY(std::fabs(top->at - 0.5) < 1e-3);
        QVERIFY(std::fabs(left->at - 1.0) < 1e-3);
        const GridLabel *topLabel = labelOf(*top);
        QVERIFY(topLabel);
        QVERIFY(topLabel->rect.top() > 5); // below its line, under the longitudes' labels, at the left
        QCOMPARE(topLabel->baseline.x(), 2.0);
        QVERIFY(labelOf(*left));
    }

    void pageLines()
    {
        ChartModel m;
        m.centre = {8200, 2630};
        const EdgeTexts e = m.edgeTexts();
        QCOMPARE(ChartPageLines(m),
                 (QStringList{QStringLiteral("Top Latitude =%1, Bottom Latitude =%2, Left Longitude=%3, Right "
                                             "Longitude=%4")
                                  .arg(e.top, e.bottom, e.left, e.right),
                              "Center=8200-2630, Increments= 10"}));
    }
};

QTEST_MAIN(TestChartPainter)
#include "tst_chart_painter.moc"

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
        QCOMPARE(site, QPointF(200, 100));
        QVERIFY(colourAround(image, site, kSiteColour));
        const QPointF shore = m.toPixels(m.toChart(ArcMinutes(8140), ArcMinutes(2625)), size);
        QCOMPARE(shore.x(), 500.0);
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
        m.sites = {{8210, 2640, 1234}, {8136, 2620, 5678}}; // the second 1 minute inside the right edge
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

        const QPointF edge = m.toPixels(m.toChart(ArcMinutes(8136), ArcMinutes(2620)), target.size());
        QVERIFY(edge.x() > 480 && edge.x() < 500);
        QVERIFY(colourAround(image, px(edge), kSiteColour));
        for (int y = 0; y < image.height(); ++y) {
            for (int x = int(target.right() * ratio) + 1; x < image.width(); ++x)
                QCOMPARE(image.pixel(x, y), QColor(Qt::gray).rgb());
        }
    }

    // The grid's labels never lie on one another: a latitude line just below
    // the top edge meets the longitudes' labels there, and a longitude line
    // near the left edge meets the latitudes' labels; each label keeps a place
    // of its own inside the chart.
    void gridLabelsApart()
    {
        ChartModel m;
        m.centre = {8201, 2630.5}; // 26 50 lies 5 pixels below the top, 82 30 10 pixels from the left
        m.width = 60;
        m.height = 40;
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
        QCOMPARE(top->at, 0.5);
        QCOMPARE(left->at, 1.0);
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
        QCOMPARE(
            ChartPageLines(m),
            (QStringList{"Top Latitude = 28 03, Bottom Latitude = 24 57, Left Longitude= 83 33, Right Longitude= 80 27",
                         "Center=8200-2630, Increments= 1"}));
    }
};

QTEST_MAIN(TestChartPainter)
#include "tst_chart_painter.moc"

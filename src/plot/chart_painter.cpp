#include "plot/chart_painter.h"

#include "platform/number_text.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QTransform>
#include <QPolygonF>

#include <algorithm>
#include <cmath>

namespace kelpo::plot {

namespace {

// The painter's own scale (a printout's painter counts in tenths of a point,
// a screen's in pixels): letters and lines are sized for the device whatever it is.
double painterScale(const QPainter &painter)
{
    const QTransform t = painter.combinedTransform();
    const double m = std::sqrt(std::fabs(t.determinant()));
    return m > 0 ? m : 1.0;
}

// Painter units per screen pixel of 96 dpi: pen widths and marks scale with it.
double deviceScale(const QPainter &painter)
{
    const QPaintDevice *device = painter.device();
    const double dpi = device ? device->logicalDpiY() : 96;
    return dpi / 96.0 / painterScale(painter);
}

QFont chartFont(const QPainter &painter, double points)
{
    QFont font(QStringLiteral("Liberation Sans"));
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(points / painterScale(painter));
    return font;
}

// Maps minutes of arc to the target's device coordinates.
struct Mapping {
    Mapping(const ChartModel &m, const QRectF &target)
        : sx(target.width() / m.width), sy(target.height() / m.height),
          x0(target.x() + (m.width / 2 + m.centreLonMinutes()) * sx),
          y0(target.y() + (m.height / 2 + m.centreLatMinutes()) * sy), left(target.x()), top(target.y())
    {
    }
    // x = W/2 + (lonc - lon), stretched and moved to the target.
    QPointF operator()(double lon, double lat) const { return {x0 - lon * sx, y0 - lat * sy}; }
    QPointF chart(QPointF p) const { return {left + p.x() * sx, top + p.y() * sy}; }
    double sx, sy, x0, y0, left, top;
};

void paintCoast(QPainter &painter, const Mapping &map, const ChartModel &m, const Coastline &coast, double scale)
{
    const size_t n = coast.lon.size();
    if (n < 2)
        return;
    // The view in minutes: a piece of outline is drawn when its box meets it.
    const double lonLow = m.centreLonMinutes() - m.width / 2, lonHigh = m.centreLonMinutes() + m.width / 2;
    const double latLow = m.centreLatMinutes() - m.height / 2, latHigh = m.centreLatMinutes() + m.height / 2;
    painter.setPen(QPen(QColor::fromRgba(kCoastColour), 1.2 * scale, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    // One polyline per run of visible pieces; points closer than half a
    // device pixel to the last one kept add nothing to the picture.
    QPolygonF run;
    run.reserve(4096);
    const double near = 0.5;
    auto flush = [&] {
        if (run.size() > 1)
            painter.drawPolyline(run);
        run.clear();
    };
    const double *lon = coast.lon.data();
    const double *lat = coast.lat.data();
    for (size_t i = 1; i < n; ++i) {
        const double x1 = lon[i - 1], y1 = lat[i - 1], x2 = lon[i], y2 = lat[i];
        // NaN (a break) fails every comparison below.
        const bool visible = std::max(x1, x2) >= lonLow && std::min(x1, x2) <= lonHigh && std::max(y1, y2) >= latLow &&
                             std::min(y1, y2) <= latHigh;
        if (!visible) {
            flush();
            continue;
        }
        if (run.isEmpty())
            run.append(map(x1, y1));
        const QPointF p = map(x2, y2);
        const QPointF &last = run.constLast();
        if (std::fabs(p.x() - last.x()) >= near || std::fabs(p.y() - last.y()) >= near)
            run.append(p);
        if (run.size() >= 8192) {
            const QPointF keep = run.constLast();
            flush();
            run.append(keep);
        }
    }
    flush();
}

void paintRings(QPainter &painter, const Mapping &map, const ChartModel &m, const QRectF &target, double scale)
{
    // Rings closer than two pixels would paint a grey disc: then none are drawn.
    if (!(m.rangeIncrement * std::min(map.sx, map.sy) >= 2 * scale))
        return;
    QPen pen(QColor(128, 128, 128), scale, Qt::DotLine);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    const QPointF c = map.chart(QPointF(m.width / 2, m.height / 2));
    for (double r : m.ringRadii(target.width() > target.height())) {
        if (r > 0)
            painter.drawEllipse(c, r * map.sx, r * map.sy);
    }
}

void paintGrid(QPainter &painter, const Mapping &map, const ChartModel &m, const QRectF &target, double scale)
{
    painter.setPen(QPen(Qt::black, scale, Qt::DashLine));
    for (const QLineF &l : m.diagonals())
        painter.drawLine(QLineF(map.chart(l.p1()), map.chart(l.p2())));
    painter.setFont(chartFont(painter, 7));
    const QFontMetricsF fm(painter.font(), painter.device());
    const double gap = 2 * scale;
    for (const GridLine &g : m.gridLines()) {
        painter.setPen(QPen(Qt::black, 0.8 * scale, Qt::DashDotLine));
        if (g.vertical) {
            const double x = map.chart(QPointF(g.at, 0)).x();
            painter.drawLine(QPointF(x, target.top()), QPointF(x, target.bottom()));
            painter.setPen(Qt::black);
            painter.drawText(QPointF(x + gap, target.top() + gap + fm.ascent()), g.label);
        } else {
            const double y = map.chart(QPointF(0, g.at)).y();
            painter.drawLine(QPointF(target.left(), y), QPointF(target.right(), y));
            painter.setPen(Qt::black);
            painter.drawText(QPointF(target.left() + gap, y - gap), g.label);
        }
    }
}

void paintCentre(QPainter &painter, const Mapping &map, const ChartModel &m, double scale)
{
    const QPointF c = map.chart(QPointF(m.width / 2, m.height / 2));
    const double r = std::max(m.centreMarkRadius() * std::min(map.sx, map.sy), 3 * scale);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    painter.drawEllipse(c, r, r);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(Qt::black);
    painter.setFont(chartFont(painter, 8));
    painter.drawText(c + QPointF(r + scale, -r - scale), QStringLiteral("C"));
}

void paintSites(QPainter &painter, const Mapping &map, const ChartModel &m, double scale)
{
    const QColor red = QColor::fromRgba(kSiteColour);
    painter.setPen(QPen(red, 1.5 * scale));
    painter.setFont(chartFont(painter, 7));
    const QFontMetricsF fm(painter.font(), painter.device());
    const double arm = 3 * scale;
    const double dx = arm + 2 * scale;
    const double dy = fm.ascent() / 2 - scale;
    for (int i : m.drawnSites()) {
        const ChartSite &s = m.sites[size_t(i)];
        const QPointF p = map(s.lonMinutes, s.latMinutes);
        painter.drawLine(p + QPointF(-arm, -arm), p + QPointF(arm, arm));
        painter.drawLine(p + QPointF(-arm, arm), p + QPointF(arm, -arm));
        painter.drawText(p + QPointF(dx, dy), m.label(s));
    }
}

} // namespace

void PaintChart(QPainter &painter, const QRectF &target, const ChartModel &model, const Coastline *coast)
{
    if (target.isEmpty() || !(model.width > 0) || !(model.height > 0))
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    painter.setClipRect(target, Qt::IntersectClip);
    painter.fillRect(target, Qt::white);
    const double scale = deviceScale(painter);
    const Mapping map(model, target);
    if (coast)
        paintCoast(painter, map, model, *coast, scale);
    if (model.rings)
        paintRings(painter, map, model, target, scale);
    if (model.grid)
        paintGrid(painter, map, model, target, scale);
    paintCentre(painter, map, model, scale);
    paintSites(painter, map, model, scale);
    painter.restore();
}

QStringList ChartPageLines(const ChartModel &model)
{
    const EdgeTexts e = model.edgeTexts();
    return {
        QStringLiteral("Top Latitude =%1, Bottom Latitude =%2, Left Longitude=%3, Right Longitude=%4")
            .arg(e.top, e.bottom, e.left, e.right),
        QStringLiteral("Center=%1-%2, Increments=%3")
            .arg(NumberText(model.centre.lon), NumberText(model.centre.lat), SignedNumberText(model.rangeIncrement))};
}

void PaintChartPage(QPainter &painter, const QRectF &page, const ChartModel &model, const Coastline *coast)
{
    painter.save();
    painter.setFont(chartFont(painter, 10));
    const QFontMetricsF fm(painter.font(), painter.device());
    const double line = fm.lineSpacing();
    // Proportions kept: one minute as long across as down.
    const double aspect = model.height / model.width;
    double w = page.width(), h = w * aspect;
    // The two lines end at 95 % of the page; the chart stays clear of them.
    const double room = page.height() * 0.95 - 2.5 * line;
    if (h > room) {
        h = room;
        w = h / aspect;
    }
    PaintChart(painter, QRectF(page.left(), page.top(), w, h), model, coast);
    painter.setPen(Qt::black);
    painter.setFont(chartFont(painter, 10));
    const QStringList lines = ChartPageLines(model);
    const double left = page.left() + 5 * deviceScale(painter);
    const double lastBaseline = page.top() + page.height() * 0.95 - fm.descent();
    for (int i = 0; i < lines.size(); ++i)
        painter.drawText(QPointF(left, lastBaseline - (lines.size() - 1 - i) * line), lines.at(i));
    painter.restore();
}

} // namespace kelpo::plot

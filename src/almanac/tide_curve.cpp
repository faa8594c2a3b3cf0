#include "almanac/tide_curve.h"

#include <QFontMetricsF>
#include <QLocale>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace kelpo::almanac {

namespace {

constexpr double kFoot = 0.3048;

const BodyEvent *firstOf(const std::vector<BodyEvent> &events, EventKind kind)
{
    for (const BodyEvent &e : events)
        if (e.kind == kind)
            return &e;
    return nullptr;
}

// A step of the height axis that gives four to eight marks.
double niceStep(double span)
{
    const double raw = span / 5;
    const double p = std::pow(10, std::floor(std::log10(raw)));
    for (double m : {1.0, 2.0, 2.5, 5.0, 10.0})
        if (raw <= m * p)
            return m * p;
    return 10 * p;
}

} // namespace

void PaintTideDay(QPainter &painter, const QRectF &rect, const AlmanacDay &day, bool metres, const QFont &font)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    // The font keeps its size on the page whatever scale the painter draws
    // at (a printout's painter counts in tenths of a point).
    const double scale = std::sqrt(std::abs(painter.combinedTransform().determinant()));
    QFont f = font;
    if (scale > 0 && std::abs(scale - 1) > 1e-6) {
        if (font.pointSizeF() > 0)
            f.setPointSizeF(font.pointSizeF() / scale);
        else
            f.setPixelSize(std::max(1, int(std::lround(font.pixelSize() / scale))));
    }
    painter.setFont(f);
    const QFontMetricsF fm(f, painter.device());
    const double lineH = fm.height();
    const QRectF plot = rect.adjusted(fm.horizontalAdvance(QStringLiteral("-00.0 ft")) + 4, lineH * 1.5,
                                      -fm.horizontalAdvance(QStringLiteral("00")), -lineH * 3.2);
    const double t0 = double(day.span.start.toSecsSinceEpoch());
    const double t1 = double(day.span.end.toSecsSinceEpoch());
    auto x = [&](const QDateTime &t) {
        return plot.left() + (double(t.toSecsSinceEpoch()) - t0) / (t1 - t0) * plot.width();
    };

    painter.fillRect(rect, Qt::white);
    // Night: before sunrise and after sunset (or all day when the sun stays down).
    const QColor night(225, 230, 240);
    const BodyEvent *rise = firstOf(day.sun, EventKind::Rise);
    const BodyEvent *set = nullptr;
    for (const BodyEvent &e : day.sun)
        if (e.kind == EventKind::Set)
            set = &e;
    if (rise)
        painter.fillRect(QRectF(plot.left(), plot.top(), x(rise->when) - plot.left(), plot.height()), night);
    if (set && (!rise || set->when > rise->when))
        painter.fillRect(QRectF(x(set->when), plot.top(), plot.right() - x(set->when), plot.height()), night);

    // Height scale.
    double lo = 0, hi = 1;
    if (day.hasTide && !day.curve.empty()) {
        lo = hi = day.curve.front().height;
        for (const AlmanacDay::Sample &s : day.curve) {
            lo = std::min(lo, s.height);
            hi = std::max(hi, s.height);
        }
    }
    const double unit = metres ? 1.0 : kFoot;
    double ulo = lo / unit, uhi = hi / unit;
    if (uhi - ulo < 0.5) {
        const double mid = (uhi + ulo) / 2;
        ulo = mid - 0.25;
        uhi = mid + 0.25;
    }
    const double step = niceStep(uhi - ulo);
    ulo = std::floor(ulo / step) * step;
    uhi = std::ceil(uhi / step) * step;
    // Room above the highest and below the lowest water for their times.
    if ((lo / unit - ulo) < 0.12 * (uhi - ulo))
        ulo -= step;
    if ((uhi - hi / unit) < 0.12 * (uhi - ulo))
        uhi += step;
    auto y = [&](double h) { return plot.bottom() - (h / unit - ulo) / (uhi - ulo) * plot.height(); };

    QPen grid(QColor(190, 190, 190));
    grid.setWidthF(0);
    painter.setPen(grid);
    // Hours of the local day: every third local hour is marked and labelled
    // by the clock, so a day of 25 hours shows its repeated hour.
    const QTimeZone &zone = day.zone;
    for (QDateTime t = day.span.start; t < day.span.end; t = t.addSecs(3600)) {
        const QDateTime local = t.toTimeZone(zone);
        if (local.time().minute() != 0 || local.time().hour() % 3 != 0)
            continue;
        const double px = x(t);
        painter.setPen(grid);
        painter.drawLine(QPointF(px, plot.top()), QPointF(px, plot.bottom()));
        painter.setPen(Qt::black);
        const QString label = local.toString(QStringLiteral("HH"));
        painter.drawText(QPointF(px - fm.horizontalAdvance(label) / 2, plot.bottom() + lineH), label);
    }
    if (day.hasTide) {
        for (double v = ulo; v <= uhi + step / 2; v += step) {
            const double py = y(v * unit);
            painter.setPen(grid);
            painter.drawLine(QPointF(plot.left(), py), QPointF(plot.right(), py));
            painter.setPen(Qt::black);
            const QString label = QStringLiteral("%1 %2").arg(QLocale::c().toString(v, 'f', step < 1 ? 1 : 0),
                                                              metres ? QStringLiteral("m") : QStringLiteral("ft"));
            painter.drawText(QPointF(plot.left() - fm.horizontalAdvance(label) - 4, py + fm.ascent() / 2 - 1), label);
        }
        QPainterPath path;
        for (size_t i = 0; i < day.curve.size(); ++i) {
            const QPointF p(x(day.curve[i].when), y(day.curve[i].height));
            if (i == 0)
                path.moveTo(p);
            else
                path.lineTo(p);
        }
        QPen curve(QColor(20, 70, 160));
        curve.setWidthF(std::max(1.5, lineH / 8));
        painter.setPen(curve);
        painter.drawPath(path);
        for (const TideEvent &e : day.tides) {
            const QPointF p(x(e.when), y(e.height));
            painter.setBrush(QColor(20, 70, 160));
            painter.drawEllipse(p, lineH / 5, lineH / 5);
            painter.setPen(Qt::black);
            const QString label = e.when.toTimeZone(zone).toString(QStringLiteral("HH:mm"));
            const double ly = e.kind == TideKind::High ? p.y() - lineH / 3 : p.y() + lineH;
            painter.drawText(QPointF(std::clamp(p.x() - fm.horizontalAdvance(label) / 2, plot.left(),
                                                plot.right() - fm.horizontalAdvance(label)),
                                     std::clamp(ly, plot.top() + lineH, plot.bottom() - 2)),
                             label);
            painter.setPen(curve);
        }
    }
    painter.setBrush(Qt::NoBrush);
    painter.setPen(Qt::black);
    painter.drawRect(plot);

    // The sun's and the moon's risings and settings along the top.
    auto mark = [&](const BodyEvent &e, const QString &text) {
        const double px = x(e.when);
        painter.drawLine(QPointF(px, plot.top()), QPointF(px, plot.top() - lineH * 0.3));
        painter.drawText(QPointF(std::clamp(px - fm.horizontalAdvance(text) / 2, rect.left(),
                                            rect.right() - fm.horizontalAdvance(text)),
                                 plot.top() - lineH * 0.4),
                         text);
    };
    for (const BodyEvent &e : day.sun)
        if (e.kind == EventKind::Rise || e.kind == EventKind::Set)
            mark(e, e.kind == EventKind::Rise ? QStringLiteral("Sunrise") : QStringLiteral("Sunset"));
    for (const BodyEvent &e : day.moon)
        if (e.kind == EventKind::Rise || e.kind == EventKind::Set)
            mark(e, e.kind == EventKind::Rise ? QStringLiteral("Moonrise") : QStringLiteral("Moonset"));

    // Solunar periods as bars under the hours: major dark, minor light.
    const double barTop = plot.bottom() + lineH * 1.4;
    const double barH = lineH * 0.7;
    for (const SolunarPeriod &p : day.solunar) {
        const double a = std::max(plot.left(), x(p.start)), b = std::min(plot.right(), x(p.end));
        if (b <= a)
            continue;
        painter.fillRect(QRectF(a, barTop, b - a, barH), p.major ? QColor(40, 120, 60) : QColor(150, 200, 160));
    }
    painter.setPen(Qt::black);
    const QString legend = QStringLiteral("Solunar: major (dark), minor (light)");
    painter.drawText(QPointF(plot.left(), barTop + barH + lineH), legend);
    painter.restore();
}

} // namespace kelpo::almanac

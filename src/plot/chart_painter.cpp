#include "plot/chart_painter.h"

#include "plot/stamp_layer.h"

#include "platform/number_text.h"

#include <QFont>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QHash>
#include <QRawFont>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QTransform>
#include <QPolygonF>

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

namespace kelpo::plot {

namespace {

// The painter's own scale (a printout's painter counts in tenths of a point,
// a screen's in pixels): letters and lines are sized for the device whatever it is.
// Device pixels per logical pixel of the painter's device (2 on a HiDPI
// screen at 200 %).
double pixelRatio(const QPainter &painter)
{
    return painter.device() ? std::max(1.0, painter.device()->devicePixelRatioF()) : 1.0;
}

// The painter's own transform: its combined transform holds the device's
// pixel ratio as well, which the device applies to letters and lines itself.
QTransform ownTransform(const QPainter &painter)
{
    const double ratio = pixelRatio(painter);
    QTransform t = painter.combinedTransform();
    if (ratio != 1.0)
        t *= QTransform::fromScale(1 / ratio, 1 / ratio);
    return t;
}

double painterScale(const QPainter &painter)
{
    const QTransform t = ownTransform(painter);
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

// Maps positions to the target's device coordinates: longitudes in minutes
// of arc and latitudes as isometric latitudes, so that the Mercator chart is
// a plain scale and move of both.
struct Mapping {
    Mapping(const ChartModel &m, const QRectF &target)
        : sx(target.width() / m.width), sy(target.height() / m.height), ax(m.unitsPerLonMinute() * sx),
          ay(m.unitsPerIsometric() * sy), x0(target.x() + m.width / 2 * sx + m.centreLonMinutes() * ax),
          y0(target.y() + m.height / 2 * sy + IsometricLatitude(m.centreLatMinutes()) * ay), left(target.x()),
          top(target.y()), width(target.width()), height(target.height())
    {
    }
    QRectF target() const { return {left, top, width, height}; }
    // West-positive longitudes to the left, larger latitudes up.
    QPointF operator()(double lonMinutes, double isometric) const
    {
        return {x0 - lonMinutes * ax, y0 - isometric * ay};
    }
    QPointF chart(QPointF p) const { return {left + p.x() * sx, top + p.y() * sy}; }
    double sx, sy, ax, ay, x0, y0, left, top, width, height;
};

// Where labels already stand on the chart (and the centre mark): a label
// that would overprint one of them takes another place beside its point or
// is left out. The rectangles are kept in cells of the chart, so a test
// looks at a few neighbours only, however many labels there are.
class LabelSpace {
  public:
    LabelSpace(const QRectF &area, double cell)
        : area_(area), cell_(std::max(cell, 1.0)), columns_(std::max(1, int(std::ceil(area.width() / cell_)))),
          rows_(std::max(1, int(std::ceil(area.height() / cell_)))), cells_(size_t(columns_) * size_t(rows_))
    {
    }
    const QRectF &area() const { return area_; }
    bool free(const QRectF &r) const
    {
        bool clear = true;
        forCells(r, [&](size_t i) {
            for (const QRectF &taken : cells_[i])
                clear = clear && !taken.intersects(r);
        });
        return clear;
    }
    void take(const QRectF &r)
    {
        forCells(r, [&](size_t i) { cells_[i].push_back(r); });
    }
    // Takes the first of the places that is free and inside the chart; empty when none is.
    std::optional<QRectF> place(std::initializer_list<QRectF> candidates)
    {
        for (const QRectF &r : candidates)
            if (area_.contains(r) && free(r)) {
                take(r);
                return r;
            }
        return std::nullopt;
    }

  private:
    // Calls f with the index of every cell the rectangle meets.
    template <class F> void forCells(const QRectF &r, F &&f) const
    {
        const int c0 = std::clamp(int(std::floor((r.left() - area_.left()) / cell_)), 0, columns_ - 1);
        const int c1 = std::clamp(int(std::floor((r.right() - area_.left()) / cell_)), 0, columns_ - 1);
        const int r0 = std::clamp(int(std::floor((r.top() - area_.top()) / cell_)), 0, rows_ - 1);
        const int r1 = std::clamp(int(std::floor((r.bottom() - area_.top()) / cell_)), 0, rows_ - 1);
        for (int y = r0; y <= r1; ++y)
            for (int x = c0; x <= c1; ++x)
                f(size_t(y) * size_t(columns_) + size_t(x));
    }
    QRectF area_;
    double cell_;
    int columns_, rows_;
    std::vector<std::vector<QRectF>> cells_;
};

// The box of a text whose baseline starts at p.
QRectF textBox(QPointF p, double width, const QFontMetricsF &fm)
{
    return {p.x(), p.y() - fm.ascent(), width, fm.ascent() + fm.descent()};
}

// Whether the painter writes pixels one to one (the window, an image): then
// the shore and the site marks take the quick ways below. A printer, a PDF or
// a scaled preview gets the painter's own lines.
bool drawsPixels(const QPainter &painter)
{
    return painter.paintEngine() && painter.paintEngine()->type() == QPaintEngine::Raster &&
           ownTransform(painter).type() <= QTransform::TxTranslate;
}

void paintCoast(QPainter &painter, const Mapping &map, const ChartModel &m, const Coastline &coast, double scale)
{
    const size_t n = coast.lon.size();
    if (n < 2)
        return;
    // The isometric latitudes the file's reading worked out, or, for a
    // coastline made otherwise, worked out here.
    std::vector<double> own;
    const double *iso = coast.mercator.data();
    if (coast.mercator.size() != n) {
        own.reserve(n);
        for (double lat : coast.lat)
            own.push_back(lat == lat ? IsometricLatitude(lat) : lat);
        iso = own.data();
    }
    // The view: a piece of outline is drawn when its box meets it.
    const double lonLow = m.rightMinutes(), lonHigh = m.leftMinutes();
    const double isoLow = IsometricLatitude(m.bottomMinutes()), isoHigh = IsometricLatitude(m.topMinutes());
    // On pixels the outline is a line one device pixel wide: the engine draws
    // those straight, where a wider one goes through its general outliner,
    // which a million-point shore keeps busy for seconds. A printer or a PDF
    // gets the 1.2-point line it shows sharply.
    QPen pen(QColor::fromRgba(kCoastColour), 1.2 * scale, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    if (drawsPixels(painter)) {
        pen.setWidthF(1);
        pen.setCosmetic(true);
    }
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    // One polyline per run of visible pieces; points closer than half a
    // device pixel to the last one kept add nothing to the picture.
    QPolygonF run;
    run.reserve(4096);
    const double near = 0.5 / pixelRatio(painter);
    auto flush = [&] {
        if (run.size() > 1)
            painter.drawPolyline(run);
        run.clear();
    };
    const double *lon = coast.lon.data();
    for (size_t i = 1; i < n; ++i) {
        const double x1 = lon[i - 1], y1 = iso[i - 1], x2 = lon[i], y2 = iso[i];
        // NaN (a break) fails every comparison below.
        const bool visible = std::max(x1, x2) >= lonLow && std::min(x1, x2) <= lonHigh && std::max(y1, y2) >= isoLow &&
                             std::min(y1, y2) <= isoHigh;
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

const QColor kRingColour(128, 128, 128);

// Rings closer than two pixels would paint a grey disc: then none are drawn.
bool ringsShown(const Mapping &map, const ChartModel &m, double scale)
{
    return m.ringSpacing() * std::min(map.sx, map.sy) >= 2 * scale;
}

void paintRings(QPainter &painter, const Mapping &map, const ChartModel &m, double scale)
{
    if (!ringsShown(map, m, scale))
        return;
    QPen pen(kRingColour, scale, Qt::DotLine);
    // On pixels a dotted ring one pixel wide, drawn the engine's quick way.
    if (drawsPixels(painter))
        pen.setCosmetic(true);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    const QPointF c = map.chart(QPointF(m.width / 2, m.height / 2));
    QPolygonF ring;
    for (double r : m.ringRadii()) {
        ring.clear();
        for (const QPointF &p : m.ringOutline(r))
            ring.append(c + QPointF(p.x() * map.sx, p.y() * map.sy));
        painter.drawPolyline(ring);
    }
}

// Each ring's distance in miles where it crosses the centre's east, above the
// crossing; left out where it would overprint another label.
void paintRingLabels(QPainter &painter, const Mapping &map, const ChartModel &m, double scale, LabelSpace &space)
{
    if (!ringsShown(map, m, scale))
        return;
    painter.setFont(chartFont(painter, 7));
    painter.setPen(kRingColour.darker(130));
    const QFontMetricsF fm(painter.font(), painter.device());
    const QPointF c = map.chart(QPointF(m.width / 2, m.height / 2));
    for (double r : m.ringRadii()) {
        const std::vector<QPointF> &outline = m.ringOutline(r);
        const QPointF east = c + QPointF(outline[30].x() * map.sx, outline[30].y() * map.sy); // 90 degrees
        const QString text = NumberText(r) + QStringLiteral(" NM");
        const QPointF at = east + QPointF(2 * scale, -2 * scale - fm.descent());
        if (space.place({textBox(at, fm.horizontalAdvance(text), fm)}))
            painter.drawText(at, text);
    }
}

void paintGridLines(QPainter &painter, const Mapping &map, const ChartModel &m, const QRectF &target, double scale)
{
    painter.setPen(QPen(Qt::black, scale, Qt::DashLine));
    for (const QLineF &l : m.diagonals())
        painter.drawLine(QLineF(map.chart(l.p1()), map.chart(l.p2())));
    painter.setPen(QPen(Qt::black, 0.8 * scale, Qt::DashDotLine));
    for (const GridLine &g : m.gridLines()) {
        if (g.vertical) {
            const double x = map.chart(QPointF(g.at, 0)).x();
            painter.drawLine(QPointF(x, target.top()), QPointF(x, target.bottom()));
        } else {
            const double y = map.chart(QPointF(0, g.at)).y();
            painter.drawLine(QPointF(target.left(), y), QPointF(target.right(), y));
        }
    }
}

// The grid's labels where PlaceGridLabels puts them, each then kept free of
// the ring and site labels; one that would lie on the centre mark is left out.
void paintGridLabels(QPainter &painter, const ChartModel &m, const QRectF &target, double scale, LabelSpace &space)
{
    painter.setFont(chartFont(painter, 7));
    painter.setPen(Qt::black);
    for (const GridLabel &label : PlaceGridLabels(m, target, QFontMetricsF(painter.font(), painter.device()), scale)) {
        if (!space.free(label.rect))
            continue;
        space.take(label.rect);
        painter.drawText(label.baseline, label.text);
    }
}

} // namespace

std::vector<GridLabel> PlaceGridLabels(const ChartModel &m, const QRectF &target, const QFontMetricsF &fm, double scale)
{
    const Mapping map(m, target);
    const double gap = 2 * scale;
    std::vector<GridLabel> placed;
    auto taken = [&](const QRectF &r) -> const GridLabel * {
        for (const GridLabel &l : placed)
            if (l.rect.intersects(r))
                return &l;
        return nullptr;
    };
    // The longitudes' labels first: they have the top edge to themselves.
    const std::vector<GridLine> lines = m.gridLines();
    for (bool vertical : {true, false}) {
        for (const GridLine &g : lines) {
            if (g.vertical != vertical)
                continue;
            const double w = fm.horizontalAdvance(g.label);
            QList<QPointF> baselines;
            if (vertical) {
                const double x = map.chart(QPointF(g.at, 0)).x();
                baselines << QPointF(x + gap, target.top() + gap + fm.ascent());
            } else {
                const double y = map.chart(QPointF(0, g.at)).y();
                baselines << QPointF(target.left() + gap, y - gap)
                          << QPointF(target.left() + gap, y + gap + fm.ascent());
            }
            // A latitude's label below its line steps down past a label in its
            // way while it stays next to the line, else moves along the line.
            bool done = false;
            for (int i = 0; i < baselines.size() && !done; ++i) {
                QPointF b = baselines[i];
                const bool below = i == 1;
                QRectF r(b.x(), b.y() - fm.ascent(), w, fm.ascent() + fm.descent());
                const double lowest = b.y() + fm.height();
                while (!done && target.contains(r)) {
                    const GridLabel *other = taken(r);
                    if (!other) {
                        placed.push_back({g.label, b, r});
                        done = true;
                    } else if (vertical) {
                        break;
                    } else if (below && other->rect.bottom() + gap + fm.ascent() <= lowest &&
                               other->rect.bottom() + gap + fm.ascent() > b.y()) {
                        b.setY(other->rect.bottom() + gap + fm.ascent());
                        r.moveTop(b.y() - fm.ascent());
                    } else {
                        b.setX(other->rect.right() + gap);
                        r.moveLeft(b.x());
                    }
                }
            }
        }
    }
    return placed;
}

namespace {

void paintCentre(QPainter &painter, const Mapping &map, const ChartModel &m, double scale, LabelSpace &space)
{
    const QPointF c = map.chart(QPointF(m.width / 2, m.height / 2));
    const double r = std::max(m.centreMarkRadius() * std::min(map.sx, map.sy), 3 * scale);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    painter.drawEllipse(c, r, r);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(Qt::black);
    painter.setFont(chartFont(painter, 8));
    const QFontMetricsF fm(painter.font(), painter.device());
    const QPointF at = c + QPointF(r + scale, -r - scale);
    painter.drawText(at, QStringLiteral("C"));
    // No label is printed over the mark or its letter.
    space.take(QRectF(c - QPointF(r, r), QSizeF(2 * r, 2 * r)).adjusted(-scale, -scale, scale, scale));
    space.take(textBox(at, fm.horizontalAdvance(QLatin1Char('C')), fm));
}

// Where a site's label goes: right of its mark, else left of it, above or
// below it, at the first place that overprints no other label and stays on
// the chart; nothing when there is none. p is the mark, the offset that of a
// label on its right (its baseline's start).
std::optional<QPointF> siteLabelAt(LabelSpace &space, QPointF p, QPointF offset, double width, double arm,
                                   const QFontMetricsF &fm)
{
    const double h = fm.ascent() + fm.descent();
    const QPointF right = p + offset;
    const QPointF left(p.x() - offset.x() - width, right.y());
    // A line above or below the row a label on the right takes, clear of the mark.
    const double up = std::max(h + 1, arm + 1 + fm.descent() + offset.y());
    const double down = std::max(h + 1, arm + 1 + fm.ascent() - offset.y());
    const QPointF above(p.x() - width / 2, right.y() - up);
    const QPointF below(p.x() - width / 2, right.y() + down);
    auto box = [&](QPointF at) { return QRectF(at.x(), at.y() - fm.ascent(), width, h); };
    const std::optional<QRectF> r = space.place({box(right), box(left), box(above), box(below)});
    if (!r)
        return std::nullopt;
    return QPointF(r->left(), r->top() + fm.ascent());
}

// The labels of the drawn sites as one run of glyphs: their texts hold digits,
// signs and points only, each laid out once, so ten thousand labels cost one
// call to the engine instead of ten thousand text layouts.
class LabelRun {
  public:
    explicit LabelRun(const QFont &font) : font_(QRawFont::fromFont(font)) {}

    bool valid() const { return font_.isValid(); }

    // The printed width of a text; below 0 when a character has no glyph of its own.
    double width(const QString &text)
    {
        double w = 0;
        for (const QChar c : text) {
            const Glyph *g = glyph(c);
            if (!g)
                return -1;
            w += g->advance;
        }
        return w;
    }

    // Adds the text with its baseline starting at p; false when a character
    // has no glyph of its own (the caller then draws the text itself).
    bool add(const QString &text, QPointF p)
    {
        double x = p.x();
        const size_t start = glyphs_.size();
        for (const QChar c : text) {
            const Glyph *g = glyph(c);
            if (!g) {
                glyphs_.resize(start);
                positions_.resize(start);
                return false;
            }
            glyphs_.push_back(g->index);
            positions_.push_back(QPointF(x, p.y()));
            x += g->advance;
        }
        return true;
    }

    void draw(QPainter &painter) const
    {
        if (glyphs_.empty())
            return;
        QGlyphRun run;
        run.setRawFont(font_);
        run.setGlyphIndexes(glyphs_);
        run.setPositions(positions_);
        painter.drawGlyphRun(QPointF(0, 0), run);
    }

  private:
    struct Glyph {
        quint32 index = 0;
        double advance = 0;
        bool known = false;
        bool present = false;
    };
    const Glyph *glyph(QChar c)
    {
        const ushort u = c.unicode();
        if (u >= 128)
            return nullptr;
        Glyph &g = table_[u];
        if (!g.known) {
            g.known = true;
            const QList<quint32> index = font_.glyphIndexesForString(QString(c));
            if (index.size() == 1 && index.front() != 0) {
                g.index = index.front();
                g.advance = font_.advancesForGlyphIndexes(index).value(0).x();
                g.present = true;
            }
        }
        return g.present ? &g : nullptr;
    }

    QRawFont font_;
    Glyph table_[128];
    QList<quint32> glyphs_;
    QList<QPointF> positions_;
};

// The sites' marks and labels on pixels: a cross and each letter drawn once
// as stamps, laid at every site on a layer of their own, and the layer laid
// on the chart. Each stamp sits on the nearest whole device pixel.
void paintSitesOnPixels(QPainter &painter, const Mapping &map, const ChartModel &m, const std::vector<int> &drawn,
                        QPointF labelOffset, double arm, LabelSpace &space)
{
    const QPaintDevice *device = painter.device();
    const double ratio = pixelRatio(painter);
    const int dpiX = device->logicalDpiX(), dpiY = device->logicalDpiY();
    const QRectF target = map.target();
    StampLayer layer(QSize(int(std::ceil(target.width() * ratio)), int(std::ceil(target.height() * ratio))),
                     kSiteColour);
    auto pixel = [&](QPointF p) {
        // Far outside the layer is as good as just outside it.
        const double x = std::clamp((p.x() - target.left()) * ratio, -1e6, 1e6);
        const double y = std::clamp((p.y() - target.top()) * ratio, -1e6, 1e6);
        return QPoint(int(std::lround(x)), int(std::lround(y)));
    };
    const QPen pen = painter.pen();
    const double reach = arm + pen.widthF();
    const Stamp cross = MakeStamp(QRectF(-reach, -reach, 2 * reach, 2 * reach), ratio, dpiX, dpiY, [&](QPainter &p) {
        p.setPen(pen);
        p.drawLine(QPointF(-arm, -arm), QPointF(arm, arm));
        p.drawLine(QPointF(-arm, arm), QPointF(arm, -arm));
    });
    const QFont font = painter.font();
    const QFontMetricsF fm(font, device);
    struct Letter {
        Stamp stamp;
        double advance = 0;
    };
    QHash<QChar, Letter> letters;
    auto letter = [&](QChar c) -> const Letter & {
        auto it = letters.find(c);
        if (it == letters.end()) {
            Letter l;
            l.advance = fm.horizontalAdvance(c);
            if (!c.isSpace()) {
                const QRectF box = fm.boundingRect(c).united(QRectF(0, -fm.ascent(), l.advance, fm.height()));
                l.stamp = MakeStamp(box.adjusted(-2, -2, 2, 2), ratio, dpiX, dpiY, [&](QPainter &p) {
                    p.setFont(font);
                    p.setPen(Qt::black);
                    p.drawText(QPointF(0, 0), QString(c));
                });
            }
            it = letters.insert(c, l);
        }
        return *it;
    };
    for (int i : drawn) {
        const ChartSite &s = m.sites[size_t(i)];
        const QPointF at = map(s.lonMinutes, s.mercator);
        layer.lay(cross, pixel(at));
        const QString text = m.label(s);
        double width = 0;
        for (const QChar c : text)
            width += letter(c).advance;
        const std::optional<QPointF> start = siteLabelAt(space, at, labelOffset, width, arm, fm);
        if (!start)
            continue;
        QPointF pen = *start;
        for (const QChar c : text) {
            const Letter &l = letter(c);
            layer.lay(l.stamp, pixel(pen));
            pen.rx() += l.advance;
        }
    }
    QImage picture = layer.take();
    picture.setDevicePixelRatio(ratio);
    painter.drawImage(target.topLeft(), picture);
}

void paintSites(QPainter &painter, const Mapping &map, const ChartModel &m, double scale, LabelSpace &space)
{
    const QColor red = QColor::fromRgba(kSiteColour);
    painter.setPen(QPen(red, 1.5 * scale));
    painter.setFont(chartFont(painter, 7));
    const QFontMetricsF fm(painter.font(), painter.device());
    const double arm = 3 * scale;
    const double dx = arm + 2 * scale;
    const double dy = fm.ascent() / 2 - scale;
    const std::vector<int> drawn = m.drawnSites();
    if (drawsPixels(painter)) {
        paintSitesOnPixels(painter, map, m, drawn, QPointF(dx, dy), arm, space);
        return;
    }
    // On a printer or a PDF: the marks as one batch of lines, the labels as
    // one run of glyphs.
    QList<QLineF> marks;
    marks.reserve(qsizetype(drawn.size()) * 2);
    for (int i : drawn) {
        const ChartSite &s = m.sites[size_t(i)];
        const QPointF p = map(s.lonMinutes, s.mercator);
        marks.append(QLineF(p + QPointF(-arm, -arm), p + QPointF(arm, arm)));
        marks.append(QLineF(p + QPointF(-arm, arm), p + QPointF(arm, -arm)));
    }
    painter.drawLines(marks);
    LabelRun labels(QFont(painter.font(), painter.device()));
    for (int i : drawn) {
        const ChartSite &s = m.sites[size_t(i)];
        const QString text = m.label(s);
        double width = labels.valid() ? labels.width(text) : -1;
        if (width < 0)
            width = fm.horizontalAdvance(text);
        const std::optional<QPointF> at =
            siteLabelAt(space, map(s.lonMinutes, s.mercator), QPointF(dx, dy), width, arm, fm);
        if (!at)
            continue;
        if (!labels.valid() || !labels.add(text, *at))
            painter.drawText(*at, text);
    }
    labels.draw(painter);
}

// Everything above the coastline: rings, grid, centre mark and the sites,
// then the labels, none printed over another or over the centre mark.
void paintOverlay(QPainter &painter, const Mapping &map, const ChartModel &model, const QRectF &target, double scale)
{
    LabelSpace space(target, 40 * scale);
    if (model.rings)
        paintRings(painter, map, model, scale);
    if (model.grid)
        paintGridLines(painter, map, model, target, scale);
    paintCentre(painter, map, model, scale, space);
    if (model.grid)
        paintGridLabels(painter, model, target, scale, space);
    // The sites' labels before the rings': a ring's distance gives way to a site.
    paintSites(painter, map, model, scale, space);
    if (model.rings)
        paintRingLabels(painter, map, model, scale, space);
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
    paintOverlay(painter, map, model, target, scale);
    painter.restore();
}

QStringList ChartPageLines(const ChartModel &model)
{
    const EdgeTexts e = model.edgeTexts();
    return {
        QStringLiteral("Top Latitude =%1, Bottom Latitude =%2, Left Longitude=%3, Right Longitude=%4")
            .arg(e.top, e.bottom, e.left, e.right),
        QStringLiteral("Center=%1-%2, Increments=%3")
            .arg(NumberText(model.centre.lon), NumberText(model.centre.lat), SignedNumberText(model.ringSpacing()))};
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

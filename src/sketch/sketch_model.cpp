#include "sketch/sketch_model.h"

#include <QBuffer>
#include <QPainter>
#include <QPainterPath>
#include <QTransform>

#include <algorithm>
#include <cmath>

namespace kelpo {

namespace {

QImage whiteSheet(QSize size)
{
    QImage sheet(size, QImage::Format_RGB32);
    sheet.fill(Qt::white);
    return sheet;
}

// A picture turned by the transformation, the corners it uncovers white.
QImage transformedOnWhite(const QImage &picture, const QTransform &t)
{
    const QImage turned = picture.convertToFormat(QImage::Format_ARGB32).transformed(t, Qt::FastTransformation);
    QImage result = whiteSheet(turned.size());
    QPainter p(&result);
    p.drawImage(0, 0, turned);
    return result;
}

} // namespace

const std::array<QColor, 12> &SketchModel::palette()
{
    static const std::array<QColor, 12> colours = {
        QColor(0, 0, 0),     QColor(255, 255, 255), QColor(0, 0, 255),   QColor(0, 255, 255),
        QColor(0, 120, 0),   QColor(0, 255, 0),     QColor(125, 0, 0),   QColor(255, 0, 0),
        QColor(130, 130, 0), QColor(255, 255, 0),   QColor(125, 0, 125), QColor(255, 0, 255),
    };
    return colours;
}

QString SketchModel::toolTip(int tool)
{
    static const char *const tips[ToolCount] = {
        "Pointer to arrow",
        "Zoom in",
        "Mark an area",
        "Enter text",
        "Grab object",
        "Erase area",
        "Fill",
        "Draw pixels",
        "Freehand drawing",
        "Lines",
        "Polygons",
        "Polylines",
        "Rectangles",
        "Filled Rectangles",
        "Rounded Rectangles",
        "Filled Rounded Rectangles",
        "Ellipse",
        "Filled Ellipse",
        "Draw compass line",
        "Draw scale marks",
    };
    return tool >= 0 && tool < ToolCount ? QString::fromLatin1(tips[tool]) : QString();
}

SketchModel::SketchModel() : image_(whiteSheet(kNewSize)) {}

// ---------------------------------------------------------------- the picture

SketchModel::Loaded SketchModel::load(const QByteArray &bytes)
{
    undo_.clear();
    redo_.clear();
    marked_ = false;
    points_.clear();
    zoom_ = QRect();
    modified_ = false;
    Loaded result = Loaded::Picture;
    QImage picture;
    if (bytes.isEmpty())
        result = Loaded::Empty;
    else if (picture = QImage::fromData(bytes); picture.isNull())
        result = Loaded::Undecodable;
    image_ = picture.isNull() ? whiteSheet(kNewSize) : picture.convertToFormat(QImage::Format_RGB32);
    return result;
}

QByteArray SketchModel::pngBytes() const
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image_.save(&buffer, "PNG");
    return bytes;
}

void SketchModel::newSheet()
{
    remember();
    image_ = whiteSheet(kNewSize);
    modified_ = true;
}

void SketchModel::clear()
{
    remember();
    image_.fill(Qt::white);
    modified_ = true;
}

void SketchModel::importImage(const QImage &picture)
{
    if (picture.isNull())
        return;
    remember();
    image_ = picture.convertToFormat(QImage::Format_RGB32);
    marked_ = false;
    zoom_ = QRect();
    modified_ = true;
}

// ---------------------------------------------------------------- tools

void SketchModel::chooseTool(int tool)
{
    if (tool < 0 || tool >= ToolCount)
        return;
    tool_ = tool;
    switch (tool) {
    case Pointer:
        mode_ = Mode::Disabled;
        break;
    case ZoomTool:
        mode_ = Mode::ZoomIn;
        break;
    case MarkArea:
        mode_ = Mode::Copy;
        break;
    case TextTool:
        mode_ = Mode::Text;
        break;
    case Grab:
        mode_ = Mode::Grab;
        break;
    default:
        mode_ = Mode::Object;
    }
    // Grab works on the area marked before it was chosen.
    if (tool != Grab)
        marked_ = false;
    points_.clear();
    buttonDown_ = false;
}

void SketchModel::setPenWidth(int width) { penWidth_ = std::clamp(width, 1, 15); }

void SketchModel::setPenStyle(int style) { penStyle_ = std::clamp(style, 0, 4); }

void SketchModel::setFillBrush(int brush) { fillBrush_ = std::clamp(brush, int(Vertical), int(Solid)); }

QPen SketchModel::shapePen() const
{
    static const Qt::PenStyle styles[] = {Qt::SolidLine, Qt::DashLine, Qt::DotLine, Qt::DashDotLine,
                                          Qt::DashDotDotLine};
    const Qt::PenStyle style = penWidth_ == 1 ? styles[penStyle_] : Qt::SolidLine;
    return QPen(foreground_, penWidth_, style, Qt::RoundCap, Qt::RoundJoin);
}

QBrush SketchModel::fillBrushOf(bool filled) const
{
    if (!filled)
        return Qt::NoBrush;
    static const Qt::BrushStyle styles[] = {Qt::VerPattern,   Qt::FDiagPattern,     Qt::BDiagPattern,
                                            Qt::CrossPattern, Qt::DiagCrossPattern, Qt::SolidPattern};
    return QBrush(background_, styles[fillBrush_ - 1]);
}

// ---------------------------------------------------------------- the mouse

void SketchModel::press(QPoint screen)
{
    if (mode_ == Mode::Disabled)
        return;
    const QPoint p = toBitmap(screen);
    start_ = end_ = last_ = p;
    buttonDown_ = true;
    firstMove_ = true;
    switch (mode_) {
    case Mode::Object:
        if (tool_ == Fill) {
            floodFill(p);
        } else if (tool_ == Pixels) {
            if (penWidth_ == 1)
                penWidth_ = 2; // a one-pixel dot is too small to see
            drawDot(p);
        } else if (tool_ == Polygons || tool_ == Polylines) {
            if (points_.isEmpty())
                points_.append(p);
            else
                start_ = points_.last(); // the rubber band runs from the last point
        } else if (tool_ == Erase || tool_ == Freehand) {
            remember(); // the stroke is one step
        }
        break;
    case Mode::Grab:
        if (marked_ && markedArea_.contains(p))
            grabFrom_ = p;
        else
            buttonDown_ = false;
        break;
    case Mode::Copy:
        marked_ = false;
        break;
    default:
        break;
    }
}

void SketchModel::move(QPoint screen)
{
    if (!buttonDown_)
        return;
    const QPoint p = toBitmap(screen);
    if (mode_ == Mode::Object && (tool_ == Erase || tool_ == Freehand)) {
        QPainter painter(&image_);
        if (tool_ == Erase) {
            painter.setPen(QPen(Qt::white, std::max(4, penWidth_), Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
        } else {
            painter.setRenderHint(QPainter::Antialiasing, smooth_ && penWidth_ >= 3);
            painter.setPen(shapePen());
        }
        painter.drawLine(last_, p);
        last_ = p;
        modified_ = true;
    }
    end_ = p;
    firstMove_ = false;
}

void SketchModel::release(QPoint screen)
{
    if (!buttonDown_)
        return;
    const QPoint p = toBitmap(screen);
    end_ = p;
    buttonDown_ = false;
    switch (mode_) {
    case Mode::Object:
        switch (tool_) {
        case Erase:
        case Freehand:
        case Fill:
        case Pixels:
            break;
        case Polygons:
        case Polylines: {
            if (!points_.isEmpty() && points_.last() == p)
                break; // the click that set the first point
            const QPoint first = points_.first();
            const bool closes = tool_ == Polygons && points_.size() >= 3 &&
                                std::abs(p.x() - first.x()) <= kCloseDistance &&
                                std::abs(p.y() - first.y()) <= kCloseDistance;
            remember();
            QPainter painter(&image_);
            painter.setRenderHint(QPainter::Antialiasing, smooth_ && penWidth_ >= 3);
            painter.setPen(shapePen());
            if (closes) {
                painter.setBrush(fillBrushOf(true));
                painter.drawPolygon(QPolygon(points_));
                points_.clear();
            } else {
                painter.drawLine(points_.last(), p);
                points_.append(p);
            }
            modified_ = true;
            break;
        }
        case Compass: {
            const int angle = compassAngle(start_, p);
            remember();
            pasteAt(transformedOnWhite(compassPicture(), QTransform().rotate(angle)), start_);
            modified_ = true;
            break;
        }
        case Scale:
            remember();
            drawScale(start_, p);
            modified_ = true;
            break;
        default:
            remember();
            drawShape(start_, p);
            modified_ = true;
        }
        break;
    case Mode::Copy:
        mark(dragRect());
        break;
    case Mode::ZoomIn: {
        const QRect area = dragRect();
        if (area.width() >= 1 && area.height() >= 1) {
            zoomTo(area);
            chooseTool(Pointer);
        }
        break;
    }
    case Mode::Grab: {
        const QPoint offset = p - grabFrom_;
        if (offset.isNull())
            break;
        const QImage part = markedImage();
        remember();
        QPainter(&image_).fillRect(markedArea_, background_);
        const QRect moved = markedArea_.translated(offset);
        pasteAt(part, moved.topLeft());
        markedArea_ = moved;
        marked_ = true;
        modified_ = true;
        break;
    }
    default:
        break;
    }
}

bool SketchModel::rubberBand() const
{
    return buttonDown_ && !firstMove_ &&
           (mode_ == Mode::Copy || mode_ == Mode::ZoomIn ||
            (mode_ == Mode::Object && tool_ != Erase && tool_ != Freehand && tool_ != Fill && tool_ != Pixels));
}

QRect SketchModel::dragRect() const
{
    return QRect(std::min(start_.x(), end_.x()), std::min(start_.y(), end_.y()), std::abs(end_.x() - start_.x()),
                 std::abs(end_.y() - start_.y()));
}

// ---------------------------------------------------------------- drawing

void SketchModel::drawShape(QPoint from, QPoint to)
{
    QPainter painter(&image_);
    painter.setPen(shapePen());
    const QRect box = QRect(from, to).normalized();
    const bool filled = tool_ == FilledRectangles || tool_ == FilledRoundedRectangles || tool_ == FilledEllipse;
    painter.setBrush(fillBrushOf(filled));
    const bool curved = tool_ >= RoundedRectangles && tool_ <= FilledEllipse;
    painter.setRenderHint(QPainter::Antialiasing, smooth_ && (curved || tool_ == Lines) && penWidth_ >= 3);
    switch (tool_) {
    case Lines:
        painter.drawLine(from, to);
        break;
    case Rectangles:
    case FilledRectangles:
        painter.drawRect(box);
        break;
    case RoundedRectangles:
    case FilledRoundedRectangles:
        painter.drawRoundedRect(box, kCorner / 2.0, kCorner / 2.0);
        break;
    case Ellipse:
    case FilledEllipse:
        painter.drawEllipse(box);
        break;
    default:
        break;
    }
}

void SketchModel::drawDot(QPoint at)
{
    remember();
    const int w = penWidth_;
    QPainter(&image_).fillRect(QRect(at.x() - w / 2, at.y() - w / 2, w, w), foreground_);
    modified_ = true;
}

void SketchModel::drawScale(QPoint from, QPoint to)
{
    QPainter painter(&image_);
    QPen pen = shapePen();
    pen.setColor(Qt::black);
    pen.setCapStyle(Qt::FlatCap);
    painter.setPen(pen);
    const int y = from.y();
    painter.drawLine(from, QPoint(to.x(), y));
    const int step = int(std::lround((to.x() - from.x()) / 10.0));
    for (int i = 0; i <= 10; ++i) {
        const int x = from.x() + i * step;
        painter.drawLine(QPoint(x, y - 5), QPoint(x, y + 5));
    }
}

// Fills the area around the point bounded by the foreground colour with the
// background colour, solid or hatched with the fill brush.
void SketchModel::floodFill(QPoint at)
{
    if (!image_.rect().contains(at))
        return;
    const QRgb border = foreground_.rgb() | 0xFF000000u;
    auto isBorder = [&](int x, int y) { return (image_.pixel(x, y) | 0xFF000000u) == border; };
    if (isBorder(at.x(), at.y()))
        return;
    remember();
    const int w = image_.width(), h = image_.height();
    std::vector<char> inside(size_t(w) * size_t(h), 0);
    std::vector<QPoint> stack{at};
    while (!stack.empty()) {
        const QPoint q = stack.back();
        stack.pop_back();
        int x = q.x();
        const int y = q.y();
        if (inside[size_t(y) * size_t(w) + size_t(x)] || isBorder(x, y))
            continue;
        while (x > 0 && !isBorder(x - 1, y) && !inside[size_t(y) * size_t(w) + size_t(x - 1)])
            --x;
        for (; x < w && !isBorder(x, y) && !inside[size_t(y) * size_t(w) + size_t(x)]; ++x) {
            inside[size_t(y) * size_t(w) + size_t(x)] = 1;
            if (y > 0 && !inside[size_t(y - 1) * size_t(w) + size_t(x)])
                stack.emplace_back(x, y - 1);
            if (y + 1 < h && !inside[size_t(y + 1) * size_t(w) + size_t(x)])
                stack.emplace_back(x, y + 1);
        }
    }
    // The brush's pattern over the whole sheet, taken where the area is.
    QImage pattern(image_.size(), QImage::Format_ARGB32);
    pattern.fill(Qt::transparent);
    QPainter(&pattern).fillRect(pattern.rect(), fillBrushOf(true));
    const QRgb colour = background_.rgb();
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (inside[size_t(y) * size_t(w) + size_t(x)] && qAlpha(pattern.pixel(x, y)) > 0)
                image_.setPixel(x, y, colour);
    modified_ = true;
}

void SketchModel::drawText(const QString &text, const QFont &font)
{
    if (text.isEmpty())
        return;
    remember();
    QPainter painter(&image_);
    painter.setFont(font);
    painter.setPen(foreground_);
    painter.drawText(start_ + QPoint(0, QFontMetrics(font).ascent()), text);
    modified_ = true;
}

// ---------------------------------------------------------------- marked areas

void SketchModel::mark(const QRect &area)
{
    const QRect inSheet = area.intersected(image_.rect());
    marked_ = inSheet.width() >= 1 && inSheet.height() >= 1;
    if (marked_)
        markedArea_ = inSheet;
}

QImage SketchModel::markedImage() const { return marked_ ? image_.copy(markedArea_) : QImage(); }

QImage SketchModel::cutMarked()
{
    const QImage part = markedImage();
    if (part.isNull())
        return part;
    remember();
    QPainter(&image_).fillRect(markedArea_, background_);
    marked_ = false;
    modified_ = true;
    return part;
}

void SketchModel::pasteAt(const QImage &picture, QPoint at)
{
    QPainter painter(&image_);
    painter.drawImage(at, picture);
}

void SketchModel::paste(const QImage &picture)
{
    if (picture.isNull())
        return;
    const QPoint at = marked_ ? markedArea_.topLeft() : start_;
    remember();
    pasteAt(picture.convertToFormat(QImage::Format_RGB32), at);
    marked_ = false;
    buttonDown_ = false;
    modified_ = true;
}

QImage SketchModel::transformMarked(const QTransform &t)
{
    const QImage part = markedImage();
    if (part.isNull())
        return part;
    const QImage turned = transformedOnWhite(part, t);
    paste(turned);
    return turned;
}

QImage SketchModel::rotateMarked(int degrees) { return transformMarked(QTransform().rotate(degrees)); }

QImage SketchModel::flipMarked() { return transformMarked(QTransform::fromScale(1, -1)); }

QImage SketchModel::reverseMarked() { return transformMarked(QTransform::fromScale(-1, 1)); }

// ---------------------------------------------------------------- zoom

QRect SketchModel::sourceRect() const { return zoomed() ? zoom_ : image_.rect(); }

double SketchModel::scale() const
{
    if (!zoomed() || view_.isEmpty())
        return 1.0;
    return std::min(double(view_.width()) / zoom_.width(), double(view_.height()) / zoom_.height());
}

QPoint SketchModel::toBitmap(QPoint screen) const
{
    const double s = scale();
    const QPoint origin = sourceRect().topLeft();
    return origin + QPoint(int(std::floor(screen.x() / s)), int(std::floor(screen.y() / s)));
}

QPoint SketchModel::toScreen(QPoint bitmap) const
{
    const double s = scale();
    const QPoint d = bitmap - sourceRect().topLeft();
    return QPoint(int(std::lround(d.x() * s)), int(std::lround(d.y() * s)));
}

void SketchModel::zoomTo(const QRect &area)
{
    const QRect inSheet = area.intersected(image_.rect());
    if (inSheet.width() >= 1 && inSheet.height() >= 1)
        zoom_ = inSheet;
    marked_ = false;
}

// ---------------------------------------------------------------- compass

int SketchModel::compassAngle(QPoint from, QPoint to)
{
    const int dx = to.x() - from.x();
    const int dy = to.y() - from.y();
    if (dx == 0 && dy == 0)
        return 0;
    int d = int(std::lround(std::atan2(double(dx), double(-dy)) * 180.0 / M_PI));
    if (d < 0)
        d += 360;
    return d % 360;
}

QImage SketchModel::compassPicture()
{
    QImage picture = whiteSheet(QSize(41, 61));
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::black, 2));
    p.drawLine(QPointF(20.5, 58), QPointF(20.5, 18));
    QPainterPath head;
    head.moveTo(20.5, 14);
    head.lineTo(12, 30);
    head.lineTo(20.5, 25);
    head.lineTo(29, 30);
    head.closeSubpath();
    p.fillPath(head, Qt::black);
    QFont f = p.font();
    f.setPixelSize(12);
    f.setBold(true);
    p.setFont(f);
    p.drawText(QRectF(0, 0, 41, 14), Qt::AlignCenter, QStringLiteral("N"));
    return picture;
}

// ---------------------------------------------------------------- undo

void SketchModel::remember()
{
    undo_.push_back(image_);
    if (undo_.size() > size_t(kUndoSteps))
        undo_.erase(undo_.begin());
    redo_.clear();
}

void SketchModel::undo()
{
    if (undo_.empty())
        return;
    redo_.push_back(image_);
    image_ = undo_.back();
    undo_.pop_back();
    marked_ = false;
    points_.clear();
    modified_ = true;
}

void SketchModel::redo()
{
    if (redo_.empty())
        return;
    undo_.push_back(image_);
    image_ = redo_.back();
    redo_.pop_back();
    marked_ = false;
    points_.clear();
    modified_ = true;
}

// ---------------------------------------------------------------- menus

SketchModel::MenuState SketchModel::menuState(bool clipboardHasPicture) const
{
    MenuState s;
    s.copy = s.cut = marked_;
    s.paste = marked_ && clipboardHasPicture;
    s.rotate = s.flip = s.reverse = marked_;
    s.undo = canUndo();
    s.redo = canRedo();
    s.zoomIn = !zoomed();
    s.zoomOut = zoomed();
    return s;
}

} // namespace kelpo

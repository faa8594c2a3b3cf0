#include "notebook/notebook_widgets.h"

#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolTip>

namespace kelpo {

QColor tabColour(int tab)
{
    static const QColor colours[6] = {QColor(0xe5, 0x73, 0x6a), QColor(0xf2, 0xa6, 0x4b), QColor(0xe8, 0xd1, 0x5a),
                                      QColor(0x7c, 0xc0, 0x7a), QColor(0x6a, 0xa7, 0xdc), QColor(0xa8, 0x8b, 0xd6)};
    return tab >= 0 && tab < 6 ? colours[tab] : QColor(0xd9, 0xcf, 0xb0);
}

TabStripView::TabStripView(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("SSNotebook1"));
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
}

QSize TabStripView::sizeHint() const
{
    const int w = fontMetrics().horizontalAdvance(QStringLiteral("Gulf - Southwest FL")) + 28;
    return {std::clamp(w, 120, 220), 7 * (fontMetrics().height() * 3) + 2 * arrowHeight()};
}

QSize TabStripView::minimumSizeHint() const { return {110, 7 * (fontMetrics().height() + 14) + 2 * arrowHeight()}; }

void TabStripView::setMore(int before, int after)
{
    before_ = std::max(before, 0);
    after_ = std::max(after, 0);
    update();
}

void TabStripView::setCaptions(const std::array<QString, 6> &captions)
{
    captions_ = captions;
    update();
}

void TabStripView::setCurrent(int tab)
{
    current_ = tab;
    update();
}

int TabStripView::arrowHeight() const { return fontMetrics().height() + 8; }

int TabStripView::tabHeight() const
{
    const int tabSlots = 7;
    return std::min((height() - 2 * arrowHeight()) / tabSlots, fontMetrics().height() * 4);
}

// From the top: the Contents tab, the arrow of the Regions before, tabs 0 to 5,
// the arrow of the Regions after. The places stay whether the arrows show or not.
QRect TabStripView::tabRect(int tab) const
{
    const int h = tabHeight();
    const int y = tab < 0 ? 0 : h + arrowHeight() + tab * h;
    return QRect(0, y + 4, width() - 2, h - 6);
}

QRect TabStripView::arrowRect(int direction) const
{
    const int h = tabHeight();
    const int y = direction < 0 ? h : h + arrowHeight() + 6 * h;
    return QRect(0, y + 2, width() - 2, arrowHeight() - 2);
}

int TabStripView::tabAt(const QPoint &p) const
{
    for (int t = -1; t < 6; ++t)
        if (tabRect(t).contains(p) && !isBlank(t))
            return t;
    return -2;
}

void TabStripView::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    for (int t = -1; t < 6; ++t) {
        // A place without a Region (fewer than six) shows no tab at all.
        if (isBlank(t))
            continue;
        QRect r = tabRect(t);
        const bool current = t == current_;
        if (!current)
            r.adjust(6, 0, 0, 0);
        QPainterPath path;
        path.addRoundedRect(QRectF(r).adjusted(-12, 0, 0, 0), 8, 8);
        const QColor fill = tabColour(t);
        p.fillPath(path, current ? fill : fill.darker(108));
        p.setPen(QPen(fill.darker(150), current ? 2 : 1));
        p.drawPath(path);
        const QString text = t < 0 ? QStringLiteral("Contents") : captions_[size_t(t)];
        QFont f = font();
        f.setBold(current);
        p.setFont(f);
        p.setPen(QColor(0x20, 0x20, 0x20));
        const QRect textRect = r.adjusted(8, 2, -6, -2);
        p.drawText(textRect, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextWordWrap,
                   QFontMetrics(f).elidedText(text, Qt::ElideRight, textRect.width() * 2));
        if (hasFocus() && current) {
            p.setPen(QPen(Qt::black, 1, Qt::DotLine));
            p.drawRect(textRect.adjusted(-2, 0, 2, 0));
        }
    }
    // The arrows with the number of Regions beyond the six tabs.
    for (int direction : {-1, 1}) {
        const int count = direction < 0 ? before_ : after_;
        if (count <= 0)
            continue;
        const QRect r = arrowRect(direction).adjusted(6, 0, 0, 0);
        QPainterPath path;
        path.addRoundedRect(QRectF(r).adjusted(-12, 0, 0, 0), 6, 6);
        p.fillPath(path, QColor(0xf4, 0xec, 0xd2));
        p.setPen(QPen(QColor(0x8a, 0x7a, 0x5a), 1));
        p.drawPath(path);
        QFont f = font();
        f.setBold(true);
        p.setFont(f);
        p.setPen(QColor(0x20, 0x20, 0x20));
        const QString text = (direction < 0 ? QStringLiteral("\u25b2 ") : QStringLiteral("\u25bc ")) +
                             QString::number(count) + QStringLiteral(" more");
        p.drawText(r.adjusted(6, 0, -4, 0), Qt::AlignVCenter | Qt::AlignLeft, text);
    }
}

void TabStripView::mousePressEvent(QMouseEvent *event)
{
    const QPoint at = event->position().toPoint();
    for (int direction : {-1, 1})
        if ((direction < 0 ? before_ : after_) > 0 && arrowRect(direction).contains(at)) {
            emit scrollClicked(direction);
            return;
        }
    const int t = tabAt(at);
    if (t >= -1)
        emit tabClicked(t);
}

void TabStripView::keyPressEvent(QKeyEvent *event)
{
    // Up and Down choose the neighbouring tab; Home the table of contents.
    if (event->key() == Qt::Key_Down && current_ < 5 && !isBlank(current_ + 1))
        emit tabClicked(current_ + 1);
    else if (event->key() == Qt::Key_Up && current_ > -1)
        emit tabClicked(current_ - 1);
    else if (event->key() == Qt::Key_Home)
        emit tabClicked(-1);
    else if (event->key() == Qt::Key_PageUp && before_ > 0)
        emit scrollClicked(-1);
    else if (event->key() == Qt::Key_PageDown && after_ > 0)
        emit scrollClicked(1);
    else
        QWidget::keyPressEvent(event);
}

bool TabStripView::event(QEvent *event)
{
    if (event->type() == QEvent::ToolTip) {
        auto *help = static_cast<QHelpEvent *>(event);
        const int t = tabAt(help->pos());
        if (before_ > 0 && arrowRect(-1).contains(help->pos()))
            QToolTip::showText(help->globalPos(),
                               QString::number(before_) +
                                   QStringLiteral(" more before these tabs: click to show the one before"),
                               this);
        else if (after_ > 0 && arrowRect(1).contains(help->pos()))
            QToolTip::showText(
                help->globalPos(),
                QString::number(after_) + QStringLiteral(" more after these tabs: click to show the one after"), this);
        else if (t >= 0 && !captions_[size_t(t)].isEmpty())
            QToolTip::showText(help->globalPos(), captions_[size_t(t)], this);
        else if (t == -1)
            QToolTip::showText(help->globalPos(), QStringLiteral("Table of Contents"), this);
        else
            QToolTip::hideText();
        return true;
    }
    return QWidget::event(event);
}

DogEar::DogEar(Corner corner, QWidget *parent) : QAbstractButton(parent), corner_(corner)
{
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::NoFocus);
    setFixedSize(34, 34);
}

void DogEar::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r = rect().adjusted(1, 1, -1, -1);
    QPolygonF fold;
    if (corner_ == BottomRight)
        fold << r.topRight() << r.bottomLeft() << r.topLeft();
    else
        fold << r.topLeft() << r.bottomRight() << r.topRight();
    QPolygonF under;
    if (corner_ == BottomRight)
        under << r.topRight() << r.bottomRight() << r.bottomLeft();
    else
        under << r.topLeft() << r.bottomLeft() << r.bottomRight();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x9a, 0x8f, 0x74));
    p.drawPolygon(under);
    p.setBrush(isDown() ? QColor(0xe8, 0xdc, 0xbc) : QColor(0xf4, 0xec, 0xd2));
    p.setPen(QPen(QColor(0xa8, 0x9c, 0x80), 1));
    p.drawPolygon(fold);
}

PaperPage::PaperPage(QWidget *parent) : QWidget(parent) { setAttribute(Qt::WA_StyledBackground, false); }

void PaperPage::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), QColor(0xfb, 0xf6, 0xe4));
    const int step = std::max(18, fontMetrics().height() + 8);
    p.setPen(QColor(0xd6, 0xe4, 0xef));
    for (int y = step * 3; y < height() - 4; y += step)
        p.drawLine(0, y, width(), y);
    p.setPen(QColor(0xef, 0xb4, 0xb4));
    p.drawLine(36, 0, 36, height());
    p.setPen(QColor(0xcf, 0xc4, 0xa8));
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

RingBinding::RingBinding(QWidget *parent) : QWidget(parent) { setFixedWidth(28); }

void RingBinding::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(rect(), QColor(0x3a, 0x4a, 0x55));
    const int step = 34;
    for (int y = 18; y < height() - 10; y += step) {
        p.setPen(QPen(QColor(0x20, 0x20, 0x20), 1));
        p.setBrush(QColor(0x12, 0x18, 0x1c));
        p.drawEllipse(QPointF(4, y), 3.5, 3.5);
        p.drawEllipse(QPointF(width() - 4, y), 3.5, 3.5);
        QLinearGradient metal(0, y - 4, 0, y + 4);
        metal.setColorAt(0, QColor(0xf0, 0xf0, 0xf0));
        metal.setColorAt(1, QColor(0x88, 0x88, 0x88));
        p.setPen(QPen(QBrush(metal), 4, Qt::SolidLine, Qt::RoundCap));
        p.setBrush(Qt::NoBrush);
        p.drawArc(QRectF(3, y - 7, width() - 6, 14), 0, 180 * 16);
    }
}

} // namespace kelpo

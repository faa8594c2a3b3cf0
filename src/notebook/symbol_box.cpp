#include "notebook/symbol_box.h"

#include "notebook/symbols.h"

#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>

namespace kelpo {

namespace {

// The symbol number a drag carries, or -1 when the drag is not a symbol from the
// toolbox (other mime types, or a payload that is not a symbol number).
int draggedSymbol(const QMimeData *mime)
{
    if (!mime || !mime->hasFormat(kSymbolMimeType))
        return -1;
    bool ok = false;
    const int n = QString::fromUtf8(mime->data(kSymbolMimeType)).trimmed().toInt(&ok);
    if (!ok || n < 0 || n > kSymbolCount)
        return -1;
    return n;
}

} // namespace

SymbolBox::SymbolBox(QWidget *parent) : QLabel(parent)
{
    setAcceptDrops(true);
    setAlignment(Qt::AlignCenter);
    setFrameShape(QFrame::Box);
    setMinimumSize(8, 8);
}

QSize SymbolBox::sizeHint() const
{
    // The picture is scaled to the box, so it must not size the box itself.
    return {48, 48};
}

QSize SymbolBox::minimumSizeHint() const { return {8, 8}; }

void SymbolBox::setPictureData(const QByteArray &data) { setPicture(pictureFromData(data)); }

void SymbolBox::setPicture(const QImage &image)
{
    image_ = image;
    rescale();
}

QCursor SymbolBox::dropCursor()
{
    // A small target: where the symbol lands when the button is let go.
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::white, 4));
    p.drawEllipse(QPointF(16, 16), 9, 9);
    p.drawLine(16, 2, 16, 30);
    p.drawLine(2, 16, 30, 16);
    p.setPen(QPen(QColor(0xB0, 0x00, 0x8C), 2));
    p.drawEllipse(QPointF(16, 16), 9, 9);
    p.drawLine(16, 2, 16, 30);
    p.drawLine(2, 16, 30, 16);
    p.end();
    return QCursor(pixmap, 16, 16);
}

void SymbolBox::dragEnterEvent(QDragEnterEvent *event)
{
    if (draggedSymbol(event->mimeData()) < 0) {
        event->ignore();
        return;
    }
    event->setDropAction(Qt::CopyAction);
    event->accept();
    // A drag started inside this program shows the drop cursor through the drag's
    // own copy cursor; a cursor on the box covers drags whose source sets none.
    setCursor(dropCursor());
}

void SymbolBox::dragMoveEvent(QDragMoveEvent *event)
{
    if (draggedSymbol(event->mimeData()) < 0) {
        event->ignore();
        return;
    }
    event->setDropAction(Qt::CopyAction);
    event->accept(rect());
}

void SymbolBox::dragLeaveEvent(QDragLeaveEvent *event)
{
    unsetCursor();
    QLabel::dragLeaveEvent(event);
}

void SymbolBox::dropEvent(QDropEvent *event)
{
    unsetCursor();
    const int n = draggedSymbol(event->mimeData());
    if (n < 0) {
        event->ignore();
        return;
    }
    event->setDropAction(Qt::CopyAction);
    event->accept();
    const QImage picture = loadSymbol(n);
    setPicture(picture);
    emit symbolDropped(n, picture);
}

void SymbolBox::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        event->accept();
        emit clicked();
        return;
    }
    QLabel::mousePressEvent(event);
}

void SymbolBox::resizeEvent(QResizeEvent *event)
{
    QLabel::resizeEvent(event);
    rescale();
}

void SymbolBox::rescale()
{
    const QSize area = contentsRect().size();
    if (image_.isNull() || area.isEmpty()) {
        clear();
        return;
    }
    setPixmap(QPixmap::fromImage(image_.scaled(area, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
}

} // namespace kelpo

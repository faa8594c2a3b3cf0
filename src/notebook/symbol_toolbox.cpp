#include "notebook/symbol_toolbox.h"

#include "notebook/symbol_box.h"
#include "notebook/symbols.h"
#include "platform/prompt.h"

#include <QDrag>
#include <QGridLayout>
#include <QMimeData>
#include <QMouseEvent>
#include <QPointer>
#include <QScreen>

#include <algorithm>

#include <functional>

namespace kelpo {

namespace {

constexpr int kTile = 48;
constexpr int kColumns = 5;

// A symbol picture that starts a drag as soon as the mouse is pressed on it.
class SymbolTile : public QLabel {
  public:
    SymbolTile(std::function<void()> onPress, QWidget *parent) : QLabel(parent), onPress_(std::move(onPress)) {}

  protected:
    void mousePressEvent(QMouseEvent *event) override
    {
        if (event->button() != Qt::LeftButton) {
            QLabel::mousePressEvent(event);
            return;
        }
        event->accept();
        onPress_();
    }

  private:
    std::function<void()> onPress_;
};

QPixmap tilePixmap(int n)
{
    QImage image = loadSymbol(n);
    if (image.isNull()) {
        // The empty symbol, or a picture missing from the program folder.
        image = QImage(kTile, kTile, QImage::Format_RGB32);
        image.fill(Qt::white);
    }
    if (image.size() != QSize(kTile, kTile))
        image = image.scaled(kTile, kTile, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    return QPixmap::fromImage(image);
}

QPointer<SymbolToolboxWindow> &shared()
{
    static QPointer<SymbolToolboxWindow> toolbox;
    return toolbox;
}

} // namespace

SymbolToolboxWindow::SymbolToolboxWindow(QWidget *parent) : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("frmSymbols"));
    setWindowTitle(QStringLiteral("Symbol Toolbox"));
    // The notebook keeps the keyboard while the toolbox is shown beside it.
    setAttribute(Qt::WA_ShowWithoutActivating);

    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(4, 4, 4, 4);
    grid->setSpacing(2);
    for (int n = 0; n <= kSymbolCount; ++n) {
        auto *tile = new SymbolTile([this, n] { startDrag(n); }, this);
        tile->setObjectName(QStringLiteral("PicSymbol%1").arg(n));
        tile->setFrameShape(QFrame::Box);
        tile->setAlignment(Qt::AlignCenter);
        tile->setPixmap(tilePixmap(n));
        tile->setToolTip(symbolName(n));
        tile->setCursor(Qt::OpenHandCursor);
        pics_[static_cast<size_t>(n)] = tile;
        grid->addWidget(tile, n / kColumns, n % kColumns);
    }
    setFixedSize(sizeHint());
}

QLabel *SymbolToolboxWindow::picSymbol(int n) const
{
    if (n < 0 || n > kSymbolCount)
        return nullptr;
    return pics_[static_cast<size_t>(n)];
}

QMimeData *SymbolToolboxWindow::symbolMimeData(int n)
{
    auto *mime = new QMimeData;
    mime->setData(kSymbolMimeType, QByteArray::number(n));
    return mime;
}

void SymbolToolboxWindow::startDrag(int n)
{
    auto *drag = new QDrag(this);
    drag->setMimeData(symbolMimeData(n));
    const QPixmap picture = pics_[static_cast<size_t>(n)]->pixmap();
    drag->setPixmap(picture);
    drag->setHotSpot(QPoint(picture.width() / 2, picture.height() / 2));
    drag->setDragCursor(SymbolBox::dropCursor().pixmap(), Qt::CopyAction);
    drag->exec(Qt::CopyAction);
}

namespace SymbolToolbox {

SymbolToolboxWindow *instance(QWidget *parent)
{
    QPointer<SymbolToolboxWindow> &toolbox = shared();
    if (!toolbox)
        toolbox = new SymbolToolboxWindow(parent);
    return toolbox;
}

QPoint placeBeside(const QRect &targets, const QSize &size, const QRect &screen)
{
    constexpr int gap = 8;
    const QPoint candidates[] = {
        {targets.right() + 1 + gap, targets.top()},
        {targets.left() - gap - size.width(), targets.top()},
        {targets.left(), targets.bottom() + 1 + gap},
        {targets.left(), targets.top() - gap - size.height()},
    };
    for (const QPoint &p : candidates)
        if (screen.contains(QRect(p, size)))
            return p;
    QPoint p(targets.right() + 1 - gap - size.width(), targets.top() + gap);
    p.setX(std::clamp(p.x(), screen.left(), std::max(screen.left(), screen.right() + 1 - size.width())));
    p.setY(std::clamp(p.y(), screen.top(), std::max(screen.top(), screen.bottom() + 1 - size.height())));
    return p;
}

void show(Prompt &prompt, QWidget *parent, const QRect &targets)
{
    BusyPointer busy(prompt);
    SymbolToolboxWindow *toolbox = instance(parent);
    if (!toolbox->isVisible()) {
        // Beside the boxes it serves, never over the menu or off the screen.
        QWidget *owner = toolbox->parentWidget() ? toolbox->parentWidget()->window() : nullptr;
        const QScreen *screen = owner ? owner->screen() : toolbox->screen();
        QRect near = targets;
        if (near.isEmpty() && owner)
            near = QRect(owner->mapToGlobal(QPoint(0, 0)), owner->size());
        if (screen && !near.isEmpty()) {
            // The window's frame counts once the window system has given it one.
            const QSize size = toolbox->frameGeometry().size().expandedTo(toolbox->size());
            const QPoint at = placeBeside(near, size, screen->availableGeometry());
            toolbox->move(at);
        }
    }
    toolbox->show();
    toolbox->raise();
}

void closeToolbox()
{
    if (SymbolToolboxWindow *toolbox = shared())
        toolbox->hide();
}

bool isOpen()
{
    const SymbolToolboxWindow *toolbox = shared();
    return toolbox && toolbox->isVisible();
}

} // namespace SymbolToolbox

} // namespace kelpo

#include "sketch/sketch_window.h"

#include "platform/help_window.h"
#include "platform/prompt.h"
#include "sketch/colour_mixer.h"
#include "sketch/pen_dialog.h"
#include "sketch/sketch_pad.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QFontDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>
#include <functional>

namespace kelpo {

using M = SketchModel;

int SketchWindow::penStyle = 0;

// ---------------------------------------------------------------- pieces of the window

// A colour box: a palette colour (bxColor), the foreground or the background
// colour (bxFcolor, bxBcolor). Clicks are passed on with their button.
class ColourBox final : public QFrame {
  public:
    ColourBox(const QColor &colour, QWidget *parent) : QFrame(parent)
    {
        setFrameShape(QFrame::Box);
        setFixedSize(22, 22);
        setColour(colour);
    }
    void setColour(const QColor &colour)
    {
        colour_ = colour;
        update();
    }
    QColor colour() const { return colour_; }
    std::function<void(Qt::MouseButton)> clicked;

  protected:
    void paintEvent(QPaintEvent *event) override
    {
        QPainter(this).fillRect(rect(), colour_);
        QFrame::paintEvent(event);
    }
    void mousePressEvent(QMouseEvent *event) override
    {
        if (clicked)
            clicked(event->button());
    }

  private:
    QColor colour_;
};

// Lead1, the picture box: the part of the picture the zoom shows, the outline
// being dragged, the marked area and the grid, drawn on the screen only.
class SketchCanvas final : public QWidget {
  public:
    SketchCanvas(SketchWindow &window, QWidget *parent) : QWidget(parent), w_(window)
    {
        setObjectName(QStringLiteral("Lead1"));
        setMouseTracking(true);
        setFocusPolicy(Qt::ClickFocus);
        setAttribute(Qt::WA_OpaquePaintEvent);
    }
    bool grid = false;

  protected:
    void paintEvent(QPaintEvent *) override
    {
        const M &m = w_.pad_.model();
        QPainter p(this);
        p.fillRect(rect(), palette().color(QPalette::Dark));
        const QRect src = m.sourceRect();
        const double s = m.scale();
        p.drawImage(QRectF(0, 0, src.width() * s, src.height() * s), m.image(), src);
        // Outlines and the grid invert what is under them, as on paper they would not show.
        p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
        p.setPen(QPen(Qt::white, 1));
        p.setBrush(Qt::NoBrush);
        if (m.rubberBand()) {
            const QPoint a = m.toScreen(m.startPoint()), b = m.toScreen(m.endPoint());
            const QRect box = QRect(a, b).normalized();
            switch (m.mode() == M::Mode::Object ? m.tool() : M::Rectangles) {
            case M::Rectangles:
            case M::FilledRectangles:
                p.drawRect(box);
                break;
            case M::RoundedRectangles:
            case M::FilledRoundedRectangles:
                p.drawRoundedRect(box, M::kCorner * s / 2, M::kCorner * s / 2);
                break;
            case M::Ellipse:
            case M::FilledEllipse:
                p.drawEllipse(box);
                break;
            default:
                p.drawLine(a, b);
            }
        }
        if (m.marked()) {
            QPen dashed(Qt::white, 1, Qt::DashLine);
            p.setPen(dashed);
            const QRect area = m.markedArea();
            p.drawRect(QRect(m.toScreen(area.topLeft()), m.toScreen(area.bottomRight() + QPoint(1, 1)))
                           .adjusted(0, 0, -1, -1));
            p.setPen(QPen(Qt::white, 1));
        }
        if (grid) {
            const int sx = int(std::lround(width() / 20.0)), sy = int(std::lround(height() / 20.0));
            for (int i = 1; i <= 21 && sx > 0; ++i)
                p.drawLine(i * sx, 1, i * sx, height() - 1);
            for (int i = 1; i <= 21 && sy > 0; ++i)
                p.drawLine(1, i * sy, width() - 1, i * sy);
        }
    }
    void mousePressEvent(QMouseEvent *event) override
    {
        if (event->button() != Qt::LeftButton) {
            w_.prompt_.beep();
            w_.prompt_.message(QStringLiteral("Please use the left mouse button"), SketchPad::kCaption,
                               Prompt::Icon::Information);
            return;
        }
        if (w_.tbxText_->isVisible())
            w_.printText();
        M &m = w_.pad_.model();
        m.press(event->position().toPoint());
        if (m.mode() == M::Mode::Text)
            w_.placeText(event->position().toPoint());
        if (m.mode() == M::Mode::Grab && m.buttonDown())
            setCursor(Qt::ClosedHandCursor);
        w_.pictureChanged();
    }
    void mouseMoveEvent(QMouseEvent *event) override
    {
        M &m = w_.pad_.model();
        w_.mouseCaption(event->position().toPoint());
        if (!m.buttonDown())
            return;
        m.move(event->position().toPoint());
        update();
    }
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        M &m = w_.pad_.model();
        if (event->button() != Qt::LeftButton || !m.buttonDown())
            return;
        const bool zooming = m.mode() == M::Mode::ZoomIn;
        m.release(event->position().toPoint());
        if (zooming && m.zoomed()) {
            w_.zoomChanged();
            w_.chooseTool(M::Pointer);
        }
        if (m.mode() == M::Mode::Grab)
            setCursor(Qt::OpenHandCursor);
        w_.pictureChanged();
    }

  private:
    SketchWindow &w_;
};

namespace {

// The picture on each tool button, drawn for any screen scale.
QIcon toolIcon(int tool)
{
    QIcon icon;
    for (int dpr : {1, 2, 3}) {
        QPixmap pm(24 * dpr, 24 * dpr);
        pm.setDevicePixelRatio(dpr);
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(Qt::black, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        const QBrush grey(QColor(120, 150, 200));
        switch (tool) {
        case M::Pointer: {
            const QPointF arrow[] = {{6, 3}, {6, 19}, {10, 15}, {13, 21}, {15, 20}, {12, 14}, {18, 14}};
            p.setBrush(Qt::white);
            p.drawPolygon(arrow, 7);
            break;
        }
        case M::ZoomTool:
            p.drawEllipse(QPointF(10, 10), 6, 6);
            p.setPen(QPen(Qt::black, 3, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(QPointF(14.5, 14.5), QPointF(20, 20));
            break;
        case M::MarkArea:
            p.setPen(QPen(Qt::black, 1.4, Qt::DashLine));
            p.drawRect(QRectF(3.5, 5.5, 17, 13));
            break;
        case M::TextTool: {
            QFont f;
            f.setPixelSize(18);
            f.setBold(true);
            f.setFamily(QStringLiteral("Serif"));
            p.setFont(f);
            p.drawText(QRectF(0, 0, 24, 24), Qt::AlignCenter, QStringLiteral("A"));
            break;
        }
        case M::Grab:
            p.drawLine(QPointF(12, 3), QPointF(12, 21));
            p.drawLine(QPointF(3, 12), QPointF(21, 12));
            for (QPointF tip : {QPointF(12, 3), QPointF(12, 21), QPointF(3, 12), QPointF(21, 12)}) {
                const QPointF d = (QPointF(12, 12) - tip) / 9 * 3;
                const QPointF n(d.y(), -d.x());
                p.drawLine(tip, tip + d + n);
                p.drawLine(tip, tip + d - n);
            }
            break;
        case M::Erase:
            p.setBrush(QColor(240, 170, 180));
            p.translate(12, 12);
            p.rotate(-35);
            p.drawRect(QRectF(-8, -4.5, 16, 9));
            p.drawLine(QPointF(-2, -4.5), QPointF(-2, 4.5));
            break;
        case M::Fill: {
            p.setBrush(Qt::white);
            p.translate(11, 13);
            p.rotate(-30);
            p.drawRect(QRectF(-5, -6, 10, 11));
            p.resetTransform();
            p.setBrush(grey);
            p.drawEllipse(QPointF(19, 18), 2.5, 3.5);
            break;
        }
        case M::Pixels:
            p.setBrush(Qt::black);
            for (QPointF d : {QPointF(6, 8), QPointF(12, 14), QPointF(17, 7), QPointF(9, 19), QPointF(18, 18)})
                p.drawEllipse(d, 1.4, 1.4);
            break;
        case M::Freehand: {
            QPainterPath path(QPointF(3, 17));
            path.cubicTo(QPointF(7, 4), QPointF(12, 22), QPointF(21, 6));
            p.drawPath(path);
            break;
        }
        case M::Lines:
            p.drawLine(QPointF(4, 20), QPointF(20, 4));
            break;
        case M::Polygons: {
            const QPointF pts[] = {{12, 3}, {21, 10}, {17, 21}, {6, 20}, {3, 9}};
            p.setBrush(grey);
            p.drawPolygon(pts, 5);
            break;
        }
        case M::Polylines: {
            const QPointF pts[] = {{3, 19}, {8, 6}, {13, 17}, {17, 5}, {21, 13}};
            p.drawPolyline(pts, 5);
            break;
        }
        case M::Rectangles:
        case M::FilledRectangles:
            p.setBrush(tool == M::FilledRectangles ? grey : QBrush());
            p.drawRect(QRectF(3.5, 6.5, 17, 11));
            break;
        case M::RoundedRectangles:
        case M::FilledRoundedRectangles:
            p.setBrush(tool == M::FilledRoundedRectangles ? grey : QBrush());
            p.drawRoundedRect(QRectF(3.5, 6.5, 17, 11), 4, 4);
            break;
        case M::Ellipse:
        case M::FilledEllipse:
            p.setBrush(tool == M::FilledEllipse ? grey : QBrush());
            p.drawEllipse(QRectF(3.5, 6.5, 17, 11));
            break;
        case M::Compass: {
            p.drawLine(QPointF(12, 22), QPointF(12, 9));
            const QPointF head[] = {{12, 7}, {8, 13}, {12, 11}, {16, 13}};
            p.setBrush(Qt::black);
            p.drawPolygon(head, 4);
            QFont f;
            f.setPixelSize(7);
            f.setBold(true);
            p.setFont(f);
            p.drawText(QRectF(0, 0, 24, 7), Qt::AlignCenter, QStringLiteral("N"));
            break;
        }
        case M::Scale:
            p.drawLine(QPointF(2, 14), QPointF(22, 14));
            for (int i = 0; i <= 10; i += 2)
                p.drawLine(QPointF(2 + i * 2, 10), QPointF(2 + i * 2, 18));
            break;
        }
        icon.addPixmap(pm);
    }
    return icon;
}

// The pointer over the picture shows the tool.
QCursor toolCursor(int tool)
{
    switch (tool) {
    case M::Pointer:
        return Qt::ArrowCursor;
    case M::TextTool:
        return Qt::IBeamCursor;
    case M::Grab:
        return Qt::OpenHandCursor;
    case M::Fill:
    case M::Erase:
    case M::Freehand:
    case M::Pixels: {
        // The tool's picture beside a small cross whose centre is the hot spot.
        QPixmap pm(32, 32);
        pm.fill(Qt::transparent);
        {
            QPainter p(&pm);
            p.setPen(QPen(Qt::black, 1));
            p.drawLine(0, 5, 10, 5);
            p.drawLine(5, 0, 5, 10);
            p.drawPixmap(QRect(9, 9, 22, 22), toolIcon(tool).pixmap(22, 22));
        }
        return QCursor(pm, 5, 5);
    }
    default:
        return Qt::CrossCursor;
    }
}

} // namespace

// ---------------------------------------------------------------- the window

SketchWindow::SketchWindow(SketchPad &pad, Prompt &prompt, const QFont &notebookFont, QWidget *parent)
    : QDialog(parent), pad_(pad), prompt_(prompt), notebookFont_(notebookFont), textFont_(notebookFont)
{
    setObjectName(QStringLiteral("frmSketch"));
    setWindowTitle(SketchPad::kCaption);
    setSizeGripEnabled(true);
    M &m = pad_.model();
    m.setPenWidth(2);
    m.setFillBrush(M::Solid);
    m.setPenStyle(penStyle);
    m.setForeground(Qt::black);
    m.setBackground(Qt::white);

    auto *v = new QVBoxLayout(this);
    v->setContentsMargins(6, 0, 6, 6);
    buildMenus();

    auto *middle = new QHBoxLayout;
    middle->addWidget(buildTools(), 0, Qt::AlignTop);
    scroll_ = new QScrollArea(this);
    scroll_->setBackgroundRole(QPalette::Dark);
    canvas_ = new SketchCanvas(*this, scroll_);
    scroll_->setWidget(canvas_);
    scroll_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    middle->addWidget(scroll_, 1);
    v->addLayout(middle, 1);
    v->addWidget(buildPalette());

    tbxText_ = new QLineEdit(canvas_);
    tbxText_->setObjectName(QStringLiteral("tbxText"));
    tbxText_->setFrame(false);
    tbxText_->hide();
    tbxText_->installEventFilter(this);

    chooseTool(M::Pointer);
    zoomChanged();
    updateColours();
    updateMenus();
    // The picture at its own size where the screen allows.
    const QSize picture = m.image().size();
    const QRect screen = (parent ? parent->screen() : QGuiApplication::primaryScreen())->availableGeometry();
    resize(std::min(screen.width() - 40, picture.width() + 140),
           std::min(screen.height() - 60, picture.height() + 160));
}

SketchWindow::~SketchWindow() = default;

int SketchWindow::execCentred()
{
    const QRect screen =
        (parentWidget() ? parentWidget()->screen() : QGuiApplication::primaryScreen())->availableGeometry();
    move(screen.center() - rect().center());
    return exec();
}

QAction *SketchWindow::item(const QString &name) const { return items_.value(name); }

QWidget *SketchWindow::canvas() const { return canvas_; }

QAction *SketchWindow::addItem(QMenu *menu, const QString &name, const QString &caption)
{
    auto *a = menu->addAction(caption);
    a->setObjectName(name);
    items_.insert(name, a);
    return a;
}

void SketchWindow::buildMenus()
{
    auto *bar = new QMenuBar(this);
    layout()->setMenuBar(bar);
    auto top = [&](const QString &name, const QString &caption) {
        auto *a = bar->addAction(caption);
        a->setObjectName(name);
        items_.insert(name, a);
        return a;
    };
    auto *close = top(QStringLiteral("menu_Close"), QStringLiteral("&Close"));
    connect(close, &QAction::triggered, this, &QWidget::close);

    QMenu *edit = bar->addMenu(QStringLiteral("&Edit"));
    edit->setObjectName(QStringLiteral("mnu_Edit"));
    auto *copy = addItem(edit, QStringLiteral("mnu_Edit_Copy"), QStringLiteral("&Copy"));
    copy->setShortcut(QKeySequence::Copy);
    auto *cut = addItem(edit, QStringLiteral("mnu_Edit_cut"), QStringLiteral("C&ut"));
    cut->setShortcut(QKeySequence::Cut);
    auto *paste = addItem(edit, QStringLiteral("mnu_Edit_Paste"), QStringLiteral("&Paste"));
    paste->setShortcut(QKeySequence::Paste);
    edit->addSeparator();
    auto *undo = addItem(edit, QStringLiteral("mnu_Edit_Undo"), QStringLiteral("&Undo"));
    undo->setShortcut(QKeySequence::Undo);
    auto *redo = addItem(edit, QStringLiteral("mnu_Edit_Redo"), QStringLiteral("&Redo"));
    redo->setShortcuts({QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
    auto *clear = addItem(edit, QStringLiteral("mnu_Edit_Clear"), QStringLiteral("Clea&r"));
    connect(edit, &QMenu::aboutToShow, this, &SketchWindow::updateMenus);
    connect(copy, &QAction::triggered, this, [this] { copyToClipboard(pad_.model().markedImage()); });
    connect(cut, &QAction::triggered, this, [this] {
        copyToClipboard(pad_.model().cutMarked());
        pictureChanged();
    });
    connect(paste, &QAction::triggered, this, [this] {
        const QMimeData *data = QApplication::clipboard()->mimeData();
        pad_.paste(data && data->hasImage() ? qvariant_cast<QImage>(data->imageData()) : QImage());
        pictureChanged();
    });
    connect(undo, &QAction::triggered, this, [this] {
        pad_.model().undo();
        zoomChanged();
        pictureChanged();
    });
    connect(redo, &QAction::triggered, this, [this] {
        pad_.model().redo();
        zoomChanged();
        pictureChanged();
    });
    connect(clear, &QAction::triggered, this, [this] {
        pad_.clear();
        pictureChanged();
    });

    QMenu *text = bar->addMenu(QStringLiteral("&Text"));
    text->setObjectName(QStringLiteral("mnu_Text"));
    auto *font = addItem(text, QStringLiteral("mnu_Text_Font"), QStringLiteral("&Font"));
    auto *bold = addItem(text, QStringLiteral("mnu_Text_Bold"), QStringLiteral("&Bold"));
    auto *italic = addItem(text, QStringLiteral("mnu_Text_Italic"), QStringLiteral("&Italic"));
    auto *standard = addItem(text, QStringLiteral("mnu_Text_Default"), QStringLiteral("&Default"));
    bold->setCheckable(true);
    italic->setCheckable(true);
    connect(font, &QAction::triggered, this, [this] {
        bool ok = false;
        const QFont chosen = QFontDialog::getFont(&ok, textFont_, this, QStringLiteral("Font"));
        if (ok)
            setTextFont(chosen);
    });
    connect(bold, &QAction::triggered, this, [this](bool on) {
        QFont f = textFont_;
        f.setBold(on);
        setTextFont(f);
    });
    connect(italic, &QAction::triggered, this, [this](bool on) {
        QFont f = textFont_;
        f.setItalic(on);
        setTextFont(f);
    });
    connect(standard, &QAction::triggered, this, [this] { setTextFont(notebookFont_); });

    QMenu *image = bar->addMenu(QStringLiteral("&Image"));
    image->setObjectName(QStringLiteral("mnu_View"));
    auto *print = addItem(image, QStringLiteral("mnu_View_print"), QStringLiteral("&Print"));
    auto *grid = addItem(image, QStringLiteral("mnu_View_Grid"), QStringLiteral("&Grid Lines"));
    grid->setCheckable(true);
    auto *zoomIn = addItem(image, QStringLiteral("mnu_View_In"), QStringLiteral("&Zoom In"));
    auto *zoomOut = addItem(image, QStringLiteral("mnu_View_Out"), QStringLiteral("Zoom &Out"));
    auto *rotate = addItem(image, QStringLiteral("mnu_View_Rotate"), QStringLiteral("&Rotate"));
    auto *flip = addItem(image, QStringLiteral("mnu_View_Flip"), QStringLiteral("&Flip"));
    auto *reverse = addItem(image, QStringLiteral("mnu_View_Reverse"), QStringLiteral("Re&verse"));
    auto *import = addItem(image, QStringLiteral("mnu_View_Import"), QStringLiteral("&Import"));
    connect(image, &QMenu::aboutToShow, this, &SketchWindow::updateMenus);
    // Printing goes through the program's print system with its preview.
    connect(print, &QAction::triggered, this, &SketchWindow::printRequested);
    connect(grid, &QAction::toggled, this, [this](bool on) {
        canvas_->grid = on;
        canvas_->update();
    });
    connect(zoomIn, &QAction::triggered, this, [this] { chooseTool(M::ZoomTool); });
    connect(zoomOut, &QAction::triggered, this, [this] {
        pad_.model().undoZoom();
        zoomChanged();
        pictureChanged();
    });
    connect(rotate, &QAction::triggered, this, [this] {
        copyToClipboard(pad_.rotate());
        pictureChanged();
    });
    connect(flip, &QAction::triggered, this, [this] {
        copyToClipboard(pad_.model().flipMarked());
        pictureChanged();
    });
    connect(reverse, &QAction::triggered, this, [this] {
        copyToClipboard(pad_.model().reverseMarked());
        pictureChanged();
    });
    connect(import, &QAction::triggered, this, [this] {
        pad_.import();
        zoomChanged();
        pictureChanged();
    });

    auto *save = top(QStringLiteral("mnu_Save"), QStringLiteral("&Save"));
    save->setShortcut(QKeySequence::Save);
    if (pad_.bookReadOnly()) {
        save->setEnabled(false);
        save->setToolTip(pad_.readOnlyTooltip());
    }
    connect(save, &QAction::triggered, this, [this] {
        if (tbxText_->isVisible())
            printText();
        pad_.save();
        zoomChanged();
        pictureChanged();
    });

    QMenu *help = bar->addMenu(QStringLiteral("&Help"));
    help->setObjectName(QStringLiteral("menu_Help"));
    auto *contents = addItem(help, QStringLiteral("mnu_Help_Contents"), QStringLiteral("&Help Contents"));
    auto *about = addItem(help, QStringLiteral("mnu_Help_About"), QStringLiteral("&About Sketch"));
    connect(contents, &QAction::triggered, this, [this] { showHelp(this, HelpTopic::SketchPad, this); });
    connect(about, &QAction::triggered, this, [this] {
        QMessageBox::about(this, QStringLiteral("About Sketch"),
                           QStringLiteral("<b>%1</b><br>The sketch pad of Kelpo: a hand-drawn picture for each site.")
                               .arg(SketchPad::kCaption));
    });
    // The shortcuts work while the menus are closed too.
    addActions(bar->actions());
    for (QAction *a : items_)
        addAction(a);
}

QWidget *SketchWindow::buildTools()
{
    auto *frame = new QGroupBox(QStringLiteral("Tools"), this);
    auto *grid = new QGridLayout(frame);
    grid->setSpacing(2);
    grid->setContentsMargins(4, 4, 4, 4);
    for (int t = 0; t < M::ToolCount; ++t) {
        auto *b = new QToolButton(frame);
        b->setObjectName(QStringLiteral("btnTool(%1)").arg(t));
        b->setCheckable(true);
        b->setAutoExclusive(true);
        b->setIcon(toolIcon(t));
        b->setIconSize(QSize(24, 24));
        b->setToolTip(M::toolTip(t));
        b->setAutoRaise(true);
        connect(b, &QToolButton::clicked, this, [this, t] { chooseTool(t); });
        tools_[size_t(t)] = b;
        grid->addWidget(b, t / 2, t % 2);
    }
    auto *thick = new QToolButton(frame);
    thick->setObjectName(QStringLiteral("btnThick"));
    thick->setText(QStringLiteral("Pen"));
    thick->setToolTip(QStringLiteral("Set line thickness"));
    thick->setToolButtonStyle(Qt::ToolButtonTextOnly);
    auto *mix = new QToolButton(frame);
    mix->setObjectName(QStringLiteral("btnMix"));
    mix->setText(QStringLiteral("Mix"));
    mix->setToolTip(QStringLiteral("Create custom color"));
    for (QToolButton *b : {thick, mix})
        b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    grid->addWidget(thick, 10, 0);
    grid->addWidget(mix, 10, 1);
    connect(thick, &QToolButton::clicked, this, [this] {
        M &m = pad_.model();
        PenDialog dialog(m.penWidth(), m.penStyle(), m.fillBrush(), this);
        if (dialog.exec() != QDialog::Accepted)
            return;
        m.setPenWidth(dialog.penWidth());
        m.setPenStyle(dialog.penStyle());
        m.setFillBrush(dialog.fillBrush());
        penStyle = m.penStyle();
    });
    connect(mix, &QToolButton::clicked, this, [this] {
        ColourMixer mixer(pad_.model().foreground(), this);
        if (mixer.exec() != QDialog::Accepted)
            return;
        if (mixer.forecolor())
            pad_.model().setForeground(mixer.colour());
        else
            pad_.model().setBackground(mixer.colour());
        updateColours();
    });
    return frame;
}

QWidget *SketchWindow::buildPalette()
{
    auto *w = new QWidget(this);
    auto *h = new QHBoxLayout(w);
    h->setContentsMargins(0, 0, 0, 0);
    // The foreground box over the background box, as paint programs show them.
    auto *pair = new QWidget(w);
    pair->setFixedSize(40, 40);
    back_ = new ColourBox(Qt::white, pair);
    back_->setObjectName(QStringLiteral("bxBcolor"));
    back_->setToolTip(QStringLiteral("Background color"));
    back_->move(16, 16);
    fore_ = new ColourBox(Qt::black, pair);
    fore_->setObjectName(QStringLiteral("bxFcolor"));
    fore_->setToolTip(QStringLiteral("Foreground color"));
    fore_->move(2, 2);
    h->addWidget(pair);
    auto *grid = new QGridLayout;
    grid->setSpacing(2);
    const auto &colours = M::palette();
    for (int i = 0; i < 12; ++i) {
        auto *box = new ColourBox(colours[size_t(i)], w);
        box->setObjectName(QStringLiteral("bxColor(%1)").arg(i));
        box->setToolTip(QStringLiteral("Available color"));
        box->clicked = [this, colour = colours[size_t(i)]](Qt::MouseButton button) {
            // The left button chooses the foreground colour, any other the background.
            if (button == Qt::LeftButton)
                pad_.model().setForeground(colour);
            else
                pad_.model().setBackground(colour);
            updateColours();
        };
        grid->addWidget(box, i % 2, i / 2);
    }
    h->addLayout(grid);
    h->addStretch(1);
    return w;
}

void SketchWindow::chooseTool(int tool)
{
    if (tbxText_ && tbxText_->isVisible())
        printText();
    pad_.model().chooseTool(tool);
    tools_[size_t(tool)]->setChecked(true);
    canvas_->setCursor(toolCursor(tool));
    setWindowTitle(SketchPad::kCaption);
    pictureChanged();
}

void SketchWindow::updateMenus()
{
    const QMimeData *data = QApplication::clipboard() ? QApplication::clipboard()->mimeData() : nullptr;
    const M::MenuState s = pad_.model().menuState(data && data->hasImage());
    item(QStringLiteral("mnu_Edit_Copy"))->setEnabled(s.copy);
    item(QStringLiteral("mnu_Edit_cut"))->setEnabled(s.cut);
    item(QStringLiteral("mnu_Edit_Paste"))->setEnabled(s.paste);
    item(QStringLiteral("mnu_Edit_Undo"))->setEnabled(s.undo);
    item(QStringLiteral("mnu_Edit_Redo"))->setEnabled(s.redo);
    item(QStringLiteral("mnu_View_Rotate"))->setEnabled(s.rotate);
    item(QStringLiteral("mnu_View_Flip"))->setEnabled(s.flip);
    item(QStringLiteral("mnu_View_Reverse"))->setEnabled(s.reverse);
    item(QStringLiteral("mnu_View_In"))->setEnabled(s.zoomIn);
    item(QStringLiteral("mnu_View_Out"))->setEnabled(s.zoomOut);
}

void SketchWindow::updateColours()
{
    fore_->setColour(pad_.model().foreground());
    back_->setColour(pad_.model().background());
}

void SketchWindow::pictureChanged()
{
    const M &m = pad_.model();
    if (!m.zoomed() && canvas_->size() != m.image().size())
        canvas_->resize(m.image().size());
    canvas_->update();
    updateMenus();
}

void SketchWindow::zoomChanged()
{
    M &m = pad_.model();
    if (!m.zoomed()) {
        canvas_->resize(m.image().size());
        return;
    }
    m.setViewSize(scroll_->viewport()->size());
    canvas_->resize((QSizeF(m.sourceRect().size()) * m.scale()).toSize());
    scroll_->horizontalScrollBar()->setValue(0);
    scroll_->verticalScrollBar()->setValue(0);
}

void SketchWindow::mouseCaption(QPoint screen)
{
    const M::Mode mode = pad_.model().mode();
    if (mode == M::Mode::Object || mode == M::Mode::ZoomIn || mode == M::Mode::Copy)
        setWindowTitle(QStringLiteral("Mouse X = %1, Mouse Y = %2").arg(screen.x()).arg(screen.y()));
}

// ---------------------------------------------------------------- text

void SketchWindow::setTextFont(const QFont &font)
{
    textFont_ = font;
    item(QStringLiteral("mnu_Text_Bold"))->setChecked(font.bold());
    item(QStringLiteral("mnu_Text_Italic"))->setChecked(font.italic());
    QFont shown = font;
    if (font.pixelSize() > 0)
        shown.setPixelSize(int(std::lround(font.pixelSize() * pad_.model().scale())));
    else
        shown.setPointSizeF(font.pointSizeF() * pad_.model().scale());
    tbxText_->setFont(shown);
    if (tbxText_->isVisible())
        tbxText_->resize(std::max(120, canvas_->width() - tbxText_->x()), tbxText_->sizeHint().height());
}

void SketchWindow::placeText(QPoint screen)
{
    setTextFont(textFont_);
    tbxText_->move(screen);
    tbxText_->resize(std::max(120, canvas_->width() - screen.x()), tbxText_->sizeHint().height());
    tbxText_->clear();
    tbxText_->show();
    tbxText_->raise();
    tbxText_->setFocus();
}

void SketchWindow::printText()
{
    if (printingText_)
        return;
    printingText_ = true;
    BusyPointer busy(prompt_);
    tbxText_->hide();
    // The text box's font, at the picture's own scale.
    pad_.model().drawText(tbxText_->text(), textFont_);
    tbxText_->clear();
    printingText_ = false;
    if (pad_.model().mode() == M::Mode::Text)
        chooseTool(M::Pointer);
    pictureChanged();
}

bool SketchWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == tbxText_) {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                printText();
                return true;
            }
            if (key == Qt::Key_Escape) {
                tbxText_->clear();
                tbxText_->hide();
                return true;
            }
        } else if (event->type() == QEvent::FocusOut && tbxText_->isVisible()) {
            printText();
        }
    }
    return QDialog::eventFilter(watched, event);
}

void SketchWindow::copyToClipboard(const QImage &picture)
{
    if (!picture.isNull())
        QApplication::clipboard()->setImage(picture);
    updateMenus();
}

// ---------------------------------------------------------------- closing

void SketchWindow::closeEvent(QCloseEvent *event)
{
    if (tbxText_->isVisible())
        printText();
    if (pad_.close())
        event->accept();
    else
        event->ignore();
}

void SketchWindow::reject()
{
    // Esc and the window's close button ask as Close does.
    if (tbxText_->isVisible())
        printText();
    if (pad_.close())
        QDialog::reject();
}

} // namespace kelpo

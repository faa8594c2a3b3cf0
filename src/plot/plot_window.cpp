#include "plot/plot_window.h"

#include "platform/error.h"
#include "platform/help_window.h"
#include "platform/number_text.h"
#include "plot/chart_painter.h"
#include "plot/coastline_choice.h"
#include "plot/plot_controller.h"
#include "plot/shoreline_dialog.h"
#include "platform/settings.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QShortcut>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <cmath>

namespace kelpo::plot {

// ---- the chart surface -----------------------------------------------------------

ChartSurface::ChartSurface(ChartModel &model, std::function<const Coastline *()> coast, QWidget *parent)
    : QWidget(parent), model_(model), coast_(std::move(coast))
{
    setObjectName(QStringLiteral("pictSurface"));
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMinimumSize(120, 120);
    setFocusPolicy(Qt::StrongFocus);
}

void ChartSurface::resizeEvent(QResizeEvent *event)
{
    // The view takes the surface's proportions: a mile as long across as down.
    model_.fitTo(QSizeF(size()));
    QWidget::resizeEvent(event);
    emit viewChanged();
}

void ChartSurface::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    PaintChart(painter, QRectF(rect()), model_, coast_());
}

void ChartSurface::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    pressed_ = true;
    dragging_ = false;
    pressedAt_ = lastDrag_ = event->position();
}

void ChartSurface::mouseMoveEvent(QMouseEvent *event)
{
    const QPointF at = event->position();
    if (pressed_) {
        if (!dragging_ && QLineF(at, pressedAt_).length() >= 4) {
            dragging_ = true;
            setCursor(Qt::ClosedHandCursor);
        }
        if (dragging_) {
            model_.panByPixels(at - lastDrag_, QSizeF(size()), lastDrag_);
            lastDrag_ = at;
            update();
            emit viewChanged();
        }
        return;
    }
    // The centre mark answers a click with New Center: the pointer shows it.
    setCursor(model_.onCentre(at, QSizeF(size()), kHitPixels) ? Qt::CrossCursor : Qt::ArrowCursor);
}

void ChartSurface::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !pressed_)
        return;
    pressed_ = false;
    if (dragging_) {
        dragging_ = false;
        setCursor(Qt::ArrowCursor);
        return;
    }
    const QSizeF surface(size());
    if (model_.onCentre(pressedAt_, surface, kHitPixels))
        emit centreClicked();
    else if (const std::optional<int> site = model_.siteAt(pressedAt_, surface, kHitPixels))
        emit siteClicked(*site);
}

void ChartSurface::wheelEvent(QWheelEvent *event)
{
    const double steps = event->angleDelta().y() / 120.0;
    if (steps == 0)
        return;
    model_.zoomAbout(event->position(), QSizeF(size()), std::pow(ChartModel::kZoomFactor, steps));
    update();
    emit viewChanged();
    event->accept();
}

// ---- the window ------------------------------------------------------------------

namespace {

struct ButtonSpec {
    const char *caption;
    const char *tooltip;
    bool toggle;
};
const ButtonSpec kButtons[] = {
    {"Close", "Close", false},
    {"Zoom +", "Zoom In", false},
    {"Zoom \u2212", "Zoom Out", false},
    {"Grid", "Display Grid", true},
    {"Rings", "Display Rings", true},
    {"Coast", "Load Coastline", true},
    {"Lat/Lon", "Show Lat/Lon or #", true},
    {"Center", "New Center", false},
    {"Spacing", "Set Increments", false},
    {"Help", "Chart Help", false},
    {"Print", "Print Chart", false},
};

} // namespace

PlotWindow::PlotWindow(const Context &ctx, ChartModel model, QWidget *parent)
    : QDialog(parent), ctx_(ctx), model_(std::move(model))
{
    setObjectName(QStringLiteral("frmPreview"));
    setWindowTitle(QStringLiteral("Plotting Tool"));
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    setSizeGripEnabled(true);

    auto *bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("PicBar"));
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(4, 4, 4, 4);
    row->setSpacing(2);
    for (int i = 0; i < int(buttons_.size()); ++i) {
        auto *b = new QToolButton(bar);
        b->setObjectName(QStringLiteral("butPrev%1").arg(i));
        b->setText(QString::fromUtf8(kButtons[i].caption));
        b->setToolTip(QString::fromLatin1(kButtons[i].tooltip));
        b->setAccessibleName(QString::fromLatin1(kButtons[i].tooltip));
        b->setCheckable(kButtons[i].toggle);
        b->setAutoRaise(false);
        b->setFocusPolicy(Qt::TabFocus);
        row->addWidget(b);
        buttons_[size_t(i)] = b;
    }
    row->addStretch(1);
    buttons_[Grid]->setChecked(model_.grid);
    buttons_[Rings]->setChecked(model_.rings);
    buttons_[Labels]->setChecked(model_.labelMode == LabelMode::Number);

    status_ = new QLabel(this);
    status_->setObjectName(QStringLiteral("lblPic"));
    status_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    surface_ = new ChartSurface(
        model_, [this] { return shownCoastline(); }, this);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    layout->addWidget(bar);
    auto *statusRow = new QHBoxLayout;
    statusRow->setContentsMargins(6, 0, 6, 0);
    statusRow->addWidget(status_);
    layout->addLayout(statusRow);
    layout->addWidget(surface_, 1);

    connect(buttons_[Close], &QToolButton::clicked, this, &QDialog::accept);
    connect(buttons_[ZoomIn], &QToolButton::clicked, this, [this] {
        model_.zoomIn();
        redraw();
    });
    connect(buttons_[ZoomOut], &QToolButton::clicked, this, [this] {
        model_.zoomOut();
        redraw();
    });
    connect(buttons_[Grid], &QToolButton::toggled, this, [this](bool on) {
        model_.grid = on;
        redraw();
    });
    connect(buttons_[Rings], &QToolButton::toggled, this, [this](bool on) {
        model_.rings = on;
        redraw();
    });
    connect(buttons_[Labels], &QToolButton::toggled, this, [this](bool numbers) {
        model_.labelMode = numbers ? LabelMode::Number : LabelMode::Position;
        buttons_[Labels]->setText(numbers ? QStringLiteral("#") : QStringLiteral("Lat/Lon"));
        redraw();
    });
    connect(buttons_[Coast], &QToolButton::clicked, this, [this](bool on) {
        if (on)
            loadCoastline();
        else
            setCoastShown(false);
    });
    auto *coastMenu = new QMenu(buttons_[Coast]);
    coastMenu->setObjectName(QStringLiteral("mnuCoast"));
    QAction *chooseFile = coastMenu->addAction(QStringLiteral("&Choose a Coastline File…"));
    chooseFile->setObjectName(QStringLiteral("mnuCoastChoose"));
    connect(chooseFile, &QAction::triggered, this, &PlotWindow::chooseCoastline);
    QAction *make = coastMenu->addAction(QStringLiteral("&Make One for This View from the Shorelines…"));
    make->setObjectName(QStringLiteral("mnuCoastMake"));
    make->setEnabled(!InstalledShorelineResolutions().empty());
    connect(make, &QAction::triggered, this, &PlotWindow::makeCoastline);
    buttons_[Coast]->setMenu(coastMenu);
    buttons_[Coast]->setPopupMode(QToolButton::MenuButtonPopup);
    connect(buttons_[NewCenter], &QToolButton::clicked, this, &PlotWindow::askNewCenter);
    connect(buttons_[Increments], &QToolButton::clicked, this, [this] {
        if (AskIncrements(ctx_.prompt, model_))
            redraw();
    });
    connect(buttons_[Help], &QToolButton::clicked, this, [this] { showHelp(this, HelpTopic::PlotTool, this); });
    connect(buttons_[Print], &QToolButton::clicked, this, &PlotWindow::printChart);
    connect(surface_, &ChartSurface::viewChanged, this, [this] { status_->setText(statusText()); });
    connect(surface_, &ChartSurface::centreClicked, this, &PlotWindow::askNewCenter);
    connect(surface_, &ChartSurface::siteClicked, this, &PlotWindow::showSite);

    // Keys beside the buttons: + and - zoom, the arrows move the view a tenth.
    auto key = [this](const QKeySequence &k, auto f) {
        connect(new QShortcut(k, this), &QShortcut::activated, this, f);
    };
    key(QKeySequence(Qt::Key_Plus), [this] { buttons_[ZoomIn]->click(); });
    key(QKeySequence(Qt::Key_Equal), [this] { buttons_[ZoomIn]->click(); });
    key(QKeySequence(Qt::Key_Minus), [this] { buttons_[ZoomOut]->click(); });
    key(QKeySequence::Print, [this] { buttons_[Print]->click(); });
    const std::pair<Qt::Key, QPointF> moves[] = {
        {Qt::Key_Left, {0.1, 0}}, {Qt::Key_Right, {-0.1, 0}}, {Qt::Key_Up, {0, 0.1}}, {Qt::Key_Down, {0, -0.1}}};
    for (const auto &[k, step] : moves) {
        key(QKeySequence(k), [this, step = step] {
            const QSizeF s(surface_->size());
            model_.panByPixels(QPointF(step.x() * s.width(), step.y() * s.height()), s);
            redraw();
        });
    }

    status_->setText(statusText());
    const QRect screen = (parent ? parent->screen() : QGuiApplication::primaryScreen())->availableGeometry();
    resize(std::min(screen.width() * 4 / 5, std::max(720, screen.height() * 4 / 5)), screen.height() * 4 / 5);
}

QString PlotWindow::statusText() const { return model_.statusText(); }

void PlotWindow::redraw()
{
    status_->setText(statusText());
    surface_->update();
}

void PlotWindow::askNewCenter()
{
    if (AskNewCenter(ctx_.prompt, model_))
        redraw();
}

void PlotWindow::showSite(int index)
{
    const ChartSite &s = model_.sites.at(size_t(index));
    ctx_.prompt.message(s.tag, QStringLiteral("Site Number ") + QString::number(s.id), Prompt::Icon::None);
}

namespace {

// The view's box in decimal degrees, longitudes west-positive.
ShorelineBox viewBox(const ChartModel &m)
{
    return {m.topMinutes() / 60, m.bottomMinutes() / 60, m.leftMinutes() / 60, m.rightMinutes() / 60};
}

} // namespace

void PlotWindow::printChart()
{
    if (!print_)
        return;
    for (QToolButton *b : buttons_)
        b->setEnabled(false);
    print_(model_, shownCoastline());
    for (QToolButton *b : buttons_)
        b->setEnabled(true);
}

void PlotWindow::setCoastShown(bool shown)
{
    coastShown_ = shown && coast_;
    const QSignalBlocker quiet(buttons_[Coast]);
    buttons_[Coast]->setChecked(coastShown_);
    redraw();
}

bool PlotWindow::readCoastline(const QString &path)
{
    Coastline coast;
    try {
        BusyPointer busy(ctx_.prompt);
        coast = ReadCoastlineFile(path, ctx_.wait);
    } catch (const Error &e) {
        ctx_.prompt.beep();
        ctx_.prompt.message(e.text() + kLineBreak + path,
                            QStringLiteral("Error Code:") + SignedNumberText(double(e.number())),
                            Prompt::Icon::Information);
        return false;
    }
    if (coast.cancelled)
        return false;
    if (const QString problem = CoastlineProblem(coast, path); !problem.isEmpty()) {
        ctx_.prompt.beep();
        ctx_.prompt.message(problem, kCoastlineNoticeTitle, Prompt::Icon::Warning);
        return false;
    }
    const QString notice = CoastlineNotice(coast);
    coast_ = std::move(coast);
    setCoastShown(true);
    if (!notice.isEmpty())
        ctx_.prompt.message(notice, kCoastlineNoticeTitle, Prompt::Icon::Information);
    return true;
}

void PlotWindow::loadCoastline()
{
    if (coast_) {
        setCoastShown(true);
        return;
    }
    QString path;
    try {
        path = ReadICoast();
        // With no file set, the choice: a file, or one made for this view.
        if (path.isEmpty())
            path = CoastlineForView(ctx_, this, viewBox(model_));
    } catch (const Error &e) {
        // The choice could not be remembered; the file chosen is still used.
        reportError(ctx_.prompt, e);
    }
    if (path.isEmpty() || !readCoastline(path))
        setCoastShown(false);
}

void PlotWindow::chooseCoastline()
{
    try {
        const QString path = ChooseCoastlineFile(ctx_);
        if (!path.isEmpty())
            readCoastline(path);
    } catch (const Error &e) {
        reportError(ctx_.prompt, e);
    }
}

void PlotWindow::makeCoastline()
{
    const QString path = OfferCoastlineFromShorelines(ctx_, this, viewBox(model_));
    if (!path.isEmpty())
        readCoastline(path);
}

void PlotWindow::showCentred()
{
    const QRect screen =
        (parentWidget() ? parentWidget()->screen() : QGuiApplication::primaryScreen())->availableGeometry();
    move(screen.center() - rect().center());
    setModal(false);
    show();
    raise();
    activateWindow();
}

} // namespace kelpo::plot

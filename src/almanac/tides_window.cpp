#include "almanac/tides_window.h"

#include "almanac/tide_curve.h"
#include "almanac/tides_controller.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QSplitter>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace kelpo::almanac {

TideDayView::TideDayView(TidesController &controller, QWidget *parent) : QWidget(parent), c_(controller)
{
    setObjectName(QStringLiteral("TideDayView"));
    setMinimumSize(360, 220);
    setToolTip(QStringLiteral("The tide of the day, the night shaded; solunar periods along the foot"));
}

void TideDayView::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    PaintTideDay(p, QRectF(rect()).adjusted(4, 4, -4, -4), c_.day(), c_.metres(), font());
}

TidesWindow::TidesWindow(TidesController &controller, QWidget *parent) : QDialog(parent), c_(controller)
{
    setObjectName(QStringLiteral("frmTides"));
    setWindowTitle(QStringLiteral("Tides & Moon"));
    auto *outer = new QVBoxLayout(this);

    heading_ = new QLabel(this);
    heading_->setObjectName(QStringLiteral("lblSite"));
    QFont bold = heading_->font();
    bold.setBold(true);
    heading_->setFont(bold);
    outer->addWidget(heading_);
    auto *warning = new QLabel(TidesController::notForNavigation(), this);
    warning->setObjectName(QStringLiteral("lblNotForNavigation"));
    warning->setStyleSheet(QStringLiteral("color: #a00000"));
    outer->addWidget(warning);

    // The day and the units.
    auto *row = new QHBoxLayout;
    auto *previous = new QPushButton(QStringLiteral("< &Previous day"), this);
    previous->setObjectName(QStringLiteral("btnPrevious"));
    previous->setToolTip(QStringLiteral("The day before (PgUp)"));
    date_ = new QDateEdit(this);
    date_->setObjectName(QStringLiteral("dtDay"));
    date_->setCalendarPopup(true);
    date_->setDisplayFormat(QStringLiteral("ddd MMM d, yyyy"));
    date_->setMinimumDate(QDate(kFirstYear, 1, 1));
    date_->setMaximumDate(QDate(kLastYear, 12, 31));
    date_->setToolTip(QStringLiteral("The day shown (1900 to 2100)"));
    date_->setMinimumWidth(date_->fontMetrics().horizontalAdvance(QStringLiteral("Wed Sep 30, 2026")) + 48);
    auto *next = new QPushButton(QStringLiteral("&Next day >"), this);
    next->setObjectName(QStringLiteral("btnNext"));
    next->setToolTip(QStringLiteral("The day after (PgDown)"));
    auto *today = new QPushButton(QStringLiteral("&Today"), this);
    today->setObjectName(QStringLiteral("btnToday"));
    units_ = new QComboBox(this);
    units_->setObjectName(QStringLiteral("cboUnits"));
    units_->addItems({QStringLiteral("Feet"), QStringLiteral("Metres")});
    units_->setToolTip(QStringLiteral("Heights in feet or metres"));
    zone_ = new QComboBox(this);
    zone_->setObjectName(QStringLiteral("cboZone"));
    zone_->setToolTip(QStringLiteral("The time zone of the site's Region: the tide station's, or one chosen for the "
                                     "Region"));
    zone_->setMaxVisibleItems(20);
    row->addWidget(previous);
    row->addWidget(date_);
    row->addWidget(next);
    row->addWidget(today);
    row->addStretch(1);
    row->addWidget(new QLabel(QStringLiteral("Heights:"), this));
    row->addWidget(units_);
    row->addWidget(new QLabel(QStringLiteral("Times:"), this));
    row->addWidget(zone_);
    outer->addLayout(row);

    // Stations on the left, the day's curve and its events on the right.
    auto *split = new QSplitter(Qt::Horizontal, this);
    auto *left = new QWidget(split);
    auto *leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    leftLayout->addWidget(new QLabel(QStringLiteral("Nearest tide stations:"), left));
    stations_ = new QTreeWidget(left);
    stations_->setObjectName(QStringLiteral("lstStations"));
    stations_->setHeaderLabels({QStringLiteral("Station"), QStringLiteral("nm"), QStringLiteral("Kind")});
    stations_->setRootIsDecorated(false);
    stations_->header()->setStretchLastSection(false);
    stations_->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    stations_->header()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    stations_->header()->setSectionResizeMode(2, QHeaderView::ResizeToContents);
    stations_->setToolTip(QStringLiteral("The tide station whose tide is shown"));
    leftLayout->addWidget(stations_, 1);
    note_ = new QLabel(left);
    note_->setObjectName(QStringLiteral("lblStationNote"));
    note_->setWordWrap(true);
    leftLayout->addWidget(note_);
    auto *right = new QWidget(split);
    auto *rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    view_ = new TideDayView(c_, right);
    rightLayout->addWidget(view_, 3);
    events_ = new QPlainTextEdit(right);
    events_->setObjectName(QStringLiteral("txtEvents"));
    events_->setReadOnly(true);
    events_->setToolTip(QStringLiteral("The day's tides, sun, moon and solunar periods"));
    rightLayout->addWidget(events_, 2);
    split->addWidget(left);
    split->addWidget(right);
    split->setStretchFactor(1, 3);
    const int em = fontMetrics().horizontalAdvance(QLatin1Char('M'));
    split->setSizes({em * 30, em * 60});
    outer->addWidget(split, 1);

    auto *buttons = new QDialogButtonBox(this);
    auto *print = buttons->addButton(QStringLiteral("P&rint..."), QDialogButtonBox::ActionRole);
    print->setObjectName(QStringLiteral("btnPrint"));
    print->setToolTip(QStringLiteral("Print the day, or save it as PDF, through the report preview"));
    auto *close = buttons->addButton(QStringLiteral("&Close"), QDialogButtonBox::RejectRole);
    close->setObjectName(QStringLiteral("btnClose"));
    outer->addWidget(buttons);

    connect(previous, &QPushButton::clicked, this, [this] {
        if (c_.previousDay())
            refresh();
    });
    connect(next, &QPushButton::clicked, this, [this] {
        if (c_.nextDay())
            refresh();
    });
    connect(today, &QPushButton::clicked, this, [this] {
        if (c_.setDate(QDate::currentDate()))
            refresh();
    });
    connect(date_, &QDateEdit::dateChanged, this, [this](const QDate &d) {
        if (!filling_ && d != c_.date()) {
            c_.setDate(d);
            refresh();
        }
    });
    connect(units_, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (!filling_) {
            c_.setMetres(i == 1);
            refresh();
        }
    });
    connect(zone_, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (!filling_) {
            c_.setRegionZone(zone_->itemData(i).toString());
            refresh();
        }
    });
    connect(stations_, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *item) {
        if (!filling_ && item) {
            c_.chooseNearby(stations_->indexOfTopLevelItem(item));
            fillZones();
            refresh();
        }
    });
    connect(print, &QPushButton::clicked, this, &TidesWindow::printRequested);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);

    fillStations();
    fillZones();
    refresh();
    resize(980, 640);
}

void TidesWindow::fillStations()
{
    filling_ = true;
    stations_->clear();
    for (const NearbyStation &n : c_.plan().nearby()) {
        auto *item = new QTreeWidgetItem(stations_);
        item->setText(0, n.station->name);
        item->setToolTip(0, n.station->name);
        item->setText(1, QLocale::c().toString(n.distanceNm, 'f', 1));
        item->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
        item->setText(2, n.station->reference ? QStringLiteral("reference") : QStringLiteral("subordinate"));
        if (n.station == c_.plan().station())
            stations_->setCurrentItem(item);
    }
    filling_ = false;
}

void TidesWindow::fillZones()
{
    filling_ = true;
    zone_->clear();
    const TideStation *s = c_.plan().station();
    zone_->addItem(s ? QStringLiteral("Station's (%1)").arg(s->zone) : QStringLiteral("Computer's"), QString());
    for (const QByteArray &id : QTimeZone::availableTimeZoneIds())
        if (id.contains('/') && !id.startsWith("Etc/"))
            zone_->addItem(QString::fromUtf8(id), QString::fromUtf8(id));
    const ZoneChoice z = c_.plan().zone();
    zone_->setCurrentIndex(
        z.from == ZoneChoice::From::Region ? std::max(0, zone_->findData(QString::fromUtf8(z.zone.id()))) : 0);
    // A site without a Region has nothing to keep the zone for.
    zone_->setEnabled(!c_.plan().site().region.isEmpty());
    filling_ = false;
}

void TidesWindow::refresh()
{
    filling_ = true;
    const SiteLocation &site = c_.plan().site();
    heading_->setText(
        QStringLiteral("%1  %2  (%3, %4)")
            .arg(site.id)
            .arg(site.name)
            .arg(QLocale::c().toString(*site.latitude, 'f', 4), QLocale::c().toString(*site.longitude, 'f', 4)));
    date_->setDate(c_.date());
    units_->setCurrentIndex(c_.metres() ? 1 : 0);
    QStringList notes;
    if (!c_.plan().stationsProblem().isEmpty())
        notes << c_.plan().stationsProblem() + QStringLiteral(" The sun and the moon are shown without the tides.");
    if (!c_.plan().distanceNote().isEmpty())
        notes << c_.plan().distanceNote();
    note_->setText(notes.join(QLatin1Char('\n')));
    note_->setVisible(!notes.isEmpty());
    QStringList lines = c_.dayLines();
    lines.removeFirst(); // the heading is above
    events_->setPlainText(lines.join(QLatin1Char('\n')));
    view_->update();
    filling_ = false;
}

void TidesWindow::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_PageUp || event->key() == Qt::Key_PageDown) {
        if (event->key() == Qt::Key_PageUp ? c_.previousDay() : c_.nextDay())
            refresh();
        return;
    }
    QDialog::keyPressEvent(event);
}

int TidesWindow::execCentred()
{
    const QRect screen =
        (parentWidget() ? parentWidget()->screen() : QGuiApplication::primaryScreen())->availableGeometry();
    resize(std::min(width(), screen.width() - 40), std::min(height(), screen.height() - 40));
    move(screen.center() - rect().center());
    return exec();
}

} // namespace kelpo::almanac

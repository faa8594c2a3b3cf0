#include "logbook/log_window.h"

#include "logbook/log_controller.h"
#include "platform/control_names.h"
#include "platform/paper.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCalendarWidget>
#include <QComboBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScreen>
#include <QShortcut>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidgetAction>

namespace kelpo {

using L = LogController;

// The catch picture, scaled into its box keeping its shape.
class CatchPictureBox final : public QLabel {
  public:
    explicit CatchPictureBox(QWidget *parent) : QLabel(parent)
    {
        setFrameShape(QFrame::Box);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    }
    void setImage(const QImage &image)
    {
        image_ = image;
        update();
    }
    QSize sizeHint() const override
    {
        const int em = fontMetrics().horizontalAdvance(QLatin1Char('M'));
        return {em * 12, em * 8};
    }
    QSize minimumSizeHint() const override
    {
        const int em = fontMetrics().horizontalAdvance(QLatin1Char('M'));
        return {em * 6, em * 4};
    }

  protected:
    void paintEvent(QPaintEvent *event) override
    {
        QLabel::paintEvent(event);
        if (image_.isNull())
            return;
        QPainter p(this);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        const QRect area = contentsRect().adjusted(3, 3, -3, -3);
        const QSize size = image_.size().scaled(area.size(), Qt::KeepAspectRatio);
        p.drawImage(
            QRect(area.topLeft() + QPoint((area.width() - size.width()) / 2, (area.height() - size.height()) / 2),
                  size),
            image_);
    }

  private:
    QImage image_;
};

namespace {

const char *const kBoxProperty = "kelpoLogBox";     // a date or time box: its Box
const char *const kFieldProperty = "kelpoLogField"; // a bound box: its Field
const char *const kSpinProperty = "kelpoLogSpin";   // the spin button of a box
const char *const kPickerProperty = "kelpoLogPicker";

// What each spin button steps: a date or time box (true) or a bound box.
struct SpinTarget {
    bool box;
    int index;
};
const SpinTarget kSpinTargets[L::kSpinCount] = {{true, L::Day},          {true, L::StartHour}, {true, L::StartMinute},
                                                {true, L::EndHour},      {true, L::EndMinute}, {true, L::BottomHour},
                                                {true, L::BottomMinute}, {false, L::Qty},      {false, L::WindSpeed},
                                                {false, L::WaterTemp},   {false, L::AirTemp},  {false, L::Barometer}};

void setTextKeepingPlace(QLineEdit *le, const QString &text)
{
    if (le->text() == text)
        return;
    le->setText(text);
    if (!le->hasFocus())
        le->setCursorPosition(0);
}

} // namespace

LogWindow::LogWindow(LogController &log, QWidget *parent) : QDialog(parent), log_(log)
{
    setObjectName(QStringLiteral("frmLog"));
    setWindowTitle(QStringLiteral("Log Book"));
    setModal(true);
    buildForm();
    if (log_.bookReadOnly())
        showReadOnly();

    connect(&log_, &LogController::fieldsChanged, this, &LogWindow::refreshFields);
    connect(&log_, &LogController::stateChanged, this, &LogWindow::refreshState);
    connect(&log_, &LogController::listsChanged, this, &LogWindow::refreshLists);
    connect(&log_, &LogController::pictureChanged, this, [this] { picture_->setImage(log_.catchImage()); });
    refreshLists();
    refreshFields();
    refreshState();
    picture_->setImage(log_.catchImage());
    // The proposals follow the date, the start time and the two boxes, once
    // the change has reached the log.
    auto proposals = [this] { QTimer::singleShot(0, this, &LogWindow::refreshProposals); };
    for (QLineEdit *le :
         {boxes_[L::Day], boxes_[L::StartHour], boxes_[L::StartMinute], fields_[L::Moon], fields_[L::Tide]})
        connect(le, &QLineEdit::textChanged, this, proposals);
    connect(month_, &QComboBox::currentIndexChanged, this, proposals);
    connect(year_, &QComboBox::currentTextChanged, this, proposals);
    refreshProposals();

    // A comfortable size, never larger than the screen, centred on it.
    const int em = fontMetrics().horizontalAdvance(QLatin1Char('M'));
    QSize size = sizeHint().expandedTo(QSize(em * 58, em * 36));
    if (const QScreen *screen = parent ? parent->screen() : QApplication::primaryScreen()) {
        const QRect avail = screen->availableGeometry();
        size = size.boundedTo(avail.size() * 0.95);
        resize(size);
        move(avail.center() - QPoint(size.width() / 2, size.height() / 2));
    } else {
        resize(size);
    }
    fields_[L::Buddy]->setFocus(Qt::OtherFocusReason);
}

// A Book opened read-only: the entries are shown, nothing can be typed or
// picked, and the buttons that would store say why they are off.
void LogWindow::showReadOnly()
{
    for (QLineEdit *le : findChildren<QLineEdit *>())
        le->setReadOnly(true);
    for (QPlainTextEdit *pe : findChildren<QPlainTextEdit *>())
        pe->setReadOnly(true);
    for (QComboBox *cbo : findChildren<QComboBox *>())
        cbo->setEnabled(false);
    for (QPushButton *b : {save_, delete_, findChild<QPushButton *>(QStringLiteral("btnFish"))}) {
        b->setEnabled(false);
        b->setToolTip(log_.readOnlyTooltip());
    }
}

void LogWindow::buildForm()
{
    // Entry boxes written on the paper, as on the notebook's site page.
    setStyleSheet(QStringLiteral(
        "QLineEdit, QPlainTextEdit { background: transparent; border: none; border-bottom: 1px solid #7C93B5;"
        " color: #101828; }"
        "QLineEdit:focus, QPlainTextEdit:focus { background: rgba(255,255,255,150); }"
        "QPlainTextEdit { border: 1px solid #B7C6DA; }"
        "QLabel#label { color: #1F356B; font-style: italic; }"
        "QLabel#heading { color: #1F356B; font-weight: bold; }"
        "QGroupBox { color: #1F356B; font-style: italic; }"));
    const int em = fontMetrics().horizontalAdvance(QLatin1Char('M'));

    auto label = [this](const QString &text) {
        auto *l = new QLabel(text, this);
        l->setObjectName(QStringLiteral("label"));
        return l;
    };
    QList<QWidget *> order; // keyboard order, as the page is read

    auto watch = [this](QWidget *w) { w->installEventFilter(this); };

    auto fieldBox = [&](int f) {
        auto *le = new QLineEdit(this);
        le->setObjectName(indexed("txtSite", f));
        le->setToolTip(L::tooltip(f));
        le->setProperty(kFieldProperty, f);
        watch(le);
        connect(le, &QLineEdit::textEdited, this, [this, f](const QString &t) {
            log_.setText(f, t);
            if (f == L::Catch) {
                refreshing_ = true;
                catch_->setEditText(t);
                refreshing_ = false;
            }
        });
        fields_[size_t(f)] = le;
        order << le;
        return le;
    };
    auto dateBox = [&](int b, int chars) {
        auto *le = new QLineEdit(this);
        le->setObjectName(L::boxName(b));
        le->setToolTip(L::boxTooltip(b));
        le->setProperty(kBoxProperty, b);
        le->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,2}")), le));
        le->setMaxLength(chars);
        le->setAlignment(Qt::AlignCenter);
        le->setFixedWidth(em * 2 + em / 2);
        watch(le);
        connect(le, &QLineEdit::textEdited, this, [this, b](const QString &t) { log_.setBox(b, t); });
        boxes_[size_t(b)] = le;
        order << le;
        return le;
    };
    // A bound box with the picker that fills it.
    auto pickedBox = [&](int picker) {
        const int f = L::pickerField(picker);
        auto *row = new QHBoxLayout;
        row->setSpacing(0);
        QLineEdit *le = fieldBox(f);
        le->setProperty(kPickerProperty, picker);
        auto *cbo = new QComboBox(this);
        cbo->setObjectName(L::pickerName(picker));
        cbo->setToolTip(L::tooltip(f));
        cbo->setFixedWidth(em * 2);
        cbo->setFocusPolicy(Qt::NoFocus); // Alt+Down in the box opens it
        connect(cbo, &QComboBox::activated, this, [this, cbo, picker, le](int i) {
            if (refreshing_)
                return;
            log_.pickCondition(picker, cbo->itemText(i));
            refreshing_ = true;
            cbo->setCurrentIndex(-1);
            refreshing_ = false;
            le->setFocus(Qt::OtherFocusReason);
        });
        pickers_[size_t(picker)] = cbo;
        row->addWidget(le, 1);
        row->addWidget(cbo);
        return row;
    };
    auto withSpin = [&](QLineEdit *le, int spin) {
        auto *row = new QHBoxLayout;
        row->setSpacing(1);
        row->addWidget(le, 1);
        row->addWidget(spinButton(spin, le));
        le->setProperty(kSpinProperty, spin);
        return row;
    };

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(em * 4, em, em * 2, em);
    outer->setSpacing(em / 2);

    // Heading: the site and the entry.
    auto *head = new QHBoxLayout;
    auto *title = new QLabel(log_.siteName().isEmpty() ? QStringLiteral("Log Book")
                                                       : QStringLiteral("Log Book: %1").arg(log_.siteName()),
                             this);
    title->setObjectName(QStringLiteral("heading"));
    QFont big = title->font();
    big.setPointSizeF(big.pointSizeF() * 1.3);
    title->setFont(big);
    head->addWidget(title, 1);
    head->addWidget(label(QStringLiteral("Site ID")));
    siteId_ = new QLabel(this);
    siteId_->setObjectName(QStringLiteral("lblid(0)"));
    siteId_->setToolTip(QStringLiteral("Site ID"));
    head->addWidget(siteId_);
    head->addSpacing(em);
    head->addWidget(label(QStringLiteral("Log ID")));
    logId_ = new QLabel(this);
    logId_->setObjectName(QStringLiteral("lblid(1)"));
    logId_->setToolTip(QStringLiteral("Log ID"));
    logId_->setMinimumWidth(em * 3);
    head->addWidget(logId_);
    outer->addLayout(head);

    // Date and times.
    auto *when = new QHBoxLayout;
    when->setSpacing(em / 3);
    when->addWidget(label(QStringLiteral("Date")));
    month_ = new QComboBox(this);
    month_->setObjectName(QStringLiteral("cboMonth"));
    month_->setToolTip(QStringLiteral("Date Month/Day/Year"));
    month_->addItems(L::monthNames());
    connect(month_, &QComboBox::activated, this, [this](int i) {
        if (!refreshing_)
            log_.setMonth(i + 1);
    });
    watch(month_);
    order << month_;
    when->addWidget(month_);
    when->addWidget(new QLabel(QStringLiteral("/"), this));
    when->addLayout(withSpin(dateBox(L::Day, 2), 0));
    when->addWidget(new QLabel(QStringLiteral("/"), this));
    year_ = new QComboBox(this);
    year_->setObjectName(QStringLiteral("cboYear"));
    year_->setToolTip(QStringLiteral("Date Month/Day/Year"));
    year_->setEditable(true);
    year_->setInsertPolicy(QComboBox::NoInsert);
    year_->setMaxVisibleItems(12);
    year_->addItems(L::yearItems(QDate::currentDate()));
    year_->lineEdit()->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,4}")), year_));
    year_->setMinimumWidth(em * 5);
    watch(year_->lineEdit());
    connect(year_, &QComboBox::editTextChanged, this, [this](const QString &t) {
        if (!refreshing_)
            log_.setYear(t);
    });
    order << year_;
    when->addWidget(year_);
    // Any date from a calendar, for the years the list does not offer.
    auto *calendarButton = new QToolButton(this);
    calendarButton->setObjectName(QStringLiteral("btnCalendar"));
    calendarButton->setToolTip(QStringLiteral("Choose the date from a calendar"));
    calendarButton->setText(QStringLiteral("..."));
    calendarButton->setPopupMode(QToolButton::InstantPopup);
    auto *calendarMenu = new QMenu(calendarButton);
    auto *calendar = new QCalendarWidget(calendarMenu);
    calendar->setGridVisible(true);
    auto *calendarAction = new QWidgetAction(calendarMenu);
    calendarAction->setDefaultWidget(calendar);
    calendarMenu->addAction(calendarAction);
    connect(calendarMenu, &QMenu::aboutToShow, this, [this, calendar] {
        const QDate shown(log_.year().toInt(), log_.month(), log_.box(L::Day).toInt());
        calendar->setSelectedDate(shown.isValid() ? shown : QDate::currentDate());
    });
    connect(calendar, &QCalendarWidget::activated, this, [this, calendarMenu](const QDate &d) {
        log_.setDate(d);
        calendarMenu->close();
    });
    connect(calendar, &QCalendarWidget::clicked, this, [this, calendarMenu](const QDate &d) {
        log_.setDate(d);
        calendarMenu->close();
    });
    calendarButton->setMenu(calendarMenu);
    order << calendarButton;
    when->addWidget(calendarButton);
    when->addSpacing(em);

    auto timePair = [&](const QString &caption, int hourBox, int spin) {
        when->addWidget(label(caption));
        when->addLayout(withSpin(dateBox(hourBox, 2), spin));
        when->addWidget(new QLabel(QStringLiteral(":"), this));
        when->addLayout(withSpin(dateBox(hourBox + 1, 2), spin + 1));
        when->addSpacing(em / 2);
    };
    timePair(QStringLiteral("Start"), L::StartHour, 1);
    timePair(QStringLiteral("End"), L::EndHour, 3);
    timePair(QStringLiteral("Bottom"), L::BottomHour, 5);
    when->addStretch(1);
    outer->addLayout(when);

    // The people, the catch and the conditions.
    auto *grid = new QGridLayout;
    grid->setHorizontalSpacing(em / 2);
    grid->setVerticalSpacing(em / 3);
    auto put = [&](int row, int col, int f, QLayout *box = nullptr) {
        grid->addWidget(label(L::label(f)), row, col);
        if (box)
            grid->addLayout(box, row, col + 1);
        else
            grid->addWidget(fieldBox(f), row, col + 1);
    };
    put(0, 0, L::Buddy);
    put(0, 2, L::DiveMaster);
    put(0, 4, L::RepetitiveGroup);
    put(1, 0, L::Catch);
    put(1, 2, L::Qty, withSpin(fieldBox(L::Qty), 7));
    put(1, 4, L::Tackle);
    put(2, 0, L::Visibility, pickedBox(LogPickerItems::Visibility));
    put(2, 2, L::WindDir, pickedBox(LogPickerItems::Wind));
    put(2, 4, L::WindSpeed, withSpin(fieldBox(L::WindSpeed), 8));
    put(3, 0, L::Seas, pickedBox(LogPickerItems::Seas));
    put(3, 2, L::Skies, pickedBox(LogPickerItems::Sky));
    put(3, 4, L::WaterTemp, withSpin(fieldBox(L::WaterTemp), 9));
    put(4, 0, L::Moon, pickedBox(LogPickerItems::Moon));
    put(4, 2, L::Tide, pickedBox(LogPickerItems::Tide));
    put(4, 4, L::AirTemp, withSpin(fieldBox(L::AirTemp), 10));
    put(5, 0, L::BarometerDir, pickedBox(LogPickerItems::Barometer));
    put(5, 2, L::Barometer, withSpin(fieldBox(L::Barometer), 11));
    for (int c : {1, 3, 5})
        grid->setColumnStretch(c, 1);
    outer->addLayout(grid);
    // Notes beside the picture of the catch.
    auto *lower = new QHBoxLayout;
    auto *notesColumn = new QVBoxLayout;
    notesColumn->addWidget(label(L::label(L::Notes)));
    notes_ = new QPlainTextEdit(this);
    notes_->setObjectName(indexed("txtSite", L::Notes));
    notes_->setToolTip(L::tooltip(L::Notes));
    notes_->setTabChangesFocus(true);
    notes_->setProperty(kFieldProperty, int(L::Notes));
    watch(notes_);
    connect(notes_, &QPlainTextEdit::textChanged, this, [this] {
        if (!refreshing_)
            log_.setText(L::Notes, notes_->toPlainText());
    });
    order << notes_;
    notesColumn->addWidget(notes_, 1);
    lower->addLayout(notesColumn, 3);

    auto *frame = new QGroupBox(QStringLiteral("Image of Catch"), this);
    auto *fv = new QVBoxLayout(frame);
    picture_ = new CatchPictureBox(frame);
    picture_->setObjectName(QStringLiteral("Lead1"));
    picture_->setToolTip(QStringLiteral("Image of Catch"));
    fv->addWidget(picture_, 1);
    catch_ = new QComboBox(frame);
    catch_->setObjectName(QStringLiteral("cboCatch"));
    catch_->setToolTip(QStringLiteral("Catch"));
    catch_->setEditable(true);
    catch_->setInsertPolicy(QComboBox::NoInsert);
    catch_->lineEdit()->installEventFilter(this);
    connect(catch_, &QComboBox::activated, this, [this](int i) {
        if (!refreshing_)
            log_.chooseCatch(catch_->itemText(i));
    });
    connect(catch_->lineEdit(), &QLineEdit::textEdited, this, [this](const QString &t) {
        log_.setText(L::Catch, t);
        setTextKeepingPlace(fields_[L::Catch], t);
    });
    order << catch_;
    fv->addWidget(catch_);
    auto *fish = new QPushButton(QStringLiteral("&Import Image"), frame);
    fish->setObjectName(QStringLiteral("btnFish"));
    fish->setToolTip(QStringLiteral("Import Image: a BMP, PNG or JPEG picture of this catch, stored at most "
                                    "%1 pixels wide and high")
                         .arg(L::kCatchPictureSide));
    fish->setAutoDefault(false);
    connect(fish, &QPushButton::clicked, &log_, &LogController::importImage);
    order << fish;
    fv->addWidget(fish);
    lower->addWidget(frame, 2);
    outer->addLayout(lower, 1);

    // The moves and the buttons.
    auto *foot = new QHBoxLayout;
    const char *names[4] = {"btnFirst", "btnPrior", "btnNext", "btnLast"};
    const char *tips[4] = {"Move to first", "Move to prior", "Move to next", "Move to last"};
    const QStyle::StandardPixmap icons[4] = {QStyle::SP_MediaSkipBackward, QStyle::SP_MediaSeekBackward,
                                             QStyle::SP_MediaSeekForward, QStyle::SP_MediaSkipForward};
    const QKeySequence keys[4] = {QKeySequence(Qt::CTRL | Qt::Key_Home), QKeySequence(Qt::CTRL | Qt::Key_PageUp),
                                  QKeySequence(Qt::CTRL | Qt::Key_PageDown), QKeySequence(Qt::CTRL | Qt::Key_End)};
    const L::Move moves[4] = {L::Move::First, L::Move::Prior, L::Move::Next, L::Move::Last};
    for (int i = 0; i < 4; ++i) {
        auto *b = new QToolButton(this);
        b->setObjectName(QLatin1String(names[i]));
        b->setToolTip(
            QStringLiteral("%1 (%2)").arg(QLatin1String(tips[i]), keys[i].toString(QKeySequence::NativeText)));
        b->setIcon(style()->standardIcon(icons[i]));
        b->setAutoRaise(true);
        const L::Move m = moves[i];
        connect(b, &QToolButton::clicked, &log_, [this, m] { log_.move(m); });
        auto *shortcut = new QShortcut(keys[i], this);
        connect(shortcut, &QShortcut::activated, &log_, [this, m] { log_.move(m); });
        moves_[size_t(i)] = b;
        foot->addWidget(b);
        if (i == 1) {
            where_ = new QLabel(this);
            where_->setObjectName(QStringLiteral("label"));
            where_->setAlignment(Qt::AlignCenter);
            where_->setMinimumWidth(em * 8);
            foot->addWidget(where_);
        }
    }
    foot->addStretch(1);
    save_ = new QPushButton(QStringLiteral("&Add"), this);
    save_->setObjectName(QStringLiteral("btnSave"));
    save_->setToolTip(QStringLiteral("Add/Save records"));
    save_->setAutoDefault(false);
    delete_ = new QPushButton(QStringLiteral("&Delete"), this);
    delete_->setObjectName(QStringLiteral("btnDelete"));
    delete_->setToolTip(QStringLiteral("Delete this entry"));
    delete_->setIcon(style()->standardIcon(QStyle::SP_TrashIcon));
    delete_->setAutoDefault(false);
    cancel_ = new QPushButton(QStringLiteral("&Cancel"), this);
    cancel_->setObjectName(QStringLiteral("btnCancel"));
    cancel_->setToolTip(QStringLiteral("Cancel changes"));
    cancel_->setIcon(style()->standardIcon(QStyle::SP_DialogCancelButton));
    cancel_->setAutoDefault(false);
    close_ = new QPushButton(QStringLiteral("C&lose"), this);
    close_->setObjectName(QStringLiteral("btnClose"));
    close_->setToolTip(QStringLiteral("Close window"));
    close_->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
    close_->setAutoDefault(false);
    for (QPushButton *b : {save_, delete_, cancel_, close_}) {
        foot->addWidget(b);
        order << b;
    }
    outer->addLayout(foot);
    connect(save_, &QPushButton::clicked, &log_, &LogController::addOrSave);
    connect(delete_, &QPushButton::clicked, &log_, &LogController::deleteEntry);
    connect(cancel_, &QPushButton::clicked, &log_, &LogController::cancel);
    connect(close_, &QPushButton::clicked, this, &QDialog::reject);

    for (int i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);
}

QWidget *LogWindow::spinButton(int index, QWidget *box)
{
    auto *w = new QWidget(this);
    w->setObjectName(indexed("SpinButton1", index));
    auto *v = new QVBoxLayout(w);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);
    const int em = fontMetrics().horizontalAdvance(QLatin1Char('M'));
    for (bool up : {true, false}) {
        auto *b = new QToolButton(w);
        b->setArrowType(up ? Qt::UpArrow : Qt::DownArrow);
        b->setAutoRepeat(true);
        b->setFocusPolicy(Qt::NoFocus);
        b->setFixedSize(em + em / 3, qMax(8, box->sizeHint().height() / 2));
        b->setToolTip(box->toolTip());
        connect(b, &QToolButton::clicked, &log_, [this, index, up] { log_.spin(index, up); });
        v->addWidget(b);
    }
    return w;
}

void LogWindow::refreshFields()
{
    refreshing_ = true;
    for (int f = 0; f < L::kFieldCount; ++f)
        if (QLineEdit *le = fields_[size_t(f)])
            setTextKeepingPlace(le, log_.text(f));
    if (notes_->toPlainText() != log_.text(L::Notes))
        notes_->setPlainText(log_.text(L::Notes));
    for (int b = 0; b < L::kBoxCount; ++b)
        setTextKeepingPlace(boxes_[size_t(b)], log_.box(b));
    month_->setCurrentIndex(log_.month() - 1);
    if (year_->currentText() != log_.year())
        year_->setEditText(log_.year());
    if (catch_->currentText() != log_.text(L::Catch))
        catch_->setEditText(log_.text(L::Catch));
    refreshing_ = false;
}

void LogWindow::refreshProposals()
{
    for (int f : {int(L::Moon), int(L::Tide)}) {
        QLineEdit *le = fields_[size_t(f)];
        const QString proposed = log_.proposal(f);
        le->setPlaceholderText(proposed);
        le->setToolTip(proposed.isEmpty() ? L::tooltip(f)
                                          : QStringLiteral("%1: %2 proposed by the almanac for the date and start "
                                                           "time (Space or Right accepts it; typing replaces it)")
                                                .arg(L::tooltip(f), proposed));
    }
}

void LogWindow::refreshState()
{
    siteId_->setText(QString::number(log_.siteId()));
    logId_->setText(log_.logId().isNull() ? QString() : log_.logId().toString());
    const bool save = log_.pending();
    int width = 0;
    for (bool face : {false, true}) {
        save_->setText(face ? QStringLiteral("&Save") : QStringLiteral("&Add"));
        width = std::max(width, save_->sizeHint().width());
    }
    save_->setMinimumWidth(width);
    save_->setText(save ? QStringLiteral("&Save") : QStringLiteral("&Add"));
    save_->setIcon(style()->standardIcon(save ? QStyle::SP_DialogSaveButton : QStyle::SP_FileDialogNewFolder));
    cancel_->setEnabled(save && log_.cancelEnabled());
    delete_->setEnabled(log_.canDelete());
    const bool any = log_.count() > 0;
    for (QToolButton *b : moves_)
        b->setEnabled(any);
    if (log_.addMode())
        where_->setText(QStringLiteral("New entry"));
    else if (any)
        where_->setText(QStringLiteral("Entry %1 of %2").arg(log_.position() + 1).arg(log_.count()));
    else
        where_->clear();
}

void LogWindow::refreshLists()
{
    refreshing_ = true;
    for (int p = 0; p < L::kPickerCount; ++p) {
        QComboBox *cbo = pickers_[size_t(p)];
        cbo->clear();
        cbo->addItems(log_.pickerItems(p));
        cbo->setCurrentIndex(-1);
        cbo->setEnabled(cbo->count() > 0 && !log_.bookReadOnly());
        cbo->view()->setMinimumWidth(cbo->view()->sizeHintForColumn(0) + 24);
    }
    catch_->clear();
    catch_->addItems(log_.catchItems());
    catch_->setEditText(log_.text(L::Catch));
    refreshing_ = false;
}

void LogWindow::moveFocusOn(QWidget *from)
{
    QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
    QApplication::sendEvent(from, &tab);
}

bool LogWindow::eventFilter(QObject *watched, QEvent *event)
{
    auto *w = qobject_cast<QWidget *>(watched);
    if (!w)
        return QDialog::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::KeyPress: {
        auto *key = static_cast<QKeyEvent *>(event);
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        if (enter && watched != notes_) {
            // Enter moves on as Tab does (in the Notes it starts a new line).
            auto *combo = qobject_cast<QComboBox *>(w->parentWidget());
            moveFocusOn(combo && combo->lineEdit() == w ? combo : w);
            return true;
        }
        // A digit typed into a full date or time box replaces what it holds
        // instead of being refused.
        if (auto *le = qobject_cast<QLineEdit *>(w); le && le->property(kBoxProperty).isValid() &&
                                                     !key->text().isEmpty() && key->text().at(0).isDigit() &&
                                                     le->text().size() >= le->maxLength() && !le->hasSelectedText())
            le->selectAll();
        // Space or Right in an empty Moon or Tide box takes the proposal shown in grey.
        if (auto *le = qobject_cast<QLineEdit *>(w); le && (le == fields_[L::Moon] || le == fields_[L::Tide]) &&
                                                     le->text().isEmpty() && !le->placeholderText().isEmpty() &&
                                                     (key->key() == Qt::Key_Space || key->key() == Qt::Key_Right) &&
                                                     key->modifiers() == Qt::NoModifier) {
            const int f = le->property(kFieldProperty).toInt();
            if (log_.acceptProposal(f)) {
                le->setText(log_.text(f));
                le->selectAll();
                return true;
            }
        }
        const QVariant spin = w->property(kSpinProperty);
        if (spin.isValid() && (key->key() == Qt::Key_Up || key->key() == Qt::Key_Down) &&
            key->modifiers() == Qt::NoModifier) {
            log_.spin(spin.toInt(), key->key() == Qt::Key_Up);
            return true;
        }
        const QVariant picker = w->property(kPickerProperty);
        if (picker.isValid() &&
            ((key->key() == Qt::Key_Down && (key->modifiers() & Qt::AltModifier)) || key->key() == Qt::Key_F4)) {
            QComboBox *cbo = pickers_[size_t(picker.toInt())];
            if (cbo->count() > 0)
                cbo->showPopup();
            return true;
        }
        return false;
    }
    case QEvent::FocusIn: {
        const auto reason = static_cast<QFocusEvent *>(event)->reason();
        if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason)
            return false;
        // Entering a box selects its whole text (once the click that entered
        // it is done, and only while the box still has the focus).
        if (auto *le = qobject_cast<QLineEdit *>(w))
            QTimer::singleShot(0, le, [le] {
                if (le->hasFocus())
                    le->selectAll();
            });
        else if (auto *pe = qobject_cast<QPlainTextEdit *>(w))
            QTimer::singleShot(0, pe, [pe] {
                if (pe->hasFocus())
                    pe->selectAll();
            });
        return false;
    }
    case QEvent::FocusOut: {
        const auto reason = static_cast<QFocusEvent *>(event)->reason();
        if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason)
            return false;
        if (watched == catch_->lineEdit())
            log_.leaveCatchPicker(catch_->currentText());
        else if (auto *le = qobject_cast<QLineEdit *>(w))
            le->setCursorPosition(0); // leaving shows the text from its start
        return false;
    }
    default:
        return false;
    }
}

void LogWindow::done(int result)
{
    if (!log_.close())
        return;
    QDialog::done(result);
}

void LogWindow::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    PaintRuledPaper(p, rect(), fontMetrics(), fontMetrics().horizontalAdvance(QLatin1Char('M')) * 3);
}

} // namespace kelpo

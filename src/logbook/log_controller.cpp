#include "logbook/log_controller.h"

#include "book/book_dates.h"
#include "platform/number_text.h"

#include <QBuffer>
#include <QDir>
#include <QImageReader>
#include <QRegularExpression>
#include <QTime>

#include <algorithm>
#include <cmath>

namespace kelpo {
namespace {

using Icon = Prompt::Icon;
using Buttons = Prompt::Buttons;
using Answer = Prompt::Answer;

struct FieldInfo {
    const char *column;
    const char *tooltip;
    const char *label;
};
const FieldInfo kFields[LogController::kFieldCount] = {
    {"Buddy", "Dive buddy name", "Buddy"},
    {"DiveMaster", "Dive Master name", "Dive Master"},
    {"Qty", "Catch quantity", "Qty"},
    {"Catch", "Catch", "Catch"},
    {"Tackle", "Tackle", "Tackle"},
    {"Visability", "Visibility", "Visibility"},
    {"WindDir", "Wind Direction", "Wind"},
    {"WindSpeed", "Wind Speed", "Wind Speed"},
    {"Seas", "Seas", "Seas"},
    {"WaterTemp", "Water temperature", "Water Temp"},
    {"Skies", "Skies", "Skies"},
    {"AirTemp", "Air temperature", "Air Temp"},
    {"Moon", "Moon phase", "Moon"},
    {"Tide", "Tide", "Tide"},
    {"BPressureDir", "Barometer direction", "Barometer"},
    {"BPressure", "Barometer reading", "Reading"},
    {"Comment", "Notes", "Notes"},
    {"RepetitiveGroup", "Repetitive dive group", "Rep. Group"},
};

const char *const kBoxNames[LogController::kBoxCount] = {"txtDay",    "txtSTimeh", "txtSTimem", "txtETimeh",
                                                         "txtETimem", "txtBTimeh", "txtBTimem"};

// The bound boxes of the condition pickers, in the order of LogPickerItems::Picker.
const int kPickerFields[LogController::kPickerCount] = {
    LogController::Visibility, LogController::WindDir, LogController::Seas,        LogController::Skies,
    LogController::Moon,       LogController::Tide,    LogController::BarometerDir};
const char *const kPickerNames[LogController::kPickerCount] = {"cboVis",  "cboDir",  "cboSeas", "cboSky",
                                                               "cboMoon", "cboTide", "cboBar"};

// The number boxes: what they hold must be a number (or nothing) to be stored.
struct NumberBox {
    int field;
    bool signAllowed;
};
const NumberBox kNumberBoxes[] = {{LogController::Qty, false},
                                  {LogController::WindSpeed, false},
                                  {LogController::WaterTemp, true},
                                  {LogController::AirTemp, true},
                                  {LogController::Barometer, false}};

// A spin button: what it steps and where the value wraps. Down: when the value
// is below (or at, for `downAtLimit`) downLimit it becomes downTo; up likewise.
struct SpinRule {
    bool box; // a date or time box, else a bound box
    int target;
    double downLimit;
    bool downAtLimit;
    double downTo;
    double upLimit;
    bool upAtLimit;
    double upTo;
};
using C = LogController;
const SpinRule kSpins[LogController::kSpinCount] = {
    {true, C::Day, 1, false, 31, 31, false, 1},          {true, C::StartHour, 0, false, 23, 23, false, 0},
    {true, C::StartMinute, 0, false, 59, 59, false, 0},  {true, C::EndHour, 0, false, 23, 23, false, 0},
    {true, C::EndMinute, 0, false, 59, 59, false, 0},    {true, C::BottomHour, 0, false, 11, 23, false, 0},
    {true, C::BottomMinute, 0, false, 59, 59, false, 0}, {false, C::Qty, 0, false, 99, 99, false, 0},
    {false, C::WindSpeed, 0, true, 0, 199, true, 0},     {false, C::WaterTemp, 0, true, 65, 120, true, 65},
    {false, C::AirTemp, 0, true, 90, 135, true, 35},     {false, C::Barometer, 700, true, 1400, 1600, true, 700},
};

QString twoDigits(int n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); }

// A stored value as its box shows it: numbers in plain decimal.
QString shown(const QVariant &v)
{
    if (v.isNull())
        return {};
    if (v.typeId() == QMetaType::Double)
        return NumberText(v.toDouble());
    return v.toString();
}

// Text as it is stored: nothing typed is Null.
QVariant storedText(const QString &text) { return text.isEmpty() ? QVariant() : QVariant(text); }

bool digits(const QString &text, int least, int most)
{
    if (text.size() < least || text.size() > most)
        return false;
    return std::all_of(text.begin(), text.end(),
                       [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); });
}

// The hour and minute boxes as a time of day; nullopt when they make none.
std::optional<QTime> boxTime(const QString &hour, const QString &minute)
{
    const QString h = hour.trimmed();
    const QString m = minute.trimmed();
    if (!digits(h, 1, 2) || !digits(m, 1, 2))
        return std::nullopt;
    return ParseTypedTime(h + QLatin1Char(':') + m.rightJustified(2, QLatin1Char('0')));
}

} // namespace

QString LogController::column(int field) { return QString::fromLatin1(kFields[field].column); }
QString LogController::tooltip(int field) { return QString::fromLatin1(kFields[field].tooltip); }
QString LogController::label(int field) { return QString::fromLatin1(kFields[field].label); }
QString LogController::boxName(int box) { return QString::fromLatin1(kBoxNames[box]); }

QString LogController::boxTooltip(int box)
{
    switch (box) {
    case Day:
        return QStringLiteral("Date Month/Day/Year");
    case StartHour:
    case StartMinute:
        return QStringLiteral("Start Time");
    case EndHour:
    case EndMinute:
        return QStringLiteral("End Time");
    default:
        return QStringLiteral(" Bottom    Time");
    }
}

int LogController::pickerField(int picker) { return kPickerFields[picker]; }
QString LogController::pickerName(int picker) { return QString::fromLatin1(kPickerNames[picker]); }

const QStringList &LogController::monthNames()
{
    static const QStringList names{"January", "February", "March",     "April",   "May",      "June",
                                   "July",    "August",   "September", "October", "November", "December"};
    return names;
}

QStringList LogController::yearItems(const QDate &today)
{
    QStringList years;
    for (int y = today.year() + 1; y >= 1950; --y)
        years << QString::number(y);
    return years;
}

LogController::LogController(const BookContext &context, qint64 siteId, QObject *parent)
    : QObject(parent), ctx_(context), siteId_(siteId)
{
}

LogController::~LogController()
{
    // AddMode is shared with the site page: a log that goes leaves nothing pending.
    ctx_.addMode = false;
}

void LogController::setAddMode(bool on) { ctx_.addMode = on; }

QVariant LogController::logId() const
{
    if (addMode() || pos_ < 0 || pos_ >= count())
        return {};
    return ids_[size_t(pos_)];
}

QImage LogController::catchImage() const { return picture_.isEmpty() ? QImage() : QImage::fromData(picture_); }

// ---------------------------------------------------------------- Opening

void LogController::open(const QString &logDatPath)
{
    {
        BusyPointer busy(ctx_.prompt);
        RunReported(ctx_.prompt, ctx_.book.path(), [&] {
            ids_ = LogEntryIds(ctx_.book, siteId_);
            siteName_ = LogSiteName(ctx_.book, siteId_);
            catchKinds_ = CatchKinds(ctx_.book);
        });
        pickers_ = ReadLogDat(logDatPath);
    }
    emit listsChanged();
    if (!pickers_.problem.isEmpty())
        ctx_.prompt.message(lines({pickers_.problem,
                                   QStringLiteral("The lists of Visibility, Wind, Seas, Sky, Moon, Tide and Barometer "
                                                  "stay empty; the conditions can still be typed.")}),
                            QStringLiteral("Log Book"), Icon::Information);
    if (ids_.empty()) {
        cancelEnabled_ = false;
        // A read-only Book takes no new entry: the window stays empty.
        if (!bookReadOnly())
            startNew(false);
        else
            emit stateChanged();
    } else {
        pos_ = 0;
        showEntry();
    }
}

// ---------------------------------------------------------------- Showing

void LogController::showEntry()
{
    if (pos_ < 0 || pos_ >= count())
        return;
    showing_ = true;
    LogFields e;
    RunReported(ctx_.prompt, ctx_.book.path(), [&] { e = ReadLogEntry(ctx_.book, ids_[size_t(pos_)]); });
    logBookmark_ = ids_[size_t(pos_)];
    for (int i = 0; i < kFieldCount; ++i)
        fields_[size_t(i)] = shown(e.value(column(i)));

    // Dates and times the entry lacks show today and now; a missing bottom time shows nothing.
    QDate date = ReadBookDate(e.value(QStringLiteral("Date")));
    if (!date.isValid())
        date = QDate::currentDate();
    month_ = date.month();
    boxes_[Day] = twoDigits(date.day());
    year_ = QString::number(date.year());
    const QTime now = QTime::currentTime();
    QTime start = ReadBookTime(e.value(QStringLiteral("StartTime")));
    if (!start.isValid())
        start = now;
    QTime end = ReadBookTime(e.value(QStringLiteral("EndTime")));
    if (!end.isValid())
        end = now;
    boxes_[StartHour] = twoDigits(start.hour());
    boxes_[StartMinute] = twoDigits(start.minute());
    boxes_[EndHour] = twoDigits(end.hour());
    boxes_[EndMinute] = twoDigits(end.minute());
    const QTime bottom = ReadBookTime(e.value(QStringLiteral("BottomTime")));
    boxes_[BottomHour] = bottom.isValid() ? twoDigits(bottom.hour()) : QString();
    boxes_[BottomMinute] = bottom.isValid() ? twoDigits(bottom.minute()) : QString();

    setCatchKind(fields_[Catch].trimmed());
    setAddMode(false);
    logDirty_ = false;
    startFields_ = fields_;
    startBoxes_ = boxes_;
    startMonth_ = month_;
    startYear_ = year_;
    emit fieldsChanged();
    showing_ = false;
    emit stateChanged();
    emit pictureChanged();
}

void LogController::setCatchKind(const QString &kind)
{
    catchKind_ = kind;
    picture_.clear();
    if (kind.isEmpty())
        return;
    RunReported(ctx_.prompt, ctx_.book.path(), [&] { picture_ = CatchPicture(ctx_.book, kind); });
}

void LogController::startNew(bool keepConditions)
{
    if (!keepConditions) {
        fields_.fill(QString());
        const QDate today = QDate::currentDate();
        const QTime now = QTime::currentTime();
        month_ = today.month();
        boxes_[Day] = twoDigits(today.day());
        year_ = QString::number(today.year());
        boxes_[StartHour] = boxes_[EndHour] = twoDigits(now.hour());
        boxes_[StartMinute] = boxes_[EndMinute] = twoDigits(now.minute());
        boxes_[BottomHour].clear();
        boxes_[BottomMinute].clear();
    } else {
        // The conditions, people and times of the entry shown carry over; what
        // was caught and the notes do not.
        for (int f : {Qty, Catch, Tackle, Notes, RepetitiveGroup})
            fields_[size_t(f)].clear();
    }
    setAddMode(true);
    logDirty_ = false;
    startFields_ = fields_;
    startBoxes_ = boxes_;
    startMonth_ = month_;
    startYear_ = year_;
    setCatchKind(QString());
    emit fieldsChanged();
    emit stateChanged();
    emit pictureChanged();
}

bool LogController::hasChanges() const
{
    return fields_ != startFields_ || boxes_ != startBoxes_ || month_ != startMonth_ || year_ != startYear_;
}

// ---------------------------------------------------------------- Typing and picking

void LogController::changed()
{
    if (pending())
        return;
    logDirty_ = true;
    emit stateChanged();
}

void LogController::setText(int field, const QString &text)
{
    if (ignoring() || fields_.at(size_t(field)) == text)
        return;
    fields_[size_t(field)] = text;
    changed();
}

void LogController::setBox(int box, const QString &text)
{
    if (ignoring() || boxes_.at(size_t(box)) == text)
        return;
    boxes_[size_t(box)] = text;
    changed();
}

void LogController::setMonth(int month)
{
    if (ignoring() || month < 1 || month > 12 || month == month_)
        return;
    month_ = month;
    changed();
}

void LogController::setYear(const QString &year)
{
    if (ignoring() || year == year_)
        return;
    year_ = year;
    changed();
}

void LogController::setDate(const QDate &date)
{
    if (ignoring() || !date.isValid())
        return;
    month_ = date.month();
    boxes_[Day] = twoDigits(date.day());
    year_ = QString::number(date.year());
    emit fieldsChanged();
    changed();
}

void LogController::pickCondition(int picker, const QString &item)
{
    if (ignoring())
        return;
    const int field = pickerField(picker);
    if (fields_[size_t(field)] == item)
        return;
    fields_[size_t(field)] = item;
    emit fieldsChanged();
    changed();
}

void LogController::chooseCatch(const QString &kind)
{
    if (ignoring())
        return;
    const bool differs = fields_[Catch] != kind;
    fields_[Catch] = kind;
    setCatchKind(kind.trimmed());
    emit fieldsChanged();
    emit pictureChanged();
    if (differs)
        changed();
}

void LogController::leaveCatchPicker(const QString &typed)
{
    if (ignoring())
        return;
    if (typed != fields_[Catch]) {
        fields_[Catch] = typed;
        emit fieldsChanged();
        changed();
    }
    const QString kind = typed.trimmed();
    if (kind.compare(catchKind_, Qt::CaseInsensitive) != 0 || kind.isEmpty()) {
        setCatchKind(kind);
        emit pictureChanged();
    }
}

void LogController::spin(int index, bool up)
{
    if (ignoring() || index < 0 || index >= kSpinCount)
        return;
    const SpinRule &r = kSpins[index];
    QString &text = r.box ? boxes_[size_t(r.target)] : fields_[size_t(r.target)];
    double v = NumericValue(text);
    if (r.box)
        v = std::trunc(v);
    if (up) {
        v += 1;
        if (r.upAtLimit ? v >= r.upLimit : v > r.upLimit)
            v = r.upTo;
    } else {
        v -= 1;
        if (r.downAtLimit ? v <= r.downLimit : v < r.downLimit)
            v = r.downTo;
    }
    text = r.box ? twoDigits(int(v)) : NumberText(v);
    emit fieldsChanged();
    changed();
}

// ---------------------------------------------------------------- Storing

bool LogController::refuse(const QString &text, const QString &title)
{
    ctx_.prompt.beep();
    ctx_.prompt.message(lines({text, QStringLiteral("The entry was not saved.")}), title, Icon::Warning);
    return false;
}

bool LogController::checkEntry(LogFields &out)
{
    // The date: month name, day and year (four digits, or two as older Books wrote them).
    const QString day = boxes_[Day].trimmed();
    const QString year = year_.trimmed();
    QDate date;
    if (digits(day, 1, 2) && (digits(year, 2, 2) || digits(year, 4, 4)))
        date = ReadBookDate(QStringLiteral("%1/%2/%3").arg(month_).arg(day.toInt()).arg(year));
    if (!date.isValid())
        return refuse(QStringLiteral("Invalid date format."), QStringLiteral("Invalid Date"));

    const std::optional<QTime> start = boxTime(boxes_[StartHour], boxes_[StartMinute]);
    if (!start)
        return refuse(QStringLiteral("Invalid Start Time format."), QStringLiteral("Invalid Start Time"));
    const std::optional<QTime> end = boxTime(boxes_[EndHour], boxes_[EndMinute]);
    if (!end)
        return refuse(QStringLiteral("Invalid End Time format."), QStringLiteral("Invalid End Time"));
    if (*end < *start)
        return refuse(QStringLiteral("The End Time is before the Start Time."), QStringLiteral("Invalid End Time"));

    // Two empty bottom boxes store no bottom time.
    QVariant bottom;
    if (!boxes_[BottomHour].trimmed().isEmpty() || !boxes_[BottomMinute].trimmed().isEmpty()) {
        const std::optional<QTime> b = boxTime(boxes_[BottomHour], boxes_[BottomMinute]);
        if (!b)
            return refuse(QStringLiteral("Invalid Bottom Time format."), QStringLiteral("Invalid Bottom Time"));
        // The time spent at the bottom is part of the dive, from its start to its end.
        const int dive = start->secsTo(*end) / 60;
        const int atBottom = b->hour() * 60 + b->minute();
        if (atBottom > dive)
            return refuse(QStringLiteral("The Bottom Time (%1) is longer than the dive (%2, from %3 to %4).")
                              .arg(b->toString(QStringLiteral("H:mm")),
                                   QTime(0, 0).addSecs(dive * 60).toString(QStringLiteral("H:mm")),
                                   start->toString(QStringLiteral("HH:mm")), end->toString(QStringLiteral("HH:mm"))),
                          QStringLiteral("Invalid Bottom Time"));
        bottom = BookTimeValue(*b);
    }

    for (int f = 0; f < kFieldCount; ++f)
        out.insert(column(f), storedText(fields_[size_t(f)]));
    for (const NumberBox &n : kNumberBoxes) {
        const QString text = fields_[size_t(n.field)].trimmed();
        if (text.isEmpty())
            continue;
        if (CheckNumberEntry(text, n.signAllowed) != NumberEntry::Ok)
            return refuse(QStringLiteral("The %1 must be a number.").arg(tooltip(n.field)),
                          QStringLiteral("Entry Not Saved"));
        out.insert(column(n.field), NumericValue(text));
    }
    out.insert(QStringLiteral("Date"), BookDateValue(date));
    out.insert(QStringLiteral("StartTime"), BookTimeValue(*start));
    out.insert(QStringLiteral("EndTime"), BookTimeValue(*end));
    out.insert(QStringLiteral("BottomTime"), bottom);
    return true;
}

bool LogController::save()
{
    if (!pending())
        return true;
    LogFields values;
    if (!checkEntry(values))
        return false;
    BusyPointer busy(ctx_.prompt);
    const bool adding = addMode();
    bool kindAdded = false;
    // A save the Book refuses keeps the entry on the window as typed, still pending.
    const auto failed = RunReported(ctx_.prompt, ctx_.book.path(), [&] {
        Transaction t(ctx_.book);
        // A catch typed that the Catch table lacks joins it, once.
        kindAdded = AddCatchKind(ctx_.book, fields_[Catch]);
        if (adding) {
            values.insert(QStringLiteral("SiteID"), siteId_);
            const qint64 id = InsertLogEntry(ctx_.book, values);
            t.commit();
            ids_.push_back(id);
            pos_ = count() - 1;
        } else {
            UpdateLogEntry(ctx_.book, ids_[size_t(pos_)], values);
            t.commit();
        }
    });
    if (failed)
        return false;
    // The entry takes its place among the others by its date.
    const qint64 savedId = ids_[size_t(pos_)];
    RunReported(ctx_.prompt, ctx_.book.path(), [&] { ids_ = LogEntryIds(ctx_.book, siteId_); });
    if (const auto it = std::find(ids_.begin(), ids_.end(), savedId); it != ids_.end())
        pos_ = int(it - ids_.begin());
    if (kindAdded) {
        RunReported(ctx_.prompt, ctx_.book.path(), [&] { catchKinds_ = CatchKinds(ctx_.book); });
        emit listsChanged();
    }
    cancelEnabled_ = true;
    showEntry();
    return true;
}

void LogController::addOrSave()
{
    if (bookReadOnly())
        return;
    if (pending())
        save();
    else
        startNew(true);
}

void LogController::cancel()
{
    if (!pending())
        return;
    if (ids_.empty())
        return; // nothing stored to go back to: the new entry stays
    const auto it = std::find(ids_.begin(), ids_.end(), logBookmark_);
    pos_ = it != ids_.end() ? int(it - ids_.begin()) : std::clamp(pos_, 0, count() - 1);
    showEntry();
}

LogController::Leaving LogController::leaveEntry(const QString &question)
{
    if (!pending())
        return Leaving::Stored;
    if (hasChanges()) {
        ctx_.prompt.beep();
        switch (ctx_.prompt.message(question, QStringLiteral("Save Record?"), Icon::Question, Buttons::YesNoCancel)) {
        case Answer::Yes:
            return save() ? Leaving::Stored : Leaving::Stays;
        case Answer::No:
            break;
        default:
            return Leaving::Stays; // Cancel and Esc: the entry stays as typed
        }
    }
    // Nothing typed, or the changes dropped.
    const bool wasNew = addMode();
    setAddMode(false);
    logDirty_ = false;
    return wasNew ? Leaving::NewDropped : Leaving::Stored;
}

bool LogController::close()
{
    if (leaveEntry(QStringLiteral("Save changes before closing?")) == Leaving::Stays)
        return false;
    emit stateChanged();
    return true;
}

// ---------------------------------------------------------------- Moves

void LogController::move(Move where)
{
    if (ids_.empty())
        return; // a new entry of a site without entries has nowhere to go
    // Moving away from a changed entry asks as Close does; an untouched new
    // entry is dropped. A new entry comes after the last one.
    const Leaving left = leaveEntry(QStringLiteral("Save changes before moving to another entry?"));
    if (left == Leaving::Stays)
        return;
    const bool atEnd = left == Leaving::NewDropped;
    switch (where) {
    case Move::First:
        pos_ = 0;
        break;
    case Move::Prior:
        pos_ = atEnd ? count() - 1 : pos_ - 1;
        break;
    case Move::Next:
        pos_ = atEnd ? count() - 1 : pos_ + 1;
        break;
    case Move::Last:
        pos_ = count() - 1;
        break;
    }
    pos_ = std::clamp(pos_, 0, count() - 1);
    showEntry();
}

// ---------------------------------------------------------------- Delete

QString LogController::entryDateText(const QDate &date)
{
    if (!date.isValid())
        return {};
    return QStringLiteral("%1 %2, %3").arg(monthNames().at(date.month() - 1)).arg(date.day()).arg(date.year());
}

void LogController::deleteEntry()
{
    if (addMode() || pos_ < 0 || pos_ >= count() || bookReadOnly())
        return; // a new entry is not stored: Cancel drops it
    const qint64 id = ids_[size_t(pos_)];
    QDate date;
    if (RunReported(ctx_.prompt, ctx_.book.path(),
                    [&] { date = ReadBookDate(ReadLogEntry(ctx_.book, id).value(QStringLiteral("Date"))); }))
        return;
    // The entry is named by the date it is stored with, which is what goes.
    const QString question = date.isValid() ? QStringLiteral("Delete the log entry of %1?").arg(entryDateText(date))
                                            : QStringLiteral("Delete this log entry (it has no date)?");
    ctx_.prompt.beep();
    if (ctx_.prompt.question(lines({question, QStringLiteral("The entry cannot be brought back.")}),
                             QStringLiteral("Delete Entry"), Icon::Question, Buttons::YesNo, Answer::No) != Answer::Yes)
        return;
    // A Book that cannot be written now keeps the entry; Retry deletes it again.
    if (RunReported(ctx_.prompt, ctx_.book.path(), [&] {
            BusyPointer busy(ctx_.prompt);
            DeleteLogEntry(ctx_.book, id);
        }))
        return;
    ids_.erase(ids_.begin() + pos_);
    logDirty_ = false;
    if (ids_.empty()) {
        // As a log opened without entries: a new one is ready, nothing to cancel to.
        cancelEnabled_ = false;
        startNew(false);
        return;
    }
    pos_ = std::min(pos_, count() - 1);
    showEntry();
}

// ---------------------------------------------------------------- Catch picture

QByteArray LogController::storedCatchPicture(const QImage &picture)
{
    if (picture.isNull())
        return {};
    // The picture box shows a few hundred pixels at most: a photo straight
    // from a camera is scaled down so that a Book stays small.
    QImage image = picture;
    if (std::max(image.width(), image.height()) > kCatchPictureSide)
        image = image.scaled(kCatchPictureSide, kCatchPictureSide, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    auto encode = [&image](const char *format, int quality) {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, format, quality);
        return bytes;
    };
    // PNG keeps drawings and see-through pictures exact; a photo is far
    // smaller as JPEG, so the smaller of the two is kept.
    const QByteArray png = encode("PNG", -1);
    if (image.hasAlphaChannel())
        return png;
    const QByteArray jpeg = encode("JPEG", kCatchPictureQuality);
    return !jpeg.isEmpty() && jpeg.size() < png.size() ? jpeg : png;
}

void LogController::importImage()
{
    if (bookReadOnly())
        return;
    const QString kind = fields_[Catch].trimmed();
    if (kind.isEmpty()) {
        ctx_.prompt.beep();
        ctx_.prompt.message(QStringLiteral("Select a Catch from the list first."), QStringLiteral("Import Image"),
                            Icon::Information);
        return;
    }
    const QString path = ctx_.prompt.openFile(
        QStringLiteral("Select an Image file to Import"),
        QStringLiteral("Image Files (*.bmp;*.png;*.jpg;*.jpeg)|*.bmp;*.png;*.jpg;*.jpeg|Bmp File (*.bmp)|*.bmp|"
                       "All Files (*.*)|*.*"),
        QDir::homePath());
    if (path.isEmpty())
        return;
    BusyPointer busy(ctx_.prompt);
    QImageReader reader(path);
    reader.setAutoTransform(true);
    const QByteArray format = reader.format().toLower();
    if (format != "bmp" && format != "png" && format != "jpeg" && format != "jpg") {
        ctx_.prompt.beep();
        ctx_.prompt.message(lines({QStringLiteral("The file %1 is not a BMP, PNG or JPEG picture.").arg(path),
                                   QStringLiteral("The picture of the catch was not changed.")}),
                            QStringLiteral("Import Image"), Icon::Warning);
        return;
    }
    const QImage image = reader.read();
    if (image.isNull()) {
        ctx_.prompt.beep();
        ctx_.prompt.message(
            lines({QStringLiteral("The picture in %1 cannot be read: %2").arg(path, reader.errorString()),
                   QStringLiteral("The picture of the catch was not changed.")}),
            QStringLiteral("Import Image"), Icon::Warning);
        return;
    }
    const QByteArray png = storedCatchPicture(image);
    bool kindAdded = false;
    const auto failed = RunReported(ctx_.prompt, ctx_.book.path(), [&] {
        Transaction t(ctx_.book);
        // A kind typed but not listed yet gets its row with the picture.
        kindAdded = AddCatchKind(ctx_.book, kind);
        SetCatchPicture(ctx_.book, kind, png);
        t.commit();
    });
    if (failed)
        return;
    if (kindAdded) {
        RunReported(ctx_.prompt, ctx_.book.path(), [&] { catchKinds_ = CatchKinds(ctx_.book); });
        emit listsChanged();
    }
    catchKind_ = kind;
    picture_ = png;
    emit pictureChanged();
}

} // namespace kelpo

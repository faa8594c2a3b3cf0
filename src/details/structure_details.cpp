#include "details/structure_details.h"

#include "book/book_dates.h"
#include "platform/number_text.h"

#include <QRegularExpression>

namespace kelpo {
namespace {

using Icon = Prompt::Icon;
using Buttons = Prompt::Buttons;
using Answer = Prompt::Answer;

struct BoxText {
    const char *column;
    const char *label;
    const char *tooltip;
    int maxLength;
};

const BoxText kBoxes[StructureDetails::kBoxCount] = {
    {"Description", " Desc. ", "Structure description (40 chrs)", 40},
    {"Cause", " Cause ", "Structure cause, ie. Wreck (50 chrs)", 50},
    {"SiteData", " Data ", "Site text data (50 chrs)", 50},
    {"Length", " Length ", "Structure length (value)", 0},
    {"Tons", " Relief /Tons ", "Structure tons (value)", 0},
};

const char *const kDateColumns[StructureDetails::kDateCount] = {"Built", "Salvaged", "Lost"};
const char *const kDateLabels[StructureDetails::kDateCount] = {" Built  ", " Salv'd", " Lost "};
// How a refusal names a date box.
const char *const kDateNames[StructureDetails::kDateCount] = {"Built", "Salvaged", "Lost"};

QVariant field(const DetailFields &row, const QString &column)
{
    for (auto it = row.cbegin(); it != row.cend(); ++it)
        if (it.key().compare(column, Qt::CaseInsensitive) == 0)
            return it.value();
    return {};
}

// What a box shows for a stored number: its plain decimal text.
QString numberBoxText(const QVariant &v)
{
    if (v.isNull())
        return {};
    if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::LongLong)
        return NumberText(v.toDouble());
    return v.toString();
}

QVariant textValue(const QString &text) { return text.isEmpty() ? QVariant() : QVariant(text); }

} // namespace

QString StructureDetails::column(int box) { return QLatin1String(kBoxes[box].column); }
QString StructureDetails::label(int box) { return QLatin1String(kBoxes[box].label); }
QString StructureDetails::tooltip(int box) { return QLatin1String(kBoxes[box].tooltip); }
int StructureDetails::maxLength(int box) { return kBoxes[box].maxLength; }
QString StructureDetails::dateColumn(int date) { return QLatin1String(kDateColumns[date]); }
QString StructureDetails::dateLabel(int date) { return QLatin1String(kDateLabels[date]); }

std::optional<QDate> StructureDetails::readDateBox(const QString &text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    static const QRegularExpression year(QStringLiteral("^[0-9]{1,4}$"));
    static const QRegularExpression unbroken(QStringLiteral("^([0-9]{2})([0-9]{2})([0-9]{4})$"));
    QDate date;
    if (const QRegularExpressionMatch m = unbroken.match(t); m.hasMatch()) {
        // The boxes' form typed without its slashes: 03152003 is 03/15/2003.
        date = QDate(m.captured(3).toInt(), m.captured(1).toInt(), m.captured(2).toInt());
    } else if (year.match(t).hasMatch()) {
        // A year alone: two digits or fewer are read as the Book reads a two-digit year.
        const int n = t.toInt();
        date = t.size() <= 2 ? ReadBookDate(QStringLiteral("1/1/%1").arg(n, 2, 10, QLatin1Char('0'))) : QDate(n, 1, 1);
    } else {
        date = ReadBookDate(t); // the boxes' own form MM/DD/YYYY among the others
    }
    if (!date.isValid())
        return std::nullopt;
    return date;
}

StructureDetails::StructureDetails(const BookContext &context) : ctx_(context) {}

StructureDetails::~StructureDetails()
{
    // Closing the window in any way clears both flags.
    if (open_)
        ctx_.addMode = false;
}

bool StructureDetails::handle(const Error &e)
{
    switch (reportError(ctx_, e)) {
    case ErrorResponse::Retry:
        return true;
    case ErrorResponse::End:
        endRequested_ = true;
        return false;
    default:
        return false;
    }
}

bool StructureDetails::open(qint64 siteId)
{
    if (siteId <= 0)
        return false;
    siteId_ = siteId;
    for (;;) {
        try {
            BusyPointer busy(ctx_.prompt);
            const std::optional<DetailFields> row = ReadSiteDetails(ctx_.book, siteId);
            if (row) {
                load(*row);
                ctx_.addMode = false;
                detailDirty_ = false;
            } else {
                // A site without details starts a new row, which a read-only Book cannot take.
                clearBoxes();
                ctx_.addMode = !bookReadOnly();
                detailDirty_ = !bookReadOnly();
            }
            open_ = true;
            return true;
        } catch (const Error &e) {
            if (!handle(e))
                return false;
        }
    }
}

void StructureDetails::load(const DetailFields &row)
{
    for (int b = 0; b < kBoxCount; ++b) {
        const QVariant v = field(row, column(b));
        texts_[size_t(b)] = (b == Length || b == Tons) ? numberBoxText(v) : v.toString();
    }
    for (int d = 0; d < kDateCount; ++d) {
        const QDate date = ReadBookDate(field(row, dateColumn(d)));
        dates_[size_t(d)] = date.isValid() ? date.toString(dateFormat()) : QString();
    }
    research_ = field(row, QStringLiteral("Research")).toBool();
}

void StructureDetails::clearBoxes()
{
    texts_.fill(QString());
    dates_.fill(QString());
    research_ = false;
}

void StructureDetails::setText(int box, const QString &text)
{
    if (texts_.at(size_t(box)) == text)
        return;
    texts_[size_t(box)] = text;
    detailDirty_ = true;
}

void StructureDetails::setDateText(int date, const QString &text)
{
    if (dates_.at(size_t(date)) == text)
        return;
    dates_[size_t(date)] = text;
    detailDirty_ = true;
}

void StructureDetails::setResearch(bool on)
{
    research_ = on;
    detailDirty_ = true;
}

void StructureDetails::leaveDate(int date)
{
    QString &text = dates_.at(size_t(date));
    if (text.trimmed().isEmpty()) {
        text.clear();
        return;
    }
    if (const std::optional<QDate> d = readDateBox(text)) {
        text = d->toString(dateFormat());
        return;
    }
    // Not a date: the box keeps what was typed, for the user to put right;
    // Save refuses it with a message.
    ctx_.prompt.beep();
}

bool StructureDetails::store()
{
    // A date box holding no date refuses the whole row, as the log refuses an
    // entry: nothing is written, and the boxes keep what was typed.
    refusedDate_ = -1;
    for (int d = 0; d < kDateCount; ++d) {
        const QString &t = dates_[size_t(d)];
        if (t.trimmed().isEmpty() || readDateBox(t))
            continue;
        refusedDate_ = d;
        ctx_.prompt.beep();
        ctx_.prompt.message(lines({QStringLiteral("The %1 date \"%2\" is not a valid date.")
                                       .arg(QLatin1String(kDateNames[d]), t.trimmed()),
                                   QStringLiteral("Type it as MM/DD/YYYY, or a year alone."),
                                   QStringLiteral("The structure details were not saved.")}),
                            QStringLiteral("Invalid Date"), Icon::Warning);
        return false;
    }
    DetailFields f;
    for (int b : {Description, Cause, SiteData})
        f.insert(column(b), textValue(texts_[size_t(b)]));
    for (int b : {Length, Tons}) {
        const QString &t = texts_[size_t(b)];
        f.insert(column(b), t.trimmed().isEmpty() ? QVariant() : QVariant(NumericValue(t)));
    }
    f.insert(QStringLiteral("Research"), research_);
    // An emptied box clears its date.
    for (int d = 0; d < kDateCount; ++d) {
        const std::optional<QDate> date = readDateBox(dates_[size_t(d)]);
        f.insert(dateColumn(d), date ? BookDateValue(*date) : QVariant());
    }
    for (;;) {
        try {
            BusyPointer busy(ctx_.prompt);
            WriteSiteDetails(ctx_.book, siteId_, f);
            return true;
        } catch (const Error &e) {
            if (!handle(e))
                return false;
        }
    }
}

bool StructureDetails::save()
{
    if (!detailDirty_ || !store())
        return false;
    detailDirty_ = false;
    ctx_.addMode = false;
    return true;
}

void StructureDetails::cancel()
{
    if (!detailDirty_)
        return;
    if (ctx_.addMode) {
        clearBoxes(); // the new row stays pending
        return;
    }
    for (;;) {
        try {
            BusyPointer busy(ctx_.prompt);
            if (const std::optional<DetailFields> row = ReadSiteDetails(ctx_.book, siteId_)) {
                load(*row);
                detailDirty_ = false;
            } else {
                // The row went meanwhile: the site's details are new again.
                clearBoxes();
                ctx_.addMode = true;
            }
            return;
        } catch (const Error &e) {
            if (!handle(e))
                return;
        }
    }
}

bool StructureDetails::close()
{
    refusedDate_ = -1;
    if (detailDirty_ && !endRequested_) {
        ctx_.prompt.beep();
        switch (ctx_.prompt.message(QStringLiteral("Save changes before closing?"), QStringLiteral("Save Record?"),
                                    Icon::Question, Buttons::YesNoCancel)) {
        case Answer::Yes:
            if (!store() && !endRequested_)
                return false;
            break;
        case Answer::No:
            break;
        default:
            return false; // Cancel and Esc: the window stays with what was typed
        }
    }
    detailDirty_ = false;
    ctx_.addMode = false;
    open_ = false;
    return true;
}

} // namespace kelpo

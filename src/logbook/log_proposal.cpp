// The log's proposals: the Moon and the Tide of an entry from the almanac,
// offered while their boxes are empty and never written over typed text.
#include "logbook/log_controller.h"

#include "book/book_dates.h"

namespace kelpo {

namespace {

int wholeNumber(const QString &text, int lo, int hi)
{
    bool ok = false;
    const QString t = text.trimmed();
    const int v = t.toInt(&ok);
    return ok && !t.isEmpty() && t.size() <= 4 && v >= lo && v <= hi ? v : -1;
}

// The picker's own words for a state, the first it has of those that say it.
QString pickerWord(const QStringList &items, const QStringList &words)
{
    for (const QString &w : words)
        for (const QString &item : items)
            if (item.compare(w, Qt::CaseInsensitive) == 0)
                return item;
    return words.first();
}

} // namespace

void LogController::setConditionsSource(ConditionsSource source)
{
    conditions_ = std::move(source);
    proposedFor_ = QDateTime();
}

QString LogController::proposal(int field) const
{
    if ((field != Moon && field != Tide) || !conditions_ || !fields_.at(size_t(field)).trimmed().isEmpty())
        return {};
    // The date as the entry will store it: day, month and a four- or two-digit year.
    const int day = wholeNumber(boxes_[Day], 1, 31);
    const QString year = year_.trimmed();
    const bool yearDigits = (year.size() == 2 || year.size() == 4) && wholeNumber(year, 0, 9999) >= 0;
    if (day < 0 || !yearDigits)
        return {};
    const QDate date = ReadBookDate(QStringLiteral("%1/%2/%3").arg(month_).arg(day).arg(year));
    const int hour = wholeNumber(boxes_[StartHour], 0, 23), minute = wholeNumber(boxes_[StartMinute], 0, 59);
    if (!date.isValid() || hour < 0 || minute < 0)
        return {};
    const QDateTime at(date, QTime(hour, minute));
    if (at != proposedFor_) {
        proposed_ = conditions_(date, QTime(hour, minute));
        proposedFor_ = at;
    }
    if (field == Moon) {
        if (proposed_.moon.isEmpty())
            return {};
        return pickerWord(pickers_.items.at(LogPickerItems::Moon), {proposed_.moon});
    }
    const QStringList &tides = pickers_.items.at(LogPickerItems::Tide);
    const QString &state = proposed_.tide;
    if (state == QLatin1String("Rising"))
        return pickerWord(tides, {QStringLiteral("Rising"), QStringLiteral("Incoming"), QStringLiteral("Flood")});
    if (state == QLatin1String("Falling"))
        return pickerWord(tides, {QStringLiteral("Falling"), QStringLiteral("Outgoing"), QStringLiteral("Ebb")});
    if (state == QLatin1String("High"))
        return pickerWord(tides, {QStringLiteral("High"), QStringLiteral("High slack"), QStringLiteral("Slack")});
    if (state == QLatin1String("Low"))
        return pickerWord(tides, {QStringLiteral("Low"), QStringLiteral("Low slack"), QStringLiteral("Slack")});
    return {};
}

bool LogController::acceptProposal(int field)
{
    const QString text = proposal(field);
    if (text.isEmpty())
        return false;
    setText(field, text);
    return true;
}

} // namespace kelpo

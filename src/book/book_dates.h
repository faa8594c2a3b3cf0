#pragma once

#include <QDate>
#include <QString>
#include <QTime>
#include <QVariant>

#include <optional>

namespace kelpo {

// Dates and times in a Book. The Book keeps them as text: dates as
// "yyyy-MM-dd", times of day as "HH:mm". Books written by other tools may hold
// the older "M/d/yy" or "M/d/yyyy" texts, or a full date and time, and keep
// reading through these functions.

// A date as a Book stores it: ISO "yyyy-MM-dd" (also with a time part after
// it), or "M/d/yyyy" and "M/d/yy" (two-digit years: 30-99 are 19xx, 00-29 are
// 20xx). Null, empty or unreadable gives an invalid QDate.
QDate ReadBookDate(const QVariant &stored);

// The value a Book stores for a date: "yyyy-MM-dd"; an invalid date is Null.
QVariant BookDateValue(const QDate &date);

// A time of day as a Book stores it: "HH:mm", "HH:mm:ss", "h:mm AP", or a
// date and time whose time part counts ("1899-12-30 08:30:00",
// "1899-12-30T08:30:00"). Null, empty or unreadable gives an invalid QTime.
QTime ReadBookTime(const QVariant &stored);

// The value a Book stores for a time of day: "HH:mm"; an invalid time is Null.
QVariant BookTimeValue(const QTime &time);

// A time of day as a user types it: "8:30", "08:30", "0830", "830",
// "8:30 PM", "8:30:15". std::nullopt when it is no time of day ("25:70",
// "12:00 XM") or empty.
std::optional<QTime> ParseTypedTime(const QString &text);

} // namespace kelpo

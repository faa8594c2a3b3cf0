#pragma once

#include <QString>
#include <QVariant>

namespace kelpo {

// The value formats of the printed reports. A Null value prints nothing.

// A value as the Book returns it: text as it is, a number in its plain decimal
// text, dates and times in the Book's own forms.
QString ReportValueText(const QVariant &value);
// "##,### ": a whole number with thousands separators and a trailing blank
// (1234 gives "1,234 "; zero shows no digit).
QString ThousandsFormat(const QVariant &value);
// " 000000.00#": a blank, at least six integer digits, two decimals and a
// third when it is not zero (12345.78 gives " 012345.78").
QString TdFormat(const QVariant &value);
// "@@@@@@@@@@": the text right-aligned in ten characters (a longer one whole);
// leadingBlank gives " @@@@@@@@@@".
QString RightTenFormat(const QString &text, bool leadingBlank);
// "####": a whole number without leading zeros; zero prints nothing.
QString WholeFormat(const QVariant &value);
// Left n: the text padded with blanks to n characters.
QString LeftFormat(const QString &text, int n);
// The grouping-type form of the units: a blank, then the first 15 characters
// left-aligned and padded to 15.
QString GroupingTypeFormat(const QVariant &value);
// "Yes " or "No  ".
QString FlagFormat(const QVariant &value);
// Notes and comments on one printed line: the first n characters, line breaks
// as blanks; nothing when they begin (blanks aside) with a line break.
QString OneLineText(const QVariant &value, int n, bool *startsWithBreak = nullptr);
// A text of more than n characters cut after its last whole word within them
// (mid-word only when the first word is longer) and ended with "…".
QString WordCut(const QString &text, int n);

} // namespace kelpo

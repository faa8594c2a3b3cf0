#pragma once

#include "geo/position.h"

#include <QString>
#include <QStringView>

namespace kelpo::geo {

// The numeric value of a text: the longest leading number, blanks anywhere
// ignored, 0 when the text starts with no number. The same rule as PositionValue.
inline double NumericValue(QStringView text) { return PositionValue(text); }

// True when the text starts with a number (blanks ignored): its numeric value
// is read from that number. "12", " 0.5", "-3 ft" and ".5" start with one;
// "*reef*", "N2620.5", "-" and "" do not, and read as 0 only for want of one.
bool StartsWithNumber(QStringView text);

// Whether a text typed into a number box of a site page (TD1, TD2, Depth,
// Distance) can be stored as the box's number: empty (stored as nothing), or
// blanks around an optional sign (when allowed), digits and at most one period,
// with at most kNumberEntryDigits digits besides leading zeros and the zeros that
// end a fraction, the precision the Book's number columns hold exactly.
inline constexpr int kNumberEntryDigits = 15;
enum class NumberEntry { Ok, NotANumber, TooManyDigits };
NumberEntry CheckNumberEntry(QStringView text, bool signAllowed);

// Plain decimal text of a number: the shortest text that reads back as the same
// value, never in exponent form and without a leading blank. 2622.5 gives
// "2622.5", 12345.1 gives "12345.1", 5 gives "5", -0.25 gives "-0.25".
QString NumberText(double value);

// Signed number text: one leading blank for zero and positive numbers, a minus
// sign for negative ones (5 gives " 5", -5 gives "-5").
QString SignedNumberText(double value);

// TD display (picture " 000000.00#"): a blank, at least six whole digits with
// leading zeros, two decimals and a third one when it is not zero, rounded to
// three decimals on the number's decimal text (halves away from zero).
// 12345.78 gives " 012345.78", 9876.125 gives " 009876.125", 12345.4567 gives
// " 012345.457". A negative TD keeps its sign after the blank.
QString FormatTD(double td);

// Position column (picture " @@@@@@@@@@"): a blank, then the text right-aligned in
// ten characters; a longer text is shown whole.
QString FormatPositionColumn(QStringView positionText);

} // namespace kelpo::geo

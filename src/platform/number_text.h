#pragma once

#include <QString>
#include <QStringView>

#include <string_view>

namespace kelpo {

// The numeric value of a text: every blank (space, tab, line feed) removed,
// then the longest leading decimal number (optional sign, digits, at most one
// period followed by digits); 0 when the text starts with no number. "26 20.5"
// and "2620.5" both give 2620.5; "N2620.5" gives 0; "12.34.5" gives 12.34.
// Position texts are read by this rule (geo::PositionValue), and so is the Book
// store's val(); the UTF-8 form allocates nothing.
double NumericValue(QStringView text);
double NumericValue(std::string_view utf8);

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

} // namespace kelpo

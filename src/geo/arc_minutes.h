#pragma once

#include <QStringView>
#include <cstdint>

namespace kelpo::geo {

// The position value of the text moved n whole minutes up (Add) or down
// (Subtract), minutes carried into degrees at 60: 2659 + 2 gives 2701,
// 2601 - 2 gives 2559. A minutes part of 60 or more in the text itself is
// carried the same way. The result is the exact decimal value, so that
// 2620.5 + 2 is 2622.5 and prints as such.
double AddArcMinutes(QStringView positionText, std::int16_t n);
double SubtractArcMinutes(QStringView positionText, std::int16_t n);

// The range N of the radius and heading searches: the text read as a position
// value and rounded to a whole number, halves to even (2.5 gives 2, 3.5 gives 4).
// Throws kelpo::Error(err::Overflow, "Overflow") when the result does not fit
// in 16 bits.
std::int16_t RangeMinutes(QStringView rangeText);

} // namespace kelpo::geo

#pragma once

#include "platform/number_text.h"

#include <QStringView>
#include <string_view>

namespace kelpo::geo {

// The position value of a text: its numeric value (NumericValue), so "26 20.5"
// and "2620.5" both give 2620.5, "N2620.5" gives 0 and "12.34.5" gives 12.34.
// The Book store's val() reads by the same rule.
inline double PositionValue(QStringView text) { return NumericValue(text); }
inline double PositionValue(std::string_view utf8) { return NumericValue(utf8); }

// Degrees part of a position value: the whole number of hundreds, rounded down.
double DegreesPart(double value);
// Minutes part: value - 100 * DegreesPart(value), normally 0 up to below 60.
double MinutesPart(double value);
// Degrees part x 60 + minutes part; 2620.5 gives 1580.5.
double TotalMinutes(double value);

// A number rounded to a whole number, halves to the even neighbour
// (2.5 gives 2, 3.5 gives 4, -2.5 gives -2).
double RoundHalfEven(double value);
// The whole-minute position of a position value: 2620.5 gives 2620, 2621.5 gives 2622.
inline double WholeMinutePosition(double value) { return RoundHalfEven(value); }

} // namespace kelpo::geo

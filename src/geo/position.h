#pragma once

#include <QString>
#include <QStringView>
#include <string_view>

namespace kelpo::geo {

// The position value of a text (also the numeric value of any number text):
// every blank removed, then the longest leading decimal number (optional sign,
// digits, at most one period followed by digits); 0 when the text starts with
// no number. "26 20.5" and "2620.5" both give 2620.5; "N2620.5" gives 0;
// "12.34.5" gives 12.34. The Book store's val() is this same function.
double PositionValue(QStringView text);
double PositionValue(std::string_view utf8);

} // namespace kelpo::geo

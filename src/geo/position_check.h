#pragma once

#include <QStringView>

namespace kelpo::geo {

// Which of a site's two position texts a text is: LAT or LON.
enum class Axis { Latitude, Longitude };

// What is wrong with a position text a site is to store.
enum class PositionProblem {
    None,       // empty, or a position of its axis
    Format,     // no number first, a second period, or not ddmm.mmm / dd mm.mmm
    Minutes,    // the minutes part is 60 or more
    OutOfRange, // below 0, beyond 90 degrees of latitude or 180 of longitude
};

// The largest position value of an axis: 90 or 180 degrees, no minutes.
constexpr double MaxPositionValue(Axis axis) { return axis == Axis::Latitude ? 9000.0 : 18000.0; }

// Whether a position text can be stored as a position of its axis. The text is
// read as PositionValue reads it (blanks dropped, the leading number taken);
// letters after the number (a hemisphere letter) are allowed. Degrees and
// minutes written apart ("26 05.5") take exactly two digits of whole minutes,
// since the reading drops the blank and "26 5.5" would read as 2 degrees and
// 65.5 minutes. An empty text is no position and passes.
PositionProblem CheckPositionText(QStringView text, Axis axis);

} // namespace kelpo::geo

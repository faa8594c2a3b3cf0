#pragma once

#include "convert/loran_chains.h"

#include <QString>
#include <QStringView>
#include <QVariant>

#include <optional>

namespace kelpo::convert {

// A position as the Book writes it: ddmm.mmmm and dddmm.mmmm with the
// hemisphere letters N or S and E or W.
struct PositionTexts {
    QString lat, l1, lon, l2;
    // "4415.0833 N 06725.3833 W"
    QString line() const { return lat + QLatin1Char(' ') + l1 + QLatin1Char(' ') + lon + QLatin1Char(' ') + l2; }
};
// The Book's texts of a position, the minutes rounded to `decimals` decimals
// (a rounding up to 60 minutes carries into the degrees).
PositionTexts BookTexts(const GeoPoint &p, int decimals = 4);

// A site's position read from its Book fields as the Book reads them
// (geo::PositionValue: "26 20.5" is 26 degrees 20.5 minutes), an empty
// hemisphere letter taken as N or W as for a new site. Nothing when a text is
// missing or reads as 0, or is not a position (60 minutes or more, more than
// 90 or 180 degrees, a hemisphere letter that does not fit).
std::optional<GeoPoint> BookPoint(const QVariant &lat, const QVariant &l1, const QVariant &lon, const QVariant &l2);

// One coordinate typed on a command line or into a box: a position text
// followed by its hemisphere letter, "4415.0833 N", "06725.3833W", "44 15.08 N".
// Unlike the Book's lenient reading, anything else is refused with a message.
struct CoordinateRead {
    std::optional<double> degrees;
    QString message;
};
CoordinateRead ReadCoordinate(QStringView text, bool latitude);

// "4400 N,06700 W": a latitude and a longitude separated by a comma.
struct PointRead {
    std::optional<GeoPoint> point;
    QString message;
};
PointRead ReadPoint(QStringView text);

} // namespace kelpo::convert

#pragma once

#include <cmath>

namespace kelpo::plot {

// The WGS84 ellipsoid, on which the GPS and the converter give positions and
// the chart is drawn.
inline constexpr double kEquatorRadius = 6378137.0;
inline constexpr double kFlattening = 1 / 298.257223563;
inline const double kEccentricity = std::sqrt(kFlattening * (2 - kFlattening));

// The isometric latitude (radians) of a latitude in minutes of arc on the
// ellipsoid: what a Mercator chart plots upward. And back.
double IsometricLatitude(double latMinutes);
double LatitudeFromIsometric(double isometric);

} // namespace kelpo::plot

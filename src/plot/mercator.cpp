#include "plot/mercator.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace kelpo::plot {

namespace {

constexpr double kRadiansPerMinute = std::numbers::pi / 10800;

// atanh(sin phi) - e atanh(e sin phi), the second as its series in e sin phi
// (below 0.082: five terms reach 1e-13).
double isometricExactly(double latMinutes)
{
    // Beyond the poles a Mercator chart has no place: kept just short of them.
    const double s = std::clamp(std::sin(latMinutes * kRadiansPerMinute), -0.9999999999, 0.9999999999);
    const double e2 = kEccentricity * kEccentricity, es2 = e2 * s * s;
    const double series = e2 * s * (1 + es2 * (1.0 / 3 + es2 * (1.0 / 5 + es2 * (1.0 / 7 + es2 / 9))));
    return 0.5 * std::log((1 + s) / (1 - s)) - series;
}

// The isometric latitude every 3 minutes from the equator to 80 degrees, with
// its slope, for cubic Hermite steps between them: within 1e-10 radians (a
// millimetre on the ground) and without a call into the maths library for
// each of a coastline's million points.
struct IsometricTable {
    static constexpr double kStep = 3;     // minutes
    static constexpr double kReach = 4800; // 80 degrees
    static constexpr int kCount = 1601;    // kReach / kStep + 1
    double value[kCount];
    double slope[kCount]; // per step
    IsometricTable()
    {
        const double e2 = kEccentricity * kEccentricity;
        for (int i = 0; i < kCount; ++i) {
            const double phi = i * kStep * kRadiansPerMinute;
            const double s = std::sin(phi);
            value[i] = isometricExactly(i * kStep);
            slope[i] = (1 - e2) / ((1 - e2 * s * s) * std::cos(phi)) * kStep * kRadiansPerMinute;
        }
    }
};

} // namespace

double IsometricLatitude(double latMinutes)
{
    static const IsometricTable table;
    const double a = std::fabs(latMinutes);
    if (!(a < IsometricTable::kReach)) // also NaN
        return isometricExactly(latMinutes);
    const double u = a / IsometricTable::kStep;
    const int i = int(u);
    const double t = u - i, t2 = t * t, t3 = t2 * t;
    const double v = (2 * t3 - 3 * t2 + 1) * table.value[i] + (t3 - 2 * t2 + t) * table.slope[i] +
                     (3 * t2 - 2 * t3) * table.value[i + 1] + (t3 - t2) * table.slope[i + 1];
    return latMinutes < 0 ? -v : v;
}

double LatitudeFromIsometric(double isometric)
{
    // The sphere's latitude, then the ellipsoid's by fixed-point steps (each
    // gains about two digits; five are exact to well below a millimetre).
    double phi = std::asin(std::tanh(isometric));
    for (int i = 0; i < 6; ++i)
        phi = std::asin(std::tanh(isometric + kEccentricity * std::atanh(kEccentricity * std::sin(phi))));
    return phi / kRadiansPerMinute;
}

} // namespace kelpo::plot

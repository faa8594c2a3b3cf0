#include "geo/arc_minutes.h"

#include "geo/position.h"
#include "platform/decimal.h"
#include "platform/error.h"

#include <cmath>
#include <limits>

namespace kelpo::geo {
namespace {

// Moves a position value by n minutes in exact decimal arithmetic; false when a
// step does not fit in 64 bits.
bool moveExact(double value, long long n, double &result)
{
    const auto d = detail::ToDecimal(value);
    if (!d || d->scale > 10'000'000'000'000'000LL)
        return false;
    const long long hundred = 100 * d->scale;
    const long long sixty = 60 * d->scale;
    long long degrees = detail::FloorDiv(d->units, hundred);
    long long minutes = d->units - degrees * hundred;
    long long step;
    if (__builtin_mul_overflow(n, d->scale, &step) || __builtin_add_overflow(minutes, step, &minutes))
        return false;
    // Carry whole degrees until the minutes lie in 0 up to below 60.
    const long long carry = detail::FloorDiv(minutes, sixty);
    minutes -= carry * sixty;
    degrees += carry;
    long long units;
    if (__builtin_mul_overflow(degrees, hundred, &units) || __builtin_add_overflow(units, minutes, &units))
        return false;
    result = detail::FromDecimal(units, d->decimals);
    return true;
}

double moveArcMinutes(double value, long long n)
{
    double result;
    if (moveExact(value, n, result))
        return result;
    // Values too large or too finely divided for 64-bit decimals.
    double degrees = std::floor(value / 100.0);
    double minutes = value - 100.0 * degrees + static_cast<double>(n);
    const double carry = std::floor(minutes / 60.0);
    minutes -= 60.0 * carry;
    degrees += carry;
    return degrees * 100.0 + minutes;
}

} // namespace

double AddArcMinutes(QStringView positionText, std::int16_t n)
{
    return moveArcMinutes(PositionValue(positionText), n);
}

double SubtractArcMinutes(QStringView positionText, std::int16_t n)
{
    return moveArcMinutes(PositionValue(positionText), -static_cast<long long>(n));
}

std::int16_t RangeMinutes(QStringView rangeText)
{
    const double n = RoundHalfEven(PositionValue(rangeText));
    if (n < std::numeric_limits<std::int16_t>::min() || n > std::numeric_limits<std::int16_t>::max())
        throw Error(err::Overflow, QStringLiteral("Overflow"));
    return static_cast<std::int16_t>(n);
}

} // namespace kelpo::geo

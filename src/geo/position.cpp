#include "geo/position.h"

#include "platform/decimal.h"

#include <cmath>

namespace kelpo::geo {
namespace {

// Largest decimal scale for which 100 x scale still fits in 64 bits.
constexpr long long kLargestScale = 10'000'000'000'000'000LL;

} // namespace

double DegreesPart(double value)
{
    if (auto d = detail::ToDecimal(value); d && d->scale <= kLargestScale)
        return static_cast<double>(detail::FloorDiv(d->units, 100 * d->scale));
    return std::floor(value / 100.0);
}

double MinutesPart(double value)
{
    if (auto d = detail::ToDecimal(value); d && d->scale <= kLargestScale) {
        const long long hundred = 100 * d->scale;
        return detail::FromDecimal(d->units - detail::FloorDiv(d->units, hundred) * hundred, d->decimals);
    }
    return value - 100.0 * std::floor(value / 100.0);
}

double TotalMinutes(double value)
{
    if (auto d = detail::ToDecimal(value); d && d->scale <= kLargestScale) {
        const long long hundred = 100 * d->scale;
        const long long degrees = detail::FloorDiv(d->units, hundred);
        const long long minutes = d->units - degrees * hundred;
        long long total;
        if (!__builtin_mul_overflow(degrees, 60 * d->scale, &total) && !__builtin_add_overflow(total, minutes, &total))
            return detail::FromDecimal(total, d->decimals);
    }
    const double degrees = std::floor(value / 100.0);
    return degrees * 60.0 + (value - 100.0 * degrees);
}

double RoundHalfEven(double value)
{
    const double below = std::floor(value);
    const double rest = value - below; // exact for every double
    if (rest < 0.5)
        return below + 0.0;
    if (rest > 0.5)
        return below + 1.0;
    return std::fmod(below, 2.0) == 0.0 ? below + 0.0 : below + 1.0;
}

} // namespace kelpo::geo

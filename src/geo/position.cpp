#include "geo/position.h"

#include "geo/decimal.h"

#include <charconv>
#include <cmath>

namespace kelpo::geo {
namespace {

bool isBlank(char32_t c) { return c == ' ' || c == '\t' || c == '\n'; }

// Room for every digit a finite double can need before its point; further
// fraction digits cannot change the value in any practical text and are dropped.
constexpr std::size_t kNumberBufferSize = 400;

// Reads the leading number of the characters that next() yields, blanks skipped.
template <typename Next> double readLeadingNumber(Next next)
{
    char buf[kNumberBufferSize];
    std::size_t n = 0;    // characters held in buf
    std::size_t good = 0; // length of the number read so far (ends on a digit)
    bool signSeen = false;
    bool pointSeen = false;
    bool digitSeen = false;   // any digit, leading zeros included
    bool digitStored = false; // a digit kept in buf
    std::size_t wholeDigits = 0;
    char32_t c;
    while (next(c)) {
        if (isBlank(c))
            continue;
        if ((c == '+' || c == '-') && !signSeen && !digitSeen && !pointSeen) {
            signSeen = true;
            if (c == '-')
                buf[n++] = '-';
        } else if (c >= '0' && c <= '9') {
            digitSeen = true;
            // Leading zeros of the whole part do not change the value; skipping
            // them keeps a long zero-padded text within the buffer.
            if (!pointSeen && wholeDigits == 0 && c == '0')
                continue;
            if (n >= sizeof buf - 1) {
                if (!pointSeen)
                    return 0.0; // beyond the range of a double
                continue;
            }
            buf[n++] = char(c);
            if (!pointSeen)
                ++wholeDigits;
            digitStored = true;
            good = n;
        } else if (c == '.' && !pointSeen) {
            pointSeen = true;
            if (wholeDigits == 0)
                buf[n++] = '0';
            buf[n++] = '.';
        } else {
            break;
        }
    }
    if (!digitStored)
        return 0.0;
    double value = 0.0;
    auto [ptr, ec] = std::from_chars(buf, buf + good, value);
    if (ec != std::errc())
        return 0.0;
    return value + 0.0; // "-0" reads as plain 0
}

// Largest decimal scale for which 100 x scale still fits in 64 bits.
constexpr long long kLargestScale = 10'000'000'000'000'000LL;

} // namespace

double PositionValue(QStringView text)
{
    qsizetype i = 0;
    return readLeadingNumber([&](char32_t &c) {
        if (i >= text.size())
            return false;
        c = text[i++].unicode();
        return true;
    });
}

double PositionValue(std::string_view utf8)
{
    std::size_t i = 0;
    // Only ASCII characters can belong to a number; any other byte ends it.
    return readLeadingNumber([&](char32_t &c) {
        if (i >= utf8.size())
            return false;
        c = static_cast<unsigned char>(utf8[i++]);
        return true;
    });
}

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

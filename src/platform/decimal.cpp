#include "platform/decimal.h"

#include <charconv>
#include <cmath>

namespace kelpo::detail {

std::string_view ShortestFixed(double v, char *buf, std::size_t size)
{
    if (v == 0.0) {
        buf[0] = '0';
        return {buf, 1};
    }
    auto [end, ec] = std::to_chars(buf, buf + size, v, std::chars_format::fixed);
    if (ec != std::errc())
        return {};
    return {buf, static_cast<std::size_t>(end - buf)};
}

std::optional<Decimal> ToDecimal(double v)
{
    if (!std::isfinite(v))
        return std::nullopt;
    char buf[kFixedBufferSize];
    std::string_view text = ShortestFixed(v, buf, sizeof buf);
    if (text.empty())
        return std::nullopt;
    Decimal d;
    bool negative = false;
    bool inFraction = false;
    for (char c : text) {
        if (c == '-') {
            negative = true;
        } else if (c == '.') {
            inFraction = true;
        } else {
            if (__builtin_mul_overflow(d.units, 10LL, &d.units) || __builtin_add_overflow(d.units, c - '0', &d.units))
                return std::nullopt;
            if (inFraction) {
                ++d.decimals;
                if (__builtin_mul_overflow(d.scale, 10LL, &d.scale))
                    return std::nullopt;
            }
        }
    }
    if (negative)
        d.units = -d.units;
    return d;
}

double FromDecimal(long long units, int decimals)
{
    // Digits of |units| with the point placed decimals from the right, then read
    // back by the correctly rounding parser.
    const unsigned long long magnitude =
        units < 0 ? 0ULL - static_cast<unsigned long long>(units) : static_cast<unsigned long long>(units);
    char digits[24];
    auto [dend, dec] = std::to_chars(digits, digits + sizeof digits, magnitude);
    (void)dec;
    const std::size_t n = static_cast<std::size_t>(dend - digits);
    char text[64];
    std::size_t t = 0;
    if (units < 0)
        text[t++] = '-';
    if (static_cast<int>(n) <= decimals) {
        text[t++] = '0';
        text[t++] = '.';
        for (int k = 0; k < decimals - static_cast<int>(n); ++k)
            text[t++] = '0';
        for (std::size_t k = 0; k < n; ++k)
            text[t++] = digits[k];
    } else {
        std::size_t whole = n - static_cast<std::size_t>(decimals);
        for (std::size_t k = 0; k < n; ++k) {
            if (k == whole)
                text[t++] = '.';
            text[t++] = digits[k];
        }
    }
    double value = 0.0;
    std::from_chars(text, text + t, value);
    return value + 0.0; // no negative zero
}

} // namespace kelpo::detail

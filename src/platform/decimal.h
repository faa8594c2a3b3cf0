#pragma once

#include <optional>
#include <string_view>

namespace kelpo::detail {

// A number held exactly as units / 10^decimals. Position values and TDs come
// from decimal texts; doing the minute arithmetic on these exact decimals keeps
// 2620.5 + 2 minutes at 2622.5 and 2620.3 at 1580.3 total minutes, with no
// binary rounding residue in what is printed or compared afterwards.
struct Decimal {
    long long units = 0;
    int decimals = 0;
    long long scale = 1; // 10^decimals
};

// The shortest decimal text that reads back as v, held exactly; empty when it
// does not fit in 64-bit units (huge or tiny values) or v is not finite.
std::optional<Decimal> ToDecimal(double v);

// The double nearest to units / 10^decimals.
double FromDecimal(long long units, int decimals);

// Floor division for a positive divisor.
constexpr long long FloorDiv(long long a, long long b)
{
    long long q = a / b;
    if ((a % b) != 0 && (a < 0))
        --q;
    return q;
}

// Writes v as its shortest round-trip text in plain (non-exponent) notation into
// buf and returns the written part; "0" for zero of either sign.
std::string_view ShortestFixed(double v, char *buf, std::size_t size);

// Buffer size that holds every finite double in plain notation.
inline constexpr std::size_t kFixedBufferSize = 400;

} // namespace kelpo::detail

#include "geo/position.h"

#include <charconv>
#include <string>

namespace kelpo::geo {
namespace {

bool isBlank(char32_t c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

// Collects the leading number of the text, blanks skipped, into buf (ASCII only).
template <typename Next>
double readLeadingNumber(Next next)
{
    char buf[64];
    size_t n = 0;
    bool sawDigit = false;
    bool sawPoint = false;
    size_t lastGood = 0; // length of the longest valid prefix so far
    char32_t c;
    while (next(c)) {
        if (isBlank(c))
            continue;
        if (n >= sizeof buf - 1)
            break;
        if ((c == '+' || c == '-') && n == 0) {
            buf[n++] = char(c);
        } else if (c >= '0' && c <= '9') {
            buf[n++] = char(c);
            sawDigit = true;
            lastGood = n;
        } else if (c == '.' && !sawPoint) {
            buf[n++] = '.';
            sawPoint = true;
        } else {
            break;
        }
    }
    if (!sawDigit)
        return 0.0;
    // A trailing point without digits after it is not part of the number.
    n = lastGood;
    const char *first = buf;
    if (*first == '+')
        ++first;
    double value = 0.0;
    auto [ptr, ec] = std::from_chars(first, buf + n, value);
    if (ec != std::errc())
        return 0.0;
    return value;
}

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
    size_t i = 0;
    // Only ASCII characters can belong to a number; any other byte ends it.
    return readLeadingNumber([&](char32_t &c) {
        if (i >= utf8.size())
            return false;
        c = static_cast<unsigned char>(utf8[i++]);
        return true;
    });
}

} // namespace kelpo::geo

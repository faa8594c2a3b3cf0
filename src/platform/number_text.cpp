#include "platform/number_text.h"

#include "platform/decimal.h"

#include <charconv>
#include <cmath>

namespace kelpo {
namespace {

bool isBlank(QChar c) { return c == u' ' || c == u'\t' || c == u'\n'; }
bool isDigit(QChar c) { return c >= u'0' && c <= u'9'; }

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

} // namespace

double NumericValue(QStringView text)
{
    qsizetype i = 0;
    return readLeadingNumber([&](char32_t &c) {
        if (i >= text.size())
            return false;
        c = text[i++].unicode();
        return true;
    });
}

double NumericValue(std::string_view utf8)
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

bool StartsWithNumber(QStringView text)
{
    bool signSeen = false;
    bool pointSeen = false;
    for (QChar c : text) {
        if (isBlank(c))
            continue;
        if (isDigit(c))
            return true;
        if ((c == u'+' || c == u'-') && !signSeen && !pointSeen)
            signSeen = true;
        else if (c == u'.' && !pointSeen)
            pointSeen = true;
        else
            return false;
    }
    return false;
}

NumberEntry CheckNumberEntry(QStringView text, bool signAllowed)
{
    QStringView t = text.trimmed();
    if (t.isEmpty())
        return NumberEntry::Ok;
    if (signAllowed && (t.front() == u'+' || t.front() == u'-'))
        t = t.mid(1);
    QString digits;
    bool pointSeen = false;
    qsizetype pointAt = -1;
    for (QChar c : t) {
        if (isDigit(c)) {
            digits += c;
        } else if (c == u'.' && !pointSeen) {
            pointSeen = true;
            pointAt = digits.size();
        } else {
            return NumberEntry::NotANumber;
        }
    }
    if (digits.isEmpty())
        return NumberEntry::NotANumber;
    // Zeros that end a fraction and zeros before the first other digit change nothing.
    qsizetype end = digits.size();
    if (pointSeen)
        while (end > pointAt && digits[end - 1] == u'0')
            --end;
    qsizetype begin = 0;
    while (begin < end && digits[begin] == u'0')
        ++begin;
    return end - begin > kNumberEntryDigits ? NumberEntry::TooManyDigits : NumberEntry::Ok;
}

namespace {

// The shortest fixed-point text of the value; whole numbers (the usual site numbers and whole minutes) by the integer
// route, which gives the same digits in a fraction of the time.
std::string_view numberDigits(double value, char *buf, std::size_t size)
{
    if (value == std::trunc(value) && std::fabs(value) < 1e15) {
        const auto [end, ec] = std::to_chars(buf, buf + size, static_cast<long long>(value));
        if (ec == std::errc())
            return {buf, static_cast<std::size_t>(end - buf)};
    }
    return detail::ShortestFixed(value, buf, size);
}

} // namespace

QString NumberText(double value)
{
    char buf[detail::kFixedBufferSize];
    const std::string_view text = numberDigits(value, buf, sizeof buf);
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

QString SignedNumberText(double value)
{
    char buf[detail::kFixedBufferSize + 1];
    const std::string_view text = numberDigits(value, buf + 1, sizeof buf - 1);
    if (!text.empty() && text.front() == '-')
        return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
    buf[0] = ' ';
    return QString::fromLatin1(buf, static_cast<qsizetype>(text.size() + 1));
}

} // namespace kelpo

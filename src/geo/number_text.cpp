#include "geo/number_text.h"

#include "geo/decimal.h"

#include <string>

namespace kelpo::geo {

namespace {
bool isBlank(QChar c) { return c == u' ' || c == u'\t' || c == u'\n'; }
bool isDigit(QChar c) { return c >= u'0' && c <= u'9'; }
} // namespace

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

QString NumberText(double value)
{
    char buf[detail::kFixedBufferSize];
    const std::string_view text = detail::ShortestFixed(value, buf, sizeof buf);
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

QString SignedNumberText(double value)
{
    QString text = NumberText(value);
    if (!text.startsWith(u'-'))
        text.prepend(u' ');
    return text;
}

QString FormatTD(double td)
{
    char buf[detail::kFixedBufferSize];
    std::string_view text = detail::ShortestFixed(td, buf, sizeof buf);
    const bool negative = !text.empty() && text.front() == '-';
    if (negative)
        text.remove_prefix(1);
    const std::size_t point = text.find('.');
    std::string whole(text.substr(0, point));
    std::string fraction(point == std::string_view::npos ? std::string_view() : text.substr(point + 1));

    // Round to three decimals on the decimal digits, halves away from zero.
    if (fraction.size() > 3) {
        const bool up = fraction[3] >= '5';
        fraction.resize(3);
        if (up) {
            std::string digits = whole + fraction;
            int i = static_cast<int>(digits.size()) - 1;
            while (i >= 0 && digits[static_cast<std::size_t>(i)] == '9')
                digits[static_cast<std::size_t>(i--)] = '0';
            if (i >= 0)
                ++digits[static_cast<std::size_t>(i)];
            else
                digits.insert(digits.begin(), '1');
            whole = digits.substr(0, digits.size() - 3);
            fraction = digits.substr(digits.size() - 3);
        }
    }
    while (fraction.size() < 2)
        fraction.push_back('0');
    if (fraction.size() == 3 && fraction[2] == '0')
        fraction.resize(2);
    if (whole.size() < 6)
        whole.insert(0, 6 - whole.size(), '0');

    const bool zero =
        whole.find_first_not_of('0') == std::string::npos && fraction.find_first_not_of('0') == std::string::npos;
    std::string out = " ";
    if (negative && !zero)
        out += '-';
    out += whole;
    out += '.';
    out += fraction;
    return QString::fromLatin1(out.data(), static_cast<qsizetype>(out.size()));
}

QString FormatPositionColumn(QStringView positionText)
{
    return u' ' + positionText.toString().rightJustified(10, u' ');
}

} // namespace kelpo::geo

#include "geo/position_format.h"

#include "platform/decimal.h"

#include <string>

namespace kelpo::geo {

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

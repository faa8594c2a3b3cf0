#include "convert/position_text.h"

#include "geo/position.h"

#include <QRegularExpression>

#include <cmath>

namespace kelpo::convert {

namespace {

// Degrees from a position value (degrees x 100 + minutes); nothing for 60
// minutes or more or beyond the limit.
std::optional<double> fromPositionValue(double value, bool latitude)
{
    if (!std::isfinite(value) || value < 0)
        return std::nullopt;
    const double minutes = geo::MinutesPart(value);
    const double degrees = geo::DegreesPart(value) + minutes / 60;
    if (minutes >= 60 || degrees > (latitude ? 90 : 180))
        return std::nullopt;
    return degrees;
}

bool isNegativeLetter(QChar letter, bool latitude)
{
    return letter == (latitude ? QLatin1Char('S') : QLatin1Char('W'));
}
bool fitsLetter(QChar letter, bool latitude)
{
    return latitude ? letter == QLatin1Char('N') || letter == QLatin1Char('S')
                    : letter == QLatin1Char('E') || letter == QLatin1Char('W');
}

QString coordinateText(double degrees, bool latitude, int decimals, QString *letter)
{
    const double scale = std::pow(10.0, decimals);
    const long long units = std::llround(std::fabs(degrees) * 60 * scale);
    const long long perDegree = std::llround(60 * scale);
    const long long whole = units / perDegree;
    const long long minuteUnits = units % perDegree;
    *letter = latitude ? QString(degrees < 0 && units ? QLatin1Char('S') : QLatin1Char('N'))
                       : QString(degrees < 0 && units ? QLatin1Char('W') : QLatin1Char('E'));
    return QStringLiteral("%1%2")
        .arg(whole, latitude ? 2 : 3, 10, QLatin1Char('0'))
        .arg(double(minuteUnits) / scale, decimals + 3, 'f', decimals, QLatin1Char('0'));
}

} // namespace

PositionTexts BookTexts(const GeoPoint &p, int decimals)
{
    PositionTexts t;
    t.lat = coordinateText(p.lat, true, decimals, &t.l1);
    t.lon = coordinateText(p.lon, false, decimals, &t.l2);
    return t;
}

std::optional<GeoPoint> BookPoint(const QVariant &lat, const QVariant &l1, const QVariant &lon, const QVariant &l2)
{
    const auto coordinate = [](const QVariant &text, const QVariant &letterField,
                               bool latitude) -> std::optional<double> {
        if (text.isNull())
            return std::nullopt;
        const double value = geo::PositionValue(text.toString());
        if (value == 0)
            return std::nullopt;
        const auto degrees = fromPositionValue(value, latitude);
        const QString letter = letterField.toString().trimmed().toUpper();
        if (!degrees || letter.size() > 1 || (letter.size() == 1 && !fitsLetter(letter.at(0), latitude)))
            return std::nullopt;
        const bool negative = letter.isEmpty() ? !latitude : isNegativeLetter(letter.at(0), latitude);
        return negative ? -*degrees : *degrees;
    };
    const auto la = coordinate(lat, l1, true);
    const auto lo = coordinate(lon, l2, false);
    if (!la || !lo)
        return std::nullopt;
    return GeoPoint{*la, *lo};
}

CoordinateRead ReadCoordinate(QStringView text, bool latitude)
{
    static const QRegularExpression form(QStringLiteral("^\\s*(\\d+)(?:\\s+(\\d+(?:\\.\\d*)?)|(\\d\\d(?:\\.\\d*)?))?"
                                                        "\\s*([A-Za-z])\\s*$"));
    const QString what = latitude ? QStringLiteral("latitude") : QStringLiteral("longitude");
    const QString example = latitude ? QStringLiteral("4415.0833 N") : QStringLiteral("06725.3833 W");
    const auto bad = [&](const QString &why) {
        return CoordinateRead{
            std::nullopt, QStringLiteral("The %1 \"%2\" %3; write it as %4.").arg(what, text.toString(), why, example)};
    };
    const auto m = form.match(text);
    if (!m.hasMatch())
        return bad(QStringLiteral("is not degrees and minutes with a hemisphere letter"));
    const QChar letter = m.captured(4).at(0).toUpper();
    if (!fitsLetter(letter, latitude))
        return bad(latitude ? QStringLiteral("needs the hemisphere letter N or S")
                            : QStringLiteral("needs the hemisphere letter E or W"));
    double degrees = 0;
    double minutes = 0;
    if (m.capturedLength(2)) { // "44 15.08"
        degrees = m.captured(1).toDouble();
        minutes = m.captured(2).toDouble();
    } else { // "4415.08": the last two whole digits are the minutes
        const double value = (m.captured(1) + m.captured(3)).toDouble();
        degrees = geo::DegreesPart(value);
        minutes = geo::MinutesPart(value);
    }
    if (minutes >= 60)
        return bad(QStringLiteral("has 60 minutes or more"));
    const double total = degrees + minutes / 60;
    if (total > (latitude ? 90 : 180))
        return bad(latitude ? QStringLiteral("is beyond 90 degrees") : QStringLiteral("is beyond 180 degrees"));
    return {isNegativeLetter(letter, latitude) ? -total : total, {}};
}

PointRead ReadPoint(QStringView text)
{
    const auto parts = text.split(QLatin1Char(','));
    if (parts.size() != 2)
        return {std::nullopt, QStringLiteral("\"%1\" is not a position: write the latitude and the longitude "
                                             "separated by a comma, as \"4400 N,06700 W\".")
                                  .arg(text.toString())};
    const CoordinateRead lat = ReadCoordinate(parts.at(0), true);
    if (!lat.degrees)
        return {std::nullopt, lat.message};
    const CoordinateRead lon = ReadCoordinate(parts.at(1), false);
    if (!lon.degrees)
        return {std::nullopt, lon.message};
    return {GeoPoint{*lat.degrees, *lon.degrees}, {}};
}

} // namespace kelpo::convert

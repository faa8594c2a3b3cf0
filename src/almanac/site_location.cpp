#include "almanac/site_location.h"

#include "book/sites.h"
#include "geo/position.h"

#include <QLocale>

#include <cmath>

namespace kelpo::almanac {

std::optional<double> SignedDegrees(const QVariant &hemisphere, const QVariant &text, bool latitude)
{
    if (text.isNull())
        return std::nullopt;
    QString digits = text.toString();
    digits.remove(QLatin1Char(' '));
    if (digits.isEmpty())
        return std::nullopt;
    bool ok = false;
    const double value = QLocale::c().toDouble(digits, &ok);
    if (!ok || !std::isfinite(value) || value < 0)
        return std::nullopt;
    const double minutes = geo::MinutesPart(value);
    const double degrees = geo::DegreesPart(value) + minutes / 60;
    if (minutes >= 60 || degrees > (latitude ? 90 : 180))
        return std::nullopt;
    const QString letter = hemisphere.toString().trimmed().toUpper();
    const bool negative = letter.isEmpty() ? !latitude : letter == (latitude ? QLatin1String("S") : QLatin1String("W"));
    return negative ? -degrees : degrees;
}

std::optional<SiteLocation> ReadSiteLocation(Database &db, qint64 id)
{
    const SiteFields f = ReadSite(db, id);
    if (f.isEmpty())
        return std::nullopt;
    SiteLocation s;
    s.id = id;
    s.name = f.value(QStringLiteral("Name")).toString().trimmed();
    s.region = f.value(QStringLiteral("Area")).toString().trimmed(); // the Region (its tab)
    s.latitude = SignedDegrees(f.value(QStringLiteral("L1")), f.value(QStringLiteral("LAT")), true);
    s.longitude = SignedDegrees(f.value(QStringLiteral("L2")), f.value(QStringLiteral("LON")), false);
    return s;
}

} // namespace kelpo::almanac

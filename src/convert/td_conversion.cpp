#include "convert/td_conversion.h"

#include "book/td_sites.h"
#include "platform/number_text.h"

#include <algorithm>
#include <map>

namespace kelpo::convert {

namespace {

bool isBlank(const QVariant &v) { return v.isNull() || v.toString().trimmed().isEmpty(); }

// A TD as stored: a number other than 0; nothing for a missing or unreadable one.
std::optional<double> storedTd(const QVariant &v)
{
    if (isBlank(v))
        return std::nullopt;
    const QString text = v.toString().trimmed();
    if (CheckNumberEntry(text, false) != NumberEntry::Ok)
        return std::nullopt;
    const double value = NumericValue(text);
    return value > 0 ? std::optional(value) : std::nullopt;
}

} // namespace

std::vector<SiteConversion> PlanTdConversion(Database &db, const Selection &selection, const ChainTable &table,
                                             const Asf &asf)
{
    return PlanTdConversion(db, selection, table, [&asf](const Pair &) { return asf; });
}

std::vector<SiteConversion> PlanTdConversion(Database &db, const Selection &selection, const ChainTable &table,
                                             const std::function<Asf(const Pair &)> &asfFor)
{
    const std::vector<SiteFix> sites = ReadSiteFixes(db, selection);
    std::vector<GeoPoint> placed;
    for (const SiteFix &s : sites)
        if (const auto p = BookPoint(s.lat, s.l1, s.lon, s.l2))
            placed.push_back(*p);

    std::map<QString, Converter::Made> converters; // by the pair's Book text
    std::vector<SiteConversion> plan;
    for (const SiteFix &s : sites) {
        const auto td1 = storedTd(s.td1), td2 = storedTd(s.td2);
        if (!td1 || !td2 || isBlank(s.gri) || !isBlank(s.lat) || !isBlank(s.lon))
            continue;
        SiteConversion c;
        c.id = s.id;
        c.name = s.name;
        c.gri = s.gri.toString();
        c.td1 = *td1;
        c.td2 = *td2;
        const PairRead pair = ReadGri(c.gri);
        if (!pair.pair) {
            c.message = pair.message;
            plan.push_back(c);
            continue;
        }
        auto made = converters.find(GriText(*pair.pair));
        if (made == converters.end())
            made =
                converters.emplace(GriText(*pair.pair), Converter::make(table, *pair.pair, asfFor(*pair.pair))).first;
        if (!made->second.converter) {
            c.message = made->second.message;
            plan.push_back(c);
            continue;
        }
        const PositionResult result = made->second.converter->position({c.td1, c.td2}, placed);
        c.outcome = result.outcome;
        c.message = result.message;
        if (result.position) {
            c.position = result.position;
            c.texts = BookTexts(*result.position);
            if (!placed.empty()) {
                double nearest = INFINITY;
                for (const GeoPoint &p : placed)
                    nearest = std::min(nearest, Distance(*result.position, p));
                c.fromOthers = nearest / kMetresPerNauticalMile;
            }
        }
        plan.push_back(c);
    }
    return plan;
}

int ApplyTdConversion(Database &db, const std::vector<SiteConversion> &plan)
{
    Transaction transaction(db);
    int written = 0;
    for (const SiteConversion &c : plan) {
        if (!c.converted())
            continue;
        if (WriteCalculatedPosition(db, c.id, c.texts.lat, c.texts.l1, c.texts.lon, c.texts.l2))
            ++written;
    }
    transaction.commit();
    return written;
}

QString ConversionPreviewText(int converted, int total)
{
    const QString check = QStringLiteral(" Check the distances from the tab's other sites before you convert.");
    if (total == 1)
        return converted == 1
                   ? QStringLiteral("The site with TDs and no Lat/Lon gets a calculated Lat/Lon (Calc set).") + check
                   : QStringLiteral("The site with TDs and no Lat/Lon gets no Lat/Lon: see why below.");
    return QStringLiteral("%1 of the %2 sites with TDs and no Lat/Lon %3 a calculated Lat/Lon (Calc set).")
               .arg(converted)
               .arg(total)
               .arg(converted == 1 ? QStringLiteral("gets") : QStringLiteral("get")) +
           check;
}

QString ConvertedSitesText(int written)
{
    return written == 1 ? QStringLiteral("1 site was given a calculated Lat/Lon.")
                        : QStringLiteral("%1 sites were given a calculated Lat/Lon.").arg(written);
}

} // namespace kelpo::convert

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
            made = converters.emplace(GriText(*pair.pair), Converter::make(table, *pair.pair, asf)).first;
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

} // namespace kelpo::convert

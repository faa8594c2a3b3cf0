#include "convert/site_calculation.h"

#include "platform/number_text.h"

#include <optional>

namespace kelpo::convert {

namespace {

using Answer = Prompt::Answer;
using Buttons = Prompt::Buttons;
using Icon = Prompt::Icon;

bool blank(const QString &text) { return text.trimmed().isEmpty(); }

std::optional<double> tdValue(const QString &text)
{
    const QString t = text.trimmed();
    bool ok = false;
    if (const double v = t.toDouble(&ok); ok) // also a TD with more decimals than one types
        return v > 0 ? std::optional(v) : std::nullopt;
    if (t.isEmpty() || CheckNumberEntry(t, false) != NumberEntry::Ok)
        return std::nullopt;
    const double value = NumericValue(t);
    return value > 0 ? std::optional(value) : std::nullopt;
}

void tell(Prompt &prompt, const QString &text) { prompt.message(text, kCalculateTitle, Icon::Information); }

std::optional<Converter> converterFor(const QString &gri, const ChainTable &table, const AsfFor &asfFor, Prompt &prompt)
{
    const PairRead read = ReadGri(gri);
    if (!read.pair) {
        tell(prompt, read.message);
        return std::nullopt;
    }
    Converter::Made made = Converter::make(table, *read.pair, asfFor ? asfFor(*read.pair) : Asf{});
    if (!made.converter)
        tell(prompt, made.message);
    return made.converter;
}

Calculated positionFromTds(const SiteLocation &site, const ChainTable &table, const std::vector<GeoPoint> &hint,
                           Prompt &prompt, const AsfFor &asfFor)
{
    const auto td1 = tdValue(site.td1), td2 = tdValue(site.td2);
    if (!td1 || !td2 || blank(site.gri)) {
        tell(prompt, QStringLiteral("The Lat/Lon is calculated from TD1, TD2 and the GRI (such as 7980-W-X): "
                                    "enter all three first."));
        return {};
    }
    const auto converter = converterFor(site.gri, table, asfFor, prompt);
    if (!converter)
        return {};
    PositionResult result = converter->position({*td1, *td2}, hint);
    if (result.outcome == Outcome::Ambiguous) {
        // Two positions fit: the user names one near the site instead of a guess.
        const QString near = prompt.input(result.message + kLineBreak +
                                              QStringLiteral("Type a position near the site, as 4400 N,06700 W:"),
                                          kCalculateTitle, QString());
        if (near.trimmed().isEmpty())
            return {};
        const PointRead point = ReadPoint(near);
        if (!point.point) {
            tell(prompt, point.message);
            return {};
        }
        result = converter->position({*td1, *td2}, {*point.point});
    }
    if (!result.ok()) {
        tell(prompt, result.message);
        return {};
    }
    Calculated c;
    c.kind = Calculated::Position;
    c.position = BookTexts(*result.position);
    return c;
}

Calculated tdsFromPosition(const SiteLocation &site, const ChainTable &table, Prompt &prompt, const AsfFor &asfFor)
{
    const auto point = BookPoint(site.lat, site.l1, site.lon, site.l2);
    if (!point) {
        tell(prompt, QStringLiteral("The TDs are calculated from the Lat/Lon: \"%1 %2 %3 %4\" is not a position.")
                         .arg(site.lat.trimmed(), site.l1.trimmed(), site.lon.trimmed(), site.l2.trimmed()));
        return {};
    }
    QString gri = site.gri.trimmed();
    if (gri.isEmpty()) {
        gri = prompt
                  .input(QStringLiteral("Which chain and pair are the TDs for? (such as 7980-W-X)"), kCalculateTitle,
                         QString())
                  .trimmed();
        if (gri.isEmpty())
            return {};
    }
    const auto converter = converterFor(gri, table, asfFor, prompt);
    if (!converter)
        return {};
    if (!converter->inCoverage(*point)) {
        tell(prompt, QStringLiteral("%1 lies outside the coverage of %2: its TDs would not give a usable fix.")
                         .arg(BookTexts(*point).line(), GriText(converter->pair())));
        return {};
    }
    const Tds tds = converter->tds(*point);
    Calculated c;
    c.kind = Calculated::Tds;
    c.td1 = TdText(tds.td1);
    c.td2 = TdText(tds.td2);
    c.gri = blank(site.gri) ? GriText(converter->pair()) : site.gri;
    return c;
}

} // namespace

QString TdText(double td) { return QString::number(td, 'f', 2); }

Calculated CalculateSite(const SiteLocation &site, const ChainTable &table, const std::vector<GeoPoint> &hint,
                         Prompt &prompt, const AsfFor &asfFor)
{
    const bool hasTds = !blank(site.td1) || !blank(site.td2);
    const bool hasPosition = !blank(site.lat) || !blank(site.lon);
    Calculated::Kind kind = Calculated::Nothing;
    if (!hasTds && !hasPosition) {
        tell(prompt, QStringLiteral("Enter TD1, TD2 and the GRI, or the Lat/Lon, before calculating the other."));
        return {};
    }
    if (hasTds && !hasPosition) {
        kind = Calculated::Position;
    } else if (hasPosition && !hasTds) {
        kind = Calculated::Tds;
    } else if (site.calc && !site.tdCalc) {
        kind = Calculated::Position; // only the calculated form is replaced
    } else if (site.tdCalc && !site.calc) {
        kind = Calculated::Tds;
    } else {
        // Both forms were observed (or both calculated): replace one only when the user says which.
        const Answer a = prompt.message(QStringLiteral("This site has both TDs and a Lat/Lon.") + kLineBreak +
                                            QStringLiteral("Replace the Lat/Lon with one calculated from the TDs?"),
                                        kCalculateTitle, Icon::Question, Buttons::YesNoCancel);
        if (a == Answer::Yes)
            kind = Calculated::Position;
        else if (a == Answer::No &&
                 prompt.message(QStringLiteral("Replace the TDs with ones calculated from the Lat/Lon?"),
                                kCalculateTitle, Icon::Question, Buttons::YesNo) == Answer::Yes)
            kind = Calculated::Tds;
        else
            return {};
    }
    return kind == Calculated::Position ? positionFromTds(site, table, hint, prompt, asfFor)
                                        : tdsFromPosition(site, table, prompt, asfFor);
}

} // namespace kelpo::convert

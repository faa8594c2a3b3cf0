#include "waypoints/garmin_symbols.h"

#include <array>

namespace kelpo {

namespace {

// Index n is Kelpo's symbol n (see src/notebook/symbols.cpp for their names).
constexpr std::array<const char *, 20> kGarminNames = {
    nullptr,                     // 0: no symbol
    "Shipwreck",                 // 1 wreck
    "Shipwreck",                 // 2 wreck, masts showing
    "Reef",                      // 3 reef
    "Reef",                      // 4 artificial reef
    "Danger Area",               // 5 rock
    "Buoy, White",               // 6 buoy
    "Navaid, White",             // 7 light
    "Anchor",                    // 8 anchorage
    "Fishing Area",              // 9 fish haven
    "Dropoff",                   // 10 ledge
    "Skull and Crossbones",      // 11 obstruction
    "Water Source",              // 12 spring
    "Diver Down Flag 1",         // 13 dive flag
    "Fishing Hot Spot Facility", // 14 fishing spot
    "Weed Bed",                  // 15 kelp or weed
    "Shipwreck",                 // 16 sunken aircraft
    "Bottom Conditions",         // 17 pipe or rubble
    "Buoy, White",               // 18 mooring
    "Navaid, Green",             // 19 daybeacon
};

} // namespace

std::string_view GarminSymbolText(int symbol)
{
    if (symbol < 1 || symbol >= int(kGarminNames.size()))
        return {};
    return kGarminNames[size_t(symbol)];
}

QString GarminSymbolName(int symbol)
{
    const std::string_view name = GarminSymbolText(symbol);
    return QString::fromLatin1(name.data(), qsizetype(name.size()));
}

std::optional<int> KelpoSymbolOf(QStringView sym)
{
    const QStringView name = sym.trimmed();
    bool number = false;
    const int n = name.toInt(&number);
    if (number)
        return n >= 0 && n < int(kGarminNames.size()) ? std::optional<int>(n) : std::nullopt;
    for (size_t i = 1; i < kGarminNames.size(); ++i)
        if (name.compare(QLatin1String(kGarminNames[i]), Qt::CaseInsensitive) == 0)
            return int(i);
    static constexpr std::pair<const char *, int> aliases[] = {{"Wreck", 1}, {"Diver Down Flag 2", 13}};
    for (const auto &[alias, symbol] : aliases)
        if (name.compare(QLatin1String(alias), Qt::CaseInsensitive) == 0)
            return symbol;
    if (name.startsWith(QLatin1String("Buoy, "), Qt::CaseInsensitive))
        return 6;
    if (name.startsWith(QLatin1String("Navaid, "), Qt::CaseInsensitive))
        return 7;
    return std::nullopt;
}

} // namespace kelpo

#pragma once

#include <QString>
#include <QStringView>

#include <optional>
#include <string_view>

namespace kelpo {

// The symbol name a GPX <sym> carries for Kelpo's symbol n, as Garmin
// receivers and map programs name their symbols: 1 and 2 (wrecks) and 16
// (sunken aircraft) "Shipwreck", 3 and 4 (reefs) "Reef", 5 (rock) "Danger
// Area", 6 (buoy) and 18 (mooring) "Buoy, White", 7 (light) "Navaid, White",
// 8 (anchorage) "Anchor", 9 (fish haven) "Fishing Area", 10 (ledge)
// "Dropoff", 11 (obstruction) "Skull and Crossbones", 12 (spring) "Water
// Source", 13 (dive flag) "Diver Down Flag 1", 14 (fishing spot) "Fishing Hot
// Spot Facility", 15 (kelp or weed) "Weed Bed", 17 (pipe or rubble) "Bottom
// Conditions", 19 (daybeacon) "Navaid, Green". Empty for 0 (no symbol) and
// numbers out of range.
QString GarminSymbolName(int symbol);
// The same as ASCII text, for writers that make their bytes themselves.
std::string_view GarminSymbolText(int symbol);

// Kelpo's symbol for a GPX <sym>: its number when it is one of 0 to 19, the
// first symbol the name above belongs to (in any case; also "Wreck", "Diver
// Down Flag 2", any "Buoy, ..." and "Navaid, ..."), else nothing.
std::optional<int> KelpoSymbolOf(QStringView sym);

} // namespace kelpo

#pragma once

#include "convert/loran.h"
#include "convert/position_text.h"
#include "platform/prompt.h"

#include <QString>

#include <functional>
#include <vector>

namespace kelpo::convert {

// A site's two forms of location as its page shows them.
struct SiteLocation {
    QString td1, td2, gri;
    QString lat, l1, lon, l2;
    bool calc = false;   // the Lat/Lon was calculated
    bool tdCalc = false; // the TDs were calculated
};

// What the site page's Calculate action gives: the values to put on the page.
struct Calculated {
    enum Kind { Nothing, Position, Tds } kind = Nothing;
    PositionTexts position; // Position: LAT, L1, LON, L2, Calc to be set
    QString td1, td2;       // Tds: TD1, TD2, TDCalc to be set
    QString gri;            // Tds: the GRI the TDs are for (also for the GRI field when it was empty)
};

inline const QString kCalculateTitle = QStringLiteral("Calculate");

// The ASF a pair is converted with (the user's factors for the site's area).
using AsfFor = std::function<Asf(const Pair &)>;

// Calculate: the position from the TDs when the page has TDs and no Lat/Lon,
// the TDs from the position when it has a Lat/Lon and no TDs (asking for the
// chain and pair when GRI is empty). A value the page already holds is
// replaced without asking only when it was calculated itself; an observed one
// only when the user says so. Two positions that fit equally are not guessed
// between: the user is asked for a position near the site. Every refusal is
// a message; nothing is calculated then. `hint` holds the positions of the
// site's Region's other sites.
Calculated CalculateSite(const SiteLocation &site, const ChainTable &table, const std::vector<GeoPoint> &hint,
                         Prompt &prompt, const AsfFor &asfFor = {});

// A TD as the page and the Book write it: two decimals.
QString TdText(double td);

} // namespace kelpo::convert

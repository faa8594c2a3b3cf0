#pragma once

#include "book/selection.h"
#include "convert/loran.h"
#include "convert/position_text.h"
#include "platform/database.h"

#include <QString>

#include <functional>
#include <optional>
#include <vector>

namespace kelpo::convert {

// One site that has TDs and no position, and what converting it gives.
struct SiteConversion {
    qint64 id = 0;
    QString name;
    QString gri; // as stored
    double td1 = 0;
    double td2 = 0;
    Outcome outcome = Outcome::OutsideCoverage;
    std::optional<GeoPoint> position;
    PositionTexts texts; // the Book's texts of the position, when converted
    // Nautical miles from the nearest other site of the selection that has a
    // position; nothing when none has.
    std::optional<double> fromOthers;
    QString message; // why it is not converted
    bool converted() const { return position.has_value(); }
};

// The plan for the selected sites (a Region's tab): every site with TD1, TD2
// and a GRI but neither latitude nor longitude, in the selection's order,
// each converted on its GRI's chain and pair with the positions of the other
// sites as the hint that chooses between two solutions. Nothing is written.
std::vector<SiteConversion> PlanTdConversion(Database &db, const Selection &selection, const ChainTable &table,
                                             const Asf &asf = {});
// The same with the ASF of each pair (the user's factors for the tab's Region).
std::vector<SiteConversion> PlanTdConversion(Database &db, const Selection &selection, const ChainTable &table,
                                             const std::function<Asf(const Pair &)> &asfFor);

// Writes the converted sites' positions with Calc set, in one transaction:
// all or, on a failure, none. A site given a position since the plan was made
// keeps it. Returns how many sites were written.
int ApplyTdConversion(Database &db, const std::vector<SiteConversion> &plan);
// The headline of the preview: how many of the sites get a position.
QString ConversionPreviewText(int converted, int total);
// What the conversion tells when done: "1 site was given a calculated Lat/Lon."
QString ConvertedSitesText(int written);

} // namespace kelpo::convert

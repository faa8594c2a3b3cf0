#pragma once

#include "book/selection.h"
#include "platform/database.h"

#include <QString>
#include <QVariant>

#include <optional>
#include <vector>

namespace kelpo {

// A site's two forms of location as the Book keeps them: its Loran-C fix
// (TD1, TD2 on the chain and pair named in GRI) and its position texts.
struct SiteFix {
    qint64 id = 0;
    QString name;
    QVariant td1, td2, gri;
    QVariant lat, l1, lon, l2;
    QString region;      // Records.Area: the Region (tab) of the site
    bool calc = false;   // Calc: the position was calculated
    bool tdCalc = false; // TDCalc: the TDs were calculated
};

// The fixes of the selected sites in the selection's order.
std::vector<SiteFix> ReadSiteFixes(Database &db, const Selection &selection);

// The fix of one site; nothing when the Book has no such site.
std::optional<SiteFix> ReadSiteFix(Database &db, qint64 id);

// Stores a position in a site, replacing what it held, with Calc set when it
// was calculated and cleared when it was typed. False when the Book has no
// such site.
bool WriteSitePosition(Database &db, qint64 id, const QString &lat, const QString &l1, const QString &lon,
                       const QString &l2, bool calculated = true);
// Stores TDs and the GRI they are for in a site, TDCalc as for the position.
bool WriteSiteTds(Database &db, qint64 id, double td1, double td2, const QString &gri, bool calculated = true);

// Stores a calculated position in a site that still has neither latitude nor
// longitude: the texts and the hemisphere letters, with Calc ("Calculated
// Lat/Lon") set. A position stored meanwhile is never overwritten: false then.
// The caller holds the transaction.
bool WriteCalculatedPosition(Database &db, qint64 id, const QString &lat, const QString &l1, const QString &lon,
                             const QString &l2);

} // namespace kelpo

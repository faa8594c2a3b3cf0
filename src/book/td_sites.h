#pragma once

#include "book/selection.h"
#include "platform/database.h"

#include <QString>
#include <QVariant>

#include <vector>

namespace kelpo {

// A site's two forms of location as the Book keeps them: its Loran-C fix
// (TD1, TD2 on the chain and pair named in GRI) and its position texts.
struct SiteFix {
    qint64 id = 0;
    QString name;
    QVariant td1, td2, gri;
    QVariant lat, l1, lon, l2;
};

// The fixes of the selected sites in the selection's order.
std::vector<SiteFix> ReadSiteFixes(Database &db, const Selection &selection);

// Stores a calculated position in a site that still has neither latitude nor
// longitude: the texts and the hemisphere letters, with Calc ("Calculated
// Lat/Lon") set. A position stored meanwhile is never overwritten: false then.
// The caller holds the transaction.
bool WriteCalculatedPosition(Database &db, qint64 id, const QString &lat, const QString &l1, const QString &lon,
                             const QString &l2);

} // namespace kelpo

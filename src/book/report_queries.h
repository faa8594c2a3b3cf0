#pragma once

#include "platform/database.h"

#include <QVariantMap>

#include <functional>

namespace kelpo {

// What the printed reports read besides the site, structure and log rows the
// notebook, the details windows and the log window read.

// A site as the Duplicate Sites report compares it.
struct DuplicateRow {
    qint64 id = 0;
    QVariant area, td1, td2, lat, lon, name, l1, l2;
};
enum class DuplicateOrder { Loran, Position };
// Every site in the order of one pass of the Duplicate Sites report: by TD1
// and TD2, or by LAT, L1, LON and L2 (blanks around them aside) in the Books'
// order of text; the site number orders equal ones. Returns the number of rows.
qint64 ForEachDuplicateCandidate(Database &db, DuplicateOrder order,
                                 const std::function<void(const DuplicateRow &)> &f);

} // namespace kelpo

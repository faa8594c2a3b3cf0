#pragma once

#include "platform/database.h"
#include "waypoints/pcx5_reader.h"

#include <QDateTime>

#include <functional>
#include <vector>

namespace kelpo {

// What an import added to the Book.
struct PcxImportResult {
    qint64 added = 0;            // new sites
    bool groupingsAdded = false; // a Region, Area or Site Type row was new
    bool cancelled = false;      // the progress call stopped it: nothing was added
    qint64 cut = 0;              // texts cut to what Kelpo keeps (ImportCutText)
};

// Told the number of sites added so far after each one; returning false stops
// the import, which then adds nothing.
using ImportProgress = std::function<bool(qint64 added)>;

// The date and time of the Notes line in the general date form
// ("1/5/1998 2:05:37 PM").
QString PcxImportStamp(const QDateTime &now);

// Adds one site of the "Import" Region per point, in file order: Area
// "Waypoint", "Track" or the point's route name (none before the first R
// line), Site Type "Import", the pieces as cut, Source and Notes by kind (a
// point's identifier is added to the Notes line: "Imported waypoint on
// 1/5/1998 2:05:37 PM, identifier GCEBB"). The
// Region, the Site Type and each Area are added first when the Book lacks
// them. Everything runs in one transaction: a failure or a stop part-way adds
// nothing.
// Each point goes in as the kind it was read as (PcxPoint::kind), so a file
// read in parts goes in whole in one transaction.
PcxImportResult ImportPcxPoints(Database &db, const std::vector<PcxPoint> &points, const QDateTime &now,
                                const ImportProgress &progress = {});

} // namespace kelpo

#pragma once

#include "platform/database.h"
#include "waypoints/gpx_reader.h"
#include "waypoints/pcx5_import.h"

#include <QDateTime>

#include <vector>

namespace kelpo {

// The Notes of an imported GPX point: the point's own notes (its desc, or the
// Notes Kelpo's extension carried), then on a line of its own "Imported
// waypoint on ", "Imported Track on " or "Imported Route on " and the date,
// followed by " from Region R, Area A, Site Type T" for those of the three the
// point carried, so that what the Import Region replaces is kept.
QString GpxImportNotes(const GpxPoint &point, const QDateTime &now);

// Adds one site of the "Import" Region per point, in file order, as the PCX5
// import does: Area "Waypoint", the track's or the route's name (none for a
// route without a name), Site Type "Import", Source "Import", the position
// texts, Name and Sym1 as read (a point of another program without a name is
// named by the first line of its description, else by its time,
// "05-Jan-98 14:05:00" in local time, as a PCX5 track point is), Notes by
// GpxImportNotes with the point's time and elevation (GpxPointLine); the
// Rating, TD1, TD2, GRI, Depth and its unit a point carries are kept (a number
// field whose text is no number stays empty), a Garmin extension's depth in
// Meters. A file may mix waypoints, routes and tracks. Everything runs
// in one transaction: a failure or a stop by `progress` part-way adds nothing.
PcxImportResult ImportGpxPoints(Database &db, const std::vector<GpxPoint> &points, const QDateTime &now,
                                const ImportProgress &progress = {});

// What importing a GPX file gave: the sites added, or the read's error, or
// the message of a file without points; in the last two cases nothing was
// added.
struct GpxFileImport {
    PcxImportResult added;
    QString error;
    QString nothingToImport;
};
// Reads a GPX file as ReadGpxFile does and adds its points of the given kinds
// (all for none) as ImportGpxPoints does, while it reads: a fault found late
// in the file, a file without such points, a failure or a stop by `progress`
// adds nothing.
GpxFileImport ImportGpxFile(Database &db, const QString &path, const QDateTime &now,
                            const ImportProgress &progress = {}, const QList<PcxKind> &kinds = {});

} // namespace kelpo

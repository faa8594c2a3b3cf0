#pragma once

#include "waypoints/pcx5_writer.h"

#include <QByteArray>
#include <QString>
#include <QVariant>

#include <vector>

namespace kelpo {

// One point of a PCX5 file, its pieces exactly as cut from the line (blanks
// included), ready to become a site of the "Import" Region.
struct PcxPoint {
    qint64 line = 0; // 1-based line number in the file
    QString l1, lat, l2, lon, name;
    QVariant sym1;    // waypoint: the number the last two characters hold, else null;
                      // route: their numeric value (0 when none); track: null
    QString source;   // waypoint: the first three characters of the identifier
    QString category; // "Waypoint", "Track" or the route name the point follows
};

// What a read gives: the points in file order, the route names in the order
// their R lines came (blank names left out), or an error naming the file and
// the line; on an error no point is given. A read that found no point line
// of its kind says so in nothingToImport (empty otherwise), for the import to
// show instead of adding nothing silently.
struct PcxReadResult {
    std::vector<PcxPoint> points;
    QStringList routeNames;
    QString error;
    QString nothingToImport;
    bool ok() const { return error.isEmpty(); }
};

// The message of a file without point lines of the kind read: "<file> holds
// no waypoint lines Kelpo can read." ("track lines", "route lines"), and,
// when the file holds point lines of the other letter (a waypoint or route
// file read as a track, a track read as waypoints or a route), which import
// reads them.
QString PcxNothingToImport(const QString &fileName, PcxKind kind, bool otherPoints);

// Reads a file's bytes (Latin-1, lines ended by CR LF, LF or CR). Waypoint and
// route files take the lines starting "W", track files those starting "T";
// route files also take the route name from each "R" line. Every other line
// is passed over.
//
// A file in the documented layout ("U  LAT LON DM", or no U line) is read by
// its column rules, the pieces stored as cut. Other programs' files are read
// by their fields instead, the positions made into the Book's ddmm.mmm texts
// with hemisphere letters: a "U  LAT LON DEG" file writes decimal degrees
// (N45.9989596), a "U  LAT LON DMS" file degrees, minutes and seconds (N45 59
// 56.25, N45°59'56.25" or N45:59:56.25), a line with tabs has its fields
// between tabs, and a DM line whose values do not stand at the documented
// columns is read by its words. A waypoint's name is its description, or its
// identifier when it has none; a track point's its date and time.
//
// A point line whose position cannot be read, or a U line naming another
// coordinate system, is an error "<file>, line <n>: ..." so nothing
// half-read is imported.
PcxReadResult ReadPcxText(const QByteArray &bytes, PcxKind kind, const QString &fileName);
PcxReadResult ReadPcxFile(const QString &path, PcxKind kind);

} // namespace kelpo

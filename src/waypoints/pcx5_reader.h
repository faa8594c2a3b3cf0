#pragma once

#include "waypoints/pcx5_writer.h"

#include <QByteArray>
#include <QString>
#include <QVariant>

#include <vector>

namespace kelpo {

// One point of a PCX5 file, its pieces as cut from the line without the
// blanks that pad them to their columns (blanks inside a piece are kept), ready
// to become a site of the "Import" Region.
struct PcxPoint {
    qint64 line = 0;                  // 1-based line number in the file
    PcxKind kind = PcxKind::Waypoint; // the kind it was read as
    bool inRoute = false;             // a W line after an R line
    QString l1, lat, l2, lon;
    // The description; else the identifier; else, never blank, "Waypoint",
    // "Route point" or "Track point" and the point's number in the file. A
    // track point's is its date and time.
    QString name;
    QVariant sym1;    // waypoint: the number the last two characters hold, else null;
                      // route: their numeric value (0 when none); track: null
    QString ident;    // the whole identifier (waypoint and route points)
    QString source;   // waypoint: the identifier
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

// The text of a file's bytes: UTF-16 or UTF-8 after their byte order mark,
// else Latin-1 (the receiver software's code page).
QString PcxTextOf(const QByteArray &bytes);

// What a file holds, told by its lines: waypoints (W lines before any R line),
// routes (R lines and the W lines after them) and track points (T lines).
struct PcxContent {
    qint64 waypoints = 0;
    qint64 routes = 0;
    qint64 routePoints = 0;
    qint64 trackPoints = 0;
    // The kinds of point the file holds, in the order waypoints, routes, tracks.
    QList<PcxKind> kinds() const;
};
PcxContent ScanPcxText(const QByteArray &bytes);

// Reads a file's bytes (as PcxTextOf decodes them, lines ended by CR LF, LF or
// CR). Waypoint and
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
// columns is read by its words. Every piece loses the blanks around it.
//
// A point line whose position cannot be read, or a U line naming another
// coordinate system, is an error "<file>, line <n>: ..." so nothing
// half-read is imported.
PcxReadResult ReadPcxText(const QByteArray &bytes, PcxKind kind, const QString &fileName);
PcxReadResult ReadPcxFile(const QString &path, PcxKind kind);

// Reads the parts of a file that holds several kinds, as ScanPcxText counts
// them: waypoints (W lines before any R line), routes (R lines and the W lines
// after them) and tracks (T lines), in file order. An error in any part is
// the read's error.
PcxReadResult ReadPcxParts(const QByteArray &bytes, const QList<PcxKind> &parts, const QString &fileName);

} // namespace kelpo

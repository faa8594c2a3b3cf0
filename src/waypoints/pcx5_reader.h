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
// the line; on an error no point is given.
struct PcxReadResult {
    std::vector<PcxPoint> points;
    QStringList routeNames;
    QString error;
    bool ok() const { return error.isEmpty(); }
};

// Reads a file's bytes (Latin-1, lines ended by CR LF, LF or CR) by the column
// rules of the documented layout. Waypoint and route files take the lines
// starting "W", track files those starting "T"; route files also take the
// route name from each "R" line. Every other line is passed over. A point line
// whose hemisphere letters or ddmm.mmmm numbers cannot be a position is an
// error: "<file>, line <n>: ..." so nothing half-read is imported.
PcxReadResult ReadPcxText(const QByteArray &bytes, PcxKind kind, const QString &fileName);
PcxReadResult ReadPcxFile(const QString &path, PcxKind kind);

} // namespace kelpo

#pragma once

#include "waypoints/gpx_writer.h"
#include "waypoints/pcx5_reader.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

class QIODevice;

namespace kelpo {

// One point of a GPX file. `site` holds the Book's fields: the position texts
// made from the degrees (BookPositionFromDegrees), the name, Notes from desc,
// Sym1 from a numeric sym and the Site Type from type; when the point carries
// Kelpo's extension, the fields it carries are restored from it (the position texts only
// when they still name the point's position).
//
// A <sym> becomes Kelpo's symbol by KelpoSymbolOf (a number 0 to 19 or a
// Garmin symbol name). A Garmin extension's depth (<gpxx:Depth>, metres) is
// kept as depthMetres.
struct GpxPoint {
    qint64 line = 0;                  // 1-based line of the point's element in the file
    PcxKind kind = PcxKind::Waypoint; // <wpt>, <trkpt> or <rtept>
    // "Waypoint"; a route's name; a track's name, or "Track" for one
    // without; a second route or track of a name takes the name and " 2" (" 3",
    // ...), so each track of a file is an Area of its own.
    QString category;
    qint64 group = 0;                  // the point's route or track: 1 for the file's first, 2 for the next
    QDateTime time;                    // the point's time, when it has a valid one
    std::optional<double> elevation;   // <ele>, metres
    std::optional<double> depthMetres; // a Garmin extension's depth
    bool restored = false;
    GpxSite site;

    // The point as the PCX5 import takes it.
    PcxPoint pcxPoint() const;
};

// What a read gives: the points in file order (waypoints, routes and tracks as
// they come), or an error naming the file and the line; on an error no point
// is given. A document without a point says so in nothingToImport (empty
// otherwise), for the import to show instead of adding nothing silently.
struct GpxReadResult {
    std::vector<GpxPoint> points;
    QStringList routeNames;
    QString error;
    QString nothingToImport;
    bool ok() const { return error.isEmpty(); }
};

// The message of a document without points: "<file> holds no waypoints, routes
// or tracks Kelpo can read."; for one kind of point "<file> holds no
// waypoints Kelpo can read." ("no track points", "no route points").
QString GpxNothingToImport(const QString &fileName, std::optional<PcxKind> kind = std::nullopt);

// Reads a GPX 1.1 or 1.0 document: <wpt>, <rte>/<rtept> and
// <trk>/<trkseg>/<trkpt>, elements of other namespaces passed over. XML that
// is not well formed, a root that is not <gpx>, or a point whose lat or lon is
// missing, no number or out of range is an error "<file>, line <n>: ...".
GpxReadResult ReadGpxBytes(const QByteArray &bytes, const QString &fileName);

// Takes each point as it is read; false stops the read.
using GpxPointTaker = std::function<bool(GpxPoint &&)>;
// Reads a document as ReadGpxBytes does, handing each point to `take` as soon
// as it is read: a route's points once the route has ended, with its name.
// Returns what ReadGpxBytes gives as its error (empty when the document was
// read whole or `take` stopped it); points taken before a fault are not
// taken back, so the taker must undo them.
QString ReadGpxPoints(QIODevice &device, const QString &fileName, const GpxPointTaker &take, QStringList &routeNames);
GpxReadResult ReadGpxFile(const QString &path);

// What a GPX file holds, counted by reading it whole (the points are not
// kept), or the read's error.
struct GpxContent {
    qint64 waypoints = 0;
    qint64 routes = 0;
    qint64 routePoints = 0;
    qint64 tracks = 0;
    qint64 trackPoints = 0;
    QString error;
    // The kinds of point the file holds, in the order waypoints, routes, tracks.
    QList<PcxKind> kinds() const;
};
GpxContent ScanGpxFile(const QString &path);

} // namespace kelpo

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
struct GpxPoint {
    qint64 line = 0;                  // 1-based line of the point's element in the file
    PcxKind kind = PcxKind::Waypoint; // <wpt>, <trkpt> or <rtept>
    QString category;                 // "Waypoint", "Track" or the route's name
    QDateTime time;                   // the point's time, when it has a valid one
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

} // namespace kelpo

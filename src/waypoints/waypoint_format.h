#pragma once

#include <QByteArray>
#include <QString>

namespace kelpo {

// What a waypoint file holds, told by its content rather than its name.
enum class WaypointFormat { Pcx5, Gpx, Unknown };

// The bytes a file starts with (a few kilobytes are enough) as GPX: XML whose
// root element is <gpx> (a byte order mark, blanks, the XML declaration,
// comments and a document type may come first); or as PCX5: text whose first
// line that is not empty starts with one of the record letters H, I, M, U, W,
// T or R followed by a blank, a tab or the line end (read as UTF-16 after a
// UTF-16 byte order mark). Anything else, binary data included, is Unknown.
WaypointFormat DetectWaypointFormat(const QByteArray &head);

// Writes a whole waypoint file, replacing an existing file only once all of
// it is written. Returns an empty text on success, otherwise what went wrong,
// naming the path.
QString WriteWaypointFile(const QString &path, const QByteArray &bytes);

} // namespace kelpo

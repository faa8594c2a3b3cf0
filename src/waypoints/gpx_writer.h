#pragma once

#include "book/selection.h"
#include "platform/database.h"
#include "platform/field_text.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QVariant>

#include <functional>
#include <optional>
#include <vector>

namespace kelpo {

// The namespaces of a written file: GPX 1.1 and Kelpo's own extension, which
// keeps the fields GPX has no place for so that a Kelpo-to-Kelpo round trip
// loses nothing.
inline constexpr char kGpx11Namespace[] = "http://www.topografix.com/GPX/1/1";
inline constexpr char kGpx10Namespace[] = "http://www.topografix.com/GPX/1/0";
inline constexpr char kKelpoGpxNamespace[] = "urn:kelpo:gpx:site:1";
// Garmin's extension, which receivers read a waypoint's depth from.
inline constexpr char kGarminGpxNamespace[] = "http://www.garmin.com/xmlschemas/GpxExtensions/v3";

// The fields of a site a GPX point is made from, as the Book holds them (a
// null value stays null). Region, Area and Rating are the Book's Area,
// Category and SubCat columns.
struct GpxSite {
    qint64 id = 0;
    QVariant l1, lat, l2, lon, name, notes, sym1, siteType;
    QVariant region, area, rating, td1, td2, gri, depth, depthType;
};

// The line an import adds to a point's Notes for what a site has no field
// for: "Time 2024-05-01T12:00:00Z, elevation 12.5 m" (either part alone when
// the point has only one; empty for neither). The GPX export writes the
// point's <time> and <ele> from the last such line of a site's Notes, so
// they go out as they came in.
QString GpxPointLine(const QDateTime &time, std::optional<double> elevation);
struct GpxPointFacts {
    QDateTime time; // invalid when the Notes give none
    std::optional<double> elevation;
};
GpxPointFacts GpxPointFactsOf(QStringView notes);

// The sites of a selection in its order, with the fields the GPX points need.
std::vector<GpxSite> ReadGpxSites(Database &db, const Selection &selection);
// The listed sites in the list's order (a tab's record set, the export list);
// IDs the Book does not hold are passed over.
std::vector<GpxSite> ReadGpxSites(Database &db, const std::vector<qint64> &ids);

// A Book position text (ddmm.mmm, dddmm.mmm for a longitude; blanks ignored)
// with its hemisphere letter as signed decimal degrees: S and W negative, an
// empty or null letter read as N or W as the PCX5 export does. Nothing when
// the text is null or empty, not a number, or not a position (minutes of 60
// or more, more than 90 or 180 degrees).
std::optional<double> GpxDegrees(const QVariant &hemisphere, const QVariant &text, bool latitude);

// GpxDegrees of a site's fields as a writer reads them, quick for the plain
// ASCII texts nearly every Book holds. Both exports leave out a site whose
// position gives nothing here.
std::optional<double> PositionDegrees(const FieldText &hemisphere, const FieldText &text, bool latitude);

// Decimal degrees as the Book writes a position: the hemisphere letter and
// ddmm.mmm (latitude) or dddmm.mmm (longitude), the minutes rounded to three
// decimals. A Book text in that form read by GpxDegrees, written with
// GpxDegreesText and read back gives the same text.
struct BookPosition {
    QString hemisphere;
    QString text;
};
BookPosition BookPositionFromDegrees(double degrees, bool latitude);

// A time as a GPX file writes it: UTC, "2024-05-01T12:00:00Z" (milliseconds
// when it has them).
QString GpxTimeText(const QDateTime &time);

// Degrees as written in a file: nine decimals (a tenth of a millimetre), no
// exponent, trailing zeros kept.
QString GpxDegreesText(double degrees);

// The lists the export list writes.
enum class GpxList { Track, Route };

// A whole GPX 1.1 document: every site with a position as a <wpt>, dated
// `now` (or by the time its Notes carry, GpxPointFactsOf); its symbol as
// GarminSymbolName names it, its depth in a Garmin extension in metres when
// its unit is Meters, Feet or Fathoms. Sites without a position are left out, as in the PCX5 files;
// `skipped`, when given, receives their number.
QByteArray GpxWaypointDocument(const std::vector<GpxSite> &sites, const QDateTime &now, qint64 *skipped = nullptr);

// A whole GPX 1.1 document holding the sites in their order as one track
// (<trk><trkseg><trkpt>) or one route (<rte><rtept>) named `name`.
QByteArray GpxListDocument(GpxList list, const QString &name, const std::vector<GpxSite> &sites, const QDateTime &now,
                           qint64 *skipped = nullptr);

// The same two documents made from the listed sites (or a selection's) read
// straight from the Book in their order. `progress`, when given, is called
// after each site with the number of sites read so far.
struct GpxDocument {
    QByteArray bytes;
    qint64 written = 0; // points written
    qint64 skipped = 0; // sites left out for want of a position
};
GpxDocument GpxWaypointDocumentFromBook(Database &db, const std::vector<qint64> &ids, const QDateTime &now,
                                        const std::function<void(qint64)> &progress = {});
GpxDocument GpxWaypointDocumentFromBook(Database &db, const Selection &selection, const QDateTime &now,
                                        const std::function<void(qint64)> &progress = {});
GpxDocument GpxListDocumentFromBook(Database &db, const std::vector<qint64> &ids, GpxList list, const QString &name,
                                    const QDateTime &now, const std::function<void(qint64)> &progress = {});
GpxDocument GpxListDocumentFromBook(Database &db, const Selection &selection, GpxList list, const QString &name,
                                    const QDateTime &now, const std::function<void(qint64)> &progress = {});

// Writes the document, replacing an existing file only once all of it is
// written. Returns an empty text on success, otherwise what went wrong, naming
// the path.
QString WriteGpxFile(const QString &path, const QByteArray &document);

} // namespace kelpo

#include "waypoints/gpx_reader.h"

#include "waypoints/garmin_symbols.h"

#include <QBuffer>
#include <QFile>
#include <QHash>
#include <QLocale>
#include <QXmlStreamReader>

#include <cmath>
#include <iterator>

namespace kelpo {

namespace {

const QString kWaypoint = QStringLiteral("Waypoint");
const QString kTrack = QStringLiteral("Track");

// Thrown inside the read to stop at the first fault; carries the line.
struct ReadFault {
    qint64 line;
    QString what;
};

// Thrown inside the read when the taker of the points asks it to stop.
struct ReadStopped {};

class Reader {
  public:
    // The reader decodes the device's bytes a piece at a time as it goes.
    Reader(QIODevice *device, const GpxPointTaker &take) : xml_(device), take_(take)
    {
        namesSeen_.insert(QStringLiteral("waypoint"), 1); // the waypoints' Area
    }

    void read(QStringList &routeNames)
    {
        if (!xml_.readNextStartElement())
            fail(QStringLiteral("no GPX document"));
        if (xml_.name() != QLatin1String("gpx") || !isGpx(xml_.namespaceUri()))
            fail(QStringLiteral("the document is not GPX 1.1 or 1.0 (root <%1>)").arg(xml_.qualifiedName().left(40)));
        gpx_ = xml_.namespaceUri().toString();
        while (xml_.readNextStartElement()) {
            if (!mine()) {
                xml_.skipCurrentElement();
            } else if (xml_.name() == QLatin1String("wpt")) {
                give(point(PcxKind::Waypoint, kWaypoint));
            } else if (xml_.name() == QLatin1String("rte")) {
                QString name;
                std::vector<GpxPoint> route;
                const qint64 group = ++groups_;
                while (xml_.readNextStartElement()) {
                    if (mine() && xml_.name() == QLatin1String("name"))
                        name = text();
                    else if (mine() && xml_.name() == QLatin1String("rtept"))
                        route.push_back(point(PcxKind::Route, QString()));
                    else
                        xml_.skipCurrentElement();
                }
                name = name.trimmed();
                if (!name.isEmpty()) {
                    name = unique(name);
                    routeNames << name;
                }
                for (GpxPoint &p : route) {
                    p.category = name;
                    p.group = group;
                    give(std::move(p));
                }
            } else if (xml_.name() == QLatin1String("trk")) {
                // The name comes before the segments; a track without one is
                // "Track".
                QString name, area;
                const qint64 group = ++groups_;
                while (xml_.readNextStartElement()) {
                    if (mine() && xml_.name() == QLatin1String("name") && name.isEmpty()) {
                        name = text().trimmed();
                        continue;
                    }
                    if (!mine() || xml_.name() != QLatin1String("trkseg")) {
                        xml_.skipCurrentElement();
                        continue;
                    }
                    if (area.isEmpty())
                        area = unique(name.isEmpty() ? kTrack : name);
                    while (xml_.readNextStartElement()) {
                        if (mine() && xml_.name() == QLatin1String("trkpt")) {
                            GpxPoint p = point(PcxKind::Track, area);
                            p.group = group;
                            give(std::move(p));
                        } else {
                            xml_.skipCurrentElement();
                        }
                    }
                }
            } else {
                xml_.skipCurrentElement();
            }
        }
        // Reading on to the end finds faults after the last point (an unclosed
        // tag, text after the root).
        while (!xml_.atEnd())
            xml_.readNext();
        check();
    }

  private:
    // The name of a route or track, or the name and " 2" (" 3", ...) when an
    // earlier one of the file had it (in any case): each is an Area of its own.
    QString unique(const QString &name)
    {
        const int seen = ++namesSeen_[name.toCaseFolded()];
        return seen == 1 ? name : QStringLiteral("%1 %2").arg(name).arg(seen);
    }

    static bool isGpx(QStringView ns)
    {
        return ns == QLatin1String(kGpx11Namespace) || ns == QLatin1String(kGpx10Namespace);
    }
    bool mine() const { return xml_.namespaceUri() == gpx_; }
    void give(GpxPoint &&p)
    {
        if (!take_(std::move(p)))
            throw ReadStopped{};
    }

    [[noreturn]] void fail(const QString &what) { throw ReadFault{xml_.lineNumber(), what}; }

    void check()
    {
        if (xml_.hasError())
            fail(xml_.errorString());
    }

    QString text()
    {
        const QString t = xml_.readElementText(QXmlStreamReader::IncludeChildElements);
        check();
        return t;
    }

    double coordinate(const char *attribute, double limit)
    {
        const QStringView value = xml_.attributes().value(QLatin1String(attribute));
        const QString what =
            QLatin1String(attribute) == QLatin1String("lat") ? QStringLiteral("latitude") : QStringLiteral("longitude");
        if (value.isNull())
            fail(QStringLiteral("the point has no %1").arg(what));
        bool ok = false;
        const double v = QLocale::c().toDouble(value.trimmed(), &ok);
        if (!ok || !std::isfinite(v))
            fail(QStringLiteral("the %1 \"%2\" is not a number").arg(what, value.left(40)));
        if (std::fabs(v) > limit)
            fail(QStringLiteral("the %1 %2 is out of range").arg(what, value.left(40)));
        return v;
    }

    // A number a text holds, within what a Book field keeps.
    static std::optional<double> number(const QString &text)
    {
        bool ok = false;
        const double v = QLocale::c().toDouble(text.trimmed(), &ok);
        if (!ok || !std::isfinite(v) || std::fabs(v) > 1e9)
            return std::nullopt;
        return v;
    }

    // Looks for a depth anywhere inside another program's extension (Garmin
    // writes <gpxx:WaypointExtension><gpxx:Depth>, <gpxtpx:depth> in a track
    // point's), in metres.
    void otherExtension(GpxPoint &p, int level = 0)
    {
        while (xml_.readNextStartElement()) {
            if (xml_.name().compare(QLatin1String("Depth"), Qt::CaseInsensitive) == 0) {
                if (const std::optional<double> depth = number(text()))
                    p.depthMetres = *depth;
            } else if (level < 8) {
                otherExtension(p, level + 1);
            } else {
                xml_.skipCurrentElement();
            }
        }
    }

    void extension(GpxPoint &p, double lat, double lon)
    {
        GpxSite &s = p.site;
        QString l1, latText, l2, lonText;
        bool hasLat = false, hasLon = false;
        while (xml_.readNextStartElement()) {
            if (xml_.namespaceUri() != QLatin1String(kKelpoGpxNamespace) || xml_.name() != QLatin1String("site")) {
                otherExtension(p);
                continue;
            }
            p.restored = true;
            while (xml_.readNextStartElement()) {
                if (xml_.namespaceUri() != QLatin1String(kKelpoGpxNamespace)) {
                    xml_.skipCurrentElement();
                    continue;
                }
                // The name is looked at before the text is read: reading moves
                // the reader on.
                static constexpr QLatin1StringView fields[] = {
                    QLatin1StringView("region"),   QLatin1StringView("area"),  QLatin1StringView("rating"),
                    QLatin1StringView("siteType"), QLatin1StringView("name"),  QLatin1StringView("notes"),
                    QLatin1StringView("sym1"),     QLatin1StringView("td1"),   QLatin1StringView("td2"),
                    QLatin1StringView("gri"),      QLatin1StringView("depth"), QLatin1StringView("depthType"),
                    QLatin1StringView("l1"),       QLatin1StringView("lat"),   QLatin1StringView("l2"),
                    QLatin1StringView("lon")};
                const QStringView field = xml_.name();
                qsizetype i = 0;
                while (i < qsizetype(std::size(fields)) && field != fields[i])
                    ++i;
                const QString value = text();
                QVariant *targets[] = {&s.region, &s.area, &s.rating, &s.siteType, &s.name,  &s.notes,
                                       &s.sym1,   &s.td1,  &s.td2,    &s.gri,      &s.depth, &s.depthType};
                if (i < 12)
                    *targets[i] = value;
                else if (i == 12)
                    l1 = value;
                else if (i == 13)
                    latText = value, hasLat = true;
                else if (i == 14)
                    l2 = value;
                else if (i == 15)
                    lonText = value, hasLon = true;
            }
        }
        check();
        // The stored texts come back only while they still name this point:
        // another program may have moved it and kept the extension.
        auto same = [](std::optional<double> stored, double degrees) {
            return stored && std::fabs(*stored - degrees) < 1e-6;
        };
        if (hasLat && same(GpxDegrees(l1, latText, true), lat)) {
            s.l1 = l1;
            s.lat = latText;
        }
        if (hasLon && same(GpxDegrees(l2, lonText, false), lon)) {
            s.l2 = l2;
            s.lon = lonText;
        }
    }

    GpxPoint point(PcxKind kind, const QString &category)
    {
        GpxPoint p;
        p.line = xml_.lineNumber();
        p.kind = kind;
        p.category = category;
        const double lat = coordinate("lat", 90);
        const double lon = coordinate("lon", 180);
        const BookPosition la = BookPositionFromDegrees(lat, true);
        const BookPosition lo = BookPositionFromDegrees(lon, false);
        p.site.l1 = la.hemisphere;
        p.site.lat = la.text;
        p.site.l2 = lo.hemisphere;
        p.site.lon = lo.text;
        while (xml_.readNextStartElement()) {
            const QStringView n = xml_.name();
            if (!mine()) {
                xml_.skipCurrentElement();
            } else if (n == QLatin1String("name")) {
                p.site.name = text();
            } else if (n == QLatin1String("desc")) {
                p.site.notes = text();
            } else if (n == QLatin1String("type")) {
                p.site.siteType = text();
            } else if (n == QLatin1String("sym")) {
                if (const std::optional<int> sym = KelpoSymbolOf(text()))
                    p.site.sym1 = *sym;
            } else if (n == QLatin1String("ele")) {
                p.elevation = number(text());
            } else if (n == QLatin1String("time")) {
                const QDateTime t = QDateTime::fromString(text().trimmed(), Qt::ISODateWithMs);
                if (t.isValid())
                    p.time = t;
            } else if (n == QLatin1String("extensions")) {
                extension(p, lat, lon);
            } else {
                xml_.skipCurrentElement();
            }
        }
        check();
        return p;
    }

    QXmlStreamReader xml_;
    const GpxPointTaker &take_;
    QString gpx_;
    qint64 groups_ = 0;
    QHash<QString, int> namesSeen_;
};

} // namespace

PcxPoint GpxPoint::pcxPoint() const
{
    PcxPoint p;
    p.line = line;
    p.l1 = site.l1.toString();
    p.lat = site.lat.toString();
    p.l2 = site.l2.toString();
    p.lon = site.lon.toString();
    p.name = site.name.toString();
    p.sym1 = site.sym1;
    p.category = category;
    return p;
}

QString GpxNothingToImport(const QString &fileName, std::optional<PcxKind> kind)
{
    if (!kind)
        return QStringLiteral("%1 holds no waypoints, routes or tracks Kelpo can read.").arg(fileName);
    static const char *const points[] = {"waypoints", "track points", "route points"};
    return QStringLiteral("%1 holds no %2 Kelpo can read.").arg(fileName, QLatin1String(points[int(*kind)]));
}

QString ReadGpxPoints(QIODevice &device, const QString &fileName, const GpxPointTaker &take, QStringList &routeNames)
{
    try {
        Reader reader(&device, take);
        reader.read(routeNames);
    } catch (const ReadStopped &) {
        return {};
    } catch (const ReadFault &fault) {
        QString what = fault.what;
        while (what.endsWith(QLatin1Char('.')))
            what.chop(1);
        return QStringLiteral("%1, line %2: %3.").arg(fileName).arg(fault.line).arg(what);
    }
    return {};
}

GpxReadResult ReadGpxBytes(const QByteArray &bytes, const QString &fileName)
{
    GpxReadResult result;
    // The bytes are read through a buffer device, so that the reader decodes
    // them a piece at a time as it goes: handed the whole array it decodes a
    // large file at once, which takes twice as long.
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    result.error = ReadGpxPoints(
        buffer, fileName,
        [&](GpxPoint &&p) {
            result.points.push_back(std::move(p));
            return true;
        },
        result.routeNames);
    if (!result.error.isEmpty()) {
        result.points.clear();
        result.routeNames.clear();
    } else if (result.points.empty()) {
        result.nothingToImport = GpxNothingToImport(fileName);
    }
    return result;
}

QList<PcxKind> GpxContent::kinds() const
{
    QList<PcxKind> kinds;
    if (waypoints > 0)
        kinds << PcxKind::Waypoint;
    if (routePoints > 0)
        kinds << PcxKind::Route;
    if (trackPoints > 0)
        kinds << PcxKind::Track;
    return kinds;
}

GpxContent ScanGpxFile(const QString &path)
{
    GpxContent content;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        content.error = QStringLiteral("Cannot read %1: %2").arg(path, file.errorString());
        return content;
    }
    qint64 lastGroup = 0;
    QStringList routeNames;
    content.error = ReadGpxPoints(
        file, path,
        [&](GpxPoint &&p) {
            switch (p.kind) {
            case PcxKind::Waypoint:
                ++content.waypoints;
                break;
            case PcxKind::Route:
                ++content.routePoints;
                break;
            case PcxKind::Track:
                ++content.trackPoints;
                break;
            }
            if (p.group != lastGroup && p.kind != PcxKind::Waypoint)
                ++(p.kind == PcxKind::Route ? content.routes : content.tracks);
            lastGroup = p.group;
            return true;
        },
        routeNames);
    if (!content.error.isEmpty())
        content = GpxContent{0, 0, 0, 0, 0, content.error};
    return content;
}

GpxReadResult ReadGpxFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        GpxReadResult failed;
        failed.error = QStringLiteral("Cannot read %1: %2").arg(path, file.errorString());
        return failed;
    }
    return ReadGpxBytes(file.readAll(), path);
}

} // namespace kelpo

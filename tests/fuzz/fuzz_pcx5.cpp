// libFuzzer target of the PCX5 reader: each input is read as a waypoint, a
// track and a route file. Besides what the sanitizers catch, it stops on a
// read that breaks the reader's promises: a failed read gives no point and
// names the file and line, the points come in file order, every point taken
// holds a position the import and the GPX export can use and a name that is
// neither blank nor padded, and the kinds the file is told to hold are the
// kinds its parts give points of.
#include "waypoints/gpx_writer.h"
#include "waypoints/pcx5_reader.h"

#include <cstdio>
#include <cstdlib>

using namespace kelpo;

namespace {

void require(bool ok, const char *what, const QByteArray &detail = QByteArray())
{
    if (ok)
        return;
    std::fprintf(stderr, "PCX5 read broke its promise: %s %s\n", what, detail.constData());
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    const QString fileName = QStringLiteral("fuzz.pcx");
    for (PcxKind kind : {PcxKind::Waypoint, PcxKind::Track, PcxKind::Route}) {
        const PcxReadResult r = ReadPcxText(bytes, kind, fileName);
        if (!r.ok()) {
            require(r.points.empty() && r.routeNames.isEmpty(), "points given with an error");
            require(r.error.startsWith(fileName + QStringLiteral(", line ")), "error without file and line",
                    r.error.toUtf8());
            continue;
        }
        qint64 line = 0;
        for (const PcxPoint &p : r.points) {
            require(p.line > line, "points out of file order");
            line = p.line;
            require(GpxDegrees(p.l1, p.lat, true).has_value(), "latitude taken that is no position",
                    (p.l1 + p.lat).toUtf8());
            require(GpxDegrees(p.l2, p.lon, false).has_value(), "longitude taken that is no position",
                    (p.l2 + p.lon).toUtf8());
            require(kind == PcxKind::Route || p.category == (kind == PcxKind::Track ? "Track" : "Waypoint"),
                    "wrong category");
            require(!p.name.isEmpty() && p.name == p.name.trimmed(), "a blank or padded name", p.name.toUtf8());
            require(p.lat == p.lat.trimmed() && p.lon == p.lon.trimmed(), "a padded position",
                    (p.lat + p.lon).toUtf8());
        }
    }
    const PcxContent content = ScanPcxText(bytes);
    const PcxReadResult parts = ReadPcxParts(bytes, content.kinds(), fileName);
    if (parts.ok()) {
        require(qint64(parts.points.size()) == content.waypoints + content.routePoints + content.trackPoints,
                "the parts read do not hold the points counted");
        qint64 line = 0;
        for (const PcxPoint &p : parts.points) {
            require(p.line > line, "parts out of file order");
            line = p.line;
        }
    }
    return 0;
}

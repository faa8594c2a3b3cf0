// libFuzzer target of the GPX reader. Besides what the sanitizers catch, it
// stops on a read that breaks the reader's promises: a failed read gives no
// point and names the file and line; every point holds Book position texts
// that name a position; and the points written out again as a waypoint
// document read back as the same points with the same names.
#include "waypoints/gpx_reader.h"
#include "waypoints/gpx_writer.h"

#include <cstdio>
#include <cstdlib>

using namespace kelpo;

namespace {

void require(bool ok, const char *what, const QByteArray &detail = QByteArray())
{
    if (ok)
        return;
    std::fprintf(stderr, "GPX read broke its promise: %s %s\n", what, detail.constData());
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    const QString fileName = QStringLiteral("fuzz.gpx");
    const GpxReadResult r = ReadGpxBytes(bytes, fileName);
    if (!r.ok()) {
        require(r.points.empty() && r.routeNames.isEmpty(), "points given with an error");
        require(r.error.startsWith(fileName + QStringLiteral(", line ")), "error without file and line",
                r.error.toUtf8());
        return 0;
    }
    std::vector<GpxSite> sites;
    for (const GpxPoint &p : r.points) {
        require(GpxDegrees(p.site.l1, p.site.lat, true).has_value(), "latitude that is no position",
                (p.site.l1.toString() + p.site.lat.toString()).toUtf8());
        require(GpxDegrees(p.site.l2, p.site.lon, false).has_value(), "longitude that is no position",
                (p.site.l2.toString() + p.site.lon.toString()).toUtf8());
        require(p.restored || p.site.sym1.isNull() || (p.site.sym1.toInt() >= 0 && p.site.sym1.toInt() <= 19),
                "a symbol Kelpo has not", p.site.sym1.toString().toUtf8());
        sites.push_back(p.site);
    }
    qint64 skipped = -1;
    const QByteArray again =
        GpxWaypointDocument(sites, QDateTime(QDate(1998, 1, 5), QTime(14, 5, 37), Qt::UTC), &skipped);
    require(skipped == 0, "a point read could not be written");
    const GpxReadResult back = ReadGpxBytes(again, fileName);
    require(back.ok(), "the written document does not read", back.error.toUtf8());
    require(back.points.size() == r.points.size(), "a different number of points read back");
    for (size_t i = 0; i < back.points.size(); ++i)
        require(back.points[i].site.name == r.points[i].site.name, "a name changed on the way back",
                r.points[i].site.name.toString().toUtf8());
    return 0;
}

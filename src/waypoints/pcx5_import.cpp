#include "waypoints/pcx5_import.h"

#include "waypoints/import_region.h"

#include <QLocale>

namespace kelpo {

namespace {

const QString kImport = QStringLiteral("Import");

} // namespace

QString PcxImportStamp(const QDateTime &now)
{
    return QLocale::c().toString(now, QStringLiteral("M/d/yyyy h:mm:ss AP"));
}

PcxImportResult ImportPcxPoints(Database &db, PcxKind kind, const std::vector<PcxPoint> &points, const QDateTime &now,
                                const ImportProgress &progress)
{
    static const char *const notes[] = {"Imported waypoint on ", "Imported Track on ", "Imported Route on "};
    const QString note = QLatin1String(notes[int(kind)]) + PcxImportStamp(now);
    Transaction tx(db);
    ImportRegion region(db);
    region.ensureArea(kind == PcxKind::Waypoint ? QStringLiteral("Waypoint")
                      : kind == PcxKind::Track  ? QStringLiteral("Track")
                                                : QString());
    for (const PcxPoint &p : points) {
        if (kind == PcxKind::Route)
            region.ensureArea(p.category);
        SiteFields f;
        f.insert(QStringLiteral("L1"), p.l1);
        f.insert(QStringLiteral("LAT"), p.lat);
        f.insert(QStringLiteral("L2"), p.l2);
        f.insert(QStringLiteral("LON"), p.lon);
        f.insert(QStringLiteral("Name"), p.name);
        f.insert(QStringLiteral("Sym1"), p.sym1);
        f.insert(QStringLiteral("Source"), kind == PcxKind::Waypoint ? p.source : kImport);
        f.insert(QStringLiteral("Notes"), note);
        region.add(p.category, std::move(f));
        if (progress && !progress(region.added())) {
            tx.rollback();
            return PcxImportResult{0, false, true};
        }
    }
    region.flush();
    tx.commit();
    return PcxImportResult{region.added(), region.groupingsAdded()};
}

} // namespace kelpo

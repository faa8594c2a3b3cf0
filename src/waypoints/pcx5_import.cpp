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

PcxImportResult ImportPcxPoints(Database &db, const std::vector<PcxPoint> &points, const QDateTime &now,
                                const ImportProgress &progress)
{
    static const char *const notes[] = {"Imported waypoint on ", "Imported Track on ", "Imported Route on "};
    const QString stamp = PcxImportStamp(now);
    Transaction tx(db);
    ImportRegion region(db);
    region.ensureArea(QString());
    for (const PcxPoint &p : points) {
        const PcxKind kind = p.kind;
        const QString note = QLatin1String(notes[int(kind)]) + stamp;
        region.ensureArea(p.category);
        ImportSite site;
        site.area = p.category;
        site.l1 = p.l1;
        site.lat = p.lat;
        site.l2 = p.l2;
        site.lon = p.lon;
        site.name = p.name;
        site.sym1 = p.sym1;
        site.source = kind == PcxKind::Waypoint ? p.source : kImport;
        // The identifier is kept whole in the Notes, whatever names the site.
        site.notes = p.ident.isEmpty() ? note : note + QStringLiteral(", identifier ") + p.ident;
        region.add(std::move(site));
        if (progress && !progress(region.added())) {
            tx.rollback();
            return PcxImportResult{0, false, true};
        }
    }
    region.flush();
    tx.commit();
    return PcxImportResult{region.added(), region.groupingsAdded(), false, region.cut()};
}

} // namespace kelpo

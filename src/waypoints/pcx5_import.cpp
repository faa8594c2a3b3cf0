#include "waypoints/pcx5_import.h"

#include "book/groupings.h"
#include "book/sites.h"

#include <QLocale>

namespace kelpo {

namespace {

const QString kImport = QStringLiteral("Import");

QVariant textOrNull(const QString &text) { return text.isEmpty() ? QVariant() : QVariant(text); }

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
    PcxImportResult result;
    Transaction tx(db);
    auto ensure = [&](const QString &area) {
        if (AddMissingGroupings(db, GroupingTexts{kImport, area, QString(), kImport}).any)
            result.groupingsAdded = true;
    };
    ensure(kind == PcxKind::Waypoint ? QStringLiteral("Waypoint")
           : kind == PcxKind::Track  ? QStringLiteral("Track")
                                     : QString());
    QString lastArea;
    for (const PcxPoint &p : points) {
        if (kind == PcxKind::Route && p.category != lastArea) {
            lastArea = p.category;
            if (!lastArea.trimmed().isEmpty())
                ensure(lastArea);
        }
        SiteFields f;
        f.insert(QStringLiteral("Area"), kImport);
        f.insert(QStringLiteral("Category"), textOrNull(p.category));
        f.insert(QStringLiteral("SiteType"), kImport);
        f.insert(QStringLiteral("L1"), p.l1);
        f.insert(QStringLiteral("LAT"), p.lat);
        f.insert(QStringLiteral("L2"), p.l2);
        f.insert(QStringLiteral("LON"), p.lon);
        f.insert(QStringLiteral("Name"), p.name);
        f.insert(QStringLiteral("Sym1"), p.sym1);
        f.insert(QStringLiteral("Source"), kind == PcxKind::Waypoint ? p.source : kImport);
        f.insert(QStringLiteral("Notes"), note);
        InsertSite(db, f);
        ++result.added;
        if (progress && !progress(result.added)) {
            tx.rollback();
            return PcxImportResult{0, false, true};
        }
    }
    tx.commit();
    return result;
}

} // namespace kelpo

#include "waypoints/gpx_import.h"

#include "waypoints/import_region.h"

#include <QLocale>

#include <cmath>

namespace kelpo {

namespace {

bool isBlank(const QVariant &v) { return v.isNull() || v.toString().trimmed().isEmpty(); }

// A number field from the text a file carried; empty when it is no number.
QVariant number(const QVariant &v, bool whole)
{
    if (isBlank(v))
        return {};
    if (v.typeId() == QMetaType::Int || v.typeId() == QMetaType::LongLong || v.typeId() == QMetaType::Double)
        return v;
    bool ok = false;
    const QString text = v.toString().trimmed();
    if (whole) {
        const int n = QLocale::c().toInt(text, &ok);
        return ok ? QVariant(n) : QVariant();
    }
    const double d = QLocale::c().toDouble(text, &ok);
    return ok && std::isfinite(d) ? QVariant(d) : QVariant();
}

// A point's name; one from another program without a name but with a time
// is named by its date and time, as a PCX5 track point is.
QVariant gpxName(const GpxPoint &p)
{
    if (!isBlank(p.site.name) || p.restored || !p.time.isValid())
        return p.site.name;
    return QLocale::c().toString(p.time.toLocalTime(), QStringLiteral("dd-MMM-yy HH:mm:ss"));
}

// The first line of an imported point's Notes for each kind of point, the
// stamp made once for a whole import instead of once per point.
struct ImportLines {
    explicit ImportLines(const QDateTime &now)
    {
        static const char *const lines[] = {"Imported waypoint on ", "Imported Track on ", "Imported Route on "};
        const QString stamp = PcxImportStamp(now);
        for (int i = 0; i < 3; ++i)
            byKind[i] = QLatin1String(lines[i]) + stamp;
    }
    QString byKind[3];
};

QString importNotes(const GpxPoint &point, const ImportLines &lines)
{
    QString line = lines.byKind[int(point.kind)];
    QStringList from;
    if (!isBlank(point.site.region))
        from << QStringLiteral("Region ") + point.site.region.toString();
    if (!isBlank(point.site.area))
        from << QStringLiteral("Area ") + point.site.area.toString();
    if (!isBlank(point.site.siteType))
        from << QStringLiteral("Site Type ") + point.site.siteType.toString();
    if (!from.isEmpty())
        line += QStringLiteral(" from ") + from.join(QStringLiteral(", "));
    if (isBlank(point.site.notes))
        return line;
    return point.site.notes.toString() + QStringLiteral("\r\n") + line;
}

} // namespace

QString GpxImportNotes(const GpxPoint &point, const QDateTime &now) { return importNotes(point, ImportLines(now)); }

PcxImportResult ImportGpxPoints(Database &db, const std::vector<GpxPoint> &points, const QDateTime &now,
                                const ImportProgress &progress)
{
    const ImportLines lines(now);
    Transaction tx(db);
    ImportRegion region(db);
    region.ensureArea(QString());
    for (const GpxPoint &p : points) {
        region.ensureArea(p.category);
        const GpxSite &s = p.site;
        SiteFields f;
        f.insert(QStringLiteral("L1"), s.l1);
        f.insert(QStringLiteral("LAT"), s.lat);
        f.insert(QStringLiteral("L2"), s.l2);
        f.insert(QStringLiteral("LON"), s.lon);
        f.insert(QStringLiteral("Name"), gpxName(p));
        f.insert(QStringLiteral("Sym1"), number(s.sym1, true));
        f.insert(QStringLiteral("Source"), QStringLiteral("Import"));
        f.insert(QStringLiteral("Notes"), importNotes(p, lines));
        f.insert(QStringLiteral("SubCat"), isBlank(s.rating) ? QVariant() : s.rating);
        f.insert(QStringLiteral("TD1"), number(s.td1, false));
        f.insert(QStringLiteral("TD2"), number(s.td2, false));
        f.insert(QStringLiteral("GRI"), isBlank(s.gri) ? QVariant() : s.gri);
        f.insert(QStringLiteral("Depth"), number(s.depth, false));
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

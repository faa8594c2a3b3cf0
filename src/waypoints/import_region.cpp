#include "waypoints/import_region.h"

#include "book/groupings.h"

namespace kelpo {

namespace {

const QString kImport = QStringLiteral("Import");
const QStringList kColumns{"Area", "Category", "SiteType", "L1",     "LAT", "L2",  "LON", "Name",
                           "Sym1", "Source",   "Notes",    "SubCat", "TD1", "TD2", "GRI", "Depth"};

} // namespace

ImportRegion::ImportRegion(Database &db) : db_(db), log_(db), inserter_(db, kColumns) {}

void ImportRegion::ensureArea(const QString &area)
{
    const QString name = area.trimmed().isEmpty() ? QString() : area;
    if (ensured_.contains(name))
        return;
    if (AddMissingGroupings(db_, GroupingTexts{kImport, name, QString(), kImport}).any)
        groupingsAdded_ = true;
    ensured_.insert(name);
}

void ImportRegion::add(ImportSite &&site)
{
    const QVariant import(kImport);
    const QVariant values[] = {import,     site.area.isEmpty() ? QVariant() : QVariant(site.area),
                               import,     site.l1,
                               site.lat,   site.l2,
                               site.lon,   site.name,
                               site.sym1,  site.source,
                               site.notes, site.subCat,
                               site.td1,   site.td2,
                               site.gri,   site.depth};
    static_assert(std::size(values) == 16);
    inserter_.add(values);
    ++added_;
}

void ImportRegion::flush()
{
    inserter_.flush();
    log_.finish();
}

} // namespace kelpo

#include "waypoints/import_region.h"

#include "book/groupings.h"

namespace kelpo {

namespace {
const QString kImport = QStringLiteral("Import");
}

void ImportRegion::ensureArea(const QString &area)
{
    const QString name = area.trimmed().isEmpty() ? QString() : area;
    if (ensured_.contains(name))
        return;
    if (AddMissingGroupings(db_, GroupingTexts{kImport, name, QString(), kImport}).any)
        groupingsAdded_ = true;
    ensured_.insert(name);
}

void ImportRegion::add(const QString &area, SiteFields fields)
{
    fields.insert(QStringLiteral("Area"), kImport);
    fields.insert(QStringLiteral("Category"), area.isEmpty() ? QVariant() : QVariant(area));
    fields.insert(QStringLiteral("SiteType"), kImport);
    inserter_.add(fields);
    ++added_;
}

} // namespace kelpo

#include "waypoints/import_region.h"

#include "book/groupings.h"

namespace kelpo {

namespace {

const QString kImport = QStringLiteral("Import");
const QStringList kColumns{"Area",   "Category", "SiteType", "L1",  "LAT", "L2",  "LON",   "Name",     "Sym1",
                           "Source", "Notes",    "SubCat",   "TD1", "TD2", "GRI", "Depth", "DepthType"};

// The text cut to `length` characters (a surrogate pair is not split);
// `cut` counts it when it was longer.
QString capped(const QString &text, qsizetype length, qint64 &cut)
{
    if (text.size() <= length)
        return text;
    ++cut;
    if (text.at(length - 1).isHighSurrogate())
        --length;
    return text.left(length);
}

void cap(QVariant &value, qsizetype length, qint64 &cut)
{
    if (value.typeId() == QMetaType::QString && value.toString().size() > length)
        value = capped(value.toString(), length, cut);
}

} // namespace

QString ImportCutText(qint64 cut)
{
    if (cut <= 0)
        return QString();
    return (cut == 1 ? QStringLiteral("1 text longer than Kelpo keeps was cut")
                     : QStringLiteral("%1 texts longer than Kelpo keeps were cut").arg(cut)) +
           QStringLiteral(" (names to %1 characters, notes to 65,535).").arg(kImportNameLength);
}

ImportRegion::ImportRegion(Database &db) : db_(db), log_(db), inserter_(db, kColumns) {}

void ImportRegion::ensureArea(const QString &area)
{
    qint64 ignored = 0;
    const QString name = area.trimmed().isEmpty() ? QString() : capped(area, kImportNameLength, ignored);
    if (ensured_.contains(name))
        return;
    if (AddMissingGroupings(db_, GroupingTexts{kImport, name, QString(), kImport}).any)
        groupingsAdded_ = true;
    ensured_.insert(name);
}

void ImportRegion::add(ImportSite &&site)
{
    cut_ += site.cut;
    site.area = capped(site.area, kImportNameLength, cut_);
    for (QVariant *text : {&site.name, &site.subCat, &site.gri, &site.depthType})
        cap(*text, kImportNameLength, cut_);
    cap(site.source, kImportSourceLength, cut_);
    cap(site.notes, kImportNotesLength, cut_);
    const QVariant import(kImport);
    const QVariant values[] = {import,        site.area.isEmpty() ? QVariant() : QVariant(site.area),
                               import,        site.l1,
                               site.lat,      site.l2,
                               site.lon,      site.name,
                               site.sym1,     site.source,
                               site.notes,    site.subCat,
                               site.td1,      site.td2,
                               site.gri,      site.depth,
                               site.depthType};
    static_assert(std::size(values) == 17);
    inserter_.add(values);
    ++added_;
}

void ImportRegion::flush()
{
    inserter_.flush();
    log_.finish();
}

} // namespace kelpo

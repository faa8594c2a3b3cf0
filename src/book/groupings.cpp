#include "book/groupings.h"

#include "platform/like.h"
#include "platform/text_order.h"

#include <algorithm>

namespace kelpo {
namespace {

// A grouping item matches only itself (case-insensitively), whatever characters it holds.
QVariant same(const QString &item) { return QString::fromStdString(LikeLiteral(item.toStdString())); }

// Each grouping's lookup table and its column; Categories also names its Region.
struct GroupingTable {
    const char *table;
    const char *column;
};
const GroupingTable kTables[4] = {
    {"Area", "Area"}, {"Categories", "Category"}, {"SubCat", "SubCat"}, {"SiteTypes", "SiteType"}};
const char *const kRecordColumns[4] = {"Records.Area", "Records.Category", "Records.SubCat", "Records.SiteType"};

const GroupingTable &tableOf(Grouping g) { return kTables[int(g)]; }

QStringList column(Database &db, const QString &sql, const QVariantList &params = {})
{
    QStringList out;
    Statement st = db.prepare(sql);
    st.bindAll(params);
    while (st.step()) {
        const QVariant v = st.value(0);
        if (!v.isNull())
            out << v.toString();
    }
    return out;
}

bool holds(Database &db, Grouping g, const QString &item)
{
    const GroupingTable &t = tableOf(g);
    return db
        .scalar(QStringLiteral("SELECT 1 FROM %1 WHERE %2 LIKE ? LIMIT 1")
                    .arg(QLatin1String(t.table), QLatin1String(t.column)),
                {same(item)})
        .isValid();
}

} // namespace

QStringList GroupingItems(Database &db, GroupingList list)
{
    static const char *const statements[5] = {
        "SELECT DISTINCT Area.Area COLLATE KelpoText FROM Area ORDER BY 1",
        "SELECT DISTINCT Categories.Category COLLATE KelpoText FROM Categories ORDER BY 1",
        "SELECT DISTINCT SubCat.SubCat COLLATE KelpoText FROM SubCat ORDER BY 1",
        "SELECT DISTINCT SiteTypes.SiteType COLLATE KelpoText FROM SiteTypes ORDER BY 1",
        "SELECT DISTINCT UOM.UOM COLLATE KelpoText FROM UOM ORDER BY 1",
    };
    return column(db, QString::fromLatin1(statements[int(list)]));
}

QStringList AreasOfRegion(Database &db, const QString &region)
{
    return column(
        db,
        QStringLiteral("SELECT Categories.Category FROM Categories WHERE Categories.Area = ? COLLATE KelpoText "
                       "ORDER BY Categories.Category COLLATE KelpoText"),
        {region});
}

// The inner NOCASE pass reads the grouping index and leaves one spelling per
// ASCII case; the outer pass merges the texts that are the same and orders them.
QStringList RegionsInUse(Database &db, const Selection &within)
{
    const QString where =
        within.isEverySite() ? QString() : QStringLiteral(" WHERE (") + within.condition() + QLatin1Char(')');
    return column(
        db,
        QStringLiteral("SELECT DISTINCT Area COLLATE KelpoText FROM (SELECT DISTINCT Records.Area COLLATE NOCASE "
                       "AS Area FROM Records%1) ORDER BY 1")
            .arg(where),
        within.params());
}

QStringList GroupingValues(Database &db, Grouping grouping, const Selection &within)
{
    QString sql = QStringLiteral("SELECT DISTINCT %1 COLLATE KelpoText FROM Records")
                      .arg(QLatin1String(kRecordColumns[int(grouping)]));
    if (!within.isEverySite())
        sql += QStringLiteral(" WHERE ") + within.condition();
    return column(db, sql + QStringLiteral(" ORDER BY 1"), within.params());
}

GroupingsAdded AddMissingGroupings(Database &db, const GroupingTexts &items)
{
    GroupingsAdded added;
    const QString &region = items[0];
    if (!region.isEmpty() && !holds(db, Grouping::Region, region)) {
        db.execute(QStringLiteral("INSERT INTO Area (Area) VALUES (?)"), {region});
        added.any = true;
        added.region = true;
    }
    if (!items[1].isEmpty() && !holds(db, Grouping::Area, items[1])) {
        db.execute(QStringLiteral("INSERT INTO Categories (Category, Area) VALUES (?, ?)"), {items[1], region});
        added.any = true;
    }
    if (!items[2].isEmpty() && !holds(db, Grouping::Rating, items[2])) {
        db.execute(QStringLiteral("INSERT INTO SubCat (SubCat) VALUES (?)"), {items[2]});
        added.any = true;
    }
    if (!items[3].isEmpty() && !holds(db, Grouping::SiteType, items[3])) {
        db.execute(QStringLiteral("INSERT INTO SiteTypes (SiteType) VALUES (?)"), {items[3]});
        added.any = true;
    }
    return added;
}

MissingGroupings FindMissingGroupings(Database &db, bool withAreas)
{
    MissingGroupings missing;
    for (const QString &region : RegionsInUse(db))
        if (!region.trimmed().isEmpty() && !holds(db, Grouping::Region, region))
            missing.regions << region;
    if (!withAreas)
        return missing;
    // Each unlisted Area once, with the Region most of its sites carry. The
    // engine's own NOCASE groups the sites quickly; the Books' sameness then
    // merges what it tells apart (accents typed two ways, other cases).
    struct Found {
        QString area;
        QList<QPair<QString, qint64>> regions;
    };
    QList<Found> found;
    Statement st = db.prepare(QStringLiteral(
        "SELECT Records.Category, Records.Area, count(*) FROM Records WHERE Records.Category <> '' AND NOT EXISTS "
        "(SELECT 1 FROM Categories WHERE Categories.Category = Records.Category) GROUP BY Records.Category COLLATE "
        "NOCASE, Records.Area COLLATE NOCASE"));
    while (st.step()) {
        const QString area = st.value(0).toString();
        const QString region = st.value(1).toString();
        const qint64 sites = st.value(2).toLongLong();
        if (area.trimmed().isEmpty())
            continue;
        auto f = std::find_if(found.begin(), found.end(), [&](const Found &x) { return SameText(x.area, area); });
        if (f == found.end()) {
            found.append({area, {}});
            f = found.end() - 1;
        }
        auto r = std::find_if(f->regions.begin(), f->regions.end(),
                              [&](const QPair<QString, qint64> &x) { return SameText(x.first, region); });
        if (r == f->regions.end())
            f->regions.append({region, sites});
        else
            r->second += sites;
    }
    std::sort(found.begin(), found.end(),
              [](const Found &a, const Found &b) { return CompareText(a.area, b.area) < 0; });
    for (const Found &f : found) {
        if (holds(db, Grouping::Area, f.area))
            continue;
        const auto most = std::max_element(f.regions.begin(), f.regions.end(), [](const auto &a, const auto &b) {
            return a.second < b.second || (a.second == b.second && CompareText(a.first, b.first) > 0);
        });
        missing.areas.append({f.area, most->first});
    }
    return missing;
}

void AddMissingToLists(Database &db, const MissingGroupings &missing)
{
    Transaction tx(db);
    for (const QString &region : missing.regions)
        if (!holds(db, Grouping::Region, region))
            db.execute(QStringLiteral("INSERT INTO Area (Area) VALUES (?)"), {region});
    for (const MissingGroupings::Area &a : missing.areas)
        if (!holds(db, Grouping::Area, a.area))
            db.execute(QStringLiteral("INSERT INTO Categories (Category, Area) VALUES (?, ?)"), {a.area, a.region});
    tx.commit();
}

qint64 CountGroupingItems(Database &db, Grouping grouping, const QString &item)
{
    const GroupingTable &t = tableOf(grouping);
    return db
        .scalar(QStringLiteral("SELECT count(*) FROM %1 WHERE %1.%2 LIKE ?")
                    .arg(QLatin1String(t.table), QLatin1String(t.column)),
                {same(item)})
        .toLongLong();
}

void DeleteGroupingItem(Database &db, Grouping grouping, const QString &item)
{
    const GroupingTable &t = tableOf(grouping);
    db.execute(QStringLiteral("DELETE FROM %1 WHERE %1.%2 LIKE ?").arg(QLatin1String(t.table), QLatin1String(t.column)),
               {same(item)});
}

void SettleRenamedItem(Database &db, Grouping grouping, const QString &from, const QString &to)
{
    if (from.isEmpty() || to.isEmpty())
        return;
    const GroupingTable &t = tableOf(grouping);
    const QString table = QLatin1String(t.table);
    const QString column = QLatin1String(t.column);
    if (LikePattern(LikeLiteral(from.toStdString())).matches(to.toStdString())) {
        if (from != to)
            db.execute(QStringLiteral("UPDATE %1 SET %2 = ? WHERE %1.%2 LIKE ?").arg(table, column), {to, same(from)});
    } else {
        const bool carried = db.scalar(QStringLiteral("SELECT 1 FROM Records WHERE %1 LIKE ? LIMIT 1")
                                           .arg(QLatin1String(kRecordColumns[int(grouping)])),
                                       {same(from)})
                                 .isValid();
        if (!carried)
            DeleteGroupingItem(db, grouping, from);
    }
    if (grouping == Grouping::Area)
        SettleAreaRegion(db, to);
}

void SettleAreaRegion(Database &db, const QString &area)
{
    const QStringList regions =
        column(db,
               QStringLiteral("SELECT DISTINCT Records.Area COLLATE KelpoText FROM Records WHERE Records.Category "
                              "LIKE ? LIMIT 2"),
               {same(area)});
    if (regions.size() != 1)
        return;
    db.execute(QStringLiteral("UPDATE Categories SET Area = ? WHERE Categories.Category LIKE ? AND (Categories.Area "
                              "IS NULL OR NOT Categories.Area LIKE ?)"),
               {regions.first(), same(area), same(regions.first())});
}

void SettleAreasOfRegion(Database &db, const QString &region)
{
    for (const QString &area :
         column(db, QStringLiteral("SELECT Categories.Category FROM Categories WHERE Categories.Area LIKE ?"),
                {same(region)}))
        SettleAreaRegion(db, area);
}

bool AddUnit(Database &db, const QString &unit)
{
    if (db.scalar(QStringLiteral("SELECT 1 FROM UOM WHERE UOM LIKE ? LIMIT 1"), {same(unit)}).isValid())
        return false;
    db.execute(QStringLiteral("INSERT INTO UOM (UOM) VALUES (?)"), {unit});
    return true;
}

void DeleteUnit(Database &db, const QString &unit)
{
    Transaction tx(db);
    db.execute(QStringLiteral("UPDATE Records SET DepthType = NULL WHERE Records.DepthType LIKE ?"), {same(unit)});
    db.execute(QStringLiteral("UPDATE Records SET DistanceType = NULL WHERE Records.DistanceType LIKE ?"),
               {same(unit)});
    db.execute(QStringLiteral("DELETE FROM UOM WHERE UOM LIKE ?"), {same(unit)});
    tx.commit();
}

GroupingWriter::GroupingWriter(Database &db, const std::array<std::optional<QString>, 4> &values)
{
    static const char *const names[4] = {"Area", "Category", "SubCat", "SiteType"};
    QStringList sets;
    for (size_t i = 0; i < values.size(); ++i) {
        if (!values[i])
            continue;
        sets << QStringLiteral("\"%1\" = ?").arg(QLatin1String(names[i]));
        values_ << (values[i]->isEmpty() ? QVariant() : QVariant(*values[i]));
    }
    if (!sets.isEmpty())
        update_.emplace(db.prepare(QStringLiteral("UPDATE Records SET ") + sets.join(QStringLiteral(", ")) +
                                   QStringLiteral(" WHERE ID = ?")));
}

void GroupingWriter::write(qint64 id)
{
    if (!update_)
        return;
    update_->reset();
    update_->bindAll(values_);
    update_->bind(int(values_.size()) + 1, id);
    update_->run();
}

} // namespace kelpo

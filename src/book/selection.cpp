#include "book/selection.h"

#include "book/sites.h"
#include "platform/number_text.h"
#include "platform/like.h"
#include "platform/text_order.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <algorithm>
#include <functional>

namespace kelpo {
namespace {

const char *const kGroupingColumns[4] = {"Records.Area", "Records.Category", "Records.SubCat", "Records.SiteType"};
const QString kNameOrder = QStringLiteral("Records.Name COLLATE KelpoText, Records.ID");

QString literal(const QString &text) { return QString::fromStdString(LikeLiteral(text.toStdString())); }

bool hasWildcard(const QString &s)
{
    return std::any_of(s.begin(), s.end(), [](QChar c) {
        return c == QLatin1Char('*') || c == QLatin1Char('?') || c == QLatin1Char('#') || c == QLatin1Char('[');
    });
}

// "column Like pattern" with the pattern bound. A pattern without wildcards
// matches exactly the texts that are the same as it, which an index on the
// column's key can answer.
QString likeCondition(const QString &column, const QString &pattern, QVariantList &params)
{
    if (!hasWildcard(pattern))
        return SameTextCondition(column, pattern, params);
    params << pattern;
    return column + QStringLiteral(" LIKE ?");
}

QString where(const Selection &s) { return s.isEverySite() ? QString() : QStringLiteral(" WHERE ") + s.condition(); }

} // namespace

Selection::Selection(QString condition, QVariantList params, QString order)
    : condition_(std::move(condition)), params_(std::move(params)), order_(std::move(order))
{
}

Selection Selection::Region(const QString &region)
{
    QVariantList params;
    QString condition = SameTextCondition(QStringLiteral("Records.Area"), region, params);
    return {std::move(condition), std::move(params)};
}

Selection Selection::Letter(const QString &letter)
{
    return {QStringLiteral("upper(substr(ltrim(Records.Name), 1, 1)) LIKE ?"),
            {literal(letter)},
            QStringLiteral("ltrim(Records.Name) COLLATE KelpoText, Records.ID")};
}

Selection Selection::Symbols(const std::vector<int> &numbers)
{
    QStringList pieces;
    QVariantList params;
    for (int n : numbers) {
        pieces << QStringLiteral("(Records.Sym1 = ? OR Records.Sym2 = ?)");
        params << n << n;
    }
    return {pieces.join(QStringLiteral(" OR ")), std::move(params)};
}

Selection Selection::Groupings(const GroupingTexts &texts, ListMatch match)
{
    QStringList conds;
    QVariantList params;
    for (size_t j = 0; j < texts.size(); ++j) {
        if (texts[j].isEmpty())
            continue;
        const QString column = QLatin1String(kGroupingColumns[j]);
        conds << (match == ListMatch::Items ? SameTextCondition(column, texts[j], params)
                                            : likeCondition(column, texts[j], params));
    }
    return {conds.join(QStringLiteral(" AND ")), std::move(params)};
}

Selection Selection::GroupingPath(const GroupingTexts &texts, int levels)
{
    QStringList conds;
    QVariantList params;
    for (int j = 0; j < levels && j < int(texts.size()); ++j)
        conds << SameTextCondition(QLatin1String(kGroupingColumns[j]), texts[size_t(j)], params);
    return {conds.join(QStringLiteral(" AND ")), std::move(params)};
}

Selection Selection::GroupingItems(const GroupingTexts &items)
{
    QString condition;
    QVariantList params;
    if (!items[0].isEmpty()) {
        condition = QStringLiteral("Records.Area LIKE ?");
        params << literal(items[0]);
        for (size_t i = 1; i < items.size(); ++i) {
            if (items[i].isEmpty())
                continue;
            condition += QStringLiteral(" AND %1 LIKE ?").arg(QLatin1String(kGroupingColumns[i]));
            params << literal(items[i]);
        }
    } else if (!items[3].isEmpty()) {
        condition = QStringLiteral("Records.SiteType LIKE ?");
        params << literal(items[3]);
    } else {
        // Nothing named: no site, never every site.
        condition = QStringLiteral("0");
    }
    return {std::move(condition), std::move(params)};
}

Selection Selection::Words(const QString &word, const FieldChecks &checks, bool *comparesText)
{
    if (comparesText)
        *comparesText = false;
    const double v = NumericValue(word);
    // A word that does not start with a number has no value to compare: its
    // reading of 0 would find every site whose TDs, Depth or Distance are 0.
    const bool numeric = StartsWithNumber(word);

    // Per box: its column and whether it compares the word (Like) or its value (=).
    struct Field {
        const char *column;
        bool like;
    };
    static const Field fields[19] = {{nullptr, false},
                                     {"Records.Area", true},
                                     {"Records.Category", true},
                                     {"Records.SubCat", true},
                                     {"Records.SiteType", true},
                                     {"Records.TD1", false},
                                     {"Records.TD2", false},
                                     {"Records.LAT", true},
                                     {"Records.LON", true},
                                     {"Records.ID", false},
                                     {"Records.GRI", true},
                                     {"Records.Name", true},
                                     {"Records.Description", true},
                                     {"Records.\"From\"", true},
                                     {"Records.Chart", true},
                                     {"Records.Depth", false},
                                     {"Records.Source", true},
                                     {"Records.Notes", true},
                                     {"Records.Distance", false}};
    // "All Fields" compares every field in this order; single boxes are taken in the second.
    static const int allOrder[18] = {1, 2, 3, 4, 5, 6, 7, 8, 11, 12, 15, 18, 13, 16, 10, 14, 17, 9};
    static const int boxOrder[18] = {1, 2, 3, 4, 5, 6, 7, 8, 11, 17, 12, 16, 15, 18, 13, 10, 14, 9};

    const bool all = checks[0];
    QStringList conds;
    QVariantList params;
    for (int i = 0; i < 18; ++i) {
        const int b = all ? allOrder[i] : boxOrder[i];
        if (!all && !checks[size_t(b)])
            continue;
        const Field &f = fields[b];
        if (f.like) {
            conds << QLatin1String(f.column) + QStringLiteral(" LIKE ?");
            params << word;
            if (comparesText)
                *comparesText = true;
        } else {
            if (!numeric)
                continue;
            // TD1 and TD2 of single boxes take part only for a word that reads above 0.
            if (!all && (b == 5 || b == 6) && !(v > 0))
                continue;
            conds << QLatin1String(f.column) + QStringLiteral(" = ?");
            params << v;
        }
    }
    if (conds.isEmpty())
        return {};
    return {QLatin1Char('(') + conds.join(QStringLiteral(") OR (")) + QLatin1Char(')'), std::move(params), kNameOrder};
}

Selection Selection::Sites(const std::vector<qint64> &ids)
{
    QJsonArray list;
    for (qint64 id : ids)
        list.append(id);
    return {QStringLiteral("Records.ID IN (SELECT value FROM json_each(?))"),
            {QString::fromUtf8(QJsonDocument(list).toJson(QJsonDocument::Compact))}};
}

Selection Selection::InBox(const PositionBox &box)
{
    return {QStringLiteral("Records.ID IN (") + box.query_.ids() + QLatin1Char(')'), box.query_.params};
}

Selection Selection::narrowedBy(const Selection &other) const
{
    if (other.isEverySite())
        return *this;
    const QString inner = QLatin1Char('(') + other.condition_ + QLatin1Char(')');
    return {isEverySite() ? inner : condition_ + QStringLiteral(" AND ") + inner, params_ + other.params_, order_};
}

Selection Selection::inNameOrder() const
{
    Selection s = *this;
    s.order_ = kNameOrder;
    return s;
}

QString Selection::idStatement() const
{
    QString sql = QStringLiteral("SELECT Records.ID FROM Records") + where(*this);
    if (!order_.isEmpty())
        sql += QStringLiteral(" ORDER BY ") + order_;
    return sql;
}

std::vector<qint64> SelectedSiteIds(Database &db, const Selection &selection)
{
    std::vector<qint64> ids;
    Statement st = db.prepare(selection.idStatement());
    st.bindAll(selection.params());
    while (st.step())
        ids.push_back(SiteId(st.value(0)));
    return ids;
}

qint64 CountSites(Database &db, const Selection &selection)
{
    return db.scalar(QStringLiteral("SELECT count(*) FROM Records") + where(selection), selection.params())
        .toLongLong();
}

bool HasSites(Database &db, const Selection &selection)
{
    return db
        .scalar(QStringLiteral("SELECT 1 FROM Records") + where(selection) + QStringLiteral(" LIMIT 1"),
                selection.params())
        .isValid();
}

PositionBox PositionBox::Of(Database &db, const ValueBox &box) { return PositionBox(PositionBoxQuery(db, box)); }

qint64 PositionBox::count(Database &db) const
{
    return db.scalar(QStringLiteral("SELECT count(*) FROM (") + query_.ids() + QLatin1Char(')'), query_.params)
        .toLongLong();
}

std::vector<BoxSite> PositionBox::sites(Database &db) const
{
    Statement st = db.prepare(QStringLiteral("SELECT ID, LatValue, LonValue FROM (") + query_.positions +
                              QStringLiteral(") ORDER BY ID"));
    st.bindAll(query_.params);
    std::vector<BoxSite> out;
    while (st.step())
        out.push_back({SiteId(st.value(0)), st.value(1).toDouble(), st.value(2).toDouble()});
    return out;
}

namespace {

// The statement's column list; only the Book's own column names ever become
// statement text.
QString recordColumnList(const QStringList &fields)
{
    QStringList columns;
    for (const QString &field : fields) {
        if (!RecordColumns().contains(field))
            throw Error(err::ItemNotFound, QStringLiteral("Item not found in this collection: ") + field);
        columns << (field == QLatin1String("From") ? QStringLiteral("Records.\"From\"")
                                                   : QStringLiteral("Records.") + field);
    }
    return columns.join(QStringLiteral(", "));
}

template <typename F> qint64 forEachRow(Statement &st, int n, const F &f)
{
    QVariantList row;
    qint64 count = 0;
    while (st.step()) {
        row.clear();
        for (int c = 0; c < n; ++c)
            row << st.value(c);
        f(row);
        ++count;
    }
    return count;
}

Statement selectedSites(Database &db, const Selection &selection, const QStringList &fields)
{
    QString sql =
        QStringLiteral("SELECT ") + recordColumnList(fields) + QStringLiteral(" FROM Records") + where(selection);
    if (!selection.order().isEmpty())
        sql += QStringLiteral(" ORDER BY ") + selection.order();
    Statement st = db.prepare(sql);
    st.bindAll(selection.params());
    return st;
}

Statement listedSites(Database &db, const std::vector<qint64> &ids, const QStringList &fields)
{
    // The list goes in as one bound JSON array; each entry finds its row by
    // the primary key. A list in ascending ID order without repeats (a Region
    // tab's) is read in ID order, which the primary key gives without sorting;
    // any other list is kept in its order by the array's index, which sorts
    // the rows read.
    const bool ascending = std::adjacent_find(ids.begin(), ids.end(), std::greater_equal<qint64>()) == ids.end();
    QByteArray list;
    list.reserve(qsizetype(ids.size()) * 8 + 2);
    list += '[';
    for (size_t i = 0; i < ids.size(); ++i) {
        if (i)
            list += ',';
        list += QByteArray::number(ids[i]);
    }
    list += ']';
    const QString columns = recordColumnList(fields);
    Statement st = db.prepare(
        ascending ? QStringLiteral("SELECT ") + columns +
                        QStringLiteral(" FROM Records WHERE Records.ID IN (SELECT value FROM json_each(?)) ORDER BY "
                                       "Records.ID")
                  : QStringLiteral("SELECT ") + columns +
                        QStringLiteral(" FROM json_each(?) AS Listed CROSS JOIN Records ON Records.ID = "
                                       "Listed.value ORDER BY Listed.key"));
    st.bind(1, QString::fromLatin1(list));
    return st;
}

qint64 forEachStatementRow(Statement &st, const std::function<void(const Statement &)> &f)
{
    qint64 count = 0;
    while (st.step()) {
        f(st);
        ++count;
    }
    return count;
}

} // namespace

qint64 ForEachSelectedSite(Database &db, const Selection &selection, const QStringList &fields,
                           const std::function<void(const QVariantList &)> &f)
{
    Statement st = selectedSites(db, selection, fields);
    return forEachRow(st, int(fields.size()), f);
}

qint64 ForEachListedSite(Database &db, const std::vector<qint64> &ids, const QStringList &fields,
                         const std::function<void(QVariantList &)> &f)
{
    Statement st = listedSites(db, ids, fields);
    return forEachRow(st, int(fields.size()), f);
}

qint64 ForEachSelectedSiteRow(Database &db, const Selection &selection, const QStringList &fields,
                              const std::function<void(const Statement &)> &f)
{
    Statement st = selectedSites(db, selection, fields);
    return forEachStatementRow(st, f);
}

qint64 ForEachListedSiteRow(Database &db, const std::vector<qint64> &ids, const QStringList &fields,
                            const std::function<void(const Statement &)> &f)
{
    Statement st = listedSites(db, ids, fields);
    return forEachStatementRow(st, f);
}

} // namespace kelpo

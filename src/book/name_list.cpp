#include "book/name_list.h"

#include "book/sites.h"
#include "book/position_index.h"
#include "platform/number_text.h"
#include "platform/text_order.h"

namespace kelpo {
namespace {

// Walks the name list of the selection in its order, handing f each site's
// name (when `names` is set, else a null text) and ID.
template <typename F> void walkNameList(Database &db, const Selection &selection, bool names, F &&f)
{
    if (!selection.isEverySite()) {
        // A search reads the table once and sorts what it found.
        const Selection sel = selection.inNameOrder();
        Statement st = db.prepare(QStringLiteral("SELECT Records.Name, Records.ID FROM Records WHERE ") +
                                  sel.condition() + QStringLiteral(" ORDER BY ") + sel.order());
        st.bindAll(sel.params());
        while (st.step())
            f(names ? st.value(0).toString() : QString(), SiteId(st.value(1)));
        return;
    }
    // The whole list: names of ASCII characters only, NOCASE-ordered, are already
    // in the Books' order, so they stream from their NOCASE index; the others are
    // found through their own small index, sorted, and merged in.
    std::vector<NameRow> others;
    {
        Statement st = db.prepare(QStringLiteral("SELECT Records.Name, Records.ID FROM Records WHERE %1 "
                                                 "ORDER BY Records.Name COLLATE KelpoText, Records.ID")
                                      .arg(QLatin1String(kOtherNames)));
        while (st.step())
            others.push_back({st.value(0).toString(), SiteId(st.value(1))});
    }
    // Null names come first, as the statements put them.
    auto before = [](const NameRow &a, const NameRow &b) {
        if (a.name.isNull() != b.name.isNull())
            return a.name.isNull();
        const int c = CompareText(a.name, b.name);
        return c != 0 ? c < 0 : a.id < b.id;
    };
    auto other = others.begin();
    Statement plainNames =
        db.prepare(QStringLiteral("SELECT Records.Name, Records.ID FROM Records WHERE NOT ifnull(%1, 0) "
                                  "ORDER BY Records.Name COLLATE NOCASE, Records.ID")
                       .arg(QLatin1String(kOtherNames)));
    while (plainNames.step()) {
        const qint64 id = SiteId(plainNames.value(1));
        // The name is read only where it is shown or decides the merge.
        if (!names && other == others.end()) {
            f(QString(), id);
            continue;
        }
        const NameRow row{plainNames.value(0).toString(), id};
        for (; other != others.end() && before(*other, row); ++other)
            f(names ? other->name : QString(), other->id);
        f(row.name, row.id);
    }
    for (; other != others.end(); ++other)
        f(names ? other->name : QString(), other->id);
}

} // namespace

QString NameRow::itemText() const { return name + QLatin1Char('\t') + SignedNumberText(double(id)); }

std::vector<NameRow> NameListRows(Database &db, const Selection &selection)
{
    std::vector<NameRow> rows;
    walkNameList(db, selection, true, [&rows](const QString &name, qint64 id) { rows.push_back({name, id}); });
    return rows;
}

std::vector<qint64> NameListIds(Database &db, const Selection &selection)
{
    std::vector<qint64> ids;
    walkNameList(db, selection, false, [&ids](const QString &, qint64 id) { ids.push_back(id); });
    return ids;
}

QStringList SiteNames(Database &db, const std::vector<qint64> &ids, size_t first, size_t count)
{
    QStringList names;
    Statement st = db.prepare(QStringLiteral("SELECT Records.Name FROM Records WHERE Records.ID = ?"));
    for (size_t i = first; i < first + count && i < ids.size(); ++i) {
        st.reset();
        st.bind(1, ids[i]);
        names << (st.step() ? st.value(0).toString() : QString());
    }
    return names;
}

QSet<qint64> SitesNamedLike(Database &db, const QString &pattern)
{
    QSet<qint64> ids;
    Statement st = db.prepare(QStringLiteral("SELECT Records.ID FROM Records WHERE Records.Name LIKE ?"));
    st.bind(1, pattern);
    while (st.step())
        ids.insert(st.value(0).toLongLong());
    return ids;
}

QStringList NameInitials(Database &db)
{
    QStringList out;
    Statement st = db.prepare(QStringLiteral("SELECT DISTINCT substr(ltrim(Records.Name), 1, 1) COLLATE KelpoText "
                                             "FROM Records WHERE ltrim(Records.Name) <> '' ORDER BY 1"));
    while (st.step()) {
        const QVariant v = st.value(0);
        if (!v.isNull())
            out << v.toString();
    }
    return out;
}

} // namespace kelpo

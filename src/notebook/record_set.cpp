#include "notebook/record_set.h"

#include <algorithm>

namespace kelpo {

QString Selection::idStatement() const
{
    QString sql = QStringLiteral("SELECT Records.ID FROM Records");
    if (!where.isEmpty())
        sql += QStringLiteral(" WHERE ") + where;
    if (!orderBy.isEmpty())
        sql += QStringLiteral(" ORDER BY ") + orderBy;
    return sql;
}

RecordSet RecordSet::Load(Database &db, const Selection &selection)
{
    RecordSet rs;
    Statement st = db.prepare(selection.idStatement());
    st.bindAll(selection.params);
    while (st.step())
        rs.ids_.push_back(SiteId(st.value(0)));
    rs.pos_ = 0;
    return rs;
}

qint64 SiteId(const QVariant &value)
{
    if (value.typeId() == QMetaType::LongLong)
        return value.toLongLong();
    throw Error(err::TypeMismatch,
                QStringLiteral("The Book is damaged: a site number in Records reads '%1', not a whole number.")
                    .arg(value.isNull() ? QStringLiteral("Null") : value.toString()));
}

int RecordSet::indexOf(qint64 id) const
{
    const auto it = std::find(ids_.begin(), ids_.end(), id);
    return it == ids_.end() ? -1 : int(it - ids_.begin());
}

bool RecordSet::moveTo(qint64 id)
{
    const int i = indexOf(id);
    if (i < 0)
        return false;
    pos_ = i;
    return true;
}

void RecordSet::append(qint64 id)
{
    ids_.push_back(id);
    pos_ = count() - 1;
}

void RecordSet::removeCurrent()
{
    if (!hasCurrent())
        return;
    ids_.erase(ids_.begin() + pos_);
}

const QStringList &RecordColumns()
{
    static const QStringList c{
        "ID",       "Name",     "Area",   "Category", "SubCat",       "SiteType",    "TD1",   "TD2",    "GRI",
        "TDCalc",   "LAT",      "LON",    "Calc",     "Depth",        "DepthType",   "Distance", "DistanceType",
        "From",     "Description", "Chart", "Source", "Notes",        "Fresh",       "Verified", "Center", "NeedData",
        "Flex1",    "Sym1",     "Sym2",   "Symbol1",  "Symbol2",      "Page",        "L1",    "L2"};
    return c;
}

namespace {
QString quoted(const QString &c) { return QLatin1Char('"') + c + QLatin1Char('"'); }

// Only the Book's own column names ever become statement text.
QStringList knownColumns(const SiteFields &fields)
{
    QStringList out;
    for (auto it = fields.cbegin(); it != fields.cend(); ++it) {
        const auto &cols = RecordColumns();
        const auto found = std::find_if(cols.begin(), cols.end(),
                                        [&](const QString &c) { return c.compare(it.key(), Qt::CaseInsensitive) == 0; });
        if (found != cols.end() && *found != QLatin1String("ID"))
            out << *found;
    }
    return out;
}

QVariant fieldValue(const SiteFields &fields, const QString &column)
{
    for (auto it = fields.cbegin(); it != fields.cend(); ++it)
        if (it.key().compare(column, Qt::CaseInsensitive) == 0)
            return it.value();
    return {};
}
} // namespace

SiteFields ReadSite(Database &db, qint64 id)
{
    SiteFields out;
    Statement st = db.prepare(QStringLiteral("SELECT * FROM Records WHERE ID = ?"));
    st.bind(1, id);
    if (!st.step())
        return out;
    for (int i = 0; i < st.columnCount(); ++i)
        out.insert(st.columnName(i), st.value(i));
    return out;
}

void UpdateSite(Database &db, qint64 id, const SiteFields &fields)
{
    const QStringList cols = knownColumns(fields);
    if (cols.isEmpty())
        return;
    QStringList sets;
    QVariantList params;
    for (const QString &c : cols) {
        sets << quoted(c) + QStringLiteral(" = ?");
        params << fieldValue(fields, c);
    }
    params << id;
    db.execute(QStringLiteral("UPDATE Records SET %1 WHERE ID = ?").arg(sets.join(QStringLiteral(", "))), params);
}

qint64 InsertSite(Database &db, const SiteFields &fields)
{
    const QStringList cols = knownColumns(fields);
    QStringList names, marks;
    QVariantList params;
    for (const QString &c : cols) {
        names << quoted(c);
        marks << QStringLiteral("?");
        params << fieldValue(fields, c);
    }
    db.execute(QStringLiteral("INSERT INTO Records (%1) VALUES (%2)").arg(names.join(", "), marks.join(", ")), params);
    return db.lastInsertId();
}

void DeleteSite(Database &db, qint64 id)
{
    Transaction tx(db);
    db.execute(QStringLiteral("DELETE FROM Log WHERE SiteID = ?"), {id});
    db.execute(QStringLiteral("DELETE FROM Site WHERE ID = ?"), {id});
    db.execute(QStringLiteral("DELETE FROM Records WHERE ID = ?"), {id});
    tx.commit();
}

} // namespace kelpo

#include "book/sites.h"

#include "platform/like.h"

#include <algorithm>

namespace kelpo {

const QStringList &RecordColumns()
{
    static const QStringList c{"ID",        "Name",     "Area",         "Category", "SubCat",      "SiteType", "TD1",
                               "TD2",       "GRI",      "TDCalc",       "LAT",      "LON",         "Calc",     "Depth",
                               "DepthType", "Distance", "DistanceType", "From",     "Description", "Chart",    "Source",
                               "Notes",     "Fresh",    "Verified",     "Center",   "NeedData",    "Flex1",    "Sym1",
                               "Sym2",      "Symbol1",  "Symbol2",      "Page",     "L1",          "L2"};
    return c;
}

qint64 SiteId(const QVariant &value)
{
    if (value.typeId() == QMetaType::LongLong)
        return value.toLongLong();
    throw Error(err::TypeMismatch,
                QStringLiteral("The Book is damaged: a site number in Records reads '%1', not a whole number.")
                    .arg(value.isNull() ? QStringLiteral("Null") : value.toString()));
}

namespace {
QString quoted(const QString &c) { return QLatin1Char('"') + c + QLatin1Char('"'); }

// "INSERT INTO Records (columns) VALUES (?, ...), ..." for that many rows.
QString RecordsInsertSql(const QStringList &columns, qsizetype rows)
{
    QStringList names, marks;
    for (const QString &c : columns) {
        names << quoted(c);
        marks << QStringLiteral("?");
    }
    const QString row = QLatin1Char('(') + marks.join(", ") + QLatin1Char(')');
    QStringList all;
    for (qsizetype i = 0; i < rows; ++i)
        all << row;
    return QStringLiteral("INSERT INTO Records (%1) VALUES %2").arg(names.join(", "), all.join(", "));
}

// Only the Book's own column names ever become statement text.
QStringList knownColumns(const SiteFields &fields)
{
    QStringList out;
    for (auto it = fields.cbegin(); it != fields.cend(); ++it) {
        const auto &cols = RecordColumns();
        const auto found = std::find_if(
            cols.begin(), cols.end(), [&](const QString &c) { return c.compare(it.key(), Qt::CaseInsensitive) == 0; });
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

QString literal(const QString &text) { return QString::fromStdString(LikeLiteral(text.toStdString())); }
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

namespace {
// Rows to a statement: enough that the statement's own work (its journal of
// the pages it changes, the triggers' set-up) no longer counts, few enough
// to stay far below SQLite's limit of bound values.
constexpr qsizetype kRowsPerStatement = 256;
} // namespace

void SiteInserter::add(const SiteFields &fields)
{
    // A row with the same field names as the last has the same columns: only
    // a new set of names is looked up among the Book's columns.
    bool same = fields.size() == keys_.size();
    qsizetype i = 0;
    for (auto it = fields.cbegin(); same && it != fields.cend(); ++it, ++i)
        same = it.key() == keys_.at(i);
    if (!same) {
        flush();
        keys_ = fields.keys();
        columns_ = knownColumns(fields);
        slots_.clear();
        for (const QString &c : std::as_const(columns_)) {
            qsizetype k = 0;
            while (keys_.at(k).compare(c, Qt::CaseInsensitive) != 0)
                ++k;
            slots_.push_back(k);
        }
    }
    std::vector<const QVariant *> row;
    row.reserve(size_t(fields.size()));
    for (auto it = fields.cbegin(); it != fields.cend(); ++it)
        row.push_back(&it.value());
    for (qsizetype k : slots_)
        values_ << *row[size_t(k)];
    if (++rows_ == kRowsPerStatement)
        flush();
}

void SiteInserter::flush()
{
    if (rows_ == 0)
        return;
    const QString key = columns_.join(QLatin1Char(',')) + QLatin1Char('/') + QString::number(rows_);
    auto it = statements_.find(key);
    if (it == statements_.end()) {
        it = statements_.emplace(key, db_.prepare(RecordsInsertSql(columns_, rows_))).first;
    }
    Statement &st = it->second;
    st.reset();
    QVariantList values;
    values.swap(values_);
    rows_ = 0;
    st.bindAll(values);
    st.run();
}

namespace {
constexpr qsizetype kColumnRowsPerStatement = 64;
}

ColumnSiteInserter::ColumnSiteInserter(Database &db, const QStringList &columns) : db_(db), columns_(columns)
{
    pending_.reserve(size_t(columns_.size() * kColumnRowsPerStatement));
}

QString ColumnSiteInserter::insertRows(qsizetype rows) const { return RecordsInsertSql(columns_, rows); }

void ColumnSiteInserter::add(const QVariant *values)
{
    pending_.insert(pending_.end(), values, values + columns_.size());
    if (qsizetype(pending_.size()) == columns_.size() * kColumnRowsPerStatement) {
        if (!many_)
            many_ = db_.prepare(insertRows(kColumnRowsPerStatement));
        write(many_, kColumnRowsPerStatement);
    }
}

void ColumnSiteInserter::write(std::optional<Statement> &statement, qsizetype rows)
{
    Statement &st = *statement;
    st.reset();
    const qsizetype n = rows * columns_.size();
    for (qsizetype i = 0; i < n; ++i)
        st.bind(int(i + 1), pending_[size_t(i)]);
    st.run();
    pending_.erase(pending_.begin(), pending_.begin() + n);
}

void ColumnSiteInserter::flush()
{
    while (!pending_.empty()) {
        if (!one_)
            one_ = db_.prepare(insertRows(1));
        write(one_, 1);
    }
}

void DeleteSite(Database &db, qint64 id)
{
    Transaction tx(db);
    SiteRemover(db).remove(id);
    tx.commit();
}

SiteRemover::SiteRemover(Database &db)
    : log_(db.prepare(QStringLiteral("DELETE FROM Log WHERE SiteID = ?"))),
      details_(db.prepare(QStringLiteral("DELETE FROM Site WHERE ID = ?"))),
      site_(db.prepare(QStringLiteral("DELETE FROM Records WHERE ID = ?")))
{
}

void SiteRemover::remove(qint64 id)
{
    for (Statement *st : {&log_, &details_, &site_}) {
        st->reset();
        st->bind(1, id);
        st->run();
    }
}

bool SiteExists(Database &db, qint64 id)
{
    return db.scalar(QStringLiteral("SELECT 1 FROM Records WHERE Records.ID = ?"), {id}).isValid();
}

QString SiteRegion(Database &db, qint64 id)
{
    Statement st = db.prepare(QStringLiteral("SELECT Records.Area FROM Records WHERE Records.ID = ?"));
    st.bind(1, id);
    return st.step() ? st.value(0).toString() : QString();
}

std::vector<qint64> SitesAtPlace(Database &db, const SitePlace &place)
{
    QString where;
    QVariantList params;
    if (place.tds && place.position) {
        where = QStringLiteral("(TD1 = ? AND TD2 = ?) OR (LAT LIKE ? AND LON LIKE ?)");
        params = {place.tds->first, place.tds->second, literal(place.position->first), literal(place.position->second)};
    } else if (place.tds) {
        where = QStringLiteral("TD1 = ? AND TD2 = ?");
        params = {place.tds->first, place.tds->second};
    } else if (place.position) {
        where = QStringLiteral("LAT LIKE ? AND LON LIKE ?");
        params = {literal(place.position->first), literal(place.position->second)};
    } else {
        return {};
    }
    Statement st = db.prepare(QStringLiteral("SELECT ID FROM Records WHERE ") + where);
    st.bindAll(params);
    std::vector<qint64> ids;
    while (st.step())
        ids.push_back(st.value(0).toLongLong());
    return ids;
}

} // namespace kelpo

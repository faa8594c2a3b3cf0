#include "book/log.h"

#include "book/book_dates.h"
#include "platform/like.h"

#include <algorithm>

namespace kelpo {
namespace {

// A catch kind matches only itself, whatever wildcard characters it holds.
QVariant same(const QString &kind) { return QString::fromStdString(LikeLiteral(kind.trimmed().toStdString())); }

QString quoted(const QString &c) { return QLatin1Char('"') + c + QLatin1Char('"'); }

// Only Log's own column names (never a caller's text) become statement text;
// ID is assigned by the Book.
QStringList knownColumns(const LogFields &fields)
{
    QStringList out;
    const QStringList &cols = LogColumns();
    for (auto it = fields.cbegin(); it != fields.cend(); ++it) {
        const auto found = std::find_if(
            cols.begin(), cols.end(), [&](const QString &c) { return c.compare(it.key(), Qt::CaseInsensitive) == 0; });
        if (found != cols.end() && *found != QLatin1String("ID"))
            out << *found;
    }
    return out;
}

QVariant fieldValue(const LogFields &fields, const QString &column)
{
    for (auto it = fields.cbegin(); it != fields.cend(); ++it)
        if (it.key().compare(column, Qt::CaseInsensitive) == 0)
            return it.value();
    return {};
}

} // namespace

const QStringList &LogColumns()
{
    static const QStringList c{
        "ID",         "SiteID", "Date",  "StartTime", "EndTime",   "BottomTime", "RepetitiveGroup", "Buddy",
        "DiveMaster", "Qty",    "Catch", "Tackle",    "Seas",      "WaterTemp",  "AirTemp",         "Skies",
        "Visability", "Moon",   "Tide",  "WindDir",   "WindSpeed", "BPressure",  "BPressureDir",    "Comment"};
    return c;
}

std::vector<qint64> LogEntryIds(Database &db, qint64 siteId)
{
    // Dates and times are read as the log reads them (a Book may hold older
    // texts beside ISO ones), so the order is sorted here rather than by the text.
    struct Entry {
        QDate date;
        QTime start;
        qint64 id;
    };
    std::vector<Entry> entries;
    Statement st =
        db.prepare(QStringLiteral("SELECT Log.ID, Log.Date, Log.StartTime FROM Log WHERE Log.SiteID = ?1 AND EXISTS "
                                  "(SELECT 1 FROM Records WHERE Records.ID = ?1)"));
    st.bind(1, siteId);
    while (st.step())
        entries.push_back({ReadBookDate(st.value(1)), ReadBookTime(st.value(2)), st.value(0).toLongLong()});
    std::stable_sort(entries.begin(), entries.end(), [](const Entry &a, const Entry &b) {
        if (a.date.isValid() != b.date.isValid())
            return a.date.isValid(); // undated entries last
        if (a.date != b.date)
            return a.date < b.date;
        if (a.start.isValid() != b.start.isValid())
            return !a.start.isValid(); // a day's entry without a start time first
        if (a.start != b.start)
            return a.start < b.start;
        return a.id < b.id;
    });
    std::vector<qint64> ids;
    ids.reserve(entries.size());
    for (const Entry &e : entries)
        ids.push_back(e.id);
    return ids;
}

QString LogSiteName(Database &db, qint64 siteId)
{
    return db.scalar(QStringLiteral("SELECT Records.Name FROM Records WHERE Records.ID = ?"), {siteId}).toString();
}

LogFields ReadLogEntry(Database &db, qint64 id)
{
    LogFields out;
    Statement st = db.prepare(QStringLiteral("SELECT * FROM Log WHERE ID = ?"));
    st.bind(1, id);
    if (!st.step())
        return out;
    for (int c = 0; c < st.columnCount(); ++c)
        out.insert(st.columnName(c), st.value(c));
    return out;
}

qint64 InsertLogEntry(Database &db, const LogFields &fields)
{
    const QStringList cols = knownColumns(fields);
    QStringList names, marks;
    QVariantList values;
    for (const QString &c : cols) {
        names << quoted(c);
        marks << QStringLiteral("?");
        values << fieldValue(fields, c);
    }
    if (cols.isEmpty())
        db.execute(QStringLiteral("INSERT INTO Log DEFAULT VALUES"));
    else
        db.execute(
            QStringLiteral("INSERT INTO Log (%1) VALUES (%2)").arg(names.join(QStringLiteral(", ")), marks.join(", ")),
            values);
    return db.lastInsertId();
}

void UpdateLogEntry(Database &db, qint64 id, const LogFields &fields)
{
    const QStringList cols = knownColumns(fields);
    if (cols.isEmpty())
        return;
    QStringList sets;
    QVariantList values;
    for (const QString &c : cols) {
        sets << quoted(c) + QStringLiteral(" = ?");
        values << fieldValue(fields, c);
    }
    values << id;
    db.execute(QStringLiteral("UPDATE Log SET %1 WHERE ID = ?").arg(sets.join(QStringLiteral(", "))), values);
}

bool DeleteLogEntry(Database &db, qint64 id)
{
    return db.execute(QStringLiteral("DELETE FROM Log WHERE ID = ?"), {id}) > 0;
}

QStringList CatchKinds(Database &db)
{
    QStringList out;
    Statement st = db.prepare(
        QStringLiteral("SELECT DISTINCT Catch.Catch COLLATE KelpoText FROM Catch WHERE Catch.Catch <> '' ORDER BY 1"));
    while (st.step())
        out << st.value(0).toString();
    return out;
}

bool HasCatchKind(Database &db, const QString &kind)
{
    return db.scalar(QStringLiteral("SELECT 1 FROM Catch WHERE Catch.Catch LIKE ? LIMIT 1"), {same(kind)}).isValid();
}

bool AddCatchKind(Database &db, const QString &kind)
{
    const QString name = kind.trimmed();
    if (name.isEmpty() || HasCatchKind(db, name))
        return false;
    db.execute(QStringLiteral("INSERT INTO Catch (Catch) VALUES (?)"), {name});
    return true;
}

QByteArray CatchPicture(Database &db, const QString &kind)
{
    if (kind.trimmed().isEmpty())
        return {};
    return db
        .scalar(QStringLiteral("SELECT Catch.Picture FROM Catch WHERE Catch.Catch LIKE ? ORDER BY rowid LIMIT 1"),
                {same(kind)})
        .toByteArray();
}

bool SetCatchPicture(Database &db, const QString &kind, const QByteArray &picture)
{
    return db.execute(QStringLiteral("UPDATE Catch SET Picture = ? WHERE rowid = (SELECT rowid FROM Catch WHERE "
                                     "Catch.Catch LIKE ? ORDER BY rowid LIMIT 1)"),
                      {picture, same(kind)}) > 0;
}

} // namespace kelpo

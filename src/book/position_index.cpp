#include "book/position_index.h"

#include "platform/text_order.h"

#include <QMap>

#include <algorithm>
#include <iterator>
#include <limits>
#include <optional>
#include <vector>

namespace kelpo {
namespace {

// KelpoPositions holds, per site with both texts present, the LAT and LON
// texts as last seen and their val() readings, indexed by value. Triggers
// stored in the Book note in KelpoPositionLog the ID of every site added,
// deleted or given another position, and of every row of the copy written
// directly, whichever tool writes the Book; the copy is read together with
// that log, and a connection that may write folds the log into the copy. The
// triggers call no custom function, so any SQLite tool can still read and
// write the Book.
struct StoredObject {
    const char *type;
    const char *name;
    const char *sql; // as the Book's schema keeps it
};
const StoredObject kCopyTable{
    "table", "KelpoPositions",
    "CREATE TABLE KelpoPositions (ID INTEGER PRIMARY KEY, LAT, LON, LatValue REAL, LonValue REAL)"};
// An ordinary index answers the boxes: a 20-minute box reads a few thousand
// entries, and the index builds in about a second even for a million sites.
const StoredObject kCopyIndex{"index", "KelpoPositionValues",
                              "CREATE INDEX KelpoPositionValues ON KelpoPositions (LatValue, LonValue)"};
// The log has no unique key, so a trigger's insert can never meet a conflict
// (which a writer's own conflict clause would otherwise decide). Its ID column
// has no type: compared with NEW.ID or OLD.ID as they are (integer affinity)
// every log value would be converted first and the index left unused, so each
// write would read the whole log and a large import take minutes; the unary +
// drops the affinity and the log's index answers.
const StoredObject kLogObjects[] = {
    {"table", "KelpoPositionLog", "CREATE TABLE KelpoPositionLog (ID)"},
    {"index", "KelpoPositionLogID", "CREATE INDEX KelpoPositionLogID ON KelpoPositionLog (ID)"},
    {"trigger", "KelpoLogInsert",
     "CREATE TRIGGER KelpoLogInsert AFTER INSERT ON Records BEGIN "
     "INSERT INTO KelpoPositionLog (ID) SELECT NEW.ID WHERE NOT EXISTS "
     "(SELECT 1 FROM KelpoPositionLog WHERE ID = +NEW.ID); END"},
    {"trigger", "KelpoLogUpdate",
     "CREATE TRIGGER KelpoLogUpdate AFTER UPDATE OF ID, LAT, LON ON Records BEGIN "
     "INSERT INTO KelpoPositionLog (ID) SELECT OLD.ID WHERE NOT EXISTS "
     "(SELECT 1 FROM KelpoPositionLog WHERE ID = +OLD.ID); "
     "INSERT INTO KelpoPositionLog (ID) SELECT NEW.ID WHERE NOT EXISTS "
     "(SELECT 1 FROM KelpoPositionLog WHERE ID = +NEW.ID); END"},
    {"trigger", "KelpoLogDelete",
     "CREATE TRIGGER KelpoLogDelete AFTER DELETE ON Records BEGIN "
     "INSERT INTO KelpoPositionLog (ID) SELECT OLD.ID WHERE NOT EXISTS "
     "(SELECT 1 FROM KelpoPositionLog WHERE ID = +OLD.ID); END"},
    // A row of the copy written by anyone else is not trusted either.
    {"trigger", "KelpoLogCopyInsert",
     "CREATE TRIGGER KelpoLogCopyInsert AFTER INSERT ON KelpoPositions BEGIN "
     "INSERT INTO KelpoPositionLog (ID) SELECT NEW.ID WHERE NOT EXISTS "
     "(SELECT 1 FROM KelpoPositionLog WHERE ID = +NEW.ID); END"},
    {"trigger", "KelpoLogCopyUpdate",
     "CREATE TRIGGER KelpoLogCopyUpdate AFTER UPDATE ON KelpoPositions BEGIN "
     "INSERT INTO KelpoPositionLog (ID) SELECT OLD.ID WHERE NOT EXISTS "
     "(SELECT 1 FROM KelpoPositionLog WHERE ID = +OLD.ID); "
     "INSERT INTO KelpoPositionLog (ID) SELECT NEW.ID WHERE NOT EXISTS "
     "(SELECT 1 FROM KelpoPositionLog WHERE ID = +NEW.ID); END"},
    {"trigger", "KelpoLogCopyDelete",
     "CREATE TRIGGER KelpoLogCopyDelete AFTER DELETE ON KelpoPositions BEGIN "
     "INSERT INTO KelpoPositionLog (ID) SELECT OLD.ID WHERE NOT EXISTS "
     "(SELECT 1 FROM KelpoPositionLog WHERE ID = +OLD.ID); END"},
};

// The schema text of each stored object of the copy, by name; absent ones are missing.
QMap<QString, QString> storedObjects(Database &db)
{
    QMap<QString, QString> out;
    Statement st = db.prepare(QStringLiteral(
        "SELECT type, name, sql FROM main.sqlite_schema WHERE name IN ('KelpoPositions', 'KelpoPositionValues', "
        "'KelpoPositionLog', 'KelpoPositionLogID', 'KelpoLogInsert', 'KelpoLogUpdate', 'KelpoLogDelete', "
        "'KelpoLogCopyInsert', 'KelpoLogCopyUpdate', 'KelpoLogCopyDelete')"));
    while (st.step())
        out.insert(st.value(1).toString(), st.value(0).toString() + QLatin1Char(' ') + st.value(2).toString());
    return out;
}

bool isStored(const QMap<QString, QString> &stored, const StoredObject &o)
{
    return stored.value(QLatin1String(o.name)) == QLatin1String(o.type) + QLatin1Char(' ') + QLatin1String(o.sql);
}

// The copy, its index, the log and the triggers are all there as this program made them.
bool copyIntact(Database &db)
{
    const QMap<QString, QString> stored = storedObjects(db);
    if (!isStored(stored, kCopyTable) || !isStored(stored, kCopyIndex))
        return false;
    return std::all_of(std::begin(kLogObjects), std::end(kLogObjects),
                       [&](const StoredObject &o) { return isStored(stored, o); });
}

// The IDs whose texts differ between Records and the copy: sites that are new,
// changed or gone since the copy last saw them. Both are walked once in ID order
// side by side, which reads a million sites in well under a second.
std::vector<qint64> changedPositions(Database &db)
{
    Statement book = db.prepare(
        QStringLiteral("SELECT ID, LAT, LON FROM main.Records WHERE LAT IS NOT NULL AND LON IS NOT NULL ORDER BY ID"));
    Statement copy = db.prepare(QStringLiteral("SELECT ID, LAT, LON FROM main.KelpoPositions ORDER BY ID"));
    auto same = [](const QVariant &a, const QVariant &b) { return a.typeId() == b.typeId() && a == b; };
    std::vector<qint64> changed;
    bool inBook = book.step(), inCopy = copy.step();
    while (inBook || inCopy) {
        const qint64 a = inBook ? book.value(0).toLongLong() : std::numeric_limits<qint64>::max();
        const qint64 b = inCopy ? copy.value(0).toLongLong() : std::numeric_limits<qint64>::max();
        if (a < b) {
            changed.push_back(a);
            inBook = book.step();
        } else if (b < a) {
            changed.push_back(b);
            inCopy = copy.step();
        } else {
            if (!same(book.value(1), copy.value(1)) || !same(book.value(2), copy.value(2)))
                changed.push_back(a);
            inBook = book.step();
            inCopy = copy.step();
        }
    }
    return changed;
}

// Runs the steps inside a savepoint: all of them or none.
template <typename F> void atomically(Database &db, const char *name, F &&steps)
{
    db.execute(QStringLiteral("SAVEPOINT %1").arg(QLatin1String(name)));
    try {
        steps();
        db.execute(QStringLiteral("RELEASE %1").arg(QLatin1String(name)));
    } catch (...) {
        db.execute(QStringLiteral("ROLLBACK TO %1").arg(QLatin1String(name)));
        db.execute(QStringLiteral("RELEASE %1").arg(QLatin1String(name)));
        throw;
    }
}

const char *kCopyRows =
    "INSERT OR REPLACE INTO main.KelpoPositions SELECT ID, LAT, LON, val(LAT), val(LON) FROM main.Records "
    "WHERE ID IS NOT NULL AND LAT IS NOT NULL AND LON IS NOT NULL";

// Makes the copy right and installs the log and its triggers, in one step: a
// copy the Book already holds (made by an earlier version, or left without its
// triggers) is compared with the texts; a missing or altered one is made anew.
void rebuildCopy(Database &db)
{
    atomically(db, "KelpoPositionRebuild", [&db] {
        for (const StoredObject &o : kLogObjects)
            if (QLatin1String(o.type) == QLatin1String("trigger"))
                db.execute(QStringLiteral("DROP TRIGGER IF EXISTS main.%1").arg(QLatin1String(o.name)));
        db.execute(QStringLiteral("DROP TABLE IF EXISTS main.KelpoPositionLog"));
        const QMap<QString, QString> stored = storedObjects(db);
        if (isStored(stored, kCopyTable) &&
            db.scalar(QStringLiteral("SELECT 1 FROM main.KelpoPositions LIMIT 1")).isValid()) {
            if (!isStored(stored, kCopyIndex)) {
                db.execute(QStringLiteral("DROP INDEX IF EXISTS main.KelpoPositionValues"));
                db.execute(QString::fromLatin1(kCopyIndex.sql));
            }
            const std::vector<qint64> changed = changedPositions(db);
            Statement drop = db.prepare(QStringLiteral("DELETE FROM main.KelpoPositions WHERE ID = ?"));
            Statement add = db.prepare(QString::fromLatin1(kCopyRows) + QStringLiteral(" AND ID = ?"));
            for (qint64 id : changed) {
                drop.reset();
                drop.bind(1, id).run();
                add.reset();
                add.bind(1, id).run();
            }
        } else {
            // Filled in one pass with its index built afterwards.
            db.execute(QStringLiteral("DROP TABLE IF EXISTS main.KelpoPositions"));
            db.execute(QString::fromLatin1(kCopyTable.sql));
            db.execute(QString::fromLatin1(kCopyRows));
            db.execute(QString::fromLatin1(kCopyIndex.sql));
        }
        for (const StoredObject &o : kLogObjects)
            db.execute(QString::fromLatin1(o.sql));
    });
}

// Writes the sites the log names into the copy again and empties the log.
void foldLog(Database &db)
{
    if (!db.scalar(QStringLiteral("SELECT 1 FROM main.KelpoPositionLog LIMIT 1")).isValid())
        return;
    atomically(db, "KelpoPositionFold", [&db] {
        db.execute(
            QStringLiteral("DELETE FROM main.KelpoPositions WHERE ID IN (SELECT ID FROM main.KelpoPositionLog)"));
        db.execute(QString::fromLatin1(kCopyRows) +
                   QStringLiteral(" AND ID IN (SELECT ID FROM main.KelpoPositionLog)"));
        db.execute(QStringLiteral("DELETE FROM main.KelpoPositionLog"));
    });
}

qint64 schemaVersion(Database &db) { return db.scalar(QStringLiteral("PRAGMA main.schema_version")).toLongLong(); }

// Whether the copy can answer, checked again whenever the Book's schema
// changed (another tool may have dropped or altered the copy meanwhile). A
// connection that may write makes the copy when it is missing or was altered
// and folds the log in; one that may not answers from the texts themselves.
bool positionCopyReady(Database &db, bool mayWrite, bool recheck = false)
{
    db.execute(QStringLiteral("CREATE TEMP TABLE IF NOT EXISTS KelpoPositionState (schema INTEGER, intact INTEGER)"));
    auto remember = [&db](bool intact) {
        db.execute(QStringLiteral("DELETE FROM temp.KelpoPositionState"));
        db.execute(QStringLiteral("INSERT INTO temp.KelpoPositionState VALUES (?, ?)"),
                   {schemaVersion(db), intact ? 1 : 0});
    };
    std::optional<bool> known;
    if (!recheck) {
        Statement st = db.prepare(QStringLiteral("SELECT schema, intact FROM temp.KelpoPositionState"));
        if (st.step() && st.value(0).toLongLong() == schemaVersion(db))
            known = st.value(1).toBool();
    }
    bool intact = known.value_or(false);
    if (!known) {
        intact = copyIntact(db);
        remember(intact);
    }
    if (!intact && mayWrite) {
        rebuildCopy(db);
        intact = true;
        remember(true);
    }
    if (intact && mayWrite)
        foldLog(db);
    return intact;
}

} // namespace

void PreparePositionIndex(Database &db)
{
    positionCopyReady(db, !db.readOnly(), true);
    // The tabs, the page-1 lists and counts narrow by the four groupings in turn,
    // each compared by its text key (SameTextCondition).
    if (!db.readOnly()) {
        db.execute(QStringLiteral("DROP INDEX IF EXISTS KelpoGroupings"));
        db.execute(QStringLiteral("CREATE INDEX IF NOT EXISTS KelpoGroupingKeys ON Records (%1 COLLATE NOCASE, "
                                  "%2 COLLATE NOCASE, %3 COLLATE NOCASE, %4 COLLATE NOCASE, Area, Category, SubCat, "
                                  "SiteType)")
                       .arg(TextKeySql(QStringLiteral("Area")), TextKeySql(QStringLiteral("Category")),
                            TextKeySql(QStringLiteral("SubCat")), TextKeySql(QStringLiteral("SiteType"))));
        // The name list in order (NameListRows).
        db.execute(QStringLiteral("CREATE INDEX IF NOT EXISTS KelpoNames ON Records (Name COLLATE NOCASE)"));
        db.execute(QStringLiteral("CREATE INDEX IF NOT EXISTS KelpoOtherNames ON Records (Name) WHERE %1")
                       .arg(QString::fromLatin1(kOtherNames).replace(QLatin1String("Records."), QString())));
    }
}

void EnsurePositionIndex(Database &db) { positionCopyReady(db, !db.readOnly(), false); }

NewSitesLog::NewSitesLog(Database &db) : db_(db)
{
    const StoredObject &trigger = kLogObjects[2];
    Q_ASSERT(QLatin1String(trigger.name) == QLatin1String("KelpoLogInsert"));
    // Only this program's own trigger is lifted: without it the copy is made
    // anew on the next search anyway.
    if (db.readOnly() || !db.inTransaction() || !isStored(storedObjects(db), trigger))
        return;
    before_ = db.scalar(QStringLiteral("SELECT MAX(ID) FROM main.Records")).toLongLong();
    db.execute(QStringLiteral("DROP TRIGGER main.KelpoLogInsert"));
    lifted_ = true;
}

void NewSitesLog::finish()
{
    if (!lifted_)
        return;
    db_.execute(QStringLiteral("INSERT INTO main.KelpoPositionLog (ID) SELECT ID FROM main.Records WHERE ID > ? "
                               "AND ID NOT IN (SELECT ID FROM main.KelpoPositionLog WHERE ID > ?)"),
                {before_, before_});
    db_.execute(QString::fromLatin1(kLogObjects[2].sql));
    lifted_ = false;
}

BoxQuery PositionBoxQuery(Database &db, const ValueBox &b)
{
    const double latLo = std::min(b.lat1, b.lat2), latHi = std::max(b.lat1, b.lat2);
    const double lonLo = std::min(b.lon1, b.lon2), lonHi = std::max(b.lon1, b.lon2);
    const QString fromTexts =
        QStringLiteral("SELECT r.ID AS ID, val(r.LAT) AS LatValue, val(r.LON) AS LonValue FROM main.Records r "
                       "WHERE %1 r.LAT IS NOT NULL AND r.LON IS NOT NULL "
                       "AND val(r.LAT) BETWEEN ?1 AND ?2 AND val(r.LON) BETWEEN ?3 AND ?4");
    BoxQuery q;
    q.params = {latLo, latHi, lonLo, lonHi};
    if (positionCopyReady(db, false)) {
        q.positions = QStringLiteral("SELECT p.ID AS ID, p.LatValue AS LatValue, p.LonValue AS LonValue "
                                     "FROM main.KelpoPositions p "
                                     "WHERE p.LatValue BETWEEN ?1 AND ?2 AND p.LonValue BETWEEN ?3 AND ?4 "
                                     "AND NOT EXISTS (SELECT 1 FROM main.KelpoPositionLog l WHERE l.ID = p.ID) "
                                     "UNION ALL ") +
                      fromTexts.arg(QStringLiteral("r.ID IN (SELECT l.ID FROM main.KelpoPositionLog l) AND"));
    } else {
        q.positions = fromTexts.arg(QString());
    }
    return q;
}

} // namespace kelpo

#include "book/book_copy.h"

#include "book/sites.h"
#include "platform/like.h"
#include "platform/text_order.h"

#include <QHash>
#include <QSet>

#include <sqlite3.h>

#include <cstring>
#include <optional>
#include <utility>

#include <functional>

namespace kelpo::book {
namespace {

struct LookupTable {
    const char *table;
    QStringList columns; // the first is the key tested for presence
    const char *progress;
};

const QList<LookupTable> &lookupTables()
{
    static const QList<LookupTable> t{
        {"Area", {QStringLiteral("Area")}, "Region Records Processed : "},
        {"Categories", {QStringLiteral("Category"), QStringLiteral("Area")}, "Area Records Processed : "},
        {"SubCat", {QStringLiteral("SubCat")}, "Rating Records Processed : "},
        {"SiteTypes", {QStringLiteral("SiteType")}, "Site Type Records Processed : "},
        {"UOM", {QStringLiteral("UOM")}, "UOM Records Processed : "},
        {"Source",
         {QStringLiteral("Source"), QStringLiteral("Phone"), QStringLiteral("Notes")},
         "Source Records Processed : "},
        {"Catch", {QStringLiteral("Catch"), QStringLiteral("Picture")}, "Catch Records Processed : "},
    };
    return t;
}

// The Records columns a copied site takes: all but its ID, which the
// destination gives it, and the hemisphere letters L1 and L2, which the copy
// has never carried.
const QStringList &recordColumns()
{
    static const QStringList c = [] {
        QStringList cols = RecordColumns();
        for (const char *left : {"ID", "L1", "L2"})
            cols.removeAll(QLatin1String(left));
        return cols;
    }();
    return c;
}

const QStringList &siteColumns()
{
    static const QStringList c{"Description", "Length", "Tons",     "Built",   "Salvaged",
                               "Lost",        "Cause",  "SiteData", "Research"};
    return c;
}

const QStringList &logColumns()
{
    static const QStringList c{"Buddy",      "Date",         "StartTime",  "EndTime", "BottomTime", "RepetitiveGroup",
                               "DiveMaster", "Qty",          "Catch",      "Tackle",  "Seas",       "WaterTemp",
                               "Skies",      "AirTemp",      "Visability", "Moon",    "Tide",       "WindDir",
                               "WindSpeed",  "BPressureDir", "BPressure",  "Comment"};
    return c;
}

QString quoted(const QString &name) { return QLatin1Char('"') + name + QLatin1Char('"'); }

QVariant likeLiteral(const QVariant &v) { return QString::fromStdString(LikeLiteral(v.toString().toStdString())); }

// The columns of the list that both Books have; older Books may lack some.
QStringList common(Database &src, Database &dst, const QString &table, const QStringList &wanted)
{
    const QStringList s = src.columns(table), d = dst.columns(table);
    QStringList out;
    for (const QString &c : wanted)
        if (s.contains(c, Qt::CaseInsensitive) && d.contains(c, Qt::CaseInsensitive))
            out << c;
    return out;
}

QString insertSql(const QString &table, const QStringList &cols)
{
    QStringList q, names;
    for (const QString &c : cols) {
        names << quoted(c);
        q << QStringLiteral("?");
    }
    return QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(quoted(table), names.join(", "), q.join(", "));
}

class Copier {
  public:
    Copier(const Context &ctx, Database &src, Database &dst, const CopyOptions &o)
        : ctx_(ctx), src_(src), dst_(dst), opt_(o)
    {
    }

    CopyResult run()
    {
        ctx_.wait.cancelToken().reset();
        // An import reads the source through the destination's connection as
        // well, so that the chosen sites and their entries are copied by the
        // engine in a few statements (attaching is not possible inside the
        // transaction). An upgrade keeps the walk of one row at a time.
        SourceAttached attached(dst_, src_.path(), !opt_.upgrade);
        bulk_ = attached.done;
        Transaction tx(dst_);
        for (const LookupTable &t : lookupTables()) {
            if (stopped_)
                break;
            guarded([&] { copyLookup(t); });
        }
        if (!stopped_)
            guarded([&] { copySites(); });
        if (!stopped_)
            guarded([&] { copyLogs(); });

        result_.cancelled = stopped_;
        ctx_.prompt.beep();
        const auto answer =
            ctx_.prompt.message(opt_.confirmText, opt_.confirmTitle, Prompt::Icon::Question, Prompt::Buttons::OkCancel);
        if (answer == Prompt::Answer::Ok) {
            ctx_.wait.showText(QStringLiteral("Saving"));
            tx.commit();
            result_.committed = true;
        } else {
            tx.rollback();
        }
        return result_;
    }

  private:
    // Errors of one step: the ones that mean "nothing to do here" are skipped
    // silently, any other is shown and the copy goes on. A Book that cannot be
    // written now (read-only, locked, full or failing disk) stops the copy:
    // no row would go in, and the caller says why once.
    void guarded(const std::function<void()> &step)
    {
        try {
            step();
        } catch (const Error &e) {
            report(e);
        }
    }

    void report(const Error &e)
    {
        if (writeFailureOf(e.number()) != WriteFailure::None)
            throw e;
        switch (e.number()) {
        case err::ObjectNotSet:
        case err::NoCurrentRecord:
        case err::ObjectNotFound:
        case err::TableNotFound:
        case err::DuplicateKey:
            return;
        default:
            break;
        }
        ctx_.prompt.beep();
        ctx_.prompt.message(e.text(), QStringLiteral("Error Code=") + QLatin1Char(' ') + QString::number(e.number()),
                            Prompt::Icon::Information);
    }

    // Adds one row; a row the destination refuses is reported and skipped.
    bool store(Statement &insert)
    {
        try {
            insert.run();
            return true;
        } catch (const Error &e) {
            report(e);
            return false;
        }
    }

    // Yields to the window and polls the wait window's Cancel before each row.
    bool cancelledNow()
    {
        pumped_ = pump_.step();
        if (ctx_.wait.cancelToken().requested()) {
            ctx_.wait.setCancel(false, QStringLiteral("Ok"));
            stopped_ = true;
        }
        return stopped_;
    }

    // The progress line, when the window is due to be drawn again, and always
    // at the end of a table (last): a line made for every row would cost more
    // than copying the row.
    void progress(const char *line, int count, bool last = false)
    {
        if (pumped_ || last)
            ctx_.wait.setLine(QString::fromLatin1(line) + QString::number(count));
    }

    void copyLookup(const LookupTable &t)
    {
        const QString table = QString::fromLatin1(t.table);
        if (!src_.hasTable(table) || !dst_.hasTable(table))
            return;
        const QStringList cols = common(src_, dst_, table, t.columns);
        if (cols.isEmpty() || cols.first() != t.columns.first())
            return;
        const QString key = cols.first();
        QStringList sel;
        for (const QString &c : cols)
            sel << quoted(c);
        Statement read = src_.prepare(QStringLiteral("SELECT %1 FROM %2").arg(sel.join(", "), quoted(table)));
        Statement present =
            dst_.prepare(QStringLiteral("SELECT 1 FROM %1 WHERE %2 LIKE ? LIMIT 1").arg(quoted(table), quoted(key)));
        Statement insert = dst_.prepare(insertSql(table, cols));
        int count = 0;
        while (read.step()) {
            if (cancelledNow())
                return;
            const QVariant k = read.value(0);
            if (k.isNull())
                continue;
            present.reset();
            present.bind(1, likeLiteral(k));
            if (present.step())
                continue;
            insert.reset();
            for (int i = 0; i < cols.size(); ++i)
                insert.bindColumn(i + 1, read, i);
            if (!store(insert))
                continue;
            ++count;
            progress(t.progress, count);
        }
        progress(t.progress, count, true);
        result_.added[table] = count;
    }

    // The duplicate test of a site: the destination holds a site with its TDs
    // (TD1 = and TD2 =), its position (LAT and LON Like, matched as
    // themselves), or both, as far as the site has them. The destination's
    // sites are read once into keys and every copied site adds its own, so the
    // test costs a lookup instead of a reading of the whole destination per
    // site (the Book has no index on these columns).
    // Two TDs are the same when their numbers are: the key holds their bits.
    using TdKey = std::pair<quint64, quint64>;
    static TdKey tdKey(const QVariant &td1, const QVariant &td2)
    {
        const double a = td1.toDouble(), b = td2.toDouble();
        TdKey key;
        std::memcpy(&key.first, &a, sizeof a);
        std::memcpy(&key.second, &b, sizeof b);
        return key;
    }
    // A text folded as Like compares it; ASCII text (the usual position)
    // folds to its lower case, without the general folding's work.
    static QString folded(const QString &text)
    {
        for (const QChar c : text) {
            if (c.unicode() >= 0x80)
                return QString::fromStdU32String(FoldText(text));
        }
        return text.toLower();
    }
    static QString positionKey(const QString &lat, const QString &lon)
    {
        return folded(lat) + QChar(0x1f) + folded(lon);
    }
    void addSiteKeys(const QVariant &td1, const QVariant &td2, const QVariant &lat, const QVariant &lon)
    {
        const bool tds = !td1.isNull() && !td2.isNull();
        const bool position = !lat.isNull() && !lon.isNull();
        const TdKey td = tds ? tdKey(td1, td2) : TdKey();
        const QString where = position ? positionKey(lat.toString(), lon.toString()) : QString();
        if (tds)
            tdKeys_.insert(td);
        if (position)
            positionKeys_.insert(where);
        if (tds && position)
            bothKeys_.insert({td, where});
    }
    void readSiteKeys()
    {
        if (keysRead_)
            return;
        keysRead_ = true;
        Statement st = dst_.prepare(QStringLiteral("SELECT TD1, TD2, LAT, LON FROM Records"));
        while (st.step())
            addSiteKeys(st.value(0), st.value(1), st.value(2), st.value(3));
    }

    // A site's keys for the duplicate test, made once for the test and for
    // the keys the copied site then adds.
    struct SiteFields {
        int td1 = -1, td2 = -1, lat = -1, lon = -1, name = -1;
    };
    struct SiteKeys {
        QVariant td1, td2, lat, lon;
        bool tds = false, position = false;
        TdKey td;
        QString testPosition; // the position as tested: its blanks trimmed
    };
    static QVariant field(const Statement &st, int column) { return column < 0 ? QVariant() : st.value(column); }
    static SiteKeys keysOf(const Statement &st, const SiteFields &f)
    {
        SiteKeys k;
        k.td1 = field(st, f.td1);
        k.td2 = field(st, f.td2);
        k.lat = field(st, f.lat);
        k.lon = field(st, f.lon);
        k.tds = !k.td1.isNull() && !k.td2.isNull();
        k.position = !k.lat.isNull() && !k.lon.isNull();
        if (k.tds)
            k.td = tdKey(k.td1, k.td2);
        if (k.position)
            k.testPosition = positionKey(k.lat.toString().trimmed(), k.lon.toString().trimmed());
        return k;
    }

    bool isDuplicate(const SiteKeys &k)
    {
        if (!k.tds && !k.position)
            return false;
        readSiteKeys();
        if (!k.position)
            return tdKeys_.contains(k.td);
        if (!k.tds)
            return positionKeys_.contains(k.testPosition);
        return bothKeys_.contains({k.td, k.testPosition});
    }

    // What the copy of a site inserts: the Records row, then its structure
    // details under the new number.
    struct SiteInsert {
        QStringList cols, sCols;
        std::optional<Statement> insert, readSite, insertSite;
    };
    SiteInsert prepareSiteInsert(const QStringList &cols)
    {
        SiteInsert c;
        c.cols = cols;
        QStringList insertCols = cols;
        if (opt_.upgrade)
            insertCols.prepend(QStringLiteral("ID"));
        c.insert.emplace(dst_.prepare(insertSql(QStringLiteral("Records"), insertCols)));
        const bool hasSites = src_.hasTable(QStringLiteral("Site")) && dst_.hasTable(QStringLiteral("Site"));
        c.sCols = hasSites ? common(src_, dst_, QStringLiteral("Site"), siteColumns()) : QStringList();
        QStringList sSel;
        for (const QString &col : c.sCols)
            sSel << quoted(col);
        if (hasSites) {
            c.readSite.emplace(src_.prepare(QStringLiteral("SELECT %1 FROM Site WHERE ID = ? LIMIT 1")
                                                .arg(sSel.isEmpty() ? "ID" : sSel.join(", "))));
            c.insertSite.emplace(dst_.prepare(insertSql(QStringLiteral("Site"), QStringList{"ID"} + c.sCols)));
        }
        return c;
    }

    // Inserts the site of the row (its ID, then the columns of c.cols) with its
    // structure details; false when the destination refused it (said).
    bool insertSite(SiteInsert &c, const Statement &read)
    {
        Statement &insert = *c.insert;
        insert.reset();
        int p = 1;
        if (opt_.upgrade)
            insert.bindColumn(p++, read, 0);
        for (int i = 0; i < c.cols.size(); ++i)
            insert.bindColumn(p++, read, i + 1);
        if (!store(insert))
            return false;
        const qint64 newId = dst_.lastInsertId();
        const qint64 oldId = read.value(0).toLongLong();
        siteIds_.insert(oldId, newId);
        ++result_.added[QStringLiteral("Records")];
        if (c.readSite) {
            c.readSite->reset();
            c.readSite->bind(1, oldId);
            if (c.readSite->step()) {
                c.insertSite->reset();
                c.insertSite->bind(1, newId);
                for (int i = 0; i < c.sCols.size(); ++i)
                    c.insertSite->bindColumn(i + 2, *c.readSite, i);
                if (store(*c.insertSite))
                    ++result_.added[QStringLiteral("Site")];
            }
        }
        return true;
    }

    // The Records columns to copy and the fields the walk looks at, found
    // once: a column an older Book lacks reads as Null.
    QStringList siteColumnsToCopy() { return common(src_, dst_, QStringLiteral("Records"), recordColumns()); }
    static SiteFields fieldsOf(const QStringList &cols, int first)
    {
        auto column = [&](const char *name) {
            for (int i = 0; i < cols.size(); ++i)
                if (cols.at(i).compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
                    return i + first;
            return -1;
        };
        return {column("TD1"), column("TD2"), column("LAT"), column("LON"), column("Name")};
    }

    // Whether the site of the row is copied: it has a name and, unless
    // duplicates are allowed, is no duplicate of a site in the destination or
    // of one copied before it. Counts it in the progress line when it is
    // copied or a duplicate.
    bool chosen(const Statement &read, const SiteFields &f, std::optional<SiteKeys> &keys, int &count)
    {
        if (opt_.upgrade)
            return true;
        if (field(read, f.name).toString().isEmpty())
            return false;
        if (!opt_.allowDuplicates) {
            keys = keysOf(read, f);
            if (isDuplicate(*keys)) {
                ++count;
                progress("Site Records Processed : ", count);
                return false;
            }
        }
        return true;
    }
    void addCopiedKeys(const Statement &read, const SiteFields &f, std::optional<SiteKeys> &keys)
    {
        if (!keysRead_)
            return;
        if (!keys)
            keys = keysOf(read, f);
        // The keys the test made serve again, unless the position has blanks
        // around it: the copied site's keys hold its position as it is.
        const SiteKeys &k = *keys;
        if (k.tds)
            tdKeys_.insert(k.td);
        if (k.position) {
            const QString lat = k.lat.toString(), lon = k.lon.toString();
            const QString where = lat == lat.trimmed() && lon == lon.trimmed() ? k.testPosition : positionKey(lat, lon);
            positionKeys_.insert(where);
            if (k.tds)
                bothKeys_.insert({k.td, where});
        }
    }

    void copySites()
    {
        if (!src_.hasTable(QStringLiteral("Records")))
            return;
        if (bulk_) {
            copySitesInBulk();
            return;
        }
        const QStringList cols = siteColumnsToCopy();
        QStringList sel{QStringLiteral("ID")};
        for (const QString &c : cols)
            sel << quoted(c);
        Statement read = src_.prepare(QStringLiteral("SELECT %1 FROM Records ORDER BY ID").arg(sel.join(", ")));
        const SiteFields fields = fieldsOf(cols, 1);
        SiteInsert insert = prepareSiteInsert(cols);
        int count = 0;
        while (read.step()) {
            if (cancelledNow())
                return;
            std::optional<SiteKeys> keys;
            if (!chosen(read, fields, keys, count))
                continue;
            if (!insertSite(insert, read))
                continue;
            addCopiedKeys(read, fields, keys);
            ++count;
            progress("Site Records Processed : ", count);
        }
        progress("Site Records Processed : ", count, true);
    }

    // The import's copy of the sites: a walk over the source's sites that
    // chooses them as the walk of one row at a time does (name, duplicates,
    // progress, Cancel), then the chosen ones, their structure details and
    // their log entries copied by the engine, numbered in the order the walk
    // would have numbered them. Should the destination refuse a row, the
    // chosen sites are copied one at a time instead, each refusal said.
    void copySitesInBulk()
    {
        const QStringList cols = siteColumnsToCopy();
        QStringList sel{QStringLiteral("ID")};
        for (const QString &c : cols)
            sel << quoted(c);
        // The walk reads only what the choice looks at.
        QStringList looked;
        for (const char *name : {"Name", "TD1", "TD2", "LAT", "LON"}) {
            for (const QString &c : cols)
                if (c.compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
                    looked << c;
        }
        QStringList lookedSel{QStringLiteral("ID")};
        for (const QString &c : looked)
            lookedSel << quoted(c);
        Statement read = src_.prepare(QStringLiteral("SELECT %1 FROM Records ORDER BY ID").arg(lookedSel.join(", ")));
        const SiteFields fields = fieldsOf(looked, 1);
        QList<qint64> picked;
        int count = 0;
        while (read.step()) {
            if (cancelledNow())
                break;
            std::optional<SiteKeys> keys;
            if (!chosen(read, fields, keys, count))
                continue;
            picked << read.value(0).toLongLong();
            addCopiedKeys(read, fields, keys);
            ++count;
            progress("Site Records Processed : ", count);
        }
        progress("Site Records Processed : ", count, true);
        if (picked.isEmpty())
            return;

        dst_.execute(QStringLiteral("CREATE TEMP TABLE IF NOT EXISTS kelpo_copied "
                                    "(old INTEGER PRIMARY KEY, rank INTEGER NOT NULL)"));
        dst_.execute(QStringLiteral("DELETE FROM temp.kelpo_copied"));
        {
            Statement add = dst_.prepare(QStringLiteral("INSERT INTO temp.kelpo_copied (old, rank) VALUES (?, ?)"));
            for (qsizetype k = 0; k < picked.size(); ++k) {
                add.reset();
                add.bind(1, picked.at(k)).bind(2, qint64(k));
                add.run();
            }
        }
        QStringList from;
        for (const QString &c : cols)
            from << QStringLiteral("r.") + quoted(c);
        dst_.execute(QStringLiteral("SAVEPOINT kelpo_bulk_sites"));
        bool whole = false;
        try {
            CancelDuringStatements cancel(*this);
            const int n =
                dst_.execute(QStringLiteral("INSERT INTO main.Records (%1) SELECT %2 FROM "
                                            "kelpo_source.Records r CROSS JOIN temp.kelpo_copied c ON c.old = r.ID "
                                            "ORDER BY r.ID")
                                 .arg(sel.mid(1).join(", "), from.join(", ")));
            // The new numbers follow one another from the first, as the
            // inserts of one site at a time would have given them.
            const qint64 last = dst_.lastInsertId(), first = last - n + 1;
            whole =
                n == picked.size() &&
                dst_.scalar(QStringLiteral("SELECT count(*) FROM main.Records WHERE ID BETWEEN ? AND ?"), {first, last})
                        .toLongLong() == n;
            if (whole) {
                for (qsizetype k = 0; k < picked.size(); ++k)
                    siteIds_.insert(picked.at(k), first + k);
                firstNewId_ = first;
                result_.added[QStringLiteral("Records")] += n;
                copyStructuresInBulk(first);
            }
        } catch (const Error &) {
            whole = false;
        }
        if (!whole) {
            dst_.execute(QStringLiteral("ROLLBACK TO kelpo_bulk_sites"));
            dst_.execute(QStringLiteral("RELEASE kelpo_bulk_sites"));
            siteIds_.clear();
            firstNewId_.reset();
            result_.added.remove(QStringLiteral("Records"));
            result_.added.remove(QStringLiteral("Site"));
            copyPickedOneByOne(cols, picked);
            return;
        }
        dst_.execute(QStringLiteral("RELEASE kelpo_bulk_sites"));
    }

    void copyStructuresInBulk(qint64 first)
    {
        if (!src_.hasTable(QStringLiteral("Site")) || !dst_.hasTable(QStringLiteral("Site")))
            return;
        const QStringList sCols = common(src_, dst_, QStringLiteral("Site"), siteColumns());
        QStringList names{QStringLiteral("ID")}, from{QStringLiteral("? + c.rank")};
        for (const QString &c : sCols) {
            names << quoted(c);
            from << QStringLiteral("s.") + quoted(c);
        }
        // A site's first details row, as the walk's "LIMIT 1" reads it.
        const int n = dst_.execute(QStringLiteral("INSERT INTO main.Site (%1) SELECT %2 FROM kelpo_source.Site s "
                                                  "JOIN temp.kelpo_copied c ON c.old = s.ID WHERE s.rowid IN "
                                                  "(SELECT min(rowid) FROM kelpo_source.Site GROUP BY ID) "
                                                  "ORDER BY c.old")
                                       .arg(names.join(", "), from.join(", ")),
                                   {first});
        if (n > 0)
            result_.added[QStringLiteral("Site")] += n;
    }

    // The chosen sites inserted one at a time, as the walk does.
    void copyPickedOneByOne(const QStringList &cols, const QList<qint64> &picked)
    {
        QStringList sel{QStringLiteral("ID")};
        for (const QString &c : cols)
            sel << quoted(c);
        Statement read = src_.prepare(QStringLiteral("SELECT %1 FROM Records WHERE ID = ?").arg(sel.join(", ")));
        SiteInsert insert = prepareSiteInsert(cols);
        for (const qint64 id : picked) {
            if (cancelledNow())
                return;
            read.reset();
            read.bind(1, id);
            if (read.step())
                insertSite(insert, read);
        }
    }

    void copyLogs()
    {
        if (!src_.hasTable(QStringLiteral("Log")) || !dst_.hasTable(QStringLiteral("Log")))
            return;
        const QStringList cols = common(src_, dst_, QStringLiteral("Log"), logColumns());
        if (firstNewId_) {
            copyLogsInBulk(cols, *firstNewId_);
            return;
        }
        QStringList sel{QStringLiteral("ID"), QStringLiteral("SiteID")};
        for (const QString &c : cols)
            sel << quoted(c);
        Statement read = src_.prepare(QStringLiteral("SELECT %1 FROM Log ORDER BY ID").arg(sel.join(", ")));
        Statement insert = dst_.prepare(insertSql(QStringLiteral("Log"), QStringList{"SiteID"} + cols));
        int count = 0;
        while (read.step()) {
            if (cancelledNow())
                return;
            // Entries follow their site. Those of sites that were not copied stay
            // behind with them: attached to a destination site they would belong
            // to another site than their own. Those of a copied site are all
            // copied, as the site is new to the destination; a test for the
            // source entry's ID and SiteID there could only find an unrelated
            // entry of another site and drop this one.
            const auto site = siteIds_.constFind(read.value(1).toLongLong());
            if (site == siteIds_.cend()) {
                ++result_.logsLeftBehind;
                continue;
            }
            insert.reset();
            insert.bind(1, *site);
            for (int i = 0; i < cols.size(); ++i)
                insert.bindColumn(i + 2, read, i + 2);
            if (!store(insert))
                continue;
            ++count;
            progress("Log Records Processed : ", count);
        }
        progress("Log Records Processed : ", count, true);
        result_.added[QStringLiteral("Log")] = count;
    }

    // The entries of the copied sites, in the order of their IDs, by the
    // engine; those of other sites stay behind.
    void copyLogsInBulk(const QStringList &cols, qint64 first)
    {
        QStringList names{QStringLiteral("SiteID")}, from{QStringLiteral("? + c.rank")};
        for (const QString &c : cols) {
            names << quoted(c);
            from << QStringLiteral("l.") + quoted(c);
        }
        CancelDuringStatements cancel(*this);
        const int n = dst_.execute(QStringLiteral("INSERT INTO main.Log (%1) SELECT %2 FROM kelpo_source.Log l "
                                                  "CROSS JOIN temp.kelpo_copied c ON c.old = l.SiteID ORDER BY l.ID")
                                       .arg(names.join(", "), from.join(", ")),
                                   {first});
        result_.added[QStringLiteral("Log")] = n;
        result_.logsLeftBehind = int(src_.scalar(QStringLiteral("SELECT count(*) FROM Log")).toLongLong() - n);
        progress("Log Records Processed : ", n, true);
    }

    // The source reachable from the destination's connection as kelpo_source,
    // from before the transaction to after it.
    struct SourceAttached {
        SourceAttached(Database &db, const QString &path, bool wanted) : db_(db)
        {
            if (!wanted)
                return;
            try {
                db_.execute(QStringLiteral("ATTACH DATABASE ? AS kelpo_source"), {path});
                done = true;
            } catch (const Error &) {
                done = false; // the walk of one row at a time does the copy
            }
        }
        ~SourceAttached()
        {
            if (!done)
                return;
            try {
                db_.execute(QStringLiteral("DROP TABLE IF EXISTS temp.kelpo_copied"));
                db_.execute(QStringLiteral("DETACH DATABASE kelpo_source"));
            } catch (const Error &) {
            }
        }
        Database &db_;
        bool done = false;
    };

    // While the engine runs a long statement, the window is kept drawn and
    // the wait window's Cancel is noted; the statement runs to its end (an
    // interrupted insert would take the whole transaction with it) and the
    // copy stops after it.
    struct CancelDuringStatements {
        explicit CancelDuringStatements(Copier &c) : copier(c)
        {
            sqlite3_progress_handler(copier.dst_.handle(), 20000, &CancelDuringStatements::poll, this);
        }
        ~CancelDuringStatements() { sqlite3_progress_handler(copier.dst_.handle(), 0, nullptr, nullptr); }
        static int poll(void *self)
        {
            static_cast<CancelDuringStatements *>(self)->copier.cancelledNow();
            return 0;
        }
        Copier &copier;
    };

    Context ctx_;
    Database &src_;
    Database &dst_;
    CopyOptions opt_;
    CopyResult result_;
    EventPump pump_;
    bool stopped_ = false;
    bool pumped_ = true;
    bool bulk_ = false;
    std::optional<qint64> firstNewId_; // the sites were copied by the engine, numbered from it
    QHash<qint64, qint64> siteIds_;
    bool keysRead_ = false;
    QSet<TdKey> tdKeys_;
    QSet<QString> positionKeys_;
    QSet<std::pair<TdKey, QString>> bothKeys_;
};

} // namespace

CopyResult CopyBookRows(const Context &context, Database &source, Database &destination, const CopyOptions &options)
{
    return Copier(context, source, destination, options).run();
}

} // namespace kelpo::book

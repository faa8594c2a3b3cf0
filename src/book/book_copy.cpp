#include "book/book_copy.h"

#include "book/sites.h"
#include "platform/like.h"
#include "platform/text_order.h"

#include <QHash>
#include <QSet>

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
    // silently, any other is shown and the copy goes on.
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
        pump_.step();
        if (ctx_.wait.cancelToken().requested()) {
            ctx_.wait.setCancel(false, QStringLiteral("Ok"));
            stopped_ = true;
        }
        return stopped_;
    }

    void progress(const char *line, int count)
    {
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
                insert.bind(i + 1, read.value(i));
            if (!store(insert))
                continue;
            ++count;
            progress(t.progress, count);
        }
        result_.added[table] = count;
    }

    // The duplicate test of a site: the destination holds a site with its TDs
    // (TD1 = and TD2 =), its position (LAT and LON Like, matched as
    // themselves), or both, as far as the site has them. The destination's
    // sites are read once into keys and every copied site adds its own, so the
    // test costs a lookup instead of a reading of the whole destination per
    // site (the Book has no index on these columns).
    static QString tdKey(const QVariant &td1, const QVariant &td2)
    {
        return QString::number(td1.toDouble(), 'g', 17) + QChar(0x1f) + QString::number(td2.toDouble(), 'g', 17);
    }
    static QString positionKey(const QString &lat, const QString &lon)
    {
        return QString::fromStdU32String(FoldText(lat)) + QChar(0x1f) + QString::fromStdU32String(FoldText(lon));
    }
    void addSiteKeys(const QVariant &td1, const QVariant &td2, const QVariant &lat, const QVariant &lon)
    {
        const bool tds = !td1.isNull() && !td2.isNull();
        const bool position = !lat.isNull() && !lon.isNull();
        if (tds)
            tdKeys_.insert(tdKey(td1, td2));
        if (position)
            positionKeys_.insert(positionKey(lat.toString(), lon.toString()));
        if (tds && position)
            bothKeys_.insert(tdKey(td1, td2) + QChar(0x1e) + positionKey(lat.toString(), lon.toString()));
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

    bool isDuplicate(const Statement &site)
    {
        const bool noTDs = site.isNull("TD1") || site.isNull("TD2");
        const bool noPosition = site.isNull("LAT") || site.isNull("LON");
        if (noTDs && noPosition)
            return false;
        readSiteKeys();
        if (noPosition)
            return tdKeys_.contains(tdKey(site.value("TD1"), site.value("TD2")));
        const QString position = positionKey(site.text("LAT").trimmed(), site.text("LON").trimmed());
        if (noTDs)
            return positionKeys_.contains(position);
        return bothKeys_.contains(tdKey(site.value("TD1"), site.value("TD2")) + QChar(0x1e) + position);
    }

    void copySites()
    {
        if (!src_.hasTable(QStringLiteral("Records")))
            return;
        QStringList cols = common(src_, dst_, QStringLiteral("Records"), recordColumns());
        QStringList sel{QStringLiteral("ID")};
        for (const QString &c : cols)
            sel << quoted(c);
        Statement read = src_.prepare(QStringLiteral("SELECT %1 FROM Records ORDER BY ID").arg(sel.join(", ")));
        QStringList insertCols = cols;
        if (opt_.upgrade)
            insertCols.prepend(QStringLiteral("ID"));
        Statement insert = dst_.prepare(insertSql(QStringLiteral("Records"), insertCols));

        const bool hasSites = src_.hasTable(QStringLiteral("Site")) && dst_.hasTable(QStringLiteral("Site"));
        const QStringList sCols = hasSites ? common(src_, dst_, QStringLiteral("Site"), siteColumns()) : QStringList();
        QStringList sSel;
        for (const QString &c : sCols)
            sSel << quoted(c);
        std::optional<Statement> readSite, insertSite;
        if (hasSites) {
            readSite.emplace(src_.prepare(QStringLiteral("SELECT %1 FROM Site WHERE ID = ? LIMIT 1")
                                              .arg(sSel.isEmpty() ? "ID" : sSel.join(", "))));
            insertSite.emplace(dst_.prepare(insertSql(QStringLiteral("Site"), QStringList{"ID"} + sCols)));
        }

        int count = 0;
        while (read.step()) {
            if (cancelledNow())
                return;
            if (!opt_.upgrade) {
                if (read.text(QStringLiteral("Name")).isEmpty())
                    continue;
                if (!opt_.allowDuplicates && isDuplicate(read)) {
                    ++count;
                    progress("Site Records Processed : ", count);
                    continue;
                }
            }
            insert.reset();
            int p = 1;
            if (opt_.upgrade)
                insert.bind(p++, read.value(0));
            for (int i = 0; i < cols.size(); ++i)
                insert.bind(p++, read.value(i + 1));
            if (!store(insert))
                continue;
            const qint64 newId = dst_.lastInsertId();
            if (keysRead_)
                addSiteKeys(read.value("TD1"), read.value("TD2"), read.value("LAT"), read.value("LON"));
            const qint64 oldId = read.value(0).toLongLong();
            siteIds_.insert(oldId, newId);
            ++count;
            ++result_.added[QStringLiteral("Records")];
            progress("Site Records Processed : ", count);

            if (readSite) {
                readSite->reset();
                readSite->bind(1, oldId);
                if (readSite->step()) {
                    insertSite->reset();
                    insertSite->bind(1, newId);
                    for (int i = 0; i < sCols.size(); ++i)
                        insertSite->bind(i + 2, readSite->value(i));
                    if (store(*insertSite))
                        ++result_.added[QStringLiteral("Site")];
                }
            }
        }
    }

    void copyLogs()
    {
        if (!src_.hasTable(QStringLiteral("Log")) || !dst_.hasTable(QStringLiteral("Log")))
            return;
        const QStringList cols = common(src_, dst_, QStringLiteral("Log"), logColumns());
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
                insert.bind(i + 2, read.value(i + 2));
            if (!store(insert))
                continue;
            ++count;
            progress("Log Records Processed : ", count);
        }
        result_.added[QStringLiteral("Log")] = count;
    }

    Context ctx_;
    Database &src_;
    Database &dst_;
    CopyOptions opt_;
    CopyResult result_;
    EventPump pump_;
    bool stopped_ = false;
    QHash<qint64, qint64> siteIds_;
    bool keysRead_ = false;
    QSet<QString> tdKeys_, positionKeys_, bothKeys_;
};

} // namespace

CopyResult CopyBookRows(const Context &context, Database &source, Database &destination, const CopyOptions &options)
{
    return Copier(context, source, destination, options).run();
}

} // namespace kelpo::book

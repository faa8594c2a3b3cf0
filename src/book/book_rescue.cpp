#include "book/book_rescue.h"

#include "platform/error.h"

#include <limits>
#include <optional>

namespace kelpo::book {

QStringList IntegrityProblems(Database &db, IntegrityCheck depth)
{
    QStringList problems;
    Statement st = db.prepare(depth == IntegrityCheck::Full ? QStringLiteral("PRAGMA integrity_check(100)")
                                                            : QStringLiteral("PRAGMA quick_check(100)"));
    while (st.step()) {
        const QString line = st.value(0).toString();
        if (line != QLatin1String("ok"))
            problems << line;
    }
    return problems;
}

qint64 DataVersion(Database &db) { return db.scalar(QStringLiteral("PRAGMA data_version")).toLongLong(); }

void VacuumInto(Database &db, const QString &target) { db.execute(QStringLiteral("VACUUM INTO ?"), {target}); }

namespace {

QString quoted(const QString &name)
{
    return QLatin1Char('"') + QString(name).replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
}

} // namespace

// Copies what can be read of one table, row by row in the order of the rows'
// numbers. Where damage stops the reading, it starts again past the damage,
// looking ever further ahead, so that the rows behind a damaged page are saved too.
TableRescue RescueTable(Database &source, Database &target, const QString &table, const std::function<void()> &rowDone)
{
    TableRescue r;
    r.table = table;
    QStringList sourceColumns;
    try {
        if (!source.hasTable(table))
            return r; // an older Book without the table: the template's rows stay
        sourceColumns = source.columns(table);
    } catch (const Error &) {
        r.lostUnknown = true; // the table cannot even be named: the template's rows stay
        return r;
    }
    QStringList columns;
    for (const QString &c : target.columns(table))
        if (sourceColumns.contains(c, Qt::CaseInsensitive))
            columns << c;
    if (columns.isEmpty()) {
        r.lostUnknown = true;
        return r;
    }

    std::optional<qint64> expected;
    try {
        expected = source.scalar(QStringLiteral("SELECT count(*) FROM ") + quoted(table)).toLongLong();
    } catch (const Error &) {
    }

    QStringList quotedColumns;
    QStringList marks;
    for (const QString &c : columns) {
        quotedColumns << quoted(c);
        marks << QStringLiteral("?");
    }
    // The Version row is what makes the file a Book: when none of the damaged
    // Book's can be read, the template's stays.
    const bool keepTemplate = table.compare(QLatin1String("Version"), Qt::CaseInsensitive) == 0;
    if (keepTemplate)
        target.execute(QStringLiteral("CREATE TEMP TABLE KelpoTemplateRows AS SELECT * FROM main.") + quoted(table));
    target.execute(QStringLiteral("DELETE FROM ") + quoted(table));
    Statement insert =
        target.prepare(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                           .arg(quoted(table), quotedColumns.join(QLatin1Char(',')), marks.join(QLatin1Char(','))));
    const QString select = QStringLiteral("SELECT rowid, %1 FROM %2 WHERE rowid >= ? ORDER BY rowid")
                               .arg(quotedColumns.join(QLatin1Char(',')), quoted(table));

    qint64 from = std::numeric_limits<qint64>::min();
    qint64 refused = 0;
    bool damageSeen = false;
    for (;;) {
        bool readAny = false;
        qint64 last = 0;
        bool stopped = false;
        try {
            Statement rows = source.prepare(select);
            rows.bind(1, from);
            while (rows.step()) {
                readAny = true;
                last = rows.value(0).toLongLong();
                QVariantList values;
                for (int i = 0; i < columns.size(); ++i)
                    values << rows.value(i + 1);
                try {
                    insert.bindAll(values).run();
                    ++r.saved;
                } catch (const Error &) {
                    ++refused; // a row whose damaged values the fresh Book does not take
                }
                insert.reset();
                if (rowDone)
                    rowDone();
            }
        } catch (const Error &) {
            stopped = true;
        }
        if (!stopped)
            break;
        damageSeen = true;
        // Past the damage: the first row that can be reached again.
        const qint64 base = readAny ? last : (from == std::numeric_limits<qint64>::min() ? 0 : from);
        // The first row at or after `start`: its number, none at the end, unset where damage stops the look.
        auto firstFrom = [&](qint64 start) -> std::optional<std::optional<qint64>> {
            try {
                Statement probe = source.prepare(
                    QStringLiteral("SELECT rowid FROM %1 WHERE rowid >= ? ORDER BY rowid").arg(quoted(table)));
                probe.bind(1, start);
                if (probe.step())
                    return std::optional<qint64>(probe.value(0).toLongLong());
                return std::optional<qint64>();
            } catch (const Error &) {
                return std::nullopt;
            }
        };
        // Ever further ahead until a row is reached, then back by halves to the
        // nearest start that reaches one, so no readable row is stepped over.
        std::optional<std::optional<qint64>> reached;
        qint64 failedAt = base;
        qint64 reachedAt = 0;
        for (qint64 skip = 1; skip > 0 && skip < (qint64(1) << 62); skip *= 2) {
            if (base > std::numeric_limits<qint64>::max() - skip)
                break;
            reached = firstFrom(base + skip);
            if (reached) {
                reachedAt = base + skip;
                break;
            }
            failedAt = base + skip;
        }
        if (!reached || !*reached)
            break;
        while (reachedAt - failedAt > 1) {
            const qint64 middle = failedAt + (reachedAt - failedAt) / 2;
            if (const auto r = firstFrom(middle)) {
                reachedAt = middle;
                reached = r;
                if (!*r)
                    break;
            } else {
                failedAt = middle;
            }
        }
        if (!*reached)
            break;
        from = **reached;
    }
    if (expected) {
        r.lost = std::max<qint64>(0, *expected - r.saved);
    } else {
        r.lost = refused;
        r.lostUnknown = damageSeen;
    }
    if (keepTemplate) {
        if (r.saved == 0)
            target.execute(
                QStringLiteral("INSERT INTO main.%1 SELECT * FROM temp.KelpoTemplateRows").arg(quoted(table)));
        target.execute(QStringLiteral("DROP TABLE temp.KelpoTemplateRows"));
    }
    return r;
}

} // namespace kelpo::book

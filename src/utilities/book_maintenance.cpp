#include "utilities/book_maintenance.h"

#include "book/book_file.h"
#include "platform/durable_file.h"
#include "platform/error.h"
#include "platform/file_names.h"
#include "platform/folders.h"
#include "platform/settings.h"
#include "utilities/book_health.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <QThread>

#include <sqlite3.h>

#include <limits>
#include <optional>

namespace kelpo {
namespace {

// An empty file of a name of its own beside the target ("SITES.a1B2c3.repair"),
// so that no file of the user's is replaced and the last rename stays in one folder.
QString workFileBeside(const QString &target, const QString &tag)
{
    const QFileInfo info(target);
    QTemporaryFile work(info.absoluteDir().filePath(info.completeBaseName() + QStringLiteral(".XXXXXX.") + tag));
    work.setAutoRemove(false);
    if (!work.open())
        throw Error(err::PermissionDenied, QStringLiteral("%1: %2").arg(work.fileTemplate(), work.errorString()));
    const QString name = work.fileName();
    work.close();
    return name;
}

void removeQuietly(const QString &path)
{
    if (!path.isEmpty())
        QFile::remove(path);
}

// A new file is used only once the engine and the Book check find it whole.
void requireWhole(const QString &path, const QString &what)
{
    const BookHealth health = CheckBookHealth(path);
    if (!health.good())
        throw Error(err::CorruptDatabase,
                    QStringLiteral("The %1 %2 did not pass its check, so nothing was replaced: %3")
                        .arg(what, path, BookHealthText(health)));
}

// Lets the window breathe while the engine works through one long statement.
int pumpWhileBusy(void *pump)
{
    static_cast<EventPump *>(pump)->step();
    return 0;
}

QString quoted(const QString &name)
{
    return QLatin1Char('"') + QString(name).replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
}

// Copies what can be read of one table, row by row in the order of the rows'
// numbers. Where damage stops the reading, it starts again past the damage,
// looking ever further ahead, so that the rows behind a damaged page are saved too.
TableRescue rescueTable(Database &source, Database &target, const QString &table, Wait &wait, EventPump &pump,
                        qint64 &processed)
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
                if (++processed % 500 == 0) {
                    wait.setLine(QStringLiteral("Records Processed: ") + QString::number(processed));
                    pump.step();
                }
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
    return r;
}

} // namespace

CompressNames CompressFileNames(const QString &bookPath)
{
    const QString stem = bookPath.left(bookPath.size() - 3);
    return {stem + QStringLiteral("NDB"), stem + QStringLiteral("BAK")};
}

void CompressBookFile(const QString &bookPath, Wait &wait)
{
    Database::RecoverUnfinishedChange(bookPath);
    const CompressNames names = CompressFileNames(bookPath);
    EventPump pump;
    removeQuietly(names.work);
    try {
        {
            auto book = Database::open(bookPath, Database::Mode::ReadOnly);
            sqlite3_progress_handler(book->handle(), 20000, pumpWhileBusy, &pump);
            FileStep("compact");
            book->execute(QStringLiteral("VACUUM INTO ?"), {names.work});
            sqlite3_progress_handler(book->handle(), 0, nullptr, nullptr);
        }
        pump.now();
        SyncFile(names.work);
        requireWhole(names.work, QStringLiteral("compacted copy"));
        wait.setLine(QString());
        // The old Book becomes the backup before the compacted one takes its place.
        KeepUnderName(bookPath, names.backup);
        RenameDurably(names.work, bookPath);
    } catch (...) {
        removeQuietly(names.work);
        throw;
    }
}

bool RepairResult::anyLost() const
{
    for (const TableRescue &t : tables)
        if (t.lost > 0 || t.lostUnknown)
            return true;
    return false;
}

QString DamagedCopyName(const QString &bookPath)
{
    const QFileInfo info(bookPath);
    const QString suffix = info.suffix().isEmpty() ? QString() : QLatin1Char('.') + info.suffix();
    const QString stem = info.dir().filePath(info.completeBaseName() + QStringLiteral(".DAMAGED"));
    QString name = stem + suffix;
    for (int n = 2; QFileInfo::exists(name); ++n)
        name = stem + QString::number(n) + suffix;
    return name;
}

RepairResult RepairBookFile(const QString &bookPath, Wait &wait)
{
    RepairResult result;
    Database::RecoverUnfinishedChange(bookPath);
    const BookHealth health = CheckBookHealth(bookPath);
    switch (health.kind) {
    case BookHealth::Kind::Good:
        return result;
    case BookHealth::Kind::NotABook:
    case BookHealth::Kind::Unreadable:
        throw Error(health.errorNumber ? health.errorNumber : err::UnrecognizedFormat, BookHealthText(health));
    case BookHealth::Kind::Damaged:
        break;
    }
    result.wasDamaged = true;
    result.problems = health.problems;

    std::unique_ptr<Database> source;
    try {
        source = Database::open(bookPath, Database::Mode::ReadOnly);
    } catch (const Error &e) {
        throw Error(e.number(),
                    QStringLiteral("Nothing of %1 can be read, so it was left as it is: %2").arg(bookPath, e.text()));
    }

    QString work;
    try {
        work = workFileBeside(bookPath, QStringLiteral("repair"));
        book::CopyFileWhole(inFolder(programFolder(), book::kTemplateFile), work);
        {
            auto target = Database::open(work);
            EventPump pump;
            qint64 processed = 0;
            Transaction transaction(*target);
            for (const QString &table : book::BookTables()) {
                FileStep("rescue table");
                result.tables << rescueTable(*source, *target, table, wait, pump, processed);
            }
            transaction.commit();
        }
        source.reset();
        SyncFile(work);
        requireWhole(work, QStringLiteral("repaired Book"));
        // The damaged file is kept under a name of its own before the new Book takes its place.
        result.damagedCopy = DamagedCopyName(bookPath);
        KeepUnderName(bookPath, result.damagedCopy);
        RenameDurably(work, bookPath);
    } catch (...) {
        removeQuietly(work);
        throw;
    }
    return result;
}

QStringList RepairReportLines(const RepairResult &result)
{
    QStringList lines{QStringLiteral("The Book was damaged. What could be read"),
                      QStringLiteral("was saved into a fresh Book in its place;"),
                      QStringLiteral("the damaged file was kept as"), result.damagedCopy, QString()};
    for (const TableRescue &t : result.tables) {
        QString line = QStringLiteral("%1: %2 rows saved").arg(t.table).arg(t.saved);
        if (t.lostUnknown)
            line += t.lost > 0 ? QStringLiteral(", %1 and an unknown number lost").arg(t.lost)
                               : QStringLiteral(", an unknown number lost");
        else if (t.lost > 0)
            line += QStringLiteral(", %1 lost").arg(t.lost);
        lines << line;
    }
    return lines;
}

bool CopyBookConsistent(Database &source, const QString &target, Wait &wait, bool cancellable)
{
    QString work;
    try {
        work = workFileBeside(target, QStringLiteral("copy"));
        sqlite3 *copy = nullptr;
        const QByteArray nativeWork = NativeFromText(work);
        int rc = sqlite3_open_v2(nativeWork.constData(), &copy, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
        struct Closer {
            sqlite3 *db;
            ~Closer() { sqlite3_close_v2(db); }
        } closer{copy};
        if (rc != SQLITE_OK)
            throw Error(err::DatabaseNotFound,
                        QStringLiteral("%1: %2").arg(work, QString::fromUtf8(sqlite3_errmsg(copy))));
        sqlite3_backup *backup = sqlite3_backup_init(copy, "main", source.handle(), "main");
        // Finished before the copy's connection closes, also when a step throws.
        struct Finisher {
            sqlite3_backup *backup;
            ~Finisher() { sqlite3_backup_finish(backup); }
        } finisher{backup};
        if (!backup)
            throw Error(err::DiskOrNetwork,
                        QStringLiteral("%1: %2").arg(work, QString::fromUtf8(sqlite3_errmsg(copy))));
        EventPump pump;
        wait.cancelToken().reset();
        bool cancelled = false;
        // Steps of 1 MB or so: the wait window shows the progress and offers
        // Cancel between them. The copy is restarted whenever another connection
        // commits between two steps, so it holds one committed state.
        for (;;) {
            FileStep("copy pages");
            rc = sqlite3_backup_step(backup, 256);
            if (rc == SQLITE_DONE)
                break;
            if (rc == SQLITE_OK || rc == SQLITE_BUSY || rc == SQLITE_LOCKED) {
                const int total = sqlite3_backup_pagecount(backup);
                if (total > 0)
                    wait.setLine(
                        QStringLiteral("%1% copied").arg(100 * (total - sqlite3_backup_remaining(backup)) / total));
                if (rc != SQLITE_OK)
                    QThread::msleep(20);
                pump.step();
                if (cancellable && wait.cancelToken().requested()) {
                    cancelled = true;
                    break;
                }
                continue;
            }
            break;
        }
        const int finish = sqlite3_backup_finish(backup);
        finisher.backup = nullptr;
        if (cancelled) {
            sqlite3_close_v2(copy);
            closer.db = nullptr;
            removeQuietly(work);
            return false;
        }
        if (rc != SQLITE_DONE || finish != SQLITE_OK)
            throw Error(err::DiskOrNetwork,
                        QStringLiteral("%1: %2").arg(
                            target, QString::fromUtf8(sqlite3_errstr(rc != SQLITE_DONE ? rc : finish))));
        sqlite3_close_v2(copy);
        closer.db = nullptr;
        SyncFile(work);
        requireWhole(work, QStringLiteral("copy"));
        RenameDurably(work, target);
    } catch (...) {
        removeQuietly(work);
        throw;
    }
    return true;
}

bool BackupBookFile(const QString &bookPath, const QString &folder, Wait &wait)
{
    if (!QDir().mkpath(folder))
        throw Error(err::PathNotFound, QStringLiteral("Cannot create the folder %1").arg(folder));
    wait.showText(QStringLiteral("Copying Notebook site file. Please wait, it may take a while..."));
    Database::RecoverUnfinishedChange(bookPath);
    {
        auto book = Database::open(bookPath, Database::Mode::ReadOnly);
        if (!CopyBookConsistent(*book, inFolder(folder, QFileInfo(bookPath).fileName()), wait, true))
            return false;
    }
    wait.setLine(QString());
    wait.showText(QStringLiteral("Copying KELPO.INI file. Consider it done..."));
    const QString ini = settingsFilePath();
    if (QFile::exists(ini))
        book::CopyFileWhole(ini, inFolder(folder, kSettingsFileName));
    return true;
}

} // namespace kelpo

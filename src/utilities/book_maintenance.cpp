#include "utilities/book_maintenance.h"

#include "book/book_file.h"
#include "book/book_rescue.h"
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

#include <algorithm>
#include <exception>
#include <thread>

#include <sqlite3.h>

#include <limits>
#include <sys/stat.h>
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
    // A new file gets the permissions any new file gets, not the private ones of a temporary file.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(work.handle(), 0666 & ~mask);
    work.close();
    return name;
}

// The new Book keeps the permissions of the one it replaces.
void keepPermissions(const QString &of, const QString &onto)
{
    struct stat st {};
    if (::stat(NativeFromText(of).constData(), &st) == 0)
        ::chmod(NativeFromText(onto).constData(), st.st_mode & 07777);
}

void removeQuietly(const QString &path)
{
    if (!path.isEmpty())
        QFile::remove(path);
}

// A new file is used only once the engine and the Book check find it whole.
// A copy the engine wrote itself (Compress, Backup, Save As) gets the quick
// check: its pages and their structure are read back, the comparison of every
// index with its table, which would cost twice the copy again on a large Book,
// is left to the check of the Book itself. A repaired Book, put together row
// by row from a damaged one, gets the full check.
void requireWhole(const QString &path, const QString &what, book::IntegrityCheck depth = book::IntegrityCheck::Quick)
{
    const BookHealth health = CheckBookHealth(path, depth);
    if (!health.good())
        throw Error(err::CorruptDatabase,
                    QStringLiteral("The %1 %2 did not pass its check, so nothing was replaced: %3")
                        .arg(what, path, BookHealthText(health)));
}

// The new file goes to the disk while its check reads it back: the one waits
// on the disk, the other on the processor. Both are over before anything is
// replaced; a failure of either is thrown.
void syncAndRequireWhole(const QString &path, const QString &what,
                         book::IntegrityCheck depth = book::IntegrityCheck::Quick)
{
    std::exception_ptr syncFailure;
    std::thread sync([&] {
        try {
            SyncFile(path);
        } catch (...) {
            syncFailure = std::current_exception();
        }
    });
    try {
        requireWhole(path, what, depth);
    } catch (...) {
        sync.join();
        throw;
    }
    sync.join();
    if (syncFailure)
        std::rethrow_exception(syncFailure);
}

// Lets the window breathe while the engine works through one long statement.
int pumpWhileBusy(void *pump)
{
    static_cast<EventPump *>(pump)->step();
    return 0;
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
            book::VacuumInto(*book, names.work);
            sqlite3_progress_handler(book->handle(), 0, nullptr, nullptr);
        }
        pump.now();
        syncAndRequireWhole(names.work, QStringLiteral("compacted copy"));
        wait.setLine(QString());
        // The old Book becomes the backup before the compacted one takes its place.
        KeepUnderName(bookPath, names.backup);
        keepPermissions(bookPath, names.work);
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
            auto rowDone = [&] {
                if (++processed % 500 == 0) {
                    wait.setLine(QStringLiteral("Records Processed: ") + QString::number(processed));
                    pump.step();
                }
            };
            for (const QString &table : book::BookTables()) {
                FileStep("rescue table");
                result.tables << book::RescueTable(*source, *target, table, rowDone);
            }
            transaction.commit();
        }
        source.reset();
        syncAndRequireWhole(work, QStringLiteral("repaired Book"), book::IntegrityCheck::Full);
        // The damaged file is kept under a name of its own before the new Book takes its place.
        result.damagedCopy = DamagedCopyName(bookPath);
        KeepUnderName(bookPath, result.damagedCopy);
        keepPermissions(bookPath, work);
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
        QString line = QStringLiteral("%1: %2 %3 saved").arg(t.table).arg(t.saved).arg(t.saved == 1 ? "row" : "rows");
        if (t.lostUnknown)
            line += t.lost > 0 ? QStringLiteral(", %1 and an unknown number lost").arg(t.lost)
                               : QStringLiteral(", an unknown number lost");
        else if (t.lost > 0)
            line += QStringLiteral(", %1 lost").arg(t.lost);
        lines << line;
    }
    return lines;
}

namespace {

// The check of the Book being copied, run beside the copy on a connection of
// its own: the copy is page for page the committed state the check reads, as
// long as nothing is committed to the Book meanwhile, so a good check of the
// Book stands for the copy and the copy need not be read again.
class SourceCheck {
  public:
    explicit SourceCheck(Database &source)
        : source_(source), idle_(!source.inTransaction()), version_(dataVersion(source)),
          changes_(sqlite3_total_changes64(source.handle())), thread_([this, path = source.path()] {
              try {
                  health_ = CheckBookHealth(path, book::IntegrityCheck::Quick);
              } catch (...) {
                  health_ = BookHealth{};
              }
          })
    {
    }
    ~SourceCheck()
    {
        if (thread_.joinable())
            thread_.join();
    }

    // After the copy: whether the check stands for it (no transaction of the
    // copying connection around it, nothing committed during it), and what
    // it found.
    bool standsForTheCopy()
    {
        thread_.join();
        return idle_ && !source_.inTransaction() && dataVersion(source_) == version_ &&
               sqlite3_total_changes64(source_.handle()) == changes_;
    }
    const BookHealth &health() const { return health_; }

  private:
    static qint64 dataVersion(Database &db) { return book::DataVersion(db); }

    Database &source_;
    bool idle_;
    qint64 version_;
    qint64 changes_;
    BookHealth health_;
    std::thread thread_;
};

} // namespace

bool CopyBookConsistent(Database &source, const QString &target, Wait &wait, bool cancellable)
{
    QString work;
    try {
        SourceCheck sourceCheck(source);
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
        // Steps of a sixty-fourth of the Book (1 to 16 MB): the wait window
        // shows the progress and offers Cancel between them. The copy is
        // restarted whenever another connection commits between two steps, so
        // it holds one committed state.
        int pages = 256;
        for (;;) {
            FileStep("copy pages");
            rc = sqlite3_backup_step(backup, pages);
            pages = std::clamp(sqlite3_backup_pagecount(backup) / 64, 256, 4096);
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
        if (sourceCheck.standsForTheCopy()) {
            const BookHealth &health = sourceCheck.health();
            if (!health.good())
                throw Error(err::CorruptDatabase,
                            QStringLiteral("The copy %1 did not pass its check, so nothing was replaced: %2")
                                .arg(work, BookHealthText(health)));
            SyncFile(work);
            if (book::CheckBook(work).kind != book::BookCheck::Kind::Book)
                throw Error(err::CorruptDatabase,
                            QStringLiteral("The copy %1 did not pass its check, so nothing was replaced.").arg(work));
        } else {
            syncAndRequireWhole(work, QStringLiteral("copy"));
        }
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

#include "support/write_faults.h"

#include "platform/file_names.h"
#include "support/book_fixture.h"

#include <QtTest>

#include <sqlite3.h>

#include <atomic>
#include <cstring>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kelpo::test {
namespace {

// The fault every write meets now.
std::atomic<int> gFault{int(WriteFailure::None)};

sqlite3_vfs *gReal = nullptr;

// A file of the real layer behind a header of our own.
struct FaultyFile {
    sqlite3_file base;
    sqlite3_file *real;
};

sqlite3_file *real(sqlite3_file *f) { return reinterpret_cast<FaultyFile *>(f)->real; }

int faultyWrite(sqlite3_file *f, const void *data, int amount, sqlite3_int64 offset)
{
    switch (WriteFailure(gFault.load())) {
    case WriteFailure::ReadOnly:
        return SQLITE_READONLY;
    case WriteFailure::DiskFull:
        return SQLITE_FULL;
    case WriteFailure::DiskError:
        return SQLITE_IOERR_WRITE;
    default:
        return real(f)->pMethods->xWrite(real(f), data, amount, offset);
    }
}

int faultyClose(sqlite3_file *f)
{
    const int rc = real(f)->pMethods->xClose(real(f));
    f->pMethods = nullptr;
    return rc;
}
int faultyRead(sqlite3_file *f, void *data, int amount, sqlite3_int64 offset)
{
    return real(f)->pMethods->xRead(real(f), data, amount, offset);
}
int faultyTruncate(sqlite3_file *f, sqlite3_int64 size) { return real(f)->pMethods->xTruncate(real(f), size); }
int faultySync(sqlite3_file *f, int flags) { return real(f)->pMethods->xSync(real(f), flags); }
int faultyFileSize(sqlite3_file *f, sqlite3_int64 *size) { return real(f)->pMethods->xFileSize(real(f), size); }
int faultyLock(sqlite3_file *f, int level) { return real(f)->pMethods->xLock(real(f), level); }
int faultyUnlock(sqlite3_file *f, int level) { return real(f)->pMethods->xUnlock(real(f), level); }
int faultyCheckReservedLock(sqlite3_file *f, int *out) { return real(f)->pMethods->xCheckReservedLock(real(f), out); }
int faultyFileControl(sqlite3_file *f, int op, void *arg) { return real(f)->pMethods->xFileControl(real(f), op, arg); }
int faultySectorSize(sqlite3_file *f) { return real(f)->pMethods->xSectorSize(real(f)); }
int faultyDeviceCharacteristics(sqlite3_file *f) { return real(f)->pMethods->xDeviceCharacteristics(real(f)); }
int faultyShmMap(sqlite3_file *f, int page, int size, int extend, void volatile **out)
{
    return real(f)->pMethods->xShmMap(real(f), page, size, extend, out);
}
int faultyShmLock(sqlite3_file *f, int offset, int n, int flags)
{
    return real(f)->pMethods->xShmLock(real(f), offset, n, flags);
}
void faultyShmBarrier(sqlite3_file *f) { real(f)->pMethods->xShmBarrier(real(f)); }
int faultyShmUnmap(sqlite3_file *f, int deleteFlag) { return real(f)->pMethods->xShmUnmap(real(f), deleteFlag); }
int faultyFetch(sqlite3_file *f, sqlite3_int64 offset, int amount, void **out)
{
    return real(f)->pMethods->xFetch(real(f), offset, amount, out);
}
int faultyUnfetch(sqlite3_file *f, sqlite3_int64 offset, void *p)
{
    return real(f)->pMethods->xUnfetch(real(f), offset, p);
}

const sqlite3_io_methods kMethods = {3,
                                     faultyClose,
                                     faultyRead,
                                     faultyWrite,
                                     faultyTruncate,
                                     faultySync,
                                     faultyFileSize,
                                     faultyLock,
                                     faultyUnlock,
                                     faultyCheckReservedLock,
                                     faultyFileControl,
                                     faultySectorSize,
                                     faultyDeviceCharacteristics,
                                     faultyShmMap,
                                     faultyShmLock,
                                     faultyShmBarrier,
                                     faultyShmUnmap,
                                     faultyFetch,
                                     faultyUnfetch};

int faultyOpen(sqlite3_vfs *, sqlite3_filename name, sqlite3_file *f, int flags, int *outFlags)
{
    auto *file = reinterpret_cast<FaultyFile *>(f);
    file->base.pMethods = nullptr;
    // A folder that cannot be written takes no journal: the engine's own answer then.
    if (WriteFailure(gFault.load()) == WriteFailure::ReadOnly && (flags & SQLITE_OPEN_MAIN_JOURNAL))
        return SQLITE_READONLY_DIRECTORY;
    file->real = reinterpret_cast<sqlite3_file *>(file + 1);
    const int rc = gReal->xOpen(gReal, name, file->real, flags, outFlags);
    if (file->real->pMethods)
        file->base.pMethods = &kMethods;
    return rc;
}

sqlite3_vfs gFaulty;

} // namespace

WriteFaults::WriteFaults()
{
    if (!gReal) {
        gReal = sqlite3_vfs_find(nullptr);
        gFaulty = *gReal;
        gFaulty.zName = "kelpo-faulty";
        gFaulty.szOsFile = int(sizeof(FaultyFile)) + gReal->szOsFile;
        gFaulty.xOpen = faultyOpen;
        gFaulty.pNext = nullptr;
    }
    gFault = int(WriteFailure::None);
    sqlite3_vfs_register(&gFaulty, 1);
}

WriteFaults::~WriteFaults()
{
    lift();
    // Connections still open keep using the layer, which lets every write through now.
    sqlite3_vfs_register(gReal, 1);
}

void WriteFaults::reopenBook(BookFixture &fixture)
{
    const QString path = fixture.bookPath();
    fixture.close();
    fixture.open(path);
}

void WriteFaults::start(BookFixture &fixture, WriteFailure kind)
{
    lift();
    kind_ = kind;
    switch (kind) {
    case WriteFailure::Locked: {
        // Another program holds the Book; the Book's connection gives up at once instead of waiting.
        sqlite3_busy_timeout(fixture.book().handle(), 0);
        QCOMPARE(
            sqlite3_open_v2(NativeFromText(fixture.bookPath()).constData(), &holder_, SQLITE_OPEN_READWRITE, nullptr),
            SQLITE_OK);
        QCOMPARE(sqlite3_exec(holder_, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
        break;
    }
    case WriteFailure::ReadOnly:
    case WriteFailure::DiskFull:
    case WriteFailure::DiskError:
        gFault = int(kind);
        break;
    case WriteFailure::None:
        break;
    }
}

void WriteFaults::lift()
{
    gFault = int(WriteFailure::None);
    if (holder_) {
        sqlite3_exec(holder_, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close_v2(holder_);
        holder_ = nullptr;
    }
    kind_ = WriteFailure::None;
}

namespace {

bool setImmutable(const QByteArray &path, bool on)
{
    const int fd = ::open(path.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    int flags = 0;
    bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    if (done) {
        flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
        done = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    }
    ::close(fd);
    return done;
}

} // namespace

Unwritable::Unwritable(const QString &path) : path_(NativeFromText(path))
{
    struct stat st {};
    if (::stat(path_.constData(), &st) != 0)
        return;
    mode_ = st.st_mode & 07777;
    ::chmod(path_.constData(), mode_ & ~0222u);
    if (::access(path_.constData(), W_OK) != 0) {
        ok_ = true;
        return;
    }
    immutable_ = setImmutable(path_, true);
    ok_ = immutable_ && ::access(path_.constData(), W_OK) != 0;
}

Unwritable::~Unwritable()
{
    if (immutable_)
        setImmutable(path_, false);
    if (mode_)
        ::chmod(path_.constData(), mode_);
}

QString WriteFailureName(WriteFailure kind)
{
    switch (kind) {
    case WriteFailure::ReadOnly:
        return QStringLiteral("read-only");
    case WriteFailure::Locked:
        return QStringLiteral("locked");
    case WriteFailure::DiskFull:
        return QStringLiteral("disk full");
    case WriteFailure::DiskError:
        return QStringLiteral("disk error");
    case WriteFailure::None:
        break;
    }
    return QStringLiteral("none");
}

} // namespace kelpo::test

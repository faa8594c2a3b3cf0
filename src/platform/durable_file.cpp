#include "platform/durable_file.h"

#include "platform/error.h"
#include "platform/file_names.h"

#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace kelpo {
namespace {

FileStepHook &hook()
{
    static FileStepHook h;
    return h;
}

Error fileError(int e, const QString &path)
{
    int number = err::PathFileAccess;
    switch (e) {
    case ENOENT:
        number = err::PathNotFound;
        break;
    case EACCES:
    case EPERM:
    case EROFS:
        number = err::PermissionDenied;
        break;
    case ENOSPC:
    case EDQUOT:
        number = err::DiskFull;
        break;
    case EIO:
        number = err::DiskOrNetwork;
        break;
    default:
        break;
    }
    return Error(number, QStringLiteral("%1: %2").arg(path, QString::fromLocal8Bit(std::strerror(e))));
}

void syncPath(const QString &path, int flags)
{
    const QByteArray native = NativeFromText(path);
    const int fd = ::open(native.constData(), flags | O_CLOEXEC);
    if (fd < 0)
        throw fileError(errno, path);
    const int rc = ::fsync(fd);
    const int e = errno;
    ::close(fd);
    // Some file systems cannot sync a folder; that is no failure of the data.
    if (rc != 0 && e != EINVAL && e != EROFS && !(flags & O_DIRECTORY && e == EBADF))
        throw fileError(e, path);
}

QString folderOf(const QString &path)
{
    const QString folder = QFileInfo(path).absolutePath();
    return folder.isEmpty() ? QStringLiteral(".") : folder;
}

} // namespace

void setFileStepHook(FileStepHook h) { hook() = std::move(h); }

void FileStep(const char *step)
{
    if (hook())
        hook()(step);
}

void SyncFile(const QString &path)
{
    FileStep("sync");
    syncPath(path, O_RDONLY);
}

void SyncFolder(const QString &folder)
{
    FileStep("sync folder");
    syncPath(folder, O_RDONLY | O_DIRECTORY);
}

void RenameDurably(const QString &from, const QString &to)
{
    SyncFile(from);
    FileStep("rename");
    if (std::rename(NativeFromText(from).constData(), NativeFromText(to).constData()) != 0)
        throw fileError(errno, to);
    SyncFolder(folderOf(to));
}

void KeepUnderName(const QString &path, const QString &other)
{
    // The second name is made beside the target under a name of its own, then
    // renamed over it, so an older file of that name goes only once the new one is whole.
    const QString work = other + QStringLiteral(".new");
    const QByteArray nativeWork = NativeFromText(work);
    ::unlink(nativeWork.constData());
    FileStep("link");
    if (::link(NativeFromText(path).constData(), nativeWork.constData()) != 0) {
        const int e = errno;
        if (e != EPERM && e != EXDEV && e != EMLINK && e != ENOTSUP && e != EOPNOTSUPP)
            throw fileError(e, other);
        // No links here: a whole copy instead.
        const QByteArray nativeFrom = NativeFromText(path);
        const int in = ::open(nativeFrom.constData(), O_RDONLY | O_CLOEXEC);
        if (in < 0)
            throw fileError(errno, path);
        const int out = ::open(nativeWork.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
        if (out < 0) {
            const int oe = errno;
            ::close(in);
            throw fileError(oe, work);
        }
        char buf[1 << 16];
        for (;;) {
            const ssize_t n = ::read(in, buf, sizeof buf);
            if (n == 0)
                break;
            if (n < 0 || ::write(out, buf, size_t(n)) != n) {
                const int we = errno;
                ::close(in);
                ::close(out);
                ::unlink(nativeWork.constData());
                throw fileError(we, work);
            }
        }
        ::close(in);
        ::close(out);
    }
    try {
        RenameDurably(work, other);
    } catch (...) {
        ::unlink(nativeWork.constData());
        throw;
    }
}

} // namespace kelpo

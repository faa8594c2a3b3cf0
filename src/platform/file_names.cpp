#include "platform/file_names.h"

#include "platform/error.h"

#include <QStringDecoder>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace kelpo {
namespace {

constexpr char16_t kEscapeBase = 0xDC00; // a stray byte b travels as U+DC00 + b (b >= 0x80)

bool isEscape(char16_t c) { return c >= 0xDC80 && c <= 0xDCFF; }

// The length of the valid UTF-8 sequence at p (1 to 4), or 0 when the bytes
// there are not valid UTF-8 (overlong forms and encoded surrogates included).
int validSequence(const unsigned char *p, qsizetype left, char32_t &cp)
{
    const unsigned char b = p[0];
    if (b < 0x80) {
        cp = b;
        return 1;
    }
    int n = 0;
    char32_t min = 0;
    if ((b & 0xE0) == 0xC0) {
        n = 2;
        cp = b & 0x1F;
        min = 0x80;
    } else if ((b & 0xF0) == 0xE0) {
        n = 3;
        cp = b & 0x0F;
        min = 0x800;
    } else if ((b & 0xF8) == 0xF0) {
        n = 4;
        cp = b & 0x07;
        min = 0x10000;
    } else {
        return 0;
    }
    if (left < n)
        return 0;
    for (int i = 1; i < n; ++i) {
        if ((p[i] & 0xC0) != 0x80)
            return 0;
        cp = (cp << 6) | (p[i] & 0x3F);
    }
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        return 0;
    return n;
}

QString withPath(const char *format, const QString &path) { return QString::fromUtf8(format).arg(path); }

} // namespace

QString TextFromNative(const QByteArray &bytes)
{
    QString out;
    out.reserve(bytes.size());
    const auto *p = reinterpret_cast<const unsigned char *>(bytes.constData());
    const qsizetype n = bytes.size();
    for (qsizetype i = 0; i < n;) {
        char32_t cp = 0;
        const int len = validSequence(p + i, n - i, cp);
        if (len == 0) {
            out += QChar(char16_t(kEscapeBase + p[i]));
            ++i;
            continue;
        }
        if (cp >= 0x10000) {
            out += QChar(QChar::highSurrogate(cp));
            out += QChar(QChar::lowSurrogate(cp));
        } else {
            out += QChar(char16_t(cp));
        }
        i += len;
    }
    return out;
}

QByteArray NativeFromText(const QString &text)
{
    QByteArray out;
    out.reserve(text.size());
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = text.at(i).unicode();
        if (QChar::isHighSurrogate(c) && i + 1 < n && QChar::isLowSurrogate(text.at(i + 1).unicode())) {
            out += QString(text.mid(i, 2)).toUtf8();
            ++i;
        } else if (isEscape(c)) {
            out += char(c - kEscapeBase);
        } else {
            out += QString(QChar(c)).toUtf8();
        }
    }
    return out;
}

QString TextFromUtf8(const char *data, qsizetype size)
{
    // QString::fromUtf8 takes a leading byte order mark for a marker and drops it;
    // stored texts keep every character they hold.
    if (size >= 3 && static_cast<unsigned char>(data[0]) == 0xEF && static_cast<unsigned char>(data[1]) == 0xBB &&
        static_cast<unsigned char>(data[2]) == 0xBF) {
        QStringDecoder decoder(QStringDecoder::Utf8, QStringConverter::Flag::ConvertInitialBom);
        return decoder.decode(QByteArrayView(data, size));
    }
    return QString::fromUtf8(data, size);
}

PathCheck CheckBookPath(const QString &path)
{
    PathCheck c;
    auto fail = [&c](PathCheck::Problem p, int number, QString text) {
        c.problem = p;
        c.number = number;
        c.text = std::move(text);
        return c;
    };
    const QByteArray native = NativeFromText(path);
    if (native.isEmpty())
        return fail(PathCheck::Problem::Missing, err::DatabaseNotFound, withPath("%1: no such file", path));
    if (native.contains('\0'))
        return fail(PathCheck::Problem::Other, err::InvalidPath, withPath("%1 isn't a valid path.", path));

    struct stat st {};
    if (::stat(native.constData(), &st) != 0) {
        const int e = errno;
        switch (e) {
        case ENOENT: {
            struct stat link {};
            if (::lstat(native.constData(), &link) == 0 && S_ISLNK(link.st_mode))
                return fail(PathCheck::Problem::Missing, err::DatabaseNotFound,
                            withPath("%1: no such file (a symbolic link to a file that does not exist)", path));
            // Which is missing: the file, or its folder?
            const qsizetype slash = native.lastIndexOf('/');
            const QByteArray folder = slash < 0 ? QByteArray(".") : slash == 0 ? QByteArray("/") : native.left(slash);
            struct stat dir {};
            if (::stat(folder.constData(), &dir) != 0 || !S_ISDIR(dir.st_mode))
                return fail(PathCheck::Problem::NoFolder, err::InvalidPath,
                            withPath("%1: no such file (its folder does not exist)", path));
            return fail(PathCheck::Problem::Missing, err::DatabaseNotFound, withPath("%1: no such file", path));
        }
        case ENOTDIR:
            return fail(PathCheck::Problem::NoFolder, err::InvalidPath,
                        withPath("%1: no such file (a part of the path is a file, not a folder)", path));
        case EACCES:
            return fail(PathCheck::Problem::NoPermission, err::InvalidPath,
                        withPath("%1: permission denied (a folder on the way may not be entered)", path));
        case ELOOP:
            return fail(PathCheck::Problem::LinkLoop, err::InvalidPath,
                        withPath("%1: the symbolic links of this path lead round in a loop", path));
        case ENAMETOOLONG:
            return fail(PathCheck::Problem::TooLong, err::InvalidPath,
                        QStringLiteral("%1: the path is too long (a Book's path may have at most %2 bytes)")
                            .arg(path)
                            .arg(kMaxBookPathBytes));
        default:
            return fail(PathCheck::Problem::Other, err::InvalidPath,
                        QStringLiteral("%1: %2").arg(path, QString::fromLocal8Bit(std::strerror(e))));
        }
    }
    if (S_ISDIR(st.st_mode))
        return fail(PathCheck::Problem::Folder, err::InvalidPath, withPath("%1 is a folder, not a Book file", path));
    if (!S_ISREG(st.st_mode)) {
        const char *kind = S_ISFIFO(st.st_mode)                         ? "a FIFO (named pipe)"
                           : S_ISSOCK(st.st_mode)                       ? "a socket"
                           : S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode) ? "a device"
                                                                        : "not a regular file";
        return fail(PathCheck::Problem::NotRegular, err::InvalidPath,
                    QStringLiteral("%1 is %2, not a Book file").arg(path, QLatin1String(kind)));
    }
    if (::access(native.constData(), R_OK) != 0)
        return fail(PathCheck::Problem::NoPermission, err::InvalidPath,
                    withPath("%1: permission denied (the file may not be read)", path));
    // The engine opens the file by its resolved absolute name and keeps its
    // journal beside it under a name 8 bytes longer.
    char resolved[PATH_MAX + 1];
    const qsizetype length =
        ::realpath(native.constData(), resolved) ? qsizetype(std::strlen(resolved)) : native.size();
    if (length > kMaxBookPathBytes)
        return fail(PathCheck::Problem::TooLong, err::InvalidPath,
                    QStringLiteral("%1: the path is too long (%2 bytes; a Book's path may have at most %3)")
                        .arg(path)
                        .arg(length)
                        .arg(kMaxBookPathBytes));
    return c;
}

WriteAccess BookWriteAccess(const QString &path)
{
    const QByteArray native = NativeFromText(path);
    const qsizetype slash = native.lastIndexOf('/');
    const QByteArray folder = slash < 0 ? QByteArray(".") : slash == 0 ? QByteArray("/") : native.left(slash);
    if (::access(native.constData(), W_OK) != 0)
        return WriteAccess::FileReadOnly;
    if (::access(folder.constData(), W_OK) != 0)
        return WriteAccess::FolderReadOnly;
    return WriteAccess::Writable;
}

} // namespace kelpo

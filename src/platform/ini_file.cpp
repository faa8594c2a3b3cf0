#include "platform/ini_file.h"

#include "platform/error.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QRandomGenerator>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kelpo {
namespace {

Error systemError(int code)
{
    switch (code) {
    case ENOENT:
    case ENOTDIR:
        return Error(err::PathNotFound, QStringLiteral("Path not found"));
    case EACCES:
    case EPERM:
    case EROFS:
        return Error(err::PermissionDenied, QStringLiteral("Permission denied"));
    case ENOSPC:
    case EDQUOT:
        return Error(err::DiskFull, QStringLiteral("Disk full"));
    default:
        return Error(err::PathFileAccess, QStringLiteral("Path/File access error"));
    }
}

// The file as raw lines (without "\n", a "\r" kept where the file has one), so
// that lines the writer does not touch go back byte for byte.
struct Lines {
    QList<QByteArray> lines;
    bool endsWithNewline = true;
    QByteArray eol = "\n";
};

enum class LineKind { Other, Section, Key };

struct Parsed {
    LineKind kind = LineKind::Other;
    QString name;  // section or key name
    QString value; // raw text after '=' (keys only)
};

Parsed parse(const QByteArray &raw)
{
    const QString s = QString::fromUtf8(raw).trimmed();
    Parsed p;
    if (s.isEmpty() || s.startsWith(QLatin1Char(';')))
        return p;
    if (s.startsWith(QLatin1Char('['))) {
        const qsizetype close = s.indexOf(QLatin1Char(']'));
        p.kind = LineKind::Section;
        p.name = (close < 0 ? s.mid(1) : s.mid(1, close - 1)).trimmed();
        return p;
    }
    const qsizetype eq = s.indexOf(QLatin1Char('='));
    if (eq < 0)
        return p;
    p.kind = LineKind::Key;
    p.name = s.left(eq).trimmed();
    p.value = s.mid(eq + 1);
    return p;
}

bool sameName(const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

// Reads the file; an absent file gives no lines. Throws when it exists but cannot be read.
Lines load(const QString &path)
{
    Lines out;
    QFile f(path);
    if (!f.exists())
        return out;
    if (QFileInfo(path).isDir() || !f.open(QIODevice::ReadOnly)) {
        if (f.error() == QFileDevice::PermissionsError)
            throw Error(err::PermissionDenied, QStringLiteral("Permission denied"));
        throw Error(err::PathFileAccess, QStringLiteral("Path/File access error"));
    }
    const QByteArray data = f.readAll();
    if (f.error() != QFileDevice::NoError)
        throw Error(err::PathFileAccess, QStringLiteral("Path/File access error"));
    if (data.isEmpty())
        return out;
    out.lines = data.split('\n');
    out.endsWithNewline = data.endsWith('\n');
    if (out.endsWithNewline)
        out.lines.removeLast();
    if (!out.lines.isEmpty() && out.lines.first().endsWith('\r'))
        out.eol = "\r\n";
    return out;
}

QString unquote(QString v)
{
    v = v.trimmed();
    if (v.size() >= 2 && v.front() == v.back() && (v.front() == QLatin1Char('"') || v.front() == QLatin1Char('\'')))
        v = v.mid(1, v.size() - 2);
    return v;
}

void writeAll(int fd, const QByteArray &data)
{
    const char *p = data.constData();
    qsizetype left = data.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, static_cast<size_t>(left));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            throw systemError(errno);
        }
        p += n;
        left -= n;
    }
}

// Writes the data to a new file beside the target and renames it over the target.
void replaceFile(const QString &path, const QByteArray &data)
{
    QFileInfo info(path);
    QString target = info.absoluteFilePath();
    if (info.isSymLink() && info.exists())
        target = info.canonicalFilePath();
    const QFileInfo targetInfo(target);
    const QString folder = targetInfo.absolutePath();
    const QFileInfo folderInfo(folder);
    if (!folderInfo.exists() || !folderInfo.isDir())
        throw Error(err::PathNotFound, QStringLiteral("Path not found"));

    const QByteArray targetName = QFile::encodeName(target);
    struct stat st {};
    const bool exists = ::stat(targetName.constData(), &st) == 0;
    if (exists && S_ISDIR(st.st_mode))
        throw Error(err::PathFileAccess, QStringLiteral("Path/File access error"));
    // A settings file marked read-only stays as the user left it.
    if (exists && ::access(targetName.constData(), W_OK) != 0)
        throw systemError(errno);

    QByteArray tempName;
    int fd = -1;
    for (int attempt = 0; fd < 0; ++attempt) {
        tempName = QFile::encodeName(folder + QStringLiteral("/.") + targetInfo.fileName() + QStringLiteral(".") +
                                     QString::number(QRandomGenerator::global()->generate(), 36));
        fd = ::open(tempName.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && (errno != EEXIST || attempt > 20))
            throw systemError(errno);
    }
    try {
        if (exists && ::fchmod(fd, st.st_mode & 07777) != 0)
            throw systemError(errno);
        writeAll(fd, data);
        if (::fsync(fd) != 0)
            throw systemError(errno);
        const int closed = ::close(fd);
        fd = -1;
        if (closed != 0)
            throw systemError(errno);
        if (::rename(tempName.constData(), targetName.constData()) != 0)
            throw systemError(errno);
    } catch (...) {
        if (fd >= 0)
            ::close(fd);
        ::unlink(tempName.constData());
        throw;
    }
    const int dirFd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
}

} // namespace

QString IniFile::read(const QString &section, const QString &key, const QString &defaultValue) const
{
    const Lines file = load(path_);
    bool inSection = false;
    for (const QByteArray &raw : file.lines) {
        const Parsed p = parse(raw);
        if (p.kind == LineKind::Section) {
            if (inSection)
                break;
            inSection = sameName(p.name, section);
        } else if (inSection && p.kind == LineKind::Key && sameName(p.name, key)) {
            return unquote(p.value);
        }
    }
    return defaultValue.trimmed();
}

void IniFile::write(const QString &section, const QString &key, const QString &value) const
{
    Lines file = load(path_);
    const QByteArray cr = file.eol == "\r\n" ? QByteArray("\r") : QByteArray();
    const QByteArray keyLine = (key + QLatin1Char('=') + value).toUtf8() + cr;

    qsizetype sectionAt = -1;
    for (qsizetype i = 0; i < file.lines.size() && sectionAt < 0; ++i) {
        const Parsed p = parse(file.lines[i]);
        if (p.kind == LineKind::Section && sameName(p.name, section))
            sectionAt = i;
    }

    if (sectionAt < 0) {
        if (!file.lines.isEmpty() && !file.lines.last().trimmed().isEmpty())
            file.lines.append(cr);
        file.lines.append((QLatin1Char('[') + section + QLatin1Char(']')).toUtf8() + cr);
        file.lines.append(keyLine);
        file.endsWithNewline = true;
    } else {
        // New keys go after the section's last non-blank line, before any blank
        // lines that separate it from the next section.
        qsizetype insertAt = sectionAt + 1;
        bool replaced = false;
        for (qsizetype i = sectionAt + 1; i < file.lines.size(); ++i) {
            const Parsed p = parse(file.lines[i]);
            if (p.kind == LineKind::Section)
                break;
            if (p.kind == LineKind::Key && sameName(p.name, key)) {
                file.lines[i] = keyLine;
                replaced = true;
                break;
            }
            if (!file.lines[i].trimmed().isEmpty())
                insertAt = i + 1;
        }
        if (!replaced) {
            file.lines.insert(insertAt, keyLine);
            if (insertAt == file.lines.size() - 1)
                file.endsWithNewline = true;
        }
    }

    QByteArray data = file.lines.join('\n');
    if (file.endsWithNewline)
        data += '\n';
    replaceFile(path_, data);
}

} // namespace kelpo

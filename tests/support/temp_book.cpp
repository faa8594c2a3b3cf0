#include "support/temp_book.h"

#include "platform/folders.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtTest>

#include <sqlite3.h>

namespace kelpo::test {

TempProgramFolder::TempProgramFolder()
{
    setProgramFolder(dir_.path());
    setDataFolder({});
    setRecoveryFolder(inFolder(dir_.path(), QStringLiteral("recovery")));
}

TempProgramFolder::~TempProgramFolder()
{
    setProgramFolder({});
    setDataFolder({});
    setRecoveryFolder({});
}

QString TempProgramFolder::file(const QString &name) const { return inFolder(dir_.path(), name); }

QString TempProgramFolder::copyShipped(const QString &name, const QString &as) const
{
    const QString target = file(as.isEmpty() ? name : as);
    QFile::remove(target);
    QFile::copy(inFolder(QStringLiteral(KELPO_PROGRAM_DIR), name), target);
    QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    return target;
}

void WriteFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

QByteArray ReadFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void PlainSql(const QString &path, const QByteArray &sql)
{
    sqlite3 *db = nullptr;
    QCOMPARE(sqlite3_open(QFile::encodeName(path).constData(), &db), SQLITE_OK);
    char *error = nullptr;
    const int rc = sqlite3_exec(db, sql.constData(), nullptr, nullptr, &error);
    const QString text = error ? QString::fromUtf8(error) : QString();
    sqlite3_free(error);
    sqlite3_close(db);
    QVERIFY2(rc == SQLITE_OK, qPrintable(text));
}

QByteArray FolderFingerprint(const QString &folder)
{
    QCryptographicHash h(QCryptographicHash::Sha256);
    const QDir dir(folder);
    for (const QString &name : dir.entryList(QDir::Files | QDir::Hidden, QDir::Name)) {
        h.addData(name.toUtf8());
        QFile f(dir.filePath(name));
        if (f.open(QIODevice::ReadOnly))
            h.addData(f.readAll());
        h.addData(QByteArray::number(QFileInfo(f).lastModified().toMSecsSinceEpoch()));
    }
    return h.result();
}

} // namespace kelpo::test

#include "platform/folders.h"

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>
#include <QTemporaryFile>

namespace kelpo {
namespace {
QString &programOverride()
{
    static QString s;
    return s;
}
QString &dataOverride()
{
    static QString s;
    return s;
}
QString &recoveryOverride()
{
    static QString s;
    return s;
}
} // namespace

QString programFolder()
{
    if (!programOverride().isEmpty())
        return programOverride();
    if (QCoreApplication::instance())
        return QCoreApplication::applicationDirPath();
    return QDir::currentPath();
}

void setProgramFolder(const QString &folder) { programOverride() = QDir::cleanPath(folder); }

QString dataFolder() { return dataOverride().isEmpty() ? programFolder() : dataOverride(); }

void setDataFolder(const QString &folder) { dataOverride() = folder.isEmpty() ? QString() : QDir::cleanPath(folder); }

QString fallbackFolder()
{
    QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (base.isEmpty())
        base = QDir::homePath() + QStringLiteral("/.local/share");
    return QDir::cleanPath(base + QStringLiteral("/kelpo"));
}

QString recoveryFolder()
{
    if (!recoveryOverride().isEmpty())
        return recoveryOverride();
    return inFolder(fallbackFolder(), QStringLiteral("recovery"));
}

void setRecoveryFolder(const QString &folder)
{
    recoveryOverride() = folder.isEmpty() ? QString() : QDir::cleanPath(folder);
}

bool folderIsWritable(const QString &folder)
{
    QTemporaryFile probe(inFolder(folder, QStringLiteral(".kelpo-write-XXXXXX")));
    return probe.open();
}

QString inFolder(const QString &folder, const QString &name)
{
    if (folder.endsWith(QLatin1Char('/')))
        return folder + name;
    return folder + QLatin1Char('/') + name;
}

} // namespace kelpo

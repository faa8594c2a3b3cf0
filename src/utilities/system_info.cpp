#include "utilities/system_info.h"

#include "platform/folders.h"
#include "utilities/statistics.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStorageInfo>
#include <QSysInfo>
#include <QtGlobal>

#include <sqlite3.h>

#include <cmath>

namespace kelpo {
namespace {

// A figure in bytes with its thousands marked; none (a machine without swap) is 0.
QString amount(qint64 bytes) { return bytes == 0 ? QStringLiteral("0") : FormatThousands(bytes); }

} // namespace

void ReadMemInfo(const QString &text, SystemFacts &facts)
{
    static const QRegularExpression line(QStringLiteral("^(\\w+):\\s*(\\d+)\\s*(kB)?\\s*$"),
                                         QRegularExpression::MultilineOption);
    std::optional<qint64> memTotal, memAvailable, memFree, swapTotal, swapFree;
    for (auto it = line.globalMatch(text); it.hasNext();) {
        const auto m = it.next();
        const qint64 value = m.captured(2).toLongLong() * (m.captured(3).isEmpty() ? 1 : 1024);
        const QString key = m.captured(1);
        if (key == QLatin1String("MemTotal"))
            memTotal = value;
        else if (key == QLatin1String("MemAvailable"))
            memAvailable = value;
        else if (key == QLatin1String("MemFree"))
            memFree = value;
        else if (key == QLatin1String("SwapTotal"))
            swapTotal = value;
        else if (key == QLatin1String("SwapFree"))
            swapFree = value;
    }
    facts.totalPhysical = memTotal;
    facts.availablePhysical = memAvailable ? memAvailable : memFree;
    facts.totalPaging = swapTotal;
    facts.availablePaging = swapFree;
    if (facts.totalPhysical && facts.totalPaging)
        facts.totalVirtual = *facts.totalPhysical + *facts.totalPaging;
    if (facts.availablePhysical && facts.availablePaging)
        facts.availableVirtual = *facts.availablePhysical + *facts.availablePaging;
}

SystemFacts GatherSystemFacts(const QString &bookPath, int screenWidth, int screenHeight, double dotsPerInch)
{
    SystemFacts facts;
    QFile meminfo(QStringLiteral("/proc/meminfo"));
    if (meminfo.open(QIODevice::ReadOnly | QIODevice::Text))
        ReadMemInfo(QString::fromLatin1(meminfo.readAll()), facts);
    facts.kernelVersion = QSysInfo::kernelType() + QLatin1Char(' ') + QSysInfo::kernelVersion();
    facts.osVersion = QSysInfo::prettyProductName();
    facts.screenWidth = screenWidth;
    facts.screenHeight = screenHeight;
    facts.dotsPerInch = dotsPerInch;
    const QString folder = bookPath.isEmpty() ? dataFolder() : QFileInfo(bookPath).absolutePath();
    const QStorageInfo storage(folder);
    if (storage.isValid() && storage.isReady())
        facts.freeDiskSpace = storage.bytesAvailable();
    facts.qtVersion = QString::fromLatin1(qVersion());
    facts.sqliteVersion = QString::fromLatin1(sqlite3_libversion());
    facts.programFolder = programFolder();
    facts.bookPath = bookPath;
    return facts;
}

QStringList SystemResourcesLines(const SystemFacts &f)
{
    // 15 twips per pixel is 96 pixels per inch: the classic "Small Fonts" screen.
    const bool largeFonts = std::lround(f.dotsPerInch) != 96;
    // A figure the system does not give leaves its line out.
    QStringList lines;
    const std::pair<const char *, const std::optional<qint64> &> figures[] = {
        {"Total physical memory: ", f.totalPhysical}, {"Available physical memory: ", f.availablePhysical},
        {"Total Paging Space: ", f.totalPaging},      {"Available Paging Space: ", f.availablePaging},
        {"Total Virtual Memory: ", f.totalVirtual},   {"Available Virtual Memory: ", f.availableVirtual},
        {"Free Disk Space: ", f.freeDiskSpace},
    };
    for (const auto &[label, value] : figures)
        if (value)
            lines << QLatin1String(label) + amount(*value);
    return lines + QStringList{
                       QStringLiteral("Dos Version: ") + f.kernelVersion,
                       QStringLiteral("Windows Version: ") + f.osVersion,
                       QStringLiteral("Screen Resolution = %1x%2").arg(f.screenWidth).arg(f.screenHeight),
                       largeFonts ? QStringLiteral("Large Fonts") : QStringLiteral("Small Fonts"),
                       QStringLiteral("Qt Version ") + f.qtVersion,
                       QStringLiteral("SQLite Engine Version ") + f.sqliteVersion,
                       QStringLiteral("Application:"),
                       QStringLiteral("Path=") + f.programFolder,
                       QStringLiteral("Data File=") + f.bookPath,
                   };
}

} // namespace kelpo

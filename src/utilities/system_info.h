#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace kelpo {

// The figures of Utilities > System Resources, the nearest Linux equivalents
// under the classic labels: memory from /proc/meminfo (RAM, swap as paging
// space, both together as virtual memory), the kernel and the distribution in
// place of the DOS and Windows versions, the free space of the Book's folder,
// the Qt and SQLite versions in place of the Jet engine's.
struct SystemFacts {
    std::optional<qint64> totalPhysical;
    std::optional<qint64> availablePhysical;
    std::optional<qint64> totalPaging;
    std::optional<qint64> availablePaging;
    std::optional<qint64> totalVirtual;
    std::optional<qint64> availableVirtual;
    QString kernelVersion; // under "Dos Version: "
    QString osVersion;     // under "Windows Version: "
    int screenWidth = 0;
    int screenHeight = 0;
    double dotsPerInch = 96;             // the screen's density, device pixels per inch
    std::optional<qint64> freeDiskSpace; // of the Book's folder
    QString qtVersion;
    QString sqliteVersion;
    QString programFolder;
    QString bookPath;
};

inline const QString kSystemResourcesTitle = QStringLiteral("System Resources");

// Gathers what the system tells; a figure it will not give stays unset. The
// screen is the caller's (the window knows it).
SystemFacts GatherSystemFacts(const QString &bookPath, int screenWidth, int screenHeight, double dotsPerInch);
// Reads a /proc/meminfo text: total and available RAM and swap, in bytes.
void ReadMemInfo(const QString &text, SystemFacts &facts);
// The lines of the message, in order; a figure left unset has no line, and
// none of something (no swap) reads 0.
QStringList SystemResourcesLines(const SystemFacts &facts);

} // namespace kelpo

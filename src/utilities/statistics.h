#pragma once

#include "platform/database.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>

namespace kelpo {

// The figures of Utilities > Notebook Statistics. A figure that could not be
// gathered is left unset and its line of the message stays short.
struct NotebookStatistics {
    std::optional<qint64> fileSize;
    std::optional<qint64> regions;   // rows of Area
    std::optional<qint64> areas;     // rows of Categories
    std::optional<qint64> ratings;   // rows of SubCat
    std::optional<qint64> siteTypes; // rows of SiteTypes
    std::optional<qint64> sites;     // rows of Records
    // SQLite keeps no creation or design dates of its tables: the Book file's
    // own birth and last-modified times stand in for them. Invalid when the
    // file system does not record them.
    QDateTime created;
    QDateTime lastRedesigned;
    std::optional<QString> versionDate; // Version.Ver of the first row, as stored
    // Why the first figure that could not be read was not, with its error number.
    QString readFailure;
};

// The title of the statistics message box.
inline const QString kNotebookStatisticsTitle = QStringLiteral("Notebook Facts");

// Gathers the figures of the Book open as db, whose file is bookPath. Reads
// only; every failure leaves its figure unset.
NotebookStatistics GatherNotebookStatistics(Database &db, const QString &bookPath);

// The lines of the message, in order.
QStringList NotebookStatisticsLines(const NotebookStatistics &stats);

// A number with thousands separators in the picture "###,###,###,###":
// 1234567 gives "1,234,567"; 0 gives "" (the picture has no zero digit).
QString FormatThousands(qint64 value);

// A date and time as the statistics show it: "4/12/1998 3:05:09 PM".
QString FormatStatisticsDate(const QDateTime &when);

} // namespace kelpo

#include "utilities/statistics.h"

#include "book/book_file.h"

#include <QFileInfo>
#include <QLocale>

namespace kelpo {
namespace {

std::optional<qint64> rowCount(Database &db, const char *table, QString &failure)
{
    try {
        return book::TableRowCount(db, QLatin1String(table));
    } catch (const Error &e) {
        if (failure.isEmpty())
            failure = QStringLiteral("%1 (error %2)").arg(e.text()).arg(e.number());
        return std::nullopt;
    }
}

QString countText(const std::optional<qint64> &n) { return n ? QString::number(*n) : QString(); }

} // namespace

NotebookStatistics GatherNotebookStatistics(Database &db, const QString &bookPath)
{
    NotebookStatistics s;
    const QFileInfo file(bookPath);
    if (file.exists() && file.isFile()) {
        s.fileSize = file.size();
        s.created = file.birthTime();
        s.lastRedesigned = file.lastModified();
    }
    s.regions = rowCount(db, "Area", s.readFailure);
    s.areas = rowCount(db, "Categories", s.readFailure);
    s.ratings = rowCount(db, "SubCat", s.readFailure);
    s.siteTypes = rowCount(db, "SiteTypes", s.readFailure);
    s.sites = rowCount(db, "Records", s.readFailure);
    try {
        s.versionDate = book::VersionText(db);
    } catch (const Error &e) {
        if (s.readFailure.isEmpty())
            s.readFailure = QStringLiteral("%1 (error %2)").arg(e.text()).arg(e.number());
    }
    return s;
}

QStringList NotebookStatisticsLines(const NotebookStatistics &s)
{
    return {
        QStringLiteral("File Size in bytes:  ") + (s.fileSize ? FormatThousands(*s.fileSize) : QString()),
        QStringLiteral("Number of Region Items: ") + countText(s.regions),
        QStringLiteral("Number of Area Items: ") + countText(s.areas),
        QStringLiteral("Number of Rating Items: ") + countText(s.ratings),
        QStringLiteral("Number of Site Types: ") + countText(s.siteTypes),
        QStringLiteral("Number of Site Records: ") + countText(s.sites),
        QStringLiteral("Date Site File Created: ") + FormatStatisticsDate(s.created),
        QStringLiteral("Site File Last Redesigned: ") + FormatStatisticsDate(s.lastRedesigned),
        QStringLiteral("Site File Version Date: ") + s.versionDate.value_or(QString()),
    };
}

QString FormatThousands(qint64 value)
{
    if (value == 0)
        return {};
    const bool negative = value < 0;
    // The magnitude as unsigned so that the smallest qint64 is safe.
    quint64 magnitude = negative ? quint64(0) - quint64(value) : quint64(value);
    QString digits = QString::number(magnitude);
    for (qsizetype i = digits.size() - 3; i > 0; i -= 3)
        digits.insert(i, QLatin1Char(','));
    return negative ? QLatin1Char('-') + digits : digits;
}

QString FormatStatisticsDate(const QDateTime &when)
{
    if (!when.isValid())
        return {};
    return QLocale::c().toString(when.toLocalTime(), QStringLiteral("M/d/yyyy h:mm:ss AP"));
}

} // namespace kelpo

#pragma once

#include "platform/database.h"
#include "platform/wait.h"
#include "reports/report_model.h"

#include <QDateTime>
#include <QPageLayout>
#include <QString>

#include <optional>
#include <vector>

namespace kelpo {

// The five printed reports of File > Print.
enum class ReportKind { SitePage, TabSites, NotebookSites, DuplicateSites, RegionCounts };

struct ReportRequest {
    ReportKind kind = ReportKind::SitePage;
    qint64 siteId = 0;       // the site page's site
    QString caption;         // the tab's caption
    std::vector<qint64> ids; // the tab's sites in its order (search results included)
};

struct ReportSetup {
    QString bookPath; // printed in every page heading
    QDateTime now = QDateTime::currentDateTime();
    // The paper; the report's own default when not given.
    std::optional<QPageLayout> layout;
};

// The Tab's Sites report prints at most this many sites.
inline constexpr int kTabReportLimit = 120;

// The report's own paper: upright for the site page, across for the tables.
QPageLayout DefaultLayoutFor(ReportKind kind);
// The print job's name.
QString ReportJobName(const ReportRequest &request);

// Reads the Book and lays the report out. The wait window shows the progress
// lines of the report and its Cancel stops the reading: the model then says
// it was cancelled. The Book's failures are thrown as Error; a site page whose
// site is gone fails with 3021.
ReportModel BuildReport(Database &db, const ReportRequest &request, const ReportSetup &setup, Wait &wait);

} // namespace kelpo

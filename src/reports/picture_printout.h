#pragma once

#include "reports/report_model.h"

#include <QImage>
#include <QPageLayout>
#include <QString>

namespace kelpo {

// The sketch pad's printout, one page: "Record " and the site's number, the
// site's name in the next print zone, and below that line the picture at the
// page's width, or at half of what is left of the page's height when the
// width would make it taller, its proportions kept either way.
ReportModel SketchPrintout(qint64 siteId, const QString &siteName, const QImage &picture, const QPageLayout &layout);

// The sketch printout's own paper: upright.
QPageLayout SketchPrintoutLayout();

} // namespace kelpo

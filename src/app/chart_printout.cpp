#include "app/chart_printout.h"

#include "plot/chart_painter.h"

#include <QPainter>

namespace kelpo {

ReportModel ChartPrintout(Database &db, const ReportRequest &tab, const ReportSetup &setup, Wait &wait,
                          const plot::ChartModel &chart, const plot::Coastline *coast)
{
    ReportModel printout = BuildReport(db, tab, setup, wait);
    printout.title = QStringLiteral("Chart of ") + tab.caption;
    // The page's drawing is scaled with the report: it fills the printable area whatever the scale.
    const QSizeF area = printout.layout.paintRect(QPageLayout::Point).size() / printout.scale;
    ReportPage page;
    page.drawings.push_back({QRectF(QPointF(0, 0), area), [&chart, coast](QPainter &painter, const QRectF &r) {
                                 plot::PaintChartPage(painter, r, chart, coast);
                             }});
    printout.pages.insert(printout.pages.begin(), std::move(page));
    return printout;
}

} // namespace kelpo

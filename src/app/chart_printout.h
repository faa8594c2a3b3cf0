#pragma once

#include "plot/chart_model.h"
#include "plot/coastline.h"
#include "reports/reports.h"

namespace kelpo {

// Print Chart/Tab: the chart page of the plotting tool (the chart across the
// page, the edges and the centre written under it), then the Tab's Sites
// report of the tab, laid out together on the paper given. The model and the
// coastline must outlive the printout (the tool stays open while it is shown).
ReportModel ChartPrintout(Database &db, const ReportRequest &tab, const ReportSetup &setup, Wait &wait,
                          const plot::ChartModel &chart, const plot::Coastline *coast);

} // namespace kelpo

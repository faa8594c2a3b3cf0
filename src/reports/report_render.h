#pragma once

#include "reports/report_model.h"

#include <QString>

#include <functional>

class QPagedPaintDevice;
class QPainter;

namespace kelpo {

// Paints one page of a report with a painter that is active on a paged device
// (a printer, the print preview, a PDF file), at the device's resolution.
void PaintReportPage(QPainter &painter, const ReportModel &model, int page);

enum class RenderOutcome { Done, Cancelled, Failed };

// Paints every page on the device, a new page before each but the first.
// beforePage(n) runs before page n (0-based) and stops the run with
// Cancelled when it returns false; Failed when the device would not start or
// refused a page.
RenderOutcome RenderReport(const ReportModel &model, QPagedPaintDevice &device,
                           const std::function<bool(int)> &beforePage = {});

// Writes the report as a PDF file, whole or not at all (a file that was there
// stays untouched when writing fails). Returns what went wrong, or nothing.
QString WriteReportPdf(const ReportModel &model, const QString &path);

} // namespace kelpo

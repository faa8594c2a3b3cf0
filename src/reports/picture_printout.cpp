#include "reports/picture_printout.h"

#include <QPainter>

#include <cmath>

namespace kelpo {

namespace {

constexpr double kTextSize = 10;
// A print zone is fourteen average characters wide; text set "in the next
// print zone" starts at the first zone boundary after the text before it.
constexpr int kZoneColumns = 14;

} // namespace

QPageLayout SketchPrintoutLayout() { return DefaultReportLayout(false); }

ReportModel SketchPrintout(qint64 siteId, const QString &siteName, const QImage &picture, const QPageLayout &layout)
{
    ReportModel model;
    model.title = QStringLiteral("Sketch of Record %1").arg(siteId);
    model.layout = layout;
    ReportFontMetrics metrics(model.family);
    const QRectF area = layout.paintRect(QPageLayout::Point);
    const double width = area.width();
    const double height = area.height();

    ReportPage page;
    ReportLine line;
    line.size = kTextSize;
    const double spacing = metrics.lineSpacing(kTextSize);
    line.y = spacing * 0.8;
    const QString record = QStringLiteral("Record ") + QString::number(siteId);
    line.items.push_back({0, record});
    const double zone = metrics.width(QStringLiteral("n"), kTextSize) * kZoneColumns;
    const double used = metrics.width(record, kTextSize);
    const double nameAt = (std::floor(used / zone) + 1) * zone;
    line.items.push_back({nameAt, siteName});
    page.lines.push_back(std::move(line));

    if (!picture.isNull() && picture.width() > 0 && picture.height() > 0) {
        const double available = (height - spacing) / 2;
        const double aspect = double(picture.height()) / picture.width();
        QSizeF size(width, width * aspect);
        if (size.height() > available)
            size = QSizeF(available / aspect, available);
        ReportDrawing drawing;
        drawing.rect = QRectF(QPointF(0, spacing), size);
        const QImage image = picture;
        drawing.paint = [image](QPainter &painter, const QRectF &rect) { painter.drawImage(rect, image); };
        page.drawings.push_back(std::move(drawing));
    }
    model.pages.push_back(std::move(page));
    return model;
}

} // namespace kelpo

#include "reports/report_render.h"

#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>

namespace kelpo {

void PaintReportPage(QPainter &painter, const ReportModel &model, int page)
{
    if (page < 0 || page >= int(model.pages.size()))
        return;
    const ReportFontMetrics metrics(model.family);
    QPaintDevice *device = painter.device();
    const double unit = ReportFontMetrics::kUnitsPerPoint;
    painter.save();
    painter.setPen(Qt::black);
    painter.scale(device->logicalDpiX() / 72.0 * model.scale / unit, device->logicalDpiY() / 72.0 * model.scale / unit);
    for (const ReportLine &line : model.pages[size_t(page)].lines)
        for (const ReportItem &item : line.items) {
            painter.setFont(metrics.font(line.size, item.bold, item.italic, item.underline));
            painter.drawText(QPointF(item.x * unit, line.y * unit), item.text);
        }
    for (const ReportDrawing &drawing : model.pages[size_t(page)].drawings) {
        if (!drawing.paint)
            continue;
        const QRectF r(drawing.rect.x() * unit, drawing.rect.y() * unit, drawing.rect.width() * unit,
                       drawing.rect.height() * unit);
        painter.save();
        painter.setClipRect(r, Qt::IntersectClip);
        painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
        drawing.paint(painter, r);
        painter.restore();
    }
    painter.restore();
}

RenderOutcome RenderReport(const ReportModel &model, QPagedPaintDevice &device,
                           const std::function<bool(int)> &beforePage)
{
    QPainter painter;
    if (!painter.begin(&device))
        return RenderOutcome::Failed;
    for (int i = 0; i < int(model.pages.size()); ++i) {
        if (beforePage && !beforePage(i)) {
            painter.end();
            return RenderOutcome::Cancelled;
        }
        if (i > 0 && !device.newPage()) {
            painter.end();
            return RenderOutcome::Failed;
        }
        PaintReportPage(painter, model, i);
    }
    return painter.end() ? RenderOutcome::Done : RenderOutcome::Failed;
}

QString WriteReportPdf(const ReportModel &model, const QString &path)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return QStringLiteral("%1 cannot be written: %2").arg(path, file.errorString());
    RenderOutcome outcome;
    {
        QPdfWriter pdf(&file);
        pdf.setTitle(model.title);
        pdf.setCreator(QStringLiteral("Kelpo"));
        pdf.setResolution(1200);
        pdf.setPageLayout(model.layout);
        outcome = RenderReport(model, pdf);
    }
    if (outcome != RenderOutcome::Done) {
        file.cancelWriting();
        return QStringLiteral("%1 cannot be written: the PDF could not be made").arg(path);
    }
    if (!file.commit())
        return QStringLiteral("%1 cannot be written: %2").arg(path, file.errorString());
    return {};
}

} // namespace kelpo

#include "platform/paper.h"

#include "platform/settings.h"

#include <QFontMetrics>
#include <QPainter>

namespace kelpo {

void PaintRuledPaper(QPainter &painter, const QRect &area, const QFontMetrics &metrics, int margin)
{
    static const QColor paper(0xFB, 0xF6, 0xE2);
    static const QColor rule(0xC8, 0xDA, 0xEC);
    static const QColor marginLine(0xE5, 0x9C, 0x9C);
    painter.fillRect(area, paper);
    const int step = qMax(12, metrics.height() * 3 / 2);
    painter.setPen(QPen(rule, 1));
    for (int y = area.top() + step * 2; y <= area.bottom(); y += step)
        painter.drawLine(area.left(), y, area.right() + 1, y);
    painter.setPen(QPen(marginLine, 2));
    painter.drawLine(area.left() + margin, area.top(), area.left() + margin, area.bottom() + 1);
}

QFont NotebookFont(const Settings &settings)
{
    QFont f(settings.fontName);
    f.setPointSize(qMax(1, settings.fontSize));
    f.setBold(settings.fontBold);
    f.setItalic(settings.fontItalic);
    return f;
}

} // namespace kelpo

#include "convert/tab_conversion_window.h"

#include "convert/site_calculation.h"

#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QScreen>
#include <QStyle>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace kelpo::convert {

QStringList PreviewRow(const SiteConversion &c)
{
    return {c.name,
            c.gri,
            TdText(c.td1),
            TdText(c.td2),
            c.converted() ? c.texts.line() : QString(),
            c.fromOthers ? QString::number(*c.fromOthers, 'f', 1) : QString(),
            c.converted() ? QString() : c.message};
}

TabConversionWindow::TabConversionWindow(const QString &tab, const std::vector<SiteConversion> &plan, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmConvertTab"));
    setWindowTitle(QStringLiteral("Convert the TDs of %1").arg(tab));
    const auto converted =
        std::count_if(plan.begin(), plan.end(), [](const SiteConversion &c) { return c.converted(); });
    auto *v = new QVBoxLayout(this);
    auto *head = new QLabel(ConversionPreviewText(int(converted), int(plan.size())), this);
    head->setWordWrap(true);
    v->addWidget(head);
    auto *table = new QTableWidget(int(plan.size()), 7, this);
    table->setObjectName(QStringLiteral("lstPreview"));
    table->setHorizontalHeaderLabels({QStringLiteral("Site"), QStringLiteral("GRI"), QStringLiteral("TD1"),
                                      QStringLiteral("TD2"), QStringLiteral("Calculated Lat/Lon"),
                                      QStringLiteral("NM from others"), QStringLiteral("Not converted")});
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->verticalHeader()->hide();
    for (int r = 0; r < int(plan.size()); ++r) {
        const QStringList row = PreviewRow(plan[size_t(r)]);
        for (int c = 0; c < row.size(); ++c) {
            auto *item = new QTableWidgetItem(row[c]);
            if (c >= 2 && c <= 5)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            if (!plan[size_t(r)].converted())
                item->setForeground(QColor(0xA0, 0x10, 0x10));
            table->setItem(r, c, item);
        }
    }
    table->resizeColumnsToContents();
    table->horizontalHeader()->setStretchLastSection(true);
    v->addWidget(table, 1);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Cancel, this);
    auto *convert = buttons->addButton(QStringLiteral("&Convert"), QDialogButtonBox::AcceptRole);
    convert->setObjectName(QStringLiteral("btnConvertAll"));
    convert->setEnabled(converted > 0);
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("btnCancel"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    v->addWidget(buttons);
    // Wide enough for every column, the distances and the reasons included;
    // where the screen is narrower, the reasons wrap in their column.
    const int em = fontMetrics().horizontalAdvance(QLatin1Char('M'));
    QHeaderView *header = table->horizontalHeader();
    const int last = table->columnCount() - 1;
    int before = 0;
    for (int c = 0; c < last; ++c)
        before += header->sectionSize(c);
    const QMargins m = v->contentsMargins();
    // The table's frame (its style may not have polished it yet) and a scroll bar.
    const int frame = std::max(table->frameWidth(), table->style()->pixelMetric(QStyle::PM_DefaultFrameWidth)) + 2;
    const int chrome = 2 * frame + table->style()->pixelMetric(QStyle::PM_ScrollBarExtent) + m.left() + m.right();
    int width = std::max(em * 40, before + header->sectionSize(last) + chrome);
    const QScreen *screen = parent ? parent->screen() : QGuiApplication::primaryScreen();
    const int room = screen ? screen->availableGeometry().width() * 95 / 100 : width;
    if (width > room) {
        // The reasons wrap; should the other columns still be too wide, the
        // site names give up the room (shortened with "...").
        width = room;
        const int reasons = std::max(em * 8, room - chrome - before);
        if (const int over = before + reasons - (room - chrome); over > 0)
            header->resizeSection(0, std::max(em * 6, header->sectionSize(0) - over));
        header->setStretchLastSection(false);
        header->resizeSection(last, reasons);
        table->setWordWrap(true);
        table->resizeRowsToContents();
    }
    resize(width, em * 30);
}

} // namespace kelpo::convert

// Tides & Moon: Tools > Tides & Moon and the site page's Tides button, the
// printout of the day, and the Moon and Tide the log proposes.
#include "app/almanac_commands.h"
#include "app/main_window.h"

#include "almanac/log_conditions.h"
#include "almanac/site_location.h"
#include "almanac/tide_curve.h"
#include "almanac/tides_controller.h"
#include "almanac/tides_window.h"
#include "notebook/notebook_controller.h"
#include "notebook/notebook_window.h"
#include "notebook/site_page.h"
#include "platform/prompt.h"
#include "platform/settings.h"
#include "reports/report_model.h"

#include <QAction>

namespace kelpo {

namespace {

constexpr double kTextSize = 10;

// The day on a page: the site and the day, the curve across the upper half
// of the page, then the day's lines as the window lists them.
ReportModel TidesPrintout(const almanac::TidesController &c, const QPageLayout &layout)
{
    ReportModel model;
    const almanac::SiteLocation &site = c.plan().site();
    model.title = QStringLiteral("Tides & Moon of Record %1").arg(site.id);
    model.layout = layout;
    ReportFontMetrics metrics(model.family);
    const QRectF area = layout.paintRect(QPageLayout::Point);
    const double spacing = metrics.lineSpacing(kTextSize);
    const QStringList lines = c.dayLines();

    ReportPage page;
    double y = spacing * 0.8;
    auto addLine = [&](const QString &text, bool bold) {
        ReportLine line;
        line.size = kTextSize;
        line.y = y;
        line.items.push_back({0, text, bold});
        page.lines.push_back(std::move(line));
        y += spacing;
    };
    addLine(lines.value(0), true);
    addLine(lines.value(1), false);
    ReportDrawing drawing;
    drawing.rect = QRectF(0, y, area.width(), std::min(area.height() * 0.45, area.width() * 0.6));
    const almanac::AlmanacDay day = c.day();
    const bool metres = c.metres();
    const QString family = model.family;
    drawing.paint = [day, metres, family](QPainter &painter, const QRectF &rect) {
        QFont font(family);
        font.setPointSizeF(8);
        almanac::PaintTideDay(painter, rect, day, metres, font);
    };
    y = drawing.rect.bottom() + spacing * 1.5;
    page.drawings.push_back(std::move(drawing));
    for (qsizetype i = 2; i < lines.size(); ++i)
        addLine(lines[i], false);
    model.pages.push_back(std::move(page));
    return model;
}

} // namespace

void MainWindow::openTides()
{
    NotebookWindow *book = siteForDetails();
    if (!book)
        return;
    const qint64 id = book->controller().pages().currentId();
    if (id <= 0)
        return;
    const std::optional<almanac::SiteLocation> site = almanac::ReadSiteLocation(book->context().book, id);
    if (!site)
        return;
    almanac::TidesController c(ctx_.prompt, settingsFilePath());
    if (!site->hasPosition()) {
        c.open(*site, QDate::currentDate()); // says why not
        return;
    }
    {
        BusyPointer busy(ctx_.prompt); // the harmonic file is read the first time
        c.open(*site, QDate::currentDate());
    }
    almanac::TidesWindow window(c, this);
    connect(&window, &almanac::TidesWindow::printRequested, this, [this, &c, &window] {
        printPrintout(
            QStringLiteral("Tides & Moon of Record %1").arg(c.plan().site().id), DefaultReportLayout(false),
            [&c](const QPageLayout &layout) { return TidesPrintout(c, layout); }, &window);
    });
    window.execCentred();
}

void MainWindow::wireTidesCommands()
{
    connect(item(QStringLiteral("mnu_Tools_Tides")), &QAction::triggered, this, [this] {
        NotebookWindow *book = notebook();
        if (!book || !book->controller().onSitePage()) {
            notOnSitePage(QStringLiteral("Tides & Moon can be shown."));
            return;
        }
        openTides();
    });
}

void MainWindow::wireTidesButton(NotebookWindow *book)
{
    connect(book->sitePage(), &SitePage::tidesRequested, this, &MainWindow::openTides);
}

// The Moon and the Tide a log entry is offered: the site's almanac at the
// entry's date and start time.
LogController::ConditionsSource LogConditionsSource(Database &db, qint64 siteId)
{
    const std::optional<almanac::SiteLocation> site = almanac::ReadSiteLocation(db, siteId);
    if (!site || !site->hasPosition())
        return {};
    auto conditions = std::make_shared<almanac::LogConditions>(*site, settingsFilePath());
    return [conditions](const QDate &date, const QTime &start) {
        const almanac::Conditions c = conditions->at(date, start);
        return LogController::Conditions{c.moon, c.tide ? almanac::TideStateName(*c.tide) : QString()};
    };
}

} // namespace kelpo

// The plotting tool: Tools > Plotting Tool, the site page's Plot button and
// Options > Coastline Files.
#include "app/main_window.h"

#include "app/chart_printout.h"
#include "book/book_session.h"
#include "notebook/notebook_controller.h"
#include "notebook/notebook_window.h"
#include "notebook/site_page.h"
#include "notebook/symbol_toolbox.h"
#include "plot/coastline_choice.h"
#include "plot/plot_controller.h"
#include "plot/plot_window.h"

#include <QAction>

namespace kelpo {

// The tool works on the sites of the tab shown, read once as it opens (a
// changed page asked about first); it asks for the centre first and does not
// open without one. It stays open beside the notebook, whose menus work
// meanwhile; a new opening replaces it.
plot::PlotWindow *MainWindow::openPlot()
{
    NotebookWindow *book = notebook();
    if (!book || !book->controller().onSitePage()) {
        notOnSitePage(QStringLiteral("the Plotting Tool can be loaded."));
        return nullptr;
    }
    if (!settlePendingEdit())
        return nullptr;
    SymbolToolbox::closeToolbox();
    plot::ChartModel model;
    // The tab the chart is of, for Print Chart/Tab's list of its sites.
    ReportRequest tab;
    tab.kind = ReportKind::TabSites;
    tab.caption = book->controller().selectedTabCaption();
    tab.ids = book->controller().pages().records().ids();
    try {
        BusyPointer busy(ctx_.prompt);
        model.sites = plot::ReadChartSites(book->context().book, tab.ids);
    } catch (const Error &e) {
        reportError(book->context(), e);
        return nullptr;
    }
    if (!plot::OpenChart(ctx_.prompt, model))
        return nullptr;
    closePlot();
    auto *window = new plot::PlotWindow(ctx_, std::move(model), this);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setPrintChart([this, window, tab](const plot::ChartModel &chart, const plot::Coastline *coast) {
        printChart(*window, tab, chart, coast);
    });
    plot_ = window;
    window->showCentred();
    return window;
}

void MainWindow::closePlot()
{
    if (plot_)
        plot_->close();
}

// File > Print > Print Chart/Tab: the plotting tool's chart as it is shown,
// opening the tool first (asking for its centre) when it is not open.
void MainWindow::printChartCommand()
{
    plot::PlotWindow *window = plot_ ? plot_.data() : openPlot();
    if (window)
        window->printChart();
}

// Options > Coastline Files: the file the tool's Coast button reads.
void MainWindow::chooseCoastline()
{
    try {
        plot::CoastlineFiles(ctx_, this);
    } catch (const Error &e) {
        reportError(ctx_.prompt, e, session_.bookPath());
    }
}

// The chart page and then the Tab's Sites report of the chart's tab, laid
// out together on the tables' paper, through the reports' preview, print and PDF.
void MainWindow::printChart(QWidget &tool, const ReportRequest &tab, const plot::ChartModel &chart,
                            const plot::Coastline *coast)
{
    Database *db = session_.book();
    if (!db)
        return;
    const QString bookPath = session_.bookPath();
    // The tool stays open, with its model and coastline, while the printout is shown.
    printPrintout(
        QStringLiteral("Chart of ") + tab.caption, DefaultLayoutFor(ReportKind::TabSites),
        [this, db, tab, bookPath, &chart, coast](const QPageLayout &layout) {
            ReportSetup setup;
            setup.bookPath = bookPath;
            setup.layout = layout;
            return ChartPrintout(*db, tab, setup, ctx_.wait, chart, coast);
        },
        &tool);
}

void MainWindow::wirePlotCommands()
{
    connect(item(QStringLiteral("mnu_Tools_Plot")), &QAction::triggered, this, [this] { openPlot(); });
    connect(item(QStringLiteral("mnu_Print_Chart")), &QAction::triggered, this, &MainWindow::printChartCommand);
    connect(item(QStringLiteral("mnu_options_coast")), &QAction::triggered, this, &MainWindow::chooseCoastline);
}

void MainWindow::wirePlotButton(NotebookWindow *book)
{
    connect(book->sitePage(), &SitePage::plotRequested, this, [this] { openPlot(); });
}

} // namespace kelpo

// The plotting tool: Tools > Plotting Tool, the site page's Plot button and
// Options > Coastline Files.
#include "app/main_window.h"

#include "app/chart_printout.h"
#include "book/book_session.h"
#include "notebook/notebook_controller.h"
#include "notebook/notebook_window.h"
#include "notebook/site_page.h"
#include "notebook/symbol_toolbox.h"
#include "plot/plot_controller.h"
#include "plot/plot_window.h"
#include "plot/shoreline_dialog.h"

#include <QAction>

namespace kelpo {

// The tool works on the sites of the tab shown, read once as it opens (a
// changed page asked about first); it asks for the centre first and does not
// open without one.
void MainWindow::openPlot()
{
    NotebookWindow *book = notebook();
    if (!book || !book->controller().onSitePage()) {
        notOnSitePage(QStringLiteral("the Plotting Tool can be loaded."));
        return;
    }
    if (!settlePendingEdit())
        return;
    SymbolToolbox::closeToolbox();
    plot::ChartModel model;
    try {
        BusyPointer busy(ctx_.prompt);
        model.sites = plot::ReadChartSites(book->context().book, book->controller().pages().records().ids());
    } catch (const Error &e) {
        reportError(book->context(), e);
        return;
    }
    if (!plot::OpenChart(ctx_.prompt, model))
        return;
    plot::PlotWindow window(ctx_, std::move(model), this);
    window.setPrintChart([this, &window](const plot::ChartModel &chart, const plot::Coastline *coast) {
        printChart(window, chart, coast);
    });
    window.execCentred();
}

// Options > Coastline Files: the file the tool's Load Coastline reads.
// Making a file from the installed shorelines for a chosen box belongs beside this choice.
void MainWindow::chooseCoastline()
{
    try {
        if (!plot::OfferToMakeCoastline(ctx_, this))
            plot::ChooseCoastlineFile(ctx_);
    } catch (const Error &e) {
        reportError(ctx_.prompt, e, session_.bookPath());
    }
}

// The chart page and then the Tab's Sites report of the tab shown, laid out
// together on the tables' paper, through the reports' preview, print and PDF.
void MainWindow::printChart(QWidget &tool, const plot::ChartModel &chart, const plot::Coastline *coast)
{
    NotebookWindow *book = notebook();
    Database *db = session_.book();
    if (!book || !db)
        return;
    ReportRequest tab;
    tab.kind = ReportKind::TabSites;
    tab.caption = book->controller().selectedTabCaption();
    tab.ids = book->controller().pages().records().ids();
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
    connect(item(QStringLiteral("mnu_Tools_Plot")), &QAction::triggered, this, &MainWindow::openPlot);
    connect(item(QStringLiteral("mnu_options_coast")), &QAction::triggered, this, &MainWindow::chooseCoastline);
}

void MainWindow::wirePlotButton(NotebookWindow *book)
{
    connect(book->sitePage(), &SitePage::plotRequested, this, &MainWindow::openPlot);
}

} // namespace kelpo

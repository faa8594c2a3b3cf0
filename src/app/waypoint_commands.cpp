// The waypoint commands of the Tools menu: Export Waypoints and Import
// Waypoints, PCX5 and GPX.
#include "app/main_window.h"

#include "book/book_session.h"
#include "notebook/notebook_controller.h"
#include "notebook/notebook_window.h"
#include "waypoints/export_window.h"
#include "waypoints/waypoint_exchange.h"

#include <QAction>

namespace kelpo {

NotebookTab MainWindow::notebookTab() const
{
    NotebookTab tab;
    if (NotebookWindow *book = notebook()) {
        const NotebookController &nb = book->controller();
        tab.onSitePage = nb.onSitePage();
        if (tab.onSitePage) {
            tab.caption = nb.selectedTabCaption();
            tab.ids = nb.pages().records().ids();
        }
    }
    return tab;
}

// After an import: groupings added by it or an earlier import make the
// notebook read its tabs again (it returns to the contents); sites added to
// the "Import" tab shown now appear on it at once, the site shown staying in
// view. The page was asked about before the import began.
void MainWindow::showImported(const ImportOutcome &outcome)
{
    NotebookWindow *book = notebook();
    if (!book)
        return;
    NotebookController &nb = book->controller();
    if (outcome.refreshNotebook) {
        nb.refreshNotebook();
        return;
    }
    if (outcome.added == 0 || !nb.onSitePage() || nb.searchState().alphaMode() || nb.tabStrip().isRange() ||
        nb.selectedTabCaption().compare(QStringLiteral("Import"), Qt::CaseInsensitive) != 0)
        return;
    const qint64 id = nb.pages().currentId();
    if (id > 0)
        nb.turnToSite(id);
    else
        nb.turnToRegion(nb.selectedTabCaption());
}

void MainWindow::wireWaypointCommands()
{
    // Exports write the stored sites and imports show the Import tab: a changed
    // site page is asked about before anything else (a file dialog, the wait window).
    auto on = [this](const char *name, auto command) {
        connect(item(QString::fromLatin1(name)), &QAction::triggered, this, [this, command] {
            if (!settlePendingEdit())
                return;
            if (Database *db = session_.book()) {
                WaypointExchange exchange(ctx_, *db, exchangeMemory_);
                exchange.onImported = [this](const ImportOutcome &outcome) { showImported(outcome); };
                command(exchange);
            }
        });
    };
    // Track and route go through the export list of the tab's sites.
    auto listExport = [this](ListExportKind kind) {
        return [this, kind](WaypointExchange &exchange) {
            const NotebookTab tab = notebookTab();
            if (!exchange.checkSitePage(tab, kind == ListExportKind::PcxRoute || kind == ListExportKind::GpxRoute))
                return;
            ExportList list(ctx_.prompt, kind, exchange.listSites(tab));
            ExportWindow window(
                list, [&](const std::vector<qint64> &ids) { exchange.performList(kind, tab.caption, ids); }, this);
            window.exec();
        };
    };
    on("mnu_Tools_EGarWay", [this](WaypointExchange &e) { e.ExportPcxWaypoints(notebookTab()); });
    on("mnu_Tools_EGarTrack", listExport(ListExportKind::PcxTrack));
    on("mnu_Tools_EGarRoute", listExport(ListExportKind::PcxRoute));
    on("mnu_Tools_EGpxWay", [this](WaypointExchange &e) { e.ExportGpxWaypoints(notebookTab()); });
    on("mnu_Tools_EGpxTrack", listExport(ListExportKind::GpxTrack));
    on("mnu_Tools_EGpxRoute", listExport(ListExportKind::GpxRoute));
    on("mnu_Tools_IGarWay", [](WaypointExchange &e) { e.ImportPcxWaypoints(); });
    on("mnu_Tools_IGarTrack", [](WaypointExchange &e) { e.ImportPcxTrack(); });
    on("mnu_Tools_IGarRoute", [](WaypointExchange &e) { e.ImportPcxRoute(); });
    on("mnu_Tools_IGpx", [](WaypointExchange &e) { e.ImportGpx(); });
}

} // namespace kelpo

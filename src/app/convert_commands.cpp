// The Loran-C converter in the notebook: the site page's Calculate action, the
// converter window for the site shown (btnConvert, Tools > Convertion) and
// Utilities > Convert TDs of this Tab. The window works on the notebook's own
// connection, so the page shows what it stored as soon as it closes; kconvert
// is the same window on its own.
#include "app/main_window.h"

#include "book/selection.h"
#include "book/td_sites.h"
#include "convert/asf_settings.h"
#include "convert/converter_window.h"
#include "convert/tab_conversion_window.h"
#include "convert/td_conversion.h"
#include "convert/position_text.h"
#include "convert/site_calculation.h"
#include "notebook/notebook_window.h"
#include "notebook/site_editor.h"
#include "platform/error.h"

#include <QAction>

namespace kelpo {

using namespace kelpo::convert;

void MainWindow::wireConvertCommands()
{
    connect(item(QStringLiteral("mnu_Utilities_ConvertTDs")), &QAction::triggered, this, &MainWindow::convertTab);
}

void MainWindow::showConverter(qint64 siteId)
{
    NotebookWindow *book = notebook();
    if (!book)
        return;
    const ChainTable::Read chains = ChainTable::loadShipped();
    if (!chains.table) {
        ctx_.prompt.message(chains.message, kConverterTitle, Prompt::Icon::Critical);
        return;
    }
    try {
        ConverterController converter(ctx_.prompt, *chains.table, &book->context().book, siteId);
        ConverterWindow window(converter, this);
        window.exec();
        if (converter.siteChanged())
            book->reloadSite();
    } catch (const Error &e) {
        if (reportError(book->context(), e) == ErrorResponse::End)
            endProgram();
    }
}

void MainWindow::convertTab()
{
    NotebookWindow *book = notebook();
    if (!book || !book->controller().onSitePage()) {
        notOnSitePage(QStringLiteral("the TDs of its tab can be converted."));
        return;
    }
    // The conversion reads and writes stored sites: a changed page is asked about first.
    if (!settlePendingEdit())
        return;
    const NotebookTab tab = notebookTab();
    const QString title = QStringLiteral("Convert TDs");
    const ChainTable::Read chains = ChainTable::loadShipped();
    if (!chains.table) {
        ctx_.prompt.message(chains.message, title, Prompt::Icon::Critical);
        return;
    }
    try {
        std::vector<SiteConversion> plan;
        {
            BusyPointer busy(ctx_.prompt);
            plan = PlanTdConversion(book->context().book, Selection::Sites(tab.ids), *chains.table,
                                    [](const Pair &pair) { return ReadAsf(pair); });
        }
        if (plan.empty()) {
            ctx_.prompt.message(QStringLiteral("No site of %1 has TDs without a Lat/Lon.").arg(tab.caption), title,
                                Prompt::Icon::Information);
            return;
        }
        TabConversionWindow preview(tab.caption, plan, this);
        if (preview.exec() != QDialog::Accepted)
            return; // nothing was written
        int written = 0;
        Database &db = book->context().book;
        // A Book that cannot be written now keeps every site as it was; Retry writes them again.
        if (const auto failed = RunReported(ctx_.prompt, db.path(), [&] { written = ApplyTdConversion(db, plan); })) {
            if (*failed == ErrorResponse::End)
                endProgram();
            return;
        }
        ctx_.prompt.message(ConvertedSitesText(written), title, Prompt::Icon::Information);
        book->reloadSite();
    } catch (const Error &e) {
        if (reportError(book->context(), e) == ErrorResponse::End)
            endProgram();
    }
}

void MainWindow::calculateSite()
{
    NotebookWindow *book = notebook();
    if (!book || !book->editor())
        return;
    SiteEditor &editor = *book->editor();
    using E = SiteEditor;
    const ChainTable::Read chains = ChainTable::loadShipped();
    if (!chains.table) {
        ctx_.prompt.message(chains.message, kCalculateTitle, Prompt::Icon::Critical);
        return;
    }
    SiteLocation site{editor.text(E::TD1), editor.text(E::TD2),     editor.text(E::GRI),
                      editor.text(E::LAT), editor.text(E::L1),      editor.text(E::LON),
                      editor.text(E::L2),  editor.checked(E::Calc), editor.checked(E::TDCalc)};
    const QString region = editor.text(E::Region);
    try {
        // The hint between two solutions: the other sites of the site's Region.
        std::vector<GeoPoint> hint;
        const qint64 shown = book->controller().pages().currentId();
        for (const SiteFix &f : ReadSiteFixes(book->context().book, Selection::Region(region)))
            if (f.id != shown)
                if (const auto p = BookPoint(f.lat, f.l1, f.lon, f.l2))
                    hint.push_back(*p);
        const Calculated c =
            CalculateSite(site, *chains.table, hint, ctx_.prompt, [](const Pair &pair) { return ReadAsf(pair); });
        if (c.kind == Calculated::Position)
            editor.setCalculated(
                {{E::LAT, c.position.lat}, {E::L1, c.position.l1}, {E::LON, c.position.lon}, {E::L2, c.position.l2}},
                E::Calc);
        else if (c.kind == Calculated::Tds)
            editor.setCalculated({{E::TD1, c.td1}, {E::TD2, c.td2}, {E::GRI, c.gri}}, E::TDCalc);
    } catch (const Error &e) {
        if (reportError(book->context(), e) == ErrorResponse::End)
            endProgram();
    }
}

} // namespace kelpo

// The Loran-C converter in the notebook: the site page's Calculate action.
#include "app/main_window.h"

#include "book/selection.h"
#include "book/td_sites.h"
#include "convert/asf_settings.h"
#include "convert/position_text.h"
#include "convert/site_calculation.h"
#include "notebook/notebook_window.h"
#include "notebook/site_editor.h"
#include "platform/error.h"

namespace kelpo {

using namespace kelpo::convert;

void MainWindow::wireConvertCommands() {}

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
        const Calculated c = CalculateSite(site, *chains.table, hint, ctx_.prompt,
                                           [&](const Pair &pair) { return ReadAsf(region, pair); });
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

// The site detail windows: "Site Structure Details" from the site page's
// Structure button and Tools > Site Details, "Source" from its "!" button.
#include "app/main_window.h"

#include "details/source_window.h"
#include "details/structure_window.h"
#include "notebook/notebook_controller.h"
#include "notebook/notebook_window.h"
#include "notebook/site_editor.h"
#include "notebook/site_page.h"
#include "notebook/symbol_toolbox.h"
#include "platform/paper.h"

#include <QAction>

namespace kelpo {

// Both windows (and the sketch pad) start from the site shown: a changed page
// is asked about first; on Cancel, or a save that fails or is refused, the
// page stays as it is and no window opens.
NotebookWindow *MainWindow::siteForDetails()
{
    NotebookWindow *book = notebook();
    if (!book || !book->controller().onSitePage() || !book->editor() || !settlePendingEdit())
        return nullptr;
    SymbolToolbox::closeToolbox();
    return book;
}

void MainWindow::openStructureDetails()
{
    NotebookWindow *book = siteForDetails();
    if (!book)
        return;
    const qint64 id = book->editor()->text(SiteEditor::ID).trimmed().toLongLong();
    StructureDetails details(book->context());
    if (!details.open(id)) {
        if (details.endRequested())
            endProgram();
        else if (id <= 0)
            notOnSitePage(QStringLiteral("the Site Details can be loaded."));
        return;
    }
    StructureWindow window(details, NotebookFont(ctx_.settings), this);
    window.execCentred();
    if (details.endRequested())
        endProgram();
}

void MainWindow::openSourceDetails()
{
    NotebookWindow *book = siteForDetails();
    if (!book)
        return;
    SourceDetails details(book->context());
    if (!details.open(book->editor()->text(SiteEditor::Source))) {
        if (details.endRequested())
            endProgram();
        return;
    }
    SourceWindow window(details, NotebookFont(ctx_.settings), this);
    window.execCentred();
    if (details.endRequested())
        endProgram();
}

void MainWindow::wireDetailsCommands()
{
    connect(item(QStringLiteral("mnu_Tools_Sites")), &QAction::triggered, this, [this] {
        NotebookWindow *book = notebook();
        if (!book || !book->controller().onSitePage()) {
            notOnSitePage(QStringLiteral("the Site Details can be loaded."));
            return;
        }
        openStructureDetails();
    });
}

void MainWindow::wireDetailsButtons(NotebookWindow *book)
{
    connect(book->sitePage(), &SitePage::siteDetailsRequested, this, &MainWindow::openStructureDetails);
    connect(book->sitePage(), &SitePage::sourceDetailsRequested, this, &MainWindow::openSourceDetails);
}

} // namespace kelpo

// The sketch pad: Tools > Sketch Pad and the site page's Sketch button.
#include "app/main_window.h"

#include "notebook/notebook_controller.h"
#include "notebook/notebook_window.h"
#include "notebook/site_editor.h"
#include "notebook/site_page.h"
#include "platform/paper.h"
#include "reports/picture_printout.h"
#include "sketch/sketch_pad.h"
#include "sketch/sketch_window.h"

#include <QAction>

namespace kelpo {

// The pad opens on the site shown, a changed page asked about first;
// when it closes the page reads the site again, so its sketch box shows the
// picture as it was saved.
void MainWindow::openSketch()
{
    NotebookWindow *book = siteForDetails();
    if (!book)
        return;
    const qint64 id = book->controller().pages().currentId();
    if (id <= 0)
        return;
    {
        SketchPad pad(book->context(), id);
        if (!pad.open())
            return;
        SketchWindow window(pad, ctx_.prompt, NotebookFont(ctx_.settings), this);
        connect(&window, &SketchWindow::printRequested, this, [this, &pad, &window] {
            const QImage picture = pad.model().image();
            const qint64 site = pad.siteId();
            const QString name = pad.siteName();
            printPrintout(
                QStringLiteral("Sketch of Record %1").arg(site), SketchPrintoutLayout(),
                [=](const QPageLayout &layout) { return SketchPrintout(site, name, picture, layout); }, &window);
        });
        window.execCentred();
    }
    book->editor()->loadCurrent();
}

void MainWindow::wireSketchCommands()
{
    connect(item(QStringLiteral("mnu_Tools_Sketch")), &QAction::triggered, this, [this] {
        NotebookWindow *book = notebook();
        if (!book || !book->controller().onSitePage()) {
            notOnSitePage(QStringLiteral("the Sketch Pad can be loaded."));
            return;
        }
        openSketch();
    });
}

void MainWindow::wireSketchButton(NotebookWindow *book)
{
    connect(book->sitePage(), &SitePage::sketchRequested, this, &MainWindow::openSketch);
}

} // namespace kelpo

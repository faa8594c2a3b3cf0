// The Book utilities: Utilities > Backup Site File, Repair Book, Compress Book,
// System Resources, and File > Save As.
#include "app/main_window.h"

#include "book/book_session.h"
#include "utilities/book_utilities.h"

#include <QAction>
#include <QGuiApplication>
#include <QScreen>
#include <QWindow>

namespace kelpo {

void MainWindow::wireUtilityCommands()
{
    auto on = [this](const char *name, auto slot) {
        connect(item(QString::fromLatin1(name)), &QAction::triggered, this, slot);
    };
    // A Book found damaged while opening it is offered the repair.
    session_.setRepairBook([this](const QString &path) { return BookUtilities(ctx_, session_).RepairDamaged(path); });
    on("mnu_Utilities_Back", [this] { BookUtilities(ctx_, session_).BackupSiteFile(); });
    on("mnu_Utilities_Repair", [this] { BookUtilities(ctx_, session_).RepairBook(); });
    on("mnu_Utilities_Compress", [this] { BookUtilities(ctx_, session_).CompressBook(); });
    on("mnu_File_SaveAs", [this] {
        // The copy is the Book as stored: a changed site page is asked about first.
        if (!settlePendingEdit())
            return;
        if (!BookUtilities(ctx_, session_).SaveAs())
            endProgram();
    });
    on("mnu_Utilities_System", [this] {
        // The screen the window is on, in device pixels, and its density.
        const QScreen *screen = windowHandle() ? windowHandle()->screen() : QGuiApplication::primaryScreen();
        const qreal ratio = screen ? screen->devicePixelRatio() : 1.0;
        const QSize size = screen ? screen->size() * ratio : QSize();
        const double dpi = screen ? screen->logicalDotsPerInchX() * ratio : 96.0;
        BookUtilities(ctx_, session_).SystemResources(size.width(), size.height(), dpi);
    });
}

} // namespace kelpo

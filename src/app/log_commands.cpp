// The fish and dive log: Tools > Fish/Dive Log and the site page's Log button.
#include "app/main_window.h"

#include "app/almanac_commands.h"
#include "logbook/log_controller.h"
#include "logbook/log_dat.h"
#include "logbook/log_window.h"
#include "notebook/notebook_controller.h"
#include "notebook/notebook_window.h"
#include "notebook/symbol_toolbox.h"
#include "platform/folders.h"

#include <QAction>

namespace kelpo {

void MainWindow::wireLogCommands()
{
    connect(item(QStringLiteral("mnu_Tools_Log")), &QAction::triggered, this, [this] {
        NotebookWindow *book = notebook();
        if (!book || !book->controller().onSitePage()) {
            notOnSitePage(QStringLiteral("the Log can be loaded."));
            return;
        }
        book->requestLog(); // as the page's Log button does
    });
}

void MainWindow::showLog(qint64 siteId)
{
    NotebookWindow *book = notebook();
    if (!book)
        return;
    SymbolToolbox::closeToolbox();
    LogController log(book->context(), siteId);
    log.setConditionsSource(LogConditionsSource(book->context().book, siteId));
    log.open(inFolder(programFolder(), kLogDatName));
    LogWindow window(log, this);
    window.exec();
}

} // namespace kelpo

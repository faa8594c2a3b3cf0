// The reports of File > Print and Printer Setup.
#include "app/main_window.h"

#include "book/book_session.h"
#include "notebook/notebook_controller.h"
#include "notebook/notebook_window.h"
#include "reports/report_print.h"

#include <QAction>
#include <QPageSetupDialog>
#include <QPrinter>

namespace kelpo {

namespace {

// The printer the reports print on, as Printer Setup leaves it for the rest
// of the session; owned by the main window.
class SessionPrinter final : public QObject {
  public:
    explicit SessionPrinter(QObject *parent) : QObject(parent)
    {
        setObjectName(QStringLiteral("sessionPrinter"));
        printer.setPageSize(QPageSize(QPageSize::Letter));
    }
    QPrinter printer{QPrinter::HighResolution};
};

} // namespace

void MainWindow::printPrintout(const QString &jobName, const QPageLayout &own,
                               std::function<ReportModel(const QPageLayout &)> build, QWidget *parent)
{
    Database *db = session_.book();
    if (!db || !printer_)
        return;
    ReportPrintFlow flow(ctx_, *db, session_.bookPath(), *printer_, parent ? parent : this);
    flow.runPrintout(jobName, own, std::move(build));
}

void MainWindow::wireReportCommands()
{
    auto *session = new SessionPrinter(this);
    printer_ = &session->printer;
    auto run = [this, session](const ReportRequest &request) {
        Database *db = session_.book();
        if (!db)
            return;
        ReportPrintFlow flow(ctx_, *db, session_.bookPath(), session->printer, this);
        flow.run(request);
    };
    // The site page and the tab's sites need the notebook on a site page.
    // Every report reads the Book's sites: a changed site page is asked about
    // first, and the report is of what the Book then holds.
    auto onSitePage = [this]() -> NotebookController * {
        NotebookWindow *book = notebook();
        if (!book || !book->controller().onSitePage()) {
            notOnSitePage(QStringLiteral("the report can be printed."));
            return nullptr;
        }
        return settlePendingEdit() ? &book->controller() : nullptr;
    };
    auto on = [this](const char *name, auto command) {
        connect(item(QString::fromLatin1(name)), &QAction::triggered, this, command);
    };
    on("mnu_Print_Page", [=] {
        if (NotebookController *nb = onSitePage()) {
            ReportRequest r;
            r.kind = ReportKind::SitePage;
            r.siteId = nb->pages().currentId();
            run(r);
        }
    });
    on("mnu_Print_Tab", [=] {
        if (NotebookController *nb = onSitePage()) {
            ReportRequest r;
            r.kind = ReportKind::TabSites;
            r.caption = nb->selectedTabCaption();
            r.ids = nb->pages().records().ids();
            run(r);
        }
    });
    for (const auto &[name, kind] : {std::pair{"mnu_Print_Sites", ReportKind::NotebookSites},
                                     std::pair{"mnu_Print_Dups", ReportKind::DuplicateSites},
                                     std::pair{"mnu_Print_Cnt", ReportKind::RegionCounts}}) {
        on(name, [this, run, kind = kind] {
            if (settlePendingEdit())
                run({kind, 0, {}, {}});
        });
    }
    on("mnu_File_PrinterSetup", [this, session] {
        QPageSetupDialog dialog(&session->printer, this);
        if (dialog.exec() != QDialog::Accepted)
            reportError(ctx_.prompt, Error(err::DialogCancelled, QStringLiteral("Cancel was selected.")),
                        session_.bookPath());
    });
}

} // namespace kelpo

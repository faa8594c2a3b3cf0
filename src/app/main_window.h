#pragma once

#include "platform/context.h"
#include "waypoints/waypoint_exchange.h"

#include <QHash>
#include <QMainWindow>
#include <QPageLayout>
#include <QPointer>

#include <functional>

class QAction;
class QActionGroup;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QPrinter;

namespace kelpo {

namespace plot {
class ChartModel;
struct Coastline;
class PlotWindow;
} // namespace plot

class BookSession;
class NoBookHint;
class NotebookWindow;
struct ReportModel;
struct ReportRequest;

// frmMDI: the main window. An MDI frame holding the notebook window of the open
// Book, carrying every menu of the program; each menu and item has its internal
// name as object name (mnu_File_New, mnu_Tools_EGarWay, ...).
class MainWindow final : public QMainWindow {
    Q_OBJECT
  public:
    MainWindow(const Context &context, BookSession &session, QWidget *parent = nullptr);

    // Menu items and submenus by internal name.
    QAction *item(const QString &name) const;
    // Enables and disables the menus for an open Book or none.
    void setMenusForBook(bool bookOpen);
    // Applies the settings to the check marks of the Options, Utilities and View menus.
    void applySettings();
    void applyNotebookFont();
    // Brings the window to the front (a second start of the program asks for
    // it); false when there is no window to show yet (the program is starting).
    bool bringToFront();
    // Offers the recovery copy of an edit of the open Book that an earlier run
    // left (a crash, a kill, a logout): "Restore" puts it back on its site
    // page, pending; "Discard" removes it.
    void offerRecovery();
    // The desktop or another program asks the program to end (SIGTERM,
    // SIGHUP, SIGINT): as File > Exit while the window is shown, a changed
    // page asked about (Cancel keeps the program running); windows open over
    // the notebook are closed first, each asking about its own changes. With
    // no window to ask in, the recovery copy of a changed page is kept and the
    // program ends.
    void requestEnd();
    // The desktop's logout asks the program to save its work: a changed page
    // is asked about when the session allows a question; false when the user
    // chose to stay (the logout is to be cancelled). Without a question the
    // recovery copy is kept for the next start.
    bool commitSession(bool mayAsk);
    // The main window was destroyed from outside: once any window still open
    // is closed, a changed page is asked about in a box of its own (Cancel
    // keeps the recovery copy for the next start) and the program ends.
    void windowDestroyed();

    QMdiArea *mdiArea() const { return mdi_; }
    // The note shown while no Book is open.
    NoBookHint *noBookHint() const { return hint_; }
    // The notebook window of the open Book, or null.
    NotebookWindow *notebook() const;
    // F1: the help page of the window in front (the notebook: of its page shown).
    void showContextHelp();

  signals:
    // Everything is closed: the program's event loop is to end now.
    void programEnded();
    // The window is gone: questions must come in windows of their own.
    void windowLost();

  protected:
    void closeEvent(QCloseEvent *event) override;
    // F1 in any window of the program.
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

  private:
    void buildMenus();
    QAction *addItem(QMenu *menu, const QString &name, const QString &caption);
    void wireCommands();
    void wireWaypointCommands();
    void wireLogCommands();
    void wireConvertCommands();
    void wireImportCommands();
    // The site page's Calculate action on the values the page shows.
    void calculateSite();
    // The converter window for a stored site, modal over the notebook.
    void showConverter(qint64 siteId);
    // Utilities > Convert TDs of this Tab: preview, then one transaction.
    void convertTab();
    void wireReportCommands();
    // Backup, Repair, Compress, System Resources and Save As.
    void wireUtilityCommands();
    // A printout laid out by its caller (the sketch, the chart) through the
    // reports' preview, print and PDF on the printer Printer Setup chose.
    void printPrintout(const QString &jobName, const QPageLayout &own,
                       std::function<ReportModel(const QPageLayout &)> build, QWidget *parent);
    // The log window of a stored site, modal over the notebook.
    void showLog(qint64 siteId);
    void wireDetailsCommands();
    void wireDetailsButtons(NotebookWindow *book);
    NotebookWindow *siteForDetails();
    void openStructureDetails();
    void openSourceDetails();
    void wireSketchCommands();
    void wireSketchButton(NotebookWindow *book);
    void openSketch();
    void wirePlotCommands();
    // Tides & Moon: Tools > Tides & Moon and the site page's Tides button.
    void wireTidesCommands();
    void wireTidesButton(NotebookWindow *book);
    void openTides();
    void wirePlotButton(NotebookWindow *book);
    // Opens the plotting tool on the tab shown (asking for its centre); null when it does not open.
    plot::PlotWindow *openPlot();
    // Closes the plotting tool when it is open (its sites are those of the Book it was opened on).
    void closePlot();
    void chooseCoastline();
    // File > Print > Print Chart/Tab: the tool's chart, opening the tool when it is not open.
    void printChartCommand();
    // Print Chart/Tab: the chart page, then the Tab's Sites report of the chart's tab.
    void printChart(QWidget &tool, const ReportRequest &tab, const plot::ChartModel &chart,
                    const plot::Coastline *coast);
    // The tab the notebook shows, for the waypoint commands.
    NotebookTab notebookTab() const;
    void showImported(const ImportOutcome &outcome);
    void updateEditMenu();
    void loadNotebook();
    void unloadNotebook();
    void setRecentBook(const QString &path);
    // The title names the open Book, says when it is read-only, and what the notebook shows.
    void updateTitle();
    void notOnSitePage(const QString &what);
    void showSymbolToolbox();
    bool notebookActive() const;
    // The one rule for a changed site page: every command that reads the site
    // shown, its tab or the Book's sites (and the notebook going) first asks the
    // page's own question, "Save changes before closing?": Yes saves, No
    // discards, Cancel stops the command. True when the command may go on.
    bool settlePendingEdit();
    // The common error report ended the program: it ends once the command that
    // failed has returned, without asking about the page again.
    void endProgram();
    // Ends the program without asking: a changed page's recovery copy stays.
    void endKeepingEdits();
    // After the window was destroyed: ends once nothing is running in it.
    void endAfterWindowGone();
    void saveOptions();
    int flipSpeedValue() const;

    Context ctx_;
    BookSession &session_;
    QMdiArea *mdi_;
    QPointer<QMdiSubWindow> notebook_;
    QHash<QString, QAction *> items_;
    QActionGroup *flipGroup_ = nullptr;
    NoBookHint *hint_ = nullptr;
    bool ending_ = false;
    bool windowGone_ = false;
    // A Book was opened before the window showed: its recovery copy is offered once it shows.
    bool offerWhenShown_ = false;
    QString notebookCaption_;
    bool bookOpen_ = false;
    ExchangeMemory exchangeMemory_;
    QPrinter *printer_ = nullptr;     // the session's printer, owned by this window
    QPointer<plot::PlotWindow> plot_; // the plotting tool while it is open
};

} // namespace kelpo

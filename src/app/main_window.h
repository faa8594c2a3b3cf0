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
} // namespace plot

class BookSession;
class NoBookHint;
class NotebookWindow;
struct ReportModel;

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
    // Brings the window to the front (a second start of the program asks for it).
    void bringToFront();
    QMdiArea *mdiArea() const { return mdi_; }
    // The note shown while no Book is open.
    NoBookHint *noBookHint() const { return hint_; }
    // The notebook window of the open Book, or null.
    NotebookWindow *notebook() const;
    // F1: the help page of the window in front (the notebook: of its page shown).
    void showContextHelp();

  protected:
    void closeEvent(QCloseEvent *event) override;
    // F1 in any window of the program.
    bool eventFilter(QObject *watched, QEvent *event) override;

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
    void openPlot();
    void chooseCoastline();
    // Print Chart/Tab: the chart page, then the Tab's Sites report.
    void printChart(QWidget &tool, const plot::ChartModel &chart, const plot::Coastline *coast);
    // The tab the notebook shows, for the waypoint commands.
    NotebookTab notebookTab() const;
    void showImported(const ImportOutcome &outcome);
    void updateEditMenu();
    void loadNotebook();
    void unloadNotebook();
    void setRecentBook(const QString &path);
    void notOnSitePage(const QString &what);
    void showSymbolToolbox();
    bool notebookActive() const;
    // A pending site page is saved, discarded or kept before the notebook goes;
    // false when the user stays on it.
    bool leaveNotebook();
    // The common error report ended the program: it ends once the command that
    // failed has returned, without asking about the page again.
    void endProgram();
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
    ExchangeMemory exchangeMemory_;
    QPrinter *printer_ = nullptr; // the session's printer, owned by this window
};

} // namespace kelpo

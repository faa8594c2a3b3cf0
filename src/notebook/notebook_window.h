#pragma once

#include "notebook/notebook_controller.h"
#include "platform/context.h"
#include "platform/help_texts.h"

#include <QWidget>

#include <array>

class QLabel;
class QStackedWidget;
class QToolButton;
class QTimer;

namespace kelpo {

class EditRecovery;
struct RecoveredEdit;
class SiteEditor;
class SitePage;
class SymbolBox;
class TabStripView;
class DogEar;
class GroupingMaintenance;
class TocPage;
class TocPage5;
class TocPage9;

// frmBook: the open Book as a ring-bound notebook. Coloured Region tabs down
// the right edge, the table of contents as six two-page spreads with dog-ears,
// and one site per page. Everything it shows comes from the NotebookController;
// clicks and keys go back to it.
class NotebookWindow final : public QWidget {
    Q_OBJECT
  public:
    // The notebook of the open Book: it hands its controllers the context with
    // the Book and the AddMode flag its windows share.
    NotebookWindow(const Context &context, Database &book, QWidget *parent = nullptr);
    ~NotebookWindow() override;

    NotebookController &controller() { return controller_; }
    const BookContext &context() const { return ctx_; }
    SiteEditor *editor() const { return editor_; }
    SitePage *sitePage() const { return sitePage_; }
    QWidget *tocPage(int page) const; // 1 to 9

    // First activation: fills the tabs and lists.
    void activate();
    // The notebook font (Options > Set Fonts, Reset Options) for the site page fields.
    void setFieldFont(const QFont &font);
    // Where the symbol toolbox serves, in screen coordinates: the site page's
    // symbol boxes, the Include boxes of TOC page 5, or else the pages.
    QRect symbolTargets() const;
    // btnLog and Tools > Fish/Dive Log: a changed page is asked about first
    // (NotebookController::leavePage), then the log of the site shown is asked for.
    void requestLog();
    // btnConvert and Tools > Convertion: a changed page is asked about first,
    // then the converter is asked for with the site shown.
    void requestConverter();
    // Shows the stored site again after another window changed it in the Book.
    void reloadSite();
    // The help page of what the notebook shows: the site page or the TOC spread.
    HelpTopic helpTopic() const;
    // The [?] button and F1: that page, with the tooltips of the controls shown.
    void showHelp();
    // The recovery copy of a pending site page edit is written now: the
    // program is about to end without asking about it.
    void keepRecoveryCopy();
    // Puts an edit recovered from an earlier run back on its site page (a site
    // since deleted comes back as a new site), the page pending as if typed;
    // false when the notebook has no page to put it on.
    bool restorePendingEdit(const RecoveredEdit &copy);

  signals:
    void mainCaptionChanged(const QString &caption);
    // The common error report asked to end the program.
    void endProgram();
    // The door button ("End program"): the program ends as File > Exit does.
    void exitRequested();
    void openSymbolToolbox();
    // The log window of the stored site is to open.
    void openLog(qint64 siteId);
    // The converter window is to open for the stored site.
    void openConverter(qint64 siteId);
    // The site page's Calculate action.
    void calculateRequested();

  protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

  private:
    QWidget *buildButtonBar();
    QWidget *buildToc();
    QWidget *buildSiteSpread();
    QWidget *buildPage(int number, const QString &title);
    void setContent(int number, TocPage *content);
    QWidget *blankPage();
    void pressBolt();
    void runSearch(int search);
    void showToc(int spread);
    void showSite();
    void updateTabs();
    void flash(QLabel *label);
    void turnPage();
    void focusOn(int page);

    bool addMode_ = false;
    BookContext ctx_;
    NotebookController controller_;
    SiteEditor *editor_ = nullptr;
    EditRecovery *recovery_ = nullptr;
    GroupingMaintenance *maintenance_ = nullptr;
    TocPage5 *page5_ = nullptr;
    TocPage9 *page9_ = nullptr;
    SitePage *sitePage_ = nullptr;
    TabStripView *tabs_ = nullptr;
    QStackedWidget *body_ = nullptr;       // 0 the TOC spreads, 1 the site page
    QStackedWidget *spreads_ = nullptr;    // TOC spreads 0 to 5
    std::array<QWidget *, 10> tocPages_{}; // the paper of TOC pages 1 to 9
    std::array<TocPage *, 10> contents_{}; // their controls
    QToolButton *bolt_ = nullptr;
    QToolButton *convert_ = nullptr; // btnConvert, lit when the converter is present
    QLabel *lblBar_ = nullptr;
    QLabel *lblFirstPg_ = nullptr;
    QLabel *lblLastPg_ = nullptr;
    std::array<QToolButton *, 4> moveButtons_{};
    DogEar *earPrior_ = nullptr;
    DogEar *earNext_ = nullptr;
    qint64 shownSiteId_ = 0;
    int shownPosition_ = 0;
};

} // namespace kelpo

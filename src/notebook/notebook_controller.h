#pragma once

#include "notebook/page_cursor.h"
#include "notebook/searches.h"
#include "notebook/site_host.h"
#include "notebook/tab_strip.h"
#include "notebook/toc_search_state.h"
#include "platform/context.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>

namespace kelpo {

// The notebook of the open Book without its widgets. It joins three parts and
// runs the flows between them: the tab strip (which tabs show, which is
// chosen), the page cursor (the sites of the chosen tab and the page shown) and
// the TOC search state (what the searches keep). The notebook window shows
// their state and forwards clicks and keys here; the site page editor works on
// the pages through SiteHost.
class NotebookController : public QObject, public SiteHost {
    Q_OBJECT
  public:
    static constexpr int kTabs = TabStrip::kTabs;
    static constexpr int kToc = TabStrip::kToc;

    // The notebook of the Book in the context, asking and telling through its prompt.
    explicit NotebookController(const BookContext &context, QObject *parent = nullptr);
    const BookContext &context() const { return ctx_; }

    // What the site page editor does for the notebook: leave the page, asking
    // about a pending new site or change (false when the user stays on it: Cancel
    // or a refused save), start a new site on an empty tab, and show the current
    // site's fields.
    struct EditorHooks {
        std::function<bool()> leavePage;
        std::function<void()> startNewSite;
        std::function<void()> loadPage;
        // "No Matching Records" answered Yes: the site page's grouping pickers
        // take the Region, Area, Rating and Site Type of the search.
        std::function<void(const TocSelection &)> presetGroupings;
    };
    void setEditorHooks(EditorHooks hooks) { hooks_ = std::move(hooks); }

    // The texts of the TOC boxes the searches read.
    struct TocInputs {
        QString word;                   // tbxZSearch
        FieldChecks checks{};           // Check(0) to Check(18)
        QString nameItem;               // the chosen item of lbxName
        std::array<QString, 10> coords; // tbxCoord(0) to tbxCoord(9)
        std::array<QString, 2> ranges;  // tbxRange(0), tbxRange(1)
        TocSelection pickers;           // page 9: cboTArea, cboTCategory, cboTSubCat, cboTSiteType
    };

    // The parts, for what the window shows.
    const TabStrip &tabStrip() const { return tabs_; }
    PageCursor &pages() override { return pages_; }
    const PageCursor &pages() const { return pages_; }
    TocSearchState &searchState() { return search_; }
    const TocSearchState &searchState() const { return search_; }

    // The first activation of the window: fills the tab strip, or turns to TOC
    // page 9 with the "Empty Notebook" message when the Book has no Region.
    void activate();
    // Rereads the Regions (Edit > Refresh Notebook) and returns to the TOC.
    void refreshNotebook();
    // Before the Book or the program closes, and before every move: a pending
    // site page is saved, discarded or kept as the user answers; false when the
    // user stays on it.
    bool leavePage();

    // Tab k (0 to 5, or kToc) was chosen.
    void SelectTab(int k);
    // Loads the sites of the tab shown: SearchSql becomes the tab's own (the
    // "Range" tab keeps its search's), and the first site is the current one.
    void LoadTabPages();
    void ShowSitePage() override;
    void NextSite();
    void PriorSite();
    void FirstSite();
    void LastSite();
    void ReturnToToc() override;
    // The lightning bolt: on a site page back to the TOC; on the TOC the search of ActiveSearch.
    void lightningBolt();
    // A TOC dog-ear (0 to 9) or a View menu "See TOC" command (spread 0 to 5).
    void turnTocDogEar(int ear);
    void ShowTocSpread(int spread);
    // View > Goto Site #: asks for the number.
    void GotoSite();
    // Shows the site with the ID on its Region's tab; false when there is none.
    // A pending page is asked about first; when the user stays on it, nothing
    // moves and the answer is still true.
    bool turnToSite(qint64 id);
    // Shows the tab of a Region (the page-1 Region list).
    bool turnToRegion(const QString &region);
    // The arrows of the tab strip: the Region just before (direction -1) or just
    // after (+1) the six tabs comes onto the strip, which moves by one, and its
    // sites are shown (a new site when it has none).
    void scrollTabs(int direction);
    // View > Flip Speed: 3, 10 or 30.
    void setFlipSpeed(int speed) { flipSpeed_ = speed; }
    int flipSpeed() const { return flipSpeed_; }
    // A search result shown on the single "Range" tab.
    void showRange(const Selection &selection);

    // The TOC searches. runSearch is the lightning bolt's work on the TOC for a
    // search code: its common steps (leaving alphabetical mode, clearing the
    // symbols) and then the search on the texts of the TOC boxes.
    void runSearch(int code, const TocInputs &inputs);
    // Page 1.
    void FillRegionList();
    // A click on list k with the items chosen in the four lists as shown: the
    // items of list k+1 (the window fills it and empties the lists below).
    QStringList chooseListItem(int k, const TocSelection &items);
    void RunListSearch();
    // Page 3: the name list holds the sites of a selection (every site for an
    // empty one); their IDs are read when the list is first looked at, so that a
    // Book of a million sites opens at once.
    void FillNameList(const Selection &selection = {});
    const std::vector<qint64> &nameIds();
    // Page 4: the + markers are read when the outline is first looked at.
    void FillLetterOutline();
    const std::array<bool, 26> &letterMarkers();
    // The + marker of a letter used: the letter to show.
    void expandLetter(const QString &letter) { search_.alphaLetter() = letter; }
    // A click on a letter item (a blank text for the item under a + marker).
    void clickLetter(const QString &text);
    void EnterAlphaMode();
    void RestoreRegionTabs();
    // The "Reset" button of page 4.
    void resetAlphaMode();
    // Page 5.
    void dropIncludeSymbol(int slot, int number);
    void clearSymbols();
    // The clearing buttons of pages 6, 7 and 8 (the window empties their boxes).
    void clearTocPage(int page);

    // State the window shows.
    int spread() const { return spread_; }
    QString mainCaption() const { return mainCaption_; }
    bool onSitePage() const { return tabs_.shownTab() != kToc; }

    // SiteHost
    QString selectedTabCaption() const override { return tabs_.shownCaption(); }
    void refreshCaption() override;
    void leaveEmptyTab() override;
    void groupingsChanged() override { emit listsChanged(); }
    void regionCreated(qint64 siteId) override;
    bool allowDuplicates() const override;

  signals:
    // The tab strip, the shown tab or the TOC spread changed.
    void tabsChanged();
    // A site page is shown (or the TOC): the window binds the page and its chrome.
    void siteShown();
    void tocShown(int spread);
    void mainCaptionChanged(const QString &caption);
    // First/last page chrome: prior dog-ear and first/prior buttons, next dog-ear and next/last buttons.
    void pageEndsChanged(bool atFirst, bool atLast);
    // " First Page " or " Last Page " flashes.
    void flashFirstPage();
    void flashLastPage();
    void closeSymbolToolbox();
    // The TOC page 1 lists and the grouping pickers should be reloaded.
    void listsChanged();
    // The lightning bolt asks the TOC page of this search to run.
    void searchRequested(int activeSearch);
    // The first control of TOC page 1 to 9 should take the focus: the Region
    // list, the word box, the first box of a position search, page 9's Region box.
    void focusRequested(int page);
    // The page-1 Region list, the page-3 name list or the page-4 letter outline was refilled.
    void regionListChanged();
    void nameListChanged();
    void letterOutlineChanged();
    // Page 4's "Reset" button shows or hides.
    void alphaResetChanged(bool visible);
    // The symbol inclusion set was cleared: the Include boxes are blanked.
    void symbolsCleared();

  private:
    Database &book() { return ctx_.book; }
    // The steps of choosing a tab.
    void refuseEmptyTab();
    void chooseContents();
    void showChosenTab(int tab);
    void showTabPages();

    void readTabRows();
    void offerMissingGroupings();
    void setMainCaption(const QString &caption);
    void showTocNow();
    bool showRow(int r);
    void rereadRowsKeepingTab();
    void showListResult(const ListSearchResult &result);
    void showRangeResult(const RangeSearchResult &result);
    void runWordSearch(const QString &word, const FieldChecks &checks);
    void showChosenName(const QString &itemText);
    void show(const SearchMessage &message);

    BookContext ctx_;
    TabStrip tabs_;
    PageCursor pages_;
    TocSearchState search_;
    EditorHooks hooks_;
    int spread_ = 0;
    bool activated_ = false;
    // A pending site is being saved before a move, tab choice or command goes on.
    bool savingBeforeMove_ = false;
    int flipSpeed_ = 10;
    QString mainCaption_;
};

// The sites of a notebook tab: a Region's sites, or in alphabetical mode the
// sites whose names start with the letter. The caption matches only itself.
Selection tabSelection(const QString &caption, bool alphaMode);

// "Loran and GPS Kelpo " followed by " n of  m": each number with its leading blank.
QString pageCaption(int position, int count);

} // namespace kelpo

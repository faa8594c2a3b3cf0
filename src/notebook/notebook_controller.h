#pragma once

#include "notebook/record_set.h"
#include "notebook/searches.h"
#include "notebook/site_host.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>

namespace kelpo {

// The notebook of the open Book without its widgets: the Region tabs, the
// table of contents (TOC) spreads, the sites of the selected tab and the moves
// between them. The notebook window shows this state and forwards clicks and
// keys; the site page editor works on its record set through SiteHost.
class NotebookController : public QObject, public SiteHost {
    Q_OBJECT
public:
    static constexpr int kTabs = 6;
    static constexpr int kToc = -1;

    // Which TOC search the lightning bolt runs.
    enum Search : int {
        ListSearch = 0,
        WordSearch = 1,
        NameList = 2,
        AlphaTabs = 3,
        SymbolSearch = 4,
        AreaSearch = 5,
        HeadingSearch = 6,
        RadiusSearch = 7,
        GroupingSearch = 8
    };

    explicit NotebookController(QObject *parent = nullptr);

    // What the site page editor does for the notebook: leave the page, asking
    // about a pending new site or change (false when the user stays on it: Cancel
    // or a refused save), start a new site on an empty tab, and show the current
    // site's fields.
    struct EditorHooks {
        std::function<bool()> savePending;
        std::function<void()> startNewSite;
        std::function<void()> loadPage;
        // "No Matching Records" answered Yes: the site page's grouping pickers
        // take the Region, Area, Rating and Site Type of the search.
        std::function<void(const TocSelection &)> presetGroupings;
    };

    // The texts of the TOC boxes the searches read.
    struct TocInputs {
        QString word;                    // tbxZSearch
        FieldChecks checks{};            // Check(0) to Check(18)
        QString nameItem;                // the chosen item of lbxName
        std::array<QString, 10> coords;  // tbxCoord(0) to tbxCoord(9)
        std::array<QString, 2> ranges;   // tbxRange(0), tbxRange(1)
        TocSelection pickers;            // page 9: cboTArea, cboTCategory, cboTSubCat, cboTSiteType
    };
    void setEditorHooks(EditorHooks hooks) { hooks_ = std::move(hooks); }

    // The first activation of the window: fills the tab strip, or turns to TOC
    // page 9 with the "Empty Notebook" message when the Book has no Region.
    void Activate();
    // Rereads the Regions (Edit > Refresh Notebook) and returns to the TOC.
    void RefreshNotebook();

    void FillTabStrip();
    void SelectTab(int k);
    void LoadTabPages();
    void ShowSitePage();
    void NextSite();
    void PriorSite();
    void FirstSite();
    void LastSite();
    void ReturnToToc();
    // Before the Book or the program closes: a pending site page is saved,
    // discarded or kept as the user answers; false when the user stays.
    bool LeavePage() { return savePending(); }
    // The lightning bolt: on a site page back to the TOC; on the TOC the search of ActiveSearch.
    void LightningBolt();
    // A TOC dog-ear (0 to 9) or a View menu "See TOC" command (spread 0 to 5).
    void TurnTocDogEar(int ear);
    void ShowTocSpread(int spread);
    // View > Goto Site #: asks for the number.
    void GotoSite();
    // Shows the site with the ID on its Region's tab; false when there is none.
    // A pending page is asked about first; when the user stays on it, nothing
    // moves and the answer is still true.
    bool ShowSite(qint64 id);
    // Shows the tab of a Region (the page-1 Region list).
    bool ShowRegion(const QString &region);
    // The arrows of the tab strip: the Region just before (direction -1) or just
    // after (+1) the six tabs comes onto the strip, which moves by one, and its
    // sites are shown (a new site when it has none).
    void ScrollTabs(int direction);
    // How many Regions (letters in alphabetical mode) lie before and after the
    // six tabs; 0 when the strip shows a search's tab.
    int regionsBefore() const;
    int regionsAfter() const;
    // View > Flip Speed: 3, 10 or 30.
    void setFlipSpeed(int speed);
    int flipSpeed() const { return flipSpeed_; }

    // A search result shown on the single "Range" tab.
    void ShowRange(const Selection &selection);

    // The TOC searches. RunSearch is the lightning bolt's work on the TOC for a
    // search code: its common steps (leaving alphabetical mode, clearing the
    // symbols) and then the search on the texts of the TOC boxes.
    void RunSearch(int code, const TocInputs &inputs);
    // Page 1.
    void FillRegionList();
    const QStringList &regionItems() const { return regionItems_; }
    // A click on list k with the items chosen in the four lists as shown: the
    // items of list k+1 (the window fills it and empties the lists below).
    QStringList ChooseListItem(int k, const TocSelection &items);
    void RunListSearch();
    const TocSelection &tocSelection() const { return tocSelection_; }
    void setTocSelection(const TocSelection &sel) { tocSelection_ = sel; }
    // Pages 2 and 3.
    bool &allFieldsPressed() { return allFieldsPressed_; }
    // The name list holds the sites of a selection (every site for an empty
    // one); their IDs are read when the list is first looked at, so that a Book
    // of a million sites opens at once.
    void FillNameList(const Selection &selection = {});
    const std::vector<qint64> &nameIds();
    bool nameListRead() const { return nameIdsRead_; }
    // Page 4.
    // The + markers are read when the outline is first looked at.
    void FillLetterOutline();
    const std::array<bool, 26> &letterMarkers();
    // The + marker of a letter used: the letter to show.
    void ExpandLetter(const QString &letter) { alphaLetter_ = letter; }
    // A click on a letter item (a blank text for the item under a + marker).
    void ClickLetter(const QString &text);
    void EnterAlphaMode();
    void RestoreRegionTabs();
    // The "Reset" button of page 4.
    void ResetAlphaMode();
    const QString &alphaLetter() const { return alphaLetter_; }
    bool alphaResetVisible() const { return alphaResetVisible_; }
    // Page 5.
    void DropIncludeSymbol(int slot, int number);
    void ClearSymbols();
    const SymbolInclusion &symbols() const { return symbols_; }
    // The clearing buttons of pages 6, 7 and 8 (the window empties their boxes).
    void ClearTocPage(int page);

    // State the window shows.
    const std::array<QString, kTabs> &captions() const { return captions_; }
    int shownTab() const { return shownTab_; }
    int spread() const { return spread_; }
    int activeSearch() const { return activeSearch_; }
    void setActiveSearch(int s) { activeSearch_ = s; }
    bool alphaMode() const { return alphaMode_; }
    const Selection &searchSql() const { return searchSql_; }
    const QStringList &regions() const { return regions_; }
    int tabRow() const { return row_; }
    QString mainCaption() const { return mainCaption_; }
    bool onSitePage() const { return shownTab_ != kToc; }

    // SiteHost
    Database &book() override;
    RecordSet &records() override { return records_; }
    int &viewCount() override { return viewCount_; }
    int &currentPosition() override { return currentPosition_; }
    QString selectedTabCaption() const override;
    void refreshCaption() override;
    void showCurrentSite() override;
    void returnToToc() override { ReturnToToc(); }
    void selectFirstTab() override;
    void groupingsChanged() override;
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
    void runSearch(int activeSearch);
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
    void readRegions();
    int rowOf(const QString &region) const;
    void setMainCaption(const QString &caption);
    bool savePending();
    void showTocNow();
    void showTabPages();
    // The row of the tab source shown on tab 0; -1 when the strip does not show
    // the source's rows in order (a "Range" tab, Regions limited by symbols).
    int stripStart() const;
    bool showRow(int r);
    void placeOnStrip(int r);
    void rereadRegionsKeepingTab();
    void showListResult(const ListSearchResult &result);
    void showRangeResult(const RangeSearchResult &result);
    void runWordSearch(const QString &word, const FieldChecks &checks);
    void ShowChosenName(const QString &itemText);
    void show(const SearchMessage &message);

    EditorHooks hooks_;
    QStringList regions_; // dbTabs: the Regions in order
    int row_ = 0;         // dbTabs current row; -1 before the first, size() past the last
    std::array<QString, kTabs> captions_;
    int shownTab_ = kToc;
    int previousTab_ = kToc;
    int selectedTab_ = kToc;
    int spread_ = 0;
    int activeSearch_ = ListSearch;
    bool alphaMode_ = false;
    bool activated_ = false;
    // A pending site is being saved before a move, tab choice or command goes on.
    bool savingBeforeMove_ = false;
    int flipSpeed_ = 10;
    Selection searchSql_;
    RecordSet records_;
    int viewCount_ = 0;
    int currentPosition_ = 0;
    QString mainCaption_;
    // The searches' state.
    TocSelection tocSelection_;
    SymbolInclusion symbols_;
    QString alphaLetter_;
    bool alphaResetVisible_ = false;
    bool allFieldsPressed_ = false;
    QStringList regionItems_;
    Selection nameSelection_;
    std::vector<qint64> nameIds_;
    bool nameIdsRead_ = false;
    std::array<bool, 26> letterMarkers_{};
    bool letterMarkersRead_ = false;
};

// The sites of a notebook tab: a Region's sites, or in alphabetical mode the
// sites whose names start with the letter. The caption matches only itself.
Selection TabSelection(const QString &caption, bool alphaMode);

// "Loran and GPS Kelpo " followed by " n of  m": each number with its leading blank.
QString PageCaption(int position, int count);

} // namespace kelpo

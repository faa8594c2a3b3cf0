#pragma once

#include "notebook/searches.h"

#include <QString>
#include <QStringList>

#include <array>
#include <vector>

namespace kelpo {

// What the table of contents' searches keep between uses: which search the
// lightning bolt runs, the sites of the tab shown (SearchSql: a Region's or a
// letter's own, or those of the search that made the "Range" tab), the page-1
// choices, the word boxes' press, alphabetical mode and its letter, the symbol
// inclusion set, and the lists of pages 1, 3 and 4 as last read.
class TocSearchState {
  public:
    // ActiveSearch: which TOC search the lightning bolt runs.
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

    int activeSearch() const { return activeSearch_; }
    void setActiveSearch(int search) { activeSearch_ = search; }
    // The TOC spread that shows the page of the active search; -1 for the
    // page-1 lists, whose return leaves the spread as it is.
    int activeSpread() const;
    // The searches that leave the symbol inclusion set: all but the page-1
    // lists, the symbol search and grouping maintenance, which it limits or makes.
    static bool leavesSymbols(int search);

    // SearchSql.
    const Selection &searchSql() const { return searchSql_; }
    void setSearchSql(const Selection &selection) { searchSql_ = selection; }

    // Page 1: the Region, Area, Rating and Site Type chosen, and the Region list's items.
    TocSelection &tocSelection() { return tocSelection_; }
    const TocSelection &tocSelection() const { return tocSelection_; }
    const QStringList &regionItems() const { return regionItems_; }
    void setRegionItems(const QStringList &items) { regionItems_ = items; }

    // Page 2: whether the last press on the field boxes was on "All Fields".
    bool &allFieldsPressed() { return allFieldsPressed_; }

    // Page 3: the name list holds the sites of a selection (every site for an
    // empty one); their IDs are read when the list is first looked at, or
    // given at once by a word search.
    const Selection &nameSelection() const { return nameSelection_; }
    void setNameSelection(const Selection &selection);
    const std::vector<qint64> &nameIds() const { return nameIds_; }
    void setNameIds(std::vector<qint64> ids);
    bool nameListRead() const { return nameIdsRead_; }

    // Page 4: alphabetical mode, its letter, the "Reset" button and the + markers
    // of the letter outline (read when first looked at, as the name list).
    bool alphaMode() const { return alphaMode_; }
    void setAlphaMode(bool on) { alphaMode_ = on; }
    QString &alphaLetter() { return alphaLetter_; }
    const QString &alphaLetter() const { return alphaLetter_; }
    bool alphaResetVisible() const { return alphaResetVisible_; }
    void setAlphaResetVisible(bool visible) { alphaResetVisible_ = visible; }
    // A click on a letter item (a blank text for the item under a + marker)
    // makes the clicked letter the letter to show, or keeps the marker's letter
    // for the blank item when it is a printable one.
    void clickLetter(const QString &text);
    const std::array<bool, 26> &letterMarkers() const { return letterMarkers_; }
    void setLetterMarkers(const std::array<bool, 26> &markers);
    bool letterMarkersRead() const { return letterMarkersRead_; }
    void forgetLetterMarkers() { letterMarkersRead_ = false; }

    // Page 5.
    SymbolInclusion &symbols() { return symbols_; }
    const SymbolInclusion &symbols() const { return symbols_; }

  private:
    int activeSearch_ = ListSearch;
    Selection searchSql_;
    TocSelection tocSelection_;
    QStringList regionItems_;
    bool allFieldsPressed_ = false;
    Selection nameSelection_;
    std::vector<qint64> nameIds_;
    bool nameIdsRead_ = false;
    bool alphaMode_ = false;
    QString alphaLetter_;
    bool alphaResetVisible_ = false;
    std::array<bool, 26> letterMarkers_{};
    bool letterMarkersRead_ = false;
    SymbolInclusion symbols_;
};

} // namespace kelpo

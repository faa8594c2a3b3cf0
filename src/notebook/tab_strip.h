#pragma once

#include "platform/database.h"

#include <QString>
#include <QStringList>

#include <array>

namespace kelpo {

// The notebook's six tabs and the rows they are made from (dbTabs): the
// Regions in order or, in alphabetical mode, the first letters of the site
// names; or a search's single "Range" tab. It knows which row is current,
// which tab is shown (kToc for the table of contents) and how the strip moves
// when a tab is chosen or scrolled; it reads the Book only for its rows.
class TabStrip {
  public:
    static constexpr int kTabs = 6;
    static constexpr int kToc = -1;
    using Captions = std::array<QString, kTabs>;

    // Reads the rows: the first letters of the site names in alphabetical
    // mode, else the Regions. clearRows() leaves none (no Book open).
    void readRows(Database &db, bool alphaMode);
    void clearRows() { rows_.clear(); }
    const QStringList &rows() const { return rows_; }
    // The row whose text is the same as `text` (any case); -1 when none.
    int rowOf(const QString &text) const;

    // Writes the six captions from the current row on. When fewer than six
    // rows follow it, the strip is filled from the last row backwards and the
    // current row's tab is selected (and shown, on a site page): true then, the
    // strip reached the last row. With five rows or fewer they all show from
    // the current row on. In alphabetical mode the last letter row is not
    // counted when deciding so.
    bool FillTabStrip(bool alphaMode);

    const Captions &captions() const { return captions_; }
    QString caption(int tab) const { return tab >= 0 && tab < kTabs ? captions_[size_t(tab)] : QString(); }
    // While symbols are included, the strip holds the Regions that have such sites.
    void setCaptions(const Captions &captions)
    {
        captions_ = captions;
        range_ = false;
    }

    // The "Range" tab of a search: tab 0, shown. Tabs 1 to 5 keep the first
    // five rows the strip showed, so that a Region can be chosen beside the
    // search's sites; choosing one returns the strip to the rows.
    void showRange();
    bool isRange() const { return range_; }

    // The tab shown: kToc, or 0 to 5. FillTabStrip's selected tab is the tab of the current row.
    int shownTab() const { return shownTab_; }
    int selectedTab() const { return selectedTab_; }
    QString shownCaption() const { return caption(shownTab_); }
    void showToc() { shownTab_ = kToc; }
    void showTab(int tab) { shownTab_ = selectedTab_ = tab; }
    // A tab that holds no caption cannot be chosen.
    bool isEmptyTab(int tab) const { return tab >= 0 && tab < kTabs && captions_[size_t(tab)].isEmpty(); }

    // Tab `tab` was chosen while `before` was shown: the current row becomes
    // its row. Tab 5 with a row after it scrolls the strip by one, so that the
    // chosen row sits on tab 4 and the next one on tab 5: true then, and the
    // choice goes on as a choice of tab 4.
    bool followChoice(int tab, int before);

    // The rows before tab 0 and after tab 5; 0 when the strip does not show
    // the rows in their order (a "Range" tab, Regions limited by symbols).
    int rowsBefore() const;
    int rowsAfter() const;
    // The strip's arrows: whether a row lies just before (direction -1) or just
    // after (+1) the six tabs, and scrolling by one row towards it, which shows
    // the row's tab.
    bool canScroll(int direction) const;
    void scroll(int direction);

    // Puts row r on the strip and shows its tab: from row r on, or from the
    // first row when every row fits on the strip.
    void place(int r, bool alphaMode);
    // The rows were read again while the tab of `shown` was shown (kToc: the
    // table of contents): that tab keeps its row, the strip its first row when
    // the shown row still fits beside it.
    void keepShownRow(const QString &shown, bool alphaMode);

    // The row of the strip's tab 0 when the strip shows the rows in their
    // order; -1 otherwise.
    int start() const;
    int row() const { return row_; }
    void setRow(int row) { row_ = row; }

  private:
    QStringList rows_;
    int row_ = 0; // the current row; -1 before the first, rows_.size() past the last
    Captions captions_;
    bool range_ = false; // tab 0 is a search's "Range" tab
    int shownTab_ = kToc;
    int selectedTab_ = kToc;
};

} // namespace kelpo

#pragma once

#include "book/selection.h"
#include "notebook/page_cursor.h"
#include "notebook/site_host.h"

#include <QString>

namespace kelpo::test {

// The notebook around a site page, for tests of the page and its editor: the
// pages of one tab and its caption, and counts of what the editor asked the
// notebook to do.
class FakeSiteHost : public SiteHost {
  public:
    explicit FakeSiteHost(Database &book) : book_(book) {}

    PageCursor cursor;
    QString caption;
    bool dups = false;
    int tocReturns = 0, firstTabs = 0, groupingChanges = 0, captionRefreshes = 0, regionsCreated = 0;

    // Shows the tab of a Region on its first site.
    void openTab(const QString &region)
    {
        cursor.load(book_, Selection::GroupingItems({region, {}, {}, {}}));
        caption = region;
    }

    PageCursor &pages() override { return cursor; }
    QString selectedTabCaption() const override { return caption; }
    void refreshCaption() override { ++captionRefreshes; }
    void ShowSitePage() override {}
    void ReturnToToc() override { ++tocReturns; }
    void leaveEmptyTab() override { ++firstTabs; }
    void groupingsChanged() override { ++groupingChanges; }
    void regionCreated(qint64) override { ++regionsCreated; }
    bool allowDuplicates() const override { return dups; }

  private:
    Database &book_;
};

} // namespace kelpo::test

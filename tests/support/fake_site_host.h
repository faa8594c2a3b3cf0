#pragma once

#include "book/selection.h"
#include "notebook/record_set.h"
#include "notebook/site_host.h"

#include <QString>

namespace kelpo::test {

// The notebook around a site page, for tests of the page and its editor: the
// record set of one tab, its caption and page counters, and counts of what the
// editor asked the notebook to do.
class FakeSiteHost : public SiteHost {
public:
    explicit FakeSiteHost(Database &book) : book_(book) {}

    RecordSet rs;
    int vc = 0;
    int cp = 0;
    QString caption;
    bool dups = false;
    int tocReturns = 0, firstTabs = 0, groupingChanges = 0, captionRefreshes = 0, regionsCreated = 0;

    // Shows the tab of a Region on its first site.
    void openTab(const QString &region)
    {
        rs = RecordSet::Load(book_, Selection::GroupingItems({region, {}, {}, {}}));
        vc = rs.count();
        cp = vc > 0 ? 1 : 0;
        caption = region;
    }

    Database &book() override { return book_; }
    RecordSet &records() override { return rs; }
    int &viewCount() override { return vc; }
    int &currentPosition() override { return cp; }
    QString selectedTabCaption() const override { return caption; }
    void refreshCaption() override { ++captionRefreshes; }
    void showCurrentSite() override {}
    void returnToToc() override { ++tocReturns; }
    void selectFirstTab() override { ++firstTabs; }
    void groupingsChanged() override { ++groupingChanges; }
    void regionCreated(qint64) override { ++regionsCreated; }
    bool allowDuplicates() const override { return dups; }

private:
    Database &book_;
};

} // namespace kelpo::test

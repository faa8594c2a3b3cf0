#pragma once

#include "notebook/record_set.h"

namespace kelpo {

// The site pages of the selected tab: its record set (dbRecords) and the page
// shown. The page count (ViewCount) and the 1-based page number
// (CurrentPosition) are read from the record set, never kept beside it, so they
// cannot drift from it. The one page the record set does not hold is a new site
// being added: it counts as one page more, shown last, until it is stored (its
// ID takes the page's place) or dropped.
class PageCursor {
  public:
    // The sites of a selection, the first one shown.
    void load(Database &db, const Selection &selection);
    // No sites (a tab that could not be loaded).
    void clear();

    const RecordSet &records() const { return records_; }
    // The stored site shown; 0 on a new site's page or when there is none.
    qint64 currentId() const { return newPage_ ? 0 : records_.currentId(); }
    bool contains(qint64 id) const { return records_.indexOf(id) >= 0; }

    // ViewCount: the sites of the tab, a new site's page included.
    int count() const { return records_.count() + (newPage_ ? 1 : 0); }
    // CurrentPosition: the 1-based number of the page shown; 0 when there is none.
    int position() const;
    bool atFirst() const { return position() <= 1; }
    bool atLast() const { return position() >= count(); }

    // The moves through the stored sites. Each returns false and leaves the page
    // shown where there is no site to move to.
    bool next();
    bool prior();
    bool first();
    bool last();
    bool moveTo(qint64 id);
    // Page n (1-based) of the stored sites.
    bool moveToPage(int page);

    // A new site's page: started after the stored sites, stored under the ID the
    // Book gave it, or dropped (the page shown before it is shown again).
    void startNewPage() { newPage_ = true; }
    void storeNewPage(qint64 id);
    void dropNewPage() { newPage_ = false; }
    bool onNewPage() const { return newPage_; }

    // The current site was deleted from the Book: the site that followed it is
    // current (none past the last).
    void removeCurrent() { records_.removeCurrent(); }

  private:
    RecordSet records_;
    bool newPage_ = false;
};

} // namespace kelpo

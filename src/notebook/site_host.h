#pragma once

#include "notebook/page_cursor.h"

#include <QString>

namespace kelpo {

// What the site page editor needs from the notebook it sits in: the pages of
// the selected tab, and the notebook moves an edit can cause. The notebook
// controller implements it; the open Book comes with the editor's context.
class SiteHost {
  public:
    virtual ~SiteHost() = default;

    // The sites of the selected tab (dbRecords); the current one is the page shown.
    virtual PageCursor &pages() = 0;
    // Caption of the notebook tab now selected ("" on the table of contents).
    virtual QString selectedTabCaption() const = 0;
    // Sets the main window caption "Loran and GPS Kelpo  n of  m" and the page's dog-ears and move buttons.
    virtual void refreshCaption() = 0;
    // Shows the page of the current site again (after a move made by the editor).
    virtual void ShowSitePage() = 0;
    // The only site of the tab was deleted: back to the table of contents.
    virtual void ReturnToToc() = 0;
    // The new site of a tab without sites was cancelled: the notebook leaves that tab.
    virtual void leaveEmptyTab() = 0;
    // Grouping items were added: reload the grouping pickers and the table of contents lists.
    virtual void groupingsChanged() = 0;
    // A save added the Region of this site: its tab is to appear at once.
    virtual void regionCreated(qint64 /*siteId*/) {}
    // The "Allow &Duplicates" check mark.
    virtual bool allowDuplicates() const = 0;
};

} // namespace kelpo

#pragma once

#include "notebook/record_set.h"
#include "platform/database.h"

#include <QString>

namespace kelpo {

// What the site page editor needs from the notebook it sits in: the open Book,
// the record set of the selected tab with its page counters, and the notebook
// moves an edit can cause. The notebook controller implements it.
class SiteHost {
public:
    virtual ~SiteHost() = default;

    virtual Database &book() = 0;
    // dbRecords: the sites of the selected tab; its current site is the page shown.
    virtual RecordSet &records() = 0;
    // Number of sites of the selected tab, and the 1-based number of the page shown.
    virtual int &viewCount() = 0;
    virtual int &currentPosition() = 0;
    // Caption of the notebook tab now selected ("" on the table of contents).
    virtual QString selectedTabCaption() const = 0;
    // Sets the main window caption "Loran and GPS Kelpo  n of  m" and the page's dog-ears and move buttons.
    virtual void refreshCaption() = 0;
    // Shows the site page of the record set's current site again (after a move made by the editor).
    virtual void showCurrentSite() = 0;
    // The lightning bolt on a site page: back to the table of contents.
    virtual void returnToToc() = 0;
    // Selects the first notebook tab (Cancel of the add on an empty tab).
    virtual void selectFirstTab() = 0;
    // Grouping items were added: reload the grouping pickers and the table of contents lists.
    virtual void groupingsChanged() = 0;
    // A save added the Region of this site: its tab is to appear at once.
    virtual void regionCreated(qint64 /*siteId*/) {}
    // The "Allow &Duplicates" check mark.
    virtual bool allowDuplicates() const = 0;
};

} // namespace kelpo

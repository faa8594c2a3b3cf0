#pragma once

#include "book/sites.h"
#include "platform/database.h"

#include <QSet>
#include <QString>

namespace kelpo {

// Adds the sites of a waypoint import to the "Import" Region, inside the
// caller's transaction: the PCX5 and the GPX imports share it, so both make
// the same grouping rows and the same sites.
class ImportRegion {
  public:
    explicit ImportRegion(Database &db) : db_(db), inserter_(db) {}

    // Makes sure of the Region and the Site Type "Import" and, when `area`
    // is not blank, of that Area under the Region.
    void ensureArea(const QString &area);
    // Adds one site: Region and Site Type "Import", Area `area` (null when
    // empty), the other fields as given.
    void add(const QString &area, SiteFields fields);

    // Writes the sites still gathered; call it before the commit.
    void flush() { inserter_.flush(); }

    qint64 added() const { return added_; }
    // A Region, Area or Site Type row was new.
    bool groupingsAdded() const { return groupingsAdded_; }

  private:
    Database &db_;
    SiteInserter inserter_;
    QSet<QString> ensured_;
    qint64 added_ = 0;
    bool groupingsAdded_ = false;
};

} // namespace kelpo

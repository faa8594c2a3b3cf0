#pragma once

#include "book/position_index.h"
#include "book/sites.h"
#include "platform/database.h"

#include <QSet>
#include <QString>
#include <QVariant>

#include <optional>
#include <vector>

namespace kelpo {

// The fields a waypoint import fills in a site, as they are stored (a null
// QVariant is Null); the Region and Site Type are always "Import".
struct ImportSite {
    QString area; // "Waypoint", "Track", a route's name; empty: none
    QVariant l1, lat, l2, lon, name, sym1, source, notes, subCat, td1, td2, gri, depth, depthType;
    qint64 cut = 0; // texts the import cut already (counted with those add cuts)
};

// The longest texts an import stores, in characters: a file may hold any
// length, a longer text is cut to these. Names, Areas, Ratings, Site Types
// and GRIs 80 (what the site page shows of a name), Sources 20, Notes 65,535
// (what a Notes field holds).
inline constexpr qsizetype kImportNameLength = 80;
inline constexpr qsizetype kImportSourceLength = 20;
inline constexpr qsizetype kImportNotesLength = 65535;

// What the message after an import adds when texts were cut: "1 text longer
// than Kelpo keeps was cut (names to 80 characters, notes to 65,535)." (or "N
// texts ... were cut"); empty for none.
QString ImportCutText(qint64 cut);

// Adds the sites of a waypoint import to the "Import" Region, inside the
// caller's transaction: the PCX5 and the GPX imports share it, so both make
// the same grouping rows and the same sites. The sites go in many to a
// statement with the same columns every time, which is what makes a large
// import quick.
class ImportRegion {
  public:
    explicit ImportRegion(Database &db);

    // Makes sure of the Region and the Site Type "Import" and, when `area`
    // is not blank, of that Area (cut as add cuts it) under the Region.
    void ensureArea(const QString &area);
    // Adds one site: Region and Site Type "Import", Area `site.area` (null
    // when empty), the other fields as given, each text cut to its length
    // above.
    void add(ImportSite &&site);

    // Writes the sites still gathered; call it before the commit.
    void flush();

    qint64 added() const { return added_; }
    // The texts cut so far.
    qint64 cut() const { return cut_; }
    // A Region, Area or Site Type row was new.
    bool groupingsAdded() const { return groupingsAdded_; }

  private:
    Database &db_;
    NewSitesLog log_;
    ColumnSiteInserter inserter_;
    QSet<QString> ensured_;
    qint64 added_ = 0;
    qint64 cut_ = 0;
    bool groupingsAdded_ = false;
};

} // namespace kelpo

#pragma once

#include "platform/database.h"

#include <QString>
#include <QVariantList>

namespace kelpo {

// The numeric copy of the site positions. The geographic searches read an
// indexed numeric copy of val(LAT) and val(LON) instead of reading every site.
// PreparePositionIndex makes the copy right for this connection: it creates the
// copy when the Book has none, brings it up to date with the texts (rows written
// by any other tool or version included), and installs the triggers that keep
// it right on every later write. It also adds the indexes the tabs, the page-1
// lists (Region, Area, Rating, Site Type) and the name list read. Call it right
// after a Book is opened; EnsurePositionIndex (called by every geographic
// search) repeats it when needed: on a connection not yet prepared, or when
// another connection has written the Book since.
void PreparePositionIndex(Database &db);
void EnsurePositionIndex(Database &db);

// Many new sites added in one go (a waypoint import): while it lasts, the
// trigger that logs each new site for the position copy is lifted, and
// finish() logs every site added since it began in one statement and puts the
// trigger back, which costs a fraction of logging them one by one. Use it
// inside the transaction that adds the sites, so that a rollback puts the
// trigger back too; only for inserts that let the Book choose the IDs.
class NewSitesLog {
  public:
    explicit NewSitesLog(Database &db);
    void finish();

  private:
    Database &db_;
    bool lifted_ = false;
    qint64 before_ = 0; // the largest ID before the first new site
};

// The site names holding any character beyond ASCII (more bytes than
// characters). The same text names the partial index of such names
// (PreparePositionIndex), which lets the statements find them without reading
// every site.
inline constexpr const char *kOtherNames = "length(CAST(Records.Name AS BLOB)) <> length(Records.Name)";

// The sites whose val(LAT) and val(LON) lie in the box, bounds inclusive and in
// either order: read from the indexed copy, with the sites its log names read
// from their texts; or, without a copy, from the texts of every site.
struct ValueBox {
    double lat1, lat2, lon1, lon2;
};

struct BoxQuery {
    QString positions; // ID, LatValue, LonValue of the sites in the box
    QVariantList params;
    QString ids() const { return QStringLiteral("SELECT ID FROM (") + positions + QLatin1Char(')'); }
};

// The statement of the box's sites, to run inside one read transaction. Reads
// only: a copy found missing or altered here is answered from the texts.
BoxQuery PositionBoxQuery(Database &db, const ValueBox &b);

} // namespace kelpo

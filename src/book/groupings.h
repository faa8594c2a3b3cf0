#pragma once

#include "book/selection.h"
#include "platform/database.h"

#include <QString>
#include <QStringList>

#include <array>
#include <optional>

namespace kelpo {

// The grouping tables and the units, as the pickers list them.
enum class GroupingList { Regions, Areas, Ratings, SiteTypes, Units };
// A grouping by its place in GroupingTexts: Region, Area, Rating, Site Type.
enum class Grouping { Region = 0, Area = 1, Rating = 2, SiteType = 3 };

// A picker list (the site page, TOC page 9, the tab strip's Regions): every
// item of the table once, in the Books' order of text; Null items left out.
QStringList GroupingItems(Database &db, GroupingList list);
// The Areas the Categories table holds under the Region, in the Books' order.
QStringList AreasOfRegion(Database &db, const QString &region);

// The Regions of the selected sites, each once, in the Books' order.
QStringList RegionsInUse(Database &db, const Selection &within = {});
// The values the sites of `within` hold in the grouping, each once, in the
// Books' order: the items of the next page-1 list.
QStringList GroupingValues(Database &db, Grouping grouping, const Selection &within);

// What AddMissingGroupings added.
struct GroupingsAdded {
    bool any = false;    // some grouping item was added
    bool region = false; // the Region was new
};
// Adds each non-empty item its grouping table does not hold yet (compared as
// itself, case-insensitively); a new Area is added under the Region. Fails
// with 3022 when the Book refuses an Area that exists under another Region;
// the caller's transaction then keeps nothing.
GroupingsAdded AddMissingGroupings(Database &db, const GroupingTexts &items);

// The Regions and Areas the sites carry that the Region and Area lists lack
// (a Book written by another tool): the tabs show only listed Regions.
struct MissingGroupings {
    QStringList regions; // in the Books' order of text
    struct Area {
        QString area;
        QString region; // the Region most of its sites carry
    };
    QList<Area> areas; // in the Books' order of text
    bool isEmpty() const { return regions.isEmpty() && areas.isEmpty(); }
};
// Finds them. The Regions are read from the sites' index; the Areas take a
// walk over the sites, so `withAreas` false leaves them out when only the
// Regions matter.
MissingGroupings FindMissingGroupings(Database &db, bool withAreas = true);
// Adds them to the lists in one transaction.
void AddMissingToLists(Database &db, const MissingGroupings &missing);

// How many rows of the grouping's table hold the item (compared as itself).
qint64 CountGroupingItems(Database &db, Grouping grouping, const QString &item);
// Deletes the item (compared as itself) from its grouping's table.
void DeleteGroupingItem(Database &db, Grouping grouping, const QString &item);

// After a modify gave the sites that carried `from` the item `to` (nothing is
// done when either is empty): the grouping's list follows, so that a rename
// renames. `from` leaves the list once no site carries it any more; when it
// is the same item as `to`, the list takes `to`'s spelling instead. An Area's
// row then takes the Region its sites share (SettleAreaRegion).
void SettleRenamedItem(Database &db, Grouping grouping, const QString &from, const QString &to);
// The Area's row names the Region every site of the Area carries, when they
// all carry one; otherwise (or without sites) it is left as it is.
void SettleAreaRegion(Database &db, const QString &area);
// SettleAreaRegion for every Area the list holds under the Region.
void SettleAreasOfRegion(Database &db, const QString &region);

// Adds the unit unless the UOM table holds it already; true when added.
bool AddUnit(Database &db, const QString &unit);
// Deletes the unit and clears it from every site's Depth and Distance unit, in one transaction.
void DeleteUnit(Database &db, const QString &unit);

// Gives sites new groupings one site at a time, the statement prepared once;
// the caller holds the transaction. A grouping with no value is left as it is;
// an empty text writes Null.
class GroupingWriter {
  public:
    GroupingWriter(Database &db, const std::array<std::optional<QString>, 4> &values);
    void write(qint64 id);

  private:
    std::optional<Statement> update_;
    QVariantList values_;
};

} // namespace kelpo

#pragma once

#include "book/position_index.h"
#include "platform/database.h"

#include <QString>
#include <QVariantList>

#include <array>
#include <functional>
#include <vector>

namespace kelpo {

// The four groupings of a site in order: Region, Area, Rating, Site Type.
using GroupingTexts = std::array<QString, 4>;

// How texts naming groupings are matched: items picked from a list or named by
// the user match only the texts that are the same as them; patterns keep the
// Like wildcards (kelpo-cli's list search).
enum class ListMatch { Items, Patterns };

// The 19 field boxes of the word search: 0 "All Fields", 1 "Region " ... 18 "Distance".
using FieldChecks = std::array<bool, 19>;

class PositionBox;

// Which sites a notebook tab, a search or a listing holds: a condition on
// Records with its bound values, and their order. A selection is a value built
// only by the named constructors below, each joining fixed program text; user
// text only ever reaches a statement as a bound value. The store's functions
// (below, and the name list and site functions) run it. Sites come in ID order
// unless the constructor says otherwise.
class Selection {
  public:
    // Every site.
    Selection() = default;

    // The sites of a Region's tab: their Region is the same text as the caption.
    static Selection Region(const QString &region);
    // The sites of a letter tab: their name, leading blanks passed over, starts
    // with the caption (any case); wildcard characters in it stand for themselves.
    // They come by name (leading blanks passed over) in the Books' order of
    // text, then by ID.
    static Selection Letter(const QString &letter);
    // Sites carrying any of the symbols as Sym1 or Sym2, one condition per
    // number in the order given. No number selects nothing to search (isEverySite).
    static Selection Symbols(const std::vector<int> &numbers);
    // The page-1 list search: each grouping given (not empty) narrows the
    // sites, matched as ListMatch says. Nothing given selects every site.
    static Selection Groupings(const GroupingTexts &texts, ListMatch match);
    // The first `levels` groupings, each the same text as given, empty texts
    // included: the sites a choice in the page-1 lists stands for.
    static Selection GroupingPath(const GroupingTexts &texts, int levels);
    // Grouping maintenance: the sites whose groupings are the items given, each
    // matched as itself: the Region and the items given under it, or the Site
    // Type alone when no Region is given. Nothing given selects every site.
    static Selection GroupingItems(const GroupingTexts &items);
    // The word search over the checked field boxes, in the name list's order:
    // the word is compared with Like on the text fields and, when it starts
    // with a number, by its value with the numeric ones. No field to compare
    // leaves isEverySite(); comparesText tells whether a Like comparison is in it.
    static Selection Words(const QString &word, const FieldChecks &checks, bool *comparesText = nullptr);
    // A fixed list of sites, in ID order.
    static Selection Sites(const std::vector<qint64> &ids);
    // The sites of a box of position values, in ID order.
    static Selection InBox(const PositionBox &box);

    // These sites narrowed to those of `other` as well (other's order is dropped).
    Selection narrowedBy(const Selection &other) const;
    // The same sites in the name list's order: by name, then ID.
    Selection inNameOrder() const;

    // True when no condition narrows the sites.
    bool isEverySite() const { return condition_.isEmpty(); }
    // The condition text, its values and the order, as the store runs them.
    const QString &condition() const { return condition_; }
    const QVariantList &params() const { return params_; }
    const QString &order() const { return order_; }
    // The statement that lists the IDs of the sites in order.
    QString idStatement() const;

    bool operator==(const Selection &) const = default;

  private:
    Selection(QString condition, QVariantList params, QString order = QStringLiteral("Records.ID"));

    QString condition_; // empty selects every site
    QVariantList params_;
    QString order_ = QStringLiteral("Records.ID");
};

// The IDs of the selected sites in the selection's order.
std::vector<qint64> SelectedSiteIds(Database &db, const Selection &selection);
// How many sites the selection holds.
qint64 CountSites(Database &db, const Selection &selection);
// True when the selection holds a site.
bool HasSites(Database &db, const Selection &selection);
// A site of a box with its position values.
struct BoxSite {
    qint64 id;
    double lat, lon;
};

// The sites whose val(LAT) and val(LON) lie in a box, bounds inclusive and in
// either order. Built only by the store (Of), which decides once whether the
// position copy answers or the texts do, so the count, the sites and the
// selection of one search read the same statement.
class PositionBox {
  public:
    static PositionBox Of(Database &db, const ValueBox &box);

    // How many sites lie in the box; the position copy answers it on its index alone.
    qint64 count(Database &db) const;
    // The sites in the box with their position values, in ID order.
    std::vector<BoxSite> sites(Database &db) const;

  private:
    explicit PositionBox(BoxQuery query) : query_(std::move(query)) {}
    friend class Selection;

    BoxQuery query_;
};

// Reads the given Records fields of the selected sites in order, one row at a
// time, and hands each row's values to f; returns the number of rows. The
// field names are the Book's own (RecordColumns); a site number that is no
// number fails with 3464.
qint64 ForEachSelectedSite(Database &db, const Selection &selection, const QStringList &fields,
                           const std::function<void(const QVariantList &)> &f);
// The same for a list of sites in the list's own order (a tab's record set, the
// export list): one statement however long the list; an ID the Book does not
// hold is passed over, an ID listed twice is read twice. f may move the
// values out of the row it is handed; the row is filled afresh for the next.
qint64 ForEachListedSite(Database &db, const std::vector<qint64> &ids, const QStringList &fields,
                         const std::function<void(QVariantList &)> &f);

// The same two, handing f the statement on each row instead of its values:
// for writers of long files, which take each field as it is (fieldText)
// rather than as a QVariant. Column i is fields[i].
qint64 ForEachSelectedSiteRow(Database &db, const Selection &selection, const QStringList &fields,
                              const std::function<void(const Statement &)> &f);
qint64 ForEachListedSiteRow(Database &db, const std::vector<qint64> &ids, const QStringList &fields,
                            const std::function<void(const Statement &)> &f);

} // namespace kelpo

#pragma once

#include "book/groupings.h"
#include "platform/context.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <array>

namespace kelpo {

// TOC page 9 without its widgets: adding and deleting grouping items (Region,
// Area, Rating, Site Type) and units of measure, and modifying groupings
// across every matching site. Every change that touches more than one row runs
// in one transaction; a modify stays uncommitted until the user confirms it.
class GroupingMaintenance : public QObject {
    Q_OBJECT
  public:
    enum class Mode { Groupings, Units };
    enum Item { Region = 0, Area = 1, Rating = 2, SiteType = 3 };

    explicit GroupingMaintenance(const BookContext &context, QObject *parent = nullptr);

    // The page's boxes, as the user left them.
    std::array<QString, 4> items;
    QString unit;
    bool areaVisible = false;
    bool ratingVisible = false;

    // The Book was opened read-only: Add, Delete and Modify change nothing and say why.
    bool bookReadOnly() const { return ctx_.book.readOnly(); }
    QString readOnlyTooltip() const { return ReadOnlyTooltip(ctx_.book); }
    Mode mode() const { return mode_; }
    void setMode(Mode mode);
    bool modifyMode() const { return modifyMode_; }
    const std::array<QString, 4> &modifySource() const { return modifySource_; }
    bool listsStale() const { return listsStale_; }

    // What the page shows.
    QString instructions() const { return instructions_; }
    QString addTooltip() const { return addTooltip_; }
    QString modifyTooltip() const { return modifyTooltip_; }
    bool addShown() const { return addShown_; }
    bool deleteShown() const { return deleteShown_; }
    bool modifyShown() const { return modifyShown_; }
    bool addIsGo() const { return addIsGo_; }
    bool modifyIsPick() const { return modifyIsPick_; }

    // The lists of the boxes.
    QStringList regions();
    QStringList areasOf(const QString &region);
    // The Region whose Areas the Area box lists: the Region box's, or while the
    // destination of a modify is chosen with that box empty, the source's
    // (the sites keep it).
    QString areaListRegion() const;
    QStringList ratings();
    QStringList siteTypes();
    QStringList units();

    // Picking (from a list) and typing in the boxes.
    void pickRegion(const QString &region);
    void typeRegion(const QString &text);
    void pickArea(const QString &area);
    void typeArea(const QString &text);
    void pickRating(const QString &rating);
    void pickSiteType(const QString &siteType);

    // The buttons: Add (Go while modifying), Delete, Modify (then Pick), Cancel.
    void addPressed();
    void deletePressed();
    void modifyPressed();
    void cancelPressed();
    void reset();

    // Rewrites the groupings of the sites matching the picked source with the
    // destination items; the user confirms or rolls back at the end. False
    // when the Book could not store it (read-only, locked, full or failing
    // disk) and the user did not try again: nothing changed, the page stays.
    bool ModifyGroupings(const QString &region, const QString &area, const QString &rating, const QString &siteType);

  signals:
    // The boxes, buttons or instruction line changed.
    void pageChanged();
    // Grouping items or sites changed: reload lists and pickers, rebuild the tabs.
    void notebookChanged();
    // The units list changed (the site page's unit pickers follow it).
    void unitsChanged();
    // The Region, Area, Rating and Site Type used by the TOC searches.
    void tocSelectionChanged(const std::array<QString, 4> &selection);
    // The common error report asked to end the program.
    void endProgram();

  private:
    bool refuseReadOnly();
    void addGroupings();
    void addUnit();
    void deleteGroupings();
    void deleteUnit();
    void hideLowerBoxes();
    QStringList pickerList(GroupingList which);

    BookContext ctx_;
    Mode mode_ = Mode::Groupings;
    bool modifyMode_ = false;
    bool listsStale_ = false;
    std::array<QString, 4> modifySource_;
    std::array<QString, 4> tocSelection_;
    QString instructions_;
    QString addTooltip_;
    QString modifyTooltip_;
    bool addShown_ = true;
    bool deleteShown_ = true;
    bool modifyShown_ = true;
    bool addIsGo_ = false;
    bool modifyIsPick_ = false;
};

} // namespace kelpo

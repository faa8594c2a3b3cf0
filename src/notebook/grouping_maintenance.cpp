#include "notebook/grouping_maintenance.h"

#include "book/groupings.h"
#include "book/sites.h"
#include "notebook/site_editor.h"
#include "platform/like.h"
#include "platform/number_text.h"

namespace kelpo {
namespace {

using Icon = Prompt::Icon;
using Buttons = Prompt::Buttons;
using Answer = Prompt::Answer;

const QString kIdle =
    QStringLiteral("Press left arrow to have buttons effect groupings.  Right arrow to effect Units of Measures.");
const QString kModifyTip = QStringLiteral("Modify groupings and records to new group items.");

bool yes(Prompt &prompt, const QString &text, const QString &title)
{
    prompt.beep();
    return prompt.message(text, title, Icon::Question, Buttons::YesNo) == Answer::Yes;
}

} // namespace

GroupingMaintenance::GroupingMaintenance(const BookContext &context, QObject *parent) : QObject(parent), ctx_(context)
{
    instructions_ = kIdle;
    addTooltip_ = QStringLiteral("Add new Region, Area, Rating or Site Type.");
    modifyTooltip_ = QStringLiteral("Modify Groupings & related records");
}

QStringList GroupingMaintenance::pickerList(GroupingList which) { return GroupingItems(ctx_.book, which); }

// The lists of the page-9 pickers, each item once and in the Books' order of text.
QStringList GroupingMaintenance::regions() { return pickerList(GroupingList::Regions); }
QStringList GroupingMaintenance::areasOf(const QString &region) { return AreasOfRegion(ctx_.book, region); }
QStringList GroupingMaintenance::ratings() { return pickerList(GroupingList::Ratings); }
QStringList GroupingMaintenance::siteTypes() { return pickerList(GroupingList::SiteTypes); }
QStringList GroupingMaintenance::units() { return pickerList(GroupingList::Units); }

QString GroupingMaintenance::areaListRegion() const
{
    const QString region = items[Region].trimmed();
    if (region.isEmpty() && modifyMode_ && addIsGo_)
        return modifySource_[Region];
    return region;
}

void GroupingMaintenance::setMode(Mode mode)
{
    mode_ = mode;
    emit pageChanged();
}

void GroupingMaintenance::pickRegion(const QString &region)
{
    if (ctx_.addMode)
        return;
    items[Region] = region;
    items[Area].clear();
    items[Rating].clear();
    areaVisible = true;
    ratingVisible = false;
    listsStale_ = true;
    tocSelection_ = {region, {}, {}, {}};
    emit tocSelectionChanged(tocSelection_);
    emit pageChanged();
}

void GroupingMaintenance::typeRegion(const QString &text)
{
    items[Region] = text;
    if (!areaVisible) {
        areaVisible = true;
        emit pageChanged();
    }
    listsStale_ = false;
}

void GroupingMaintenance::pickArea(const QString &area)
{
    if (ctx_.addMode)
        return;
    items[Area] = area;
    ratingVisible = true;
    listsStale_ = true;
    tocSelection_[Area] = area;
    tocSelection_[Rating].clear();
    tocSelection_[SiteType].clear();
    emit tocSelectionChanged(tocSelection_);
    emit pageChanged();
}

void GroupingMaintenance::typeArea(const QString &text)
{
    items[Area] = text;
    if (!ratingVisible) {
        ratingVisible = true;
        emit pageChanged();
    }
}

void GroupingMaintenance::pickRating(const QString &rating)
{
    items[Rating] = rating;
    tocSelection_[Rating] = rating;
    tocSelection_[SiteType].clear();
    emit tocSelectionChanged(tocSelection_);
}

void GroupingMaintenance::pickSiteType(const QString &siteType)
{
    items[SiteType] = siteType;
    tocSelection_[SiteType] = siteType;
    emit tocSelectionChanged(tocSelection_);
}

void GroupingMaintenance::hideLowerBoxes()
{
    items[Area].clear();
    items[Rating].clear();
    areaVisible = false;
    ratingVisible = false;
}

void GroupingMaintenance::reset()
{
    ctx_.addMode = false;
    instructions_ = kIdle;
    modifyIsPick_ = false;
    modifyShown_ = true;
    modifyTooltip_ = kModifyTip;
    addIsGo_ = false;
    addShown_ = true;
    addTooltip_ = QStringLiteral("Add new Areas, Categories, Sub-Cats or Site Types.");
    deleteShown_ = true;
    items[Region].clear();
    hideLowerBoxes();
    items[SiteType].clear();
    if (modifyMode_) {
        tocSelection_ = {};
        emit tocSelectionChanged(tocSelection_);
        modifyMode_ = false;
    }
    emit pageChanged();
}

bool GroupingMaintenance::refuseReadOnly()
{
    if (!bookReadOnly())
        return false;
    ctx_.prompt.beep();
    ctx_.prompt.message(readOnlyTooltip(), QStringLiteral("Read-Only Book"), Icon::Information);
    return true;
}

void GroupingMaintenance::addPressed()
{
    if (refuseReadOnly())
        return;
    if (mode_ == Mode::Units) {
        addUnit();
        return;
    }
    if (modifyMode_) {
        if (!addIsGo_)
            return;
        const bool go = yes(
            ctx_.prompt,
            lines({QStringLiteral("This action will start the modifying "),
                   QStringLiteral("process which is quite complicated"),
                   QStringLiteral("and may take a while to complete."), QStringLiteral("Do you wish to continue?")}),
            QStringLiteral("Modify Data"));
        // A modify the Book could not store keeps the page as it is, ready for Go again.
        if (go && !ModifyGroupings(items[Region].trimmed(), areaVisible ? items[Area].trimmed() : QString(),
                                   ratingVisible ? items[Rating].trimmed() : QString(), items[SiteType].trimmed()))
            return;
        reset();
        return;
    }
    addGroupings();
}

void GroupingMaintenance::addGroupings()
{
    const QString region = items[Region].trimmed();
    const QString area = areaVisible ? items[Area].trimmed() : QString();
    const QString rating = ratingVisible ? items[Rating].trimmed() : QString();
    if (region.isEmpty() && items[SiteType].trimmed().isEmpty()) {
        ctx_.prompt.beep();
        ctx_.prompt.message(QStringLiteral("Region & Site Type can't be left blank."),
                            QStringLiteral("Index Field Incomplete"), Icon::Warning);
        return;
    }
    if (!rating.isEmpty() && area.isEmpty()) {
        ctx_.prompt.beep();
        ctx_.prompt.message(
            lines({QStringLiteral("Area can't be left blank when"), QStringLiteral("a Rating has been entered.")}),
            QStringLiteral("Associated Field Incomplete"), Icon::Warning);
        return;
    }
    BusyPointer busy(ctx_.prompt);
    items[SiteType] = items[SiteType].toLower();
    bool added = false;
    const auto failed = RunReported(ctx_.prompt, ctx_.book.path(), [&] {
        Transaction tx(ctx_.book);
        const GroupingsRegistered registered =
            RegisterGroupings(ctx_, {region, area, rating, items[SiteType].trimmed()});
        if (!registered.refused) {
            added = registered.added;
            tx.commit();
        }
    });
    if (failed) {
        // What was typed stays in the boxes.
        if (*failed == ErrorResponse::End)
            emit endProgram();
        return;
    }
    if (added) {
        emit notebookChanged();
    } else {
        ctx_.prompt.beep();
        ctx_.prompt.message(QStringLiteral("No entries were added."), QStringLiteral("Entries already existed."),
                            Icon::Information);
    }
    reset();
}

void GroupingMaintenance::addUnit()
{
    const QString u = unit.trimmed();
    if (u.isEmpty())
        return;
    bool added = false;
    const auto failed = RunReported(ctx_.prompt, ctx_.book.path(), [&] { added = AddUnit(ctx_.book, u); });
    if (failed == ErrorResponse::End)
        emit endProgram();
    if (added)
        emit unitsChanged();
}

void GroupingMaintenance::deletePressed()
{
    if (refuseReadOnly())
        return;
    if (mode_ == Mode::Units)
        deleteUnit();
    else
        deleteGroupings();
}

void GroupingMaintenance::deleteGroupings()
{
    const QString region = items[Region].trimmed();
    const QString area = areaVisible ? items[Area].trimmed() : QString();
    const QString rating = ratingVisible ? items[Rating].trimmed() : QString();
    const QString type = items[SiteType].trimmed();
    int level = 0;
    if (!region.isEmpty()) {
        level = 1;
        if (!area.isEmpty()) {
            level = 2;
            if (!rating.isEmpty()) {
                level = 3;
                if (!type.isEmpty())
                    level = 4;
            }
        }
    } else if (!type.isEmpty()) {
        level = 5;
    }
    if (level == 0) {
        ctx_.prompt.beep();
        ctx_.prompt.message(QStringLiteral("Nothing selected to delete!"), QString(), Icon::Information);
        return;
    }

    bool confirmed = false;
    if (level == 5) {
        confirmed = yes(ctx_.prompt,
                        lines({QStringLiteral("Deleting a Site Type will delete"),
                               QStringLiteral("all associated Site Types and site"),
                               QStringLiteral("records with that Site Type. "),
                               QStringLiteral("Do you really want to delete ") + type + QLatin1Char('?')}),
                        QStringLiteral("Confirm Delete of Site Type"));
    } else {
        QStringList named{region};
        if (level >= 2)
            named << area;
        if (level >= 3)
            named << rating;
        if (level >= 4)
            named << type;
        const QString text =
            level == 1
                ? QStringLiteral("Do you really want to delete records associated with ") + region + QLatin1Char('?')
                : lines({QStringLiteral("Do you really want to delete records associated with "),
                         named.join(QLatin1Char('-')) + QLatin1Char('?')});
        confirmed = yes(ctx_.prompt, text, QStringLiteral("Confirm Deletion."));
    }
    if (!confirmed)
        return;

    BusyPointer busy(ctx_.prompt);
    listsStale_ = true;
    ctx_.wait.showText(QStringLiteral("Verifing integrity while deleting. Please wait, this may take a while."));

    // The sites of the items named down to the level, or of the Site Type alone.
    GroupingTexts named;
    if (level == 5) {
        named[SiteType] = type;
    } else {
        named[Region] = region;
        if (level >= 2)
            named[Area] = area;
        if (level >= 3)
            named[Rating] = rating;
        if (level >= 4)
            named[SiteType] = type;
    }

    // All or nothing: the sites, their details and the grouping item go in one transaction.
    const auto failed = RunReported(ctx_.prompt, ctx_.book.path(), [&] {
        Database &db = ctx_.book;
        Transaction tx(db);
        const std::vector<qint64> ids = SelectedSiteIds(db, Selection::GroupingItems(named));
        if (!ids.empty()) {
            ctx_.wait.setLine(QStringLiteral("Associated Records = ") + QString::number(ids.size()));
            SiteRemover remover(db);
            EventPump pump;
            size_t n = 0;
            for (qint64 id : ids) {
                remover.remove(id);
                ++n;
                if (pump.step() || n == ids.size())
                    ctx_.wait.setLine2(QStringLiteral("Deleting Record No: ") + QString::number(n));
            }
        }
        switch (level) {
        case 5: {
            const qint64 count = CountGroupingItems(db, Grouping::SiteType, type);
            ctx_.wait.setLine(QStringLiteral("Reading ") + QString::number(count) +
                              QStringLiteral(" Site Types Now    "));
            DeleteGroupingItem(db, Grouping::SiteType, type);
            break;
        }
        case 3:
            DeleteGroupingItem(db, Grouping::Rating, rating);
            break;
        case 2:
            DeleteGroupingItem(db, Grouping::Area, area);
            break;
        case 1:
            DeleteGroupingItem(db, Grouping::Region, region);
            break;
        default:
            break; // a level-4 delete keeps every grouping item
        }
        tx.commit();
    });
    if (failed) {
        ctx_.wait.close();
        if (*failed == ErrorResponse::End)
            emit endProgram();
        return;
    }
    if (listsStale_)
        emit notebookChanged();
    hideLowerBoxes();
    emit pageChanged();
    ctx_.wait.close();
}

void GroupingMaintenance::deleteUnit()
{
    const QString u = unit.trimmed();
    if (u.isEmpty())
        return;
    if (!yes(ctx_.prompt, QStringLiteral("Delete ") + u + QLatin1Char('?'), QStringLiteral("Confirm Deletion.")))
        return;
    if (const auto failed = RunReported(ctx_.prompt, ctx_.book.path(), [&] { DeleteUnit(ctx_.book, u); })) {
        if (*failed == ErrorResponse::End)
            emit endProgram();
        return;
    }
    unit.clear();
    emit unitsChanged();
    emit pageChanged();
}

void GroupingMaintenance::modifyPressed()
{
    if (refuseReadOnly())
        return;
    if (!modifyMode_) {
        modifyMode_ = true;
        modifyIsPick_ = true;
        modifyTooltip_ = QStringLiteral("Pick Source to  modify.");
        instructions_ =
            QStringLiteral("Select the Source group items which will be modified then press the 'Pick' button.");
        addShown_ = false;
        deleteShown_ = false;
        emit pageChanged();
        return;
    }
    if (items[Region].trimmed().isEmpty() && items[SiteType].trimmed().isEmpty()) {
        ctx_.prompt.beep();
        ctx_.prompt.message(lines({QStringLiteral("1. You must select items from the dropdown"),
                                   QStringLiteral("boxes (to be used as the Source). 2. Then press"),
                                   QStringLiteral("the Pick button to enter the Destination items."),
                                   QStringLiteral("The boxes will be cleared so that you can enter"),
                                   QStringLiteral("or select the Destination items. 3. Then press"),
                                   QStringLiteral("the Go button to  modifiy the Source Groupings"),
                                   QStringLiteral("and any associated records using the Destination"),
                                   QStringLiteral("items. See Maintenance in Help for more details.")}),
                            QStringLiteral("No entries to modify!"), Icon::Information);
        return;
    }
    addIsGo_ = true;
    addTooltip_ = QStringLiteral("Go make the modifications.");
    addShown_ = true;
    instructions_ = QStringLiteral(
        "Now select or type the Destination group items to use as the result, then press the 'Go' button.");
    modifyTooltip_ = kModifyTip;
    modifyShown_ = false;
    modifySource_ = {items[Region].trimmed(), areaVisible ? items[Area].trimmed() : QString(),
                     ratingVisible ? items[Rating].trimmed() : QString(), items[SiteType].trimmed()};
    items[Region].clear();
    emit pageChanged();
}

void GroupingMaintenance::cancelPressed()
{
    if (mode_ == Mode::Units) {
        unit.clear();
        emit pageChanged();
        return;
    }
    if (ctx_.addMode) {
        if (yes(ctx_.prompt, QStringLiteral("Cancel your additions?"), QStringLiteral("Cancel?")))
            reset();
        return;
    }
    if (modifyMode_) {
        if (yes(ctx_.prompt, QStringLiteral("Cancel the Modify mode?"), QStringLiteral("Cancel?")))
            reset();
        return;
    }
    items[Region].clear();
    hideLowerBoxes();
    items[SiteType].clear();
    emit pageChanged();
}

bool GroupingMaintenance::ModifyGroupings(const QString &region, const QString &area, const QString &rating,
                                          const QString &siteType)
{
    const std::array<QString, 4> source = modifySource_;
    const std::array<QString, 4> dest{region, area, rating, siteType};
    ctx_.wait.showText(QStringLiteral("Modifying Your Database.  Please Wait, This may take a While."));
    ctx_.wait.setCancel(true, QStringLiteral("Cancel"));
    CancelToken &cancel = ctx_.wait.cancelToken();
    cancel.reset();

    if (source[Region].isEmpty() && source[SiteType].isEmpty()) {
        ctx_.wait.close();
        ctx_.prompt.beep();
        ctx_.prompt.message(
            lines({QStringLiteral("Both Region and Site Type fields"), QStringLiteral("cannot be blank.")}),
            QStringLiteral("Invalid Input"), Icon::Information);
        return true;
    }

    // Which columns the modify writes: those with a source or a destination item.
    // The Region is required, so an empty destination Region leaves it as it is.
    std::array<std::optional<QString>, 4> written;
    for (int i = Region; i <= SiteType; ++i) {
        const bool touched = !dest[size_t(i)].isEmpty() || !source[size_t(i)].isEmpty();
        if (!touched || (i == Region && dest[Region].isEmpty()))
            continue;
        written[size_t(i)] = dest[size_t(i)];
    }

    // The groupings the sites have afterwards: an empty destination Region
    // leaves their Region as it is, so a new Area joins the list under it.
    std::array<QString, 4> after = dest;
    if (after[Region].isEmpty())
        after[Region] = source[Region];

    std::optional<Transaction> tx;
    try {
        Database &db = ctx_.book;
        tx.emplace(db);
        RegisterGroupings(ctx_, after);
        const std::vector<qint64> ids = SelectedSiteIds(db, Selection::GroupingItems(source));
        if (ids.empty()) {
            tx->rollback();
            modifySource_ = {};
            ctx_.wait.close();
            ctx_.prompt.beep();
            ctx_.prompt.message(QStringLiteral("Completed Modify steps with no changes."),
                                QStringLiteral("Modify Steps Completed"), Icon::Information);
            return true;
        }
        GroupingWriter writer(db, written);
        EventPump pump;
        size_t counter = 0;
        for (qint64 id : ids) {
            const bool pumped = pump.step();
            if (cancel.requested()) {
                cancel.reset();
                ctx_.wait.setCancel(false, QStringLiteral("Ok"));
                break;
            }
            ++counter;
            writer.write(id);
            if (pumped || counter == ids.size())
                ctx_.wait.setLine(QStringLiteral("Area Records Processed : ") + QString::number(counter));
        }
        ctx_.wait.setLine(QStringLiteral("Area Records Processed : ") + QString::number(counter));

        ctx_.prompt.beep();
        const Answer answer =
            ctx_.prompt.message(lines({QStringLiteral(" Modifications completed Successfully."),
                                       QStringLiteral("Save the changes now or Cancel?")}),
                                QStringLiteral("Comfirm Modifications"), Icon::Question, Buttons::OkCancel);
        if (answer == Answer::Ok) {
            ctx_.wait.showText(QStringLiteral("Committing"));
            // The lists follow a rename: a source item no site carries any more
            // leaves its list, and the Areas of sites that moved to another
            // Region go with them.
            for (int i = Region; i <= SiteType; ++i)
                SettleRenamedItem(db, Grouping(i), source[size_t(i)], written[size_t(i)].value_or(QString()));
            if (written[Region] && !source[Region].isEmpty())
                SettleAreasOfRegion(db, source[Region]);
            tx->commit();
        } else {
            tx->rollback();
        }
    } catch (const Error &e) {
        if (tx && tx->active())
            tx->rollback();
        tx.reset();
        ctx_.wait.close();
        if (writeFailureOf(e.number()) != WriteFailure::None) {
            // Nothing of the modify is in the Book; Retry runs it again, Cancel
            // leaves the page ready for Go with the same items.
            if (reportError(ctx_, e) == ErrorResponse::Retry)
                return ModifyGroupings(region, area, rating, siteType);
            return false;
        }
        modifySource_ = {};
        ctx_.prompt.beep();
        ctx_.prompt.message(e.text(), QStringLiteral("Error Code=") + SignedNumberText(e.number()), Icon::Question);
        return true;
    }
    ctx_.wait.showText(QStringLiteral("Rebuilding Notebook contents..."));
    modifySource_ = {};
    emit notebookChanged();
    ctx_.wait.close();
    return true;
}

} // namespace kelpo

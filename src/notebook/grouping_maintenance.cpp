#include "notebook/grouping_maintenance.h"

#include "notebook/site_editor.h"
#include "platform/app_state.h"
#include "platform/error_report.h"
#include "platform/like.h"
#include "platform/number_text.h"
#include "platform/prompt.h"
#include "platform/wait.h"

namespace kelpo {
namespace {

using Icon = Prompt::Icon;
using Buttons = Prompt::Buttons;
using Answer = Prompt::Answer;

const QString kIdle =
    QStringLiteral("Press left arrow to have buttons effect groupings.  Right arrow to effect Units of Measures.");
const QString kModifyTip = QStringLiteral("Modify groupings and records to new group items.");

// A grouping item matches only itself (case-insensitively), whatever characters it holds.
QVariant same(const QString &item) { return QString::fromStdString(LikeLiteral(item.toStdString())); }

bool yes(const QString &text, const QString &title)
{
    prompt().beep();
    return prompt().message(text, title, Icon::Question, Buttons::YesNo) == Answer::Yes;
}

} // namespace

GroupingMaintenance::GroupingMaintenance(QObject *parent) : QObject(parent)
{
    instructions_ = kIdle;
    addTooltip_ = QStringLiteral("Add new Region, Area, Rating or Site Type.");
    modifyTooltip_ = QStringLiteral("Modify Groupings & related records");
}

Database &GroupingMaintenance::book()
{
    if (!state().database)
        throw Error(err::ObjectNotSet, QStringLiteral("Object variable not set"));
    return *state().database;
}

QStringList GroupingMaintenance::column(const QString &sql, const QVariantList &params)
{
    QStringList out;
    if (!state().database)
        return out;
    Statement st = book().prepare(sql);
    st.bindAll(params);
    while (st.step())
        if (!st.value(0).isNull())
            out << st.value(0).toString();
    return out;
}

// The lists of the page-9 pickers, each item once and in the Books' order of text.
QStringList GroupingMaintenance::Regions()
{
    return column(QStringLiteral("SELECT DISTINCT Area.Area COLLATE KelpoText FROM Area ORDER BY 1"));
}
QStringList GroupingMaintenance::AreasOf(const QString &region)
{
    return column(QStringLiteral("SELECT Categories.Category FROM Categories WHERE Categories.Area = ? COLLATE KelpoText "
                                 "ORDER BY Categories.Category COLLATE KelpoText"),
                  {region});
}
QStringList GroupingMaintenance::Ratings()
{
    return column(QStringLiteral("SELECT DISTINCT SubCat.SubCat COLLATE KelpoText FROM SubCat ORDER BY 1"));
}
QStringList GroupingMaintenance::SiteTypes()
{
    return column(QStringLiteral("SELECT DISTINCT SiteTypes.SiteType COLLATE KelpoText FROM SiteTypes ORDER BY 1"));
}
QStringList GroupingMaintenance::Units()
{
    return column(QStringLiteral("SELECT DISTINCT UOM.UOM COLLATE KelpoText FROM UOM ORDER BY 1"));
}

void GroupingMaintenance::SetMode(Mode mode)
{
    mode_ = mode;
    emit pageChanged();
}

void GroupingMaintenance::PickRegion(const QString &region)
{
    if (state().addMode)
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

void GroupingMaintenance::TypeRegion(const QString &text)
{
    items[Region] = text;
    if (!areaVisible) {
        areaVisible = true;
        emit pageChanged();
    }
    listsStale_ = false;
}

void GroupingMaintenance::PickArea(const QString &area)
{
    if (state().addMode)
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

void GroupingMaintenance::TypeArea(const QString &text)
{
    items[Area] = text;
    if (!ratingVisible) {
        ratingVisible = true;
        emit pageChanged();
    }
}

void GroupingMaintenance::PickRating(const QString &rating)
{
    items[Rating] = rating;
    tocSelection_[Rating] = rating;
    tocSelection_[SiteType].clear();
    emit tocSelectionChanged(tocSelection_);
}

void GroupingMaintenance::PickSiteType(const QString &siteType)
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

void GroupingMaintenance::Reset()
{
    state().addMode = false;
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

void GroupingMaintenance::Add()
{
    if (mode_ == Mode::Units) {
        addUnit();
        return;
    }
    if (modifyMode_) {
        if (!addIsGo_)
            return;
        const bool go = yes(lines({QStringLiteral("This action will start the modifying "),
                                   QStringLiteral("process which is quite complicated"),
                                   QStringLiteral("and may take a while to complete."), QStringLiteral("Do you wish to contine?")}),
                            QStringLiteral("Modify Data"));
        if (go)
            ModifyGroupings(items[Region].trimmed(), areaVisible ? items[Area].trimmed() : QString(),
                            ratingVisible ? items[Rating].trimmed() : QString(), items[SiteType].trimmed());
        Reset();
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
        prompt().beep();
        prompt().message(QStringLiteral("Region & Site Type can't be left blank."), QStringLiteral("Index Field Incomplete"),
                         Icon::Warning);
        return;
    }
    if (!rating.isEmpty() && area.isEmpty()) {
        prompt().beep();
        prompt().message(lines({QStringLiteral("Area can't be left blank when"), QStringLiteral("a Rating has been entered.")}),
                         QStringLiteral("Associated Field Incomplete"), Icon::Warning);
        return;
    }
    prompt().setBusy(true);
    items[SiteType] = items[SiteType].toLower();
    bool added = false;
    try {
        Transaction tx(book());
        bool refused = false;
        added = SiteEditor::RegisterGroupings(book(), region, area, rating, items[SiteType].trimmed(), &refused);
        if (refused)
            added = false;
        else
            tx.commit();
    } catch (const Error &e) {
        prompt().setBusy(false);
        if (reportError(e) == ErrorResponse::End)
            emit endProgram();
        return;
    }
    state().statusText.clear();
    if (added) {
        emit notebookChanged();
    } else {
        prompt().beep();
        prompt().message(QStringLiteral("No entries were added."), QStringLiteral("Entries already existed."), Icon::Information);
    }
    Reset();
    prompt().setBusy(false);
}

void GroupingMaintenance::addUnit()
{
    const QString u = unit.trimmed();
    if (u.isEmpty())
        return;
    try {
        if (!book().scalar(QStringLiteral("SELECT 1 FROM UOM WHERE UOM LIKE ? LIMIT 1"), {same(u)}).isValid()) {
            book().execute(QStringLiteral("INSERT INTO UOM (UOM) VALUES (?)"), {u});
            emit unitsChanged();
        }
    } catch (const Error &e) {
        reportError(e);
    }
}

void GroupingMaintenance::Delete()
{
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
        prompt().beep();
        prompt().message(QStringLiteral("Nothing selected to delete!"), QString(), Icon::Information);
        return;
    }

    bool confirmed = false;
    if (level == 5) {
        confirmed = yes(lines({QStringLiteral("Deleting a Site Type will delete"), QStringLiteral("all associated Site Types and site"),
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
        const QString text = level == 1
                                 ? QStringLiteral("Do you really want to delete records associated with ") + region + QLatin1Char('?')
                                 : lines({QStringLiteral("Do you really want to delete records associated with "),
                                          named.join(QLatin1Char('-')) + QLatin1Char('?')});
        confirmed = yes(text, QStringLiteral("Confirm Deletion."));
    }
    if (!confirmed)
        return;

    prompt().setBusy(true);
    listsStale_ = true;
    wait().showText(QStringLiteral("Verifing integrity while deleting. Please wait, this may take a while."));

    QString where;
    QVariantList params;
    if (level == 5) {
        where = QStringLiteral("Records.SiteType LIKE ?");
        params << same(type);
    } else {
        where = QStringLiteral("Records.Area LIKE ?");
        params << same(region);
        if (level >= 2) {
            where += QStringLiteral(" AND Records.Category LIKE ?");
            params << same(area);
        }
        if (level >= 3) {
            where += QStringLiteral(" AND Records.SubCat LIKE ?");
            params << same(rating);
        }
        if (level >= 4) {
            where += QStringLiteral(" AND Records.SiteType LIKE ?");
            params << same(type);
        }
    }

    // All or nothing: the sites, their details and the grouping item go in one transaction.
    try {
        Database &db = book();
        Transaction tx(db);
        QList<qint64> ids;
        {
            Statement st = db.prepare(QStringLiteral("SELECT Records.ID FROM Records WHERE ") + where);
            st.bindAll(params);
            while (st.step())
                ids << st.value(0).toLongLong();
        }
        if (!ids.isEmpty()) {
            wait().setLine(QStringLiteral("Associated Records = ") + QString::number(ids.size()));
            Statement delLog = db.prepare(QStringLiteral("DELETE FROM Log WHERE SiteID = ?"));
            Statement delSite = db.prepare(QStringLiteral("DELETE FROM Site WHERE ID = ?"));
            Statement delRecord = db.prepare(QStringLiteral("DELETE FROM Records WHERE ID = ?"));
            EventPump pump;
            int n = 0;
            for (qint64 id : ids) {
                for (Statement *st : {&delLog, &delSite, &delRecord}) {
                    st->reset();
                    st->bind(1, id);
                    st->run();
                }
                ++n;
                if (pump.step() || n == ids.size())
                    wait().setLine2(QStringLiteral("Deleting Record No: ") + QString::number(n));
            }
        }
        switch (level) {
        case 5: {
            const int count =
                db.scalar(QStringLiteral("SELECT count(*) FROM SiteTypes WHERE SiteTypes.SiteType LIKE ?"), {same(type)}).toInt();
            wait().setLine(QStringLiteral("Reading ") + QString::number(count) + QStringLiteral(" Site Types Now    "));
            db.execute(QStringLiteral("DELETE FROM SiteTypes WHERE SiteTypes.SiteType LIKE ?"), {same(type)});
            break;
        }
        case 3: db.execute(QStringLiteral("DELETE FROM SubCat WHERE SubCat.SubCat LIKE ?"), {same(rating)}); break;
        case 2: db.execute(QStringLiteral("DELETE FROM Categories WHERE Categories.Category LIKE ?"), {same(area)}); break;
        case 1: db.execute(QStringLiteral("DELETE FROM Area WHERE Area.Area LIKE ?"), {same(region)}); break;
        default: break; // a level-4 delete keeps every grouping item
        }
        tx.commit();
    } catch (const Error &e) {
        wait().close();
        prompt().setBusy(false);
        if (reportError(e) == ErrorResponse::End)
            emit endProgram();
        return;
    }
    if (listsStale_)
        emit notebookChanged();
    hideLowerBoxes();
    emit pageChanged();
    wait().close();
    prompt().setBusy(false);
}

void GroupingMaintenance::deleteUnit()
{
    const QString u = unit.trimmed();
    if (u.isEmpty())
        return;
    if (!yes(QStringLiteral("Delete ") + u + QLatin1Char('?'), QStringLiteral("Confirm Deletion.")))
        return;
    try {
        Database &db = book();
        Transaction tx(db);
        db.execute(QStringLiteral("UPDATE Records SET DepthType = NULL WHERE Records.DepthType LIKE ?"), {same(u)});
        db.execute(QStringLiteral("UPDATE Records SET DistanceType = NULL WHERE Records.DistanceType LIKE ?"), {same(u)});
        db.execute(QStringLiteral("DELETE FROM UOM WHERE UOM LIKE ?"), {same(u)});
        tx.commit();
    } catch (const Error &e) {
        reportError(e);
        return;
    }
    unit.clear();
    emit unitsChanged();
    emit pageChanged();
}

void GroupingMaintenance::ModifyPressed()
{
    if (!modifyMode_) {
        modifyMode_ = true;
        modifyIsPick_ = true;
        modifyTooltip_ = QStringLiteral("Pick Source to  modify.");
        instructions_ = QStringLiteral("Select the Source group items which will be modified then press the 'Pick' button.");
        addShown_ = false;
        deleteShown_ = false;
        emit pageChanged();
        return;
    }
    if (items[Region].trimmed().isEmpty() && items[SiteType].trimmed().isEmpty()) {
        prompt().beep();
        prompt().message(lines({QStringLiteral("1. You must select items from the dropdown"),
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
    instructions_ =
        QStringLiteral("Now select or type the Destination group items to use as the result, then press the 'Go' button.");
    modifyTooltip_ = kModifyTip;
    modifyShown_ = false;
    modifySource_ = {items[Region].trimmed(), areaVisible ? items[Area].trimmed() : QString(),
                     ratingVisible ? items[Rating].trimmed() : QString(), items[SiteType].trimmed()};
    items[Region].clear();
    emit pageChanged();
}

void GroupingMaintenance::Cancel()
{
    if (mode_ == Mode::Units) {
        unit.clear();
        emit pageChanged();
        return;
    }
    if (state().addMode) {
        if (yes(QStringLiteral("Cancel your additions?"), QStringLiteral("Cancel?")))
            Reset();
        return;
    }
    if (modifyMode_) {
        if (yes(QStringLiteral("Cancel the Modify mode?"), QStringLiteral("Cancel?")))
            Reset();
        return;
    }
    items[Region].clear();
    hideLowerBoxes();
    items[SiteType].clear();
    emit pageChanged();
}

void GroupingMaintenance::ModifyGroupings(const QString &region, const QString &area, const QString &rating,
                                          const QString &siteType)
{
    const std::array<QString, 4> source = modifySource_;
    const std::array<QString, 4> dest{region, area, rating, siteType};
    wait().showText(QStringLiteral("Modifying Your Database.  Please Wait, This may take a While."));
    wait().setCancel(true, QStringLiteral("Cancel"));
    state().statusText.clear();

    QString where;
    QVariantList params;
    if (!source[Region].isEmpty()) {
        where = QStringLiteral("Records.Area LIKE ?");
        params << same(source[Region]);
        const char *columns[4] = {"", "Records.Category", "Records.SubCat", "Records.SiteType"};
        for (int i = Area; i <= SiteType; ++i) {
            if (!source[size_t(i)].isEmpty()) {
                where += QStringLiteral(" AND %1 LIKE ?").arg(QLatin1String(columns[i]));
                params << same(source[size_t(i)]);
            }
        }
    } else if (!source[SiteType].isEmpty()) {
        where = QStringLiteral("Records.SiteType LIKE ?");
        params << same(source[SiteType]);
    } else {
        wait().close();
        prompt().beep();
        prompt().message(lines({QStringLiteral("Both Region and Site Type fields"), QStringLiteral("cannot be blank.")}),
                         QStringLiteral("Invalid Input"), Icon::Information);
        return;
    }

    // Which columns the modify writes: those with a source or a destination item.
    // The Region is required, so an empty destination Region leaves it as it is.
    const char *names[4] = {"Area", "Category", "SubCat", "SiteType"};
    QStringList sets;
    QVariantList values;
    for (int i = Region; i <= SiteType; ++i) {
        const bool touched = !dest[size_t(i)].isEmpty() || !source[size_t(i)].isEmpty();
        if (!touched || (i == Region && dest[Region].isEmpty()))
            continue;
        sets << QStringLiteral("\"%1\" = ?").arg(QLatin1String(names[i]));
        values << (dest[size_t(i)].isEmpty() ? QVariant() : QVariant(dest[size_t(i)]));
    }

    std::optional<Transaction> tx;
    try {
        Database &db = book();
        tx.emplace(db);
        SiteEditor::RegisterGroupings(db, dest[Region], dest[Area], dest[Rating], dest[SiteType]);
        state().statusText.clear();
        QList<qint64> ids;
        {
            Statement st = db.prepare(QStringLiteral("SELECT Records.ID FROM Records WHERE ") + where +
                                      QStringLiteral(" ORDER BY Records.ID"));
            st.bindAll(params);
            while (st.step())
                ids << st.value(0).toLongLong();
        }
        if (ids.isEmpty()) {
            tx->rollback();
            modifySource_ = {};
            wait().close();
            prompt().beep();
            prompt().message(QStringLiteral("Completed Modify steps with no changes."), QStringLiteral("Modify Steps Completed"),
                             Icon::Information);
            return;
        }
        std::optional<Statement> update;
        if (!sets.isEmpty())
            update.emplace(db.prepare(QStringLiteral("UPDATE Records SET ") + sets.join(QStringLiteral(", ")) +
                                      QStringLiteral(" WHERE ID = ?")));
        EventPump pump;
        int counter = 0;
        for (qint64 id : ids) {
            const bool pumped = pump.step();
            if (cancelRequested()) {
                state().statusText.clear();
                wait().setCancel(false, QStringLiteral("Ok"));
                break;
            }
            ++counter;
            if (update) {
                update->reset();
                update->bindAll(values);
                update->bind(int(values.size()) + 1, id);
                update->run();
            }
            if (pumped || counter == ids.size())
                wait().setLine(QStringLiteral("Area Records Processed : ") + QString::number(counter));
        }
        wait().setLine(QStringLiteral("Area Records Processed : ") + QString::number(counter));

        prompt().beep();
        const Answer answer = prompt().message(lines({QStringLiteral(" Modifications completed Successfully."),
                                                      QStringLiteral("Save the changes now or Cancel?")}),
                                               QStringLiteral("Comfirm Modifications"), Icon::Question, Buttons::OkCancel);
        if (answer == Answer::Ok) {
            wait().showText(QStringLiteral("Committing"));
            // The source Region goes from the Region list once no site carries it any more.
            if (!source[Region].isEmpty() &&
                !db.scalar(QStringLiteral("SELECT 1 FROM Records WHERE Records.Area LIKE ? LIMIT 1"), {same(source[Region])})
                     .isValid())
                db.execute(QStringLiteral("DELETE FROM Area WHERE Area.Area LIKE ?"), {same(source[Region])});
            tx->commit();
        } else {
            tx->rollback();
        }
    } catch (const Error &e) {
        if (tx && tx->active())
            tx->rollback();
        modifySource_ = {};
        wait().close();
        prompt().beep();
        prompt().message(e.text(), QStringLiteral("Error Code=") + SignedNumberText(e.number()), Icon::Question);
        return;
    }
    wait().showText(QStringLiteral("Rebuilding Notebook contents..."));
    modifySource_ = {};
    emit notebookChanged();
    wait().close();
}

} // namespace kelpo

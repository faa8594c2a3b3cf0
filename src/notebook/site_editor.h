#pragma once

#include "book/groupings.h"
#include "notebook/record_set.h"
#include "notebook/site_host.h"
#include "platform/context.h"

#include <QByteArray>
#include <QImage>
#include <QJsonObject>
#include <QList>
#include <QPair>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <array>

namespace kelpo {

// What RegisterGroupings did.
struct GroupingsRegistered {
    bool added = false;     // some grouping item was added
    bool newRegion = false; // the Region was new: its tab is to appear
    // The Book refused the Area, which belongs to another Region; nothing was added.
    bool refused = false;
    QString refusedArea;
};

// RegisterGroupings: adds the Region, Area, Rating and Site Type the grouping
// tables lack (compared as themselves). When the Book refuses the Area because
// it exists under another Region, the "Save Action Cancelled" message is shown
// and the result says so. Any other failure is thrown to the caller, whose
// transaction then keeps nothing of the save.
GroupingsRegistered RegisterGroupings(const BookContext &context, const GroupingTexts &items);

// The site page's record editing: the values shown on the page (the tbxResults
// fields, check boxes, grouping and unit pickers, symbols and sketch), loaded
// from the current site of the notebook's record set, and the flows that change
// a site from its page: start an edit, Add, Save, Cancel, grouping changes,
// Delete, keystroke decisions, the position check and symbol drops.
//
// A pending new site lives only on the page until it is saved; saving writes the
// new grouping items and the site in one transaction, so a failed or refused
// save leaves the Book as it was and the page still pending.
class SiteEditor : public QObject {
    Q_OBJECT
  public:
    // tbxResults(index).
    enum Field {
        Region = 0,
        Area = 1,
        Rating = 2,
        SiteType = 3,
        Notes = 4,
        Name = 5,
        TD1 = 6,
        TD2 = 7,
        LAT = 8,
        LON = 9,
        Depth = 10,
        DepthType = 11,
        GRI = 12,
        Distance = 13,
        Chart = 14,
        ID = 15,
        WaterBody = 16,
        Source = 17,
        DistanceType = 18,
        From = 19,
        L1 = 20,
        L2 = 21,
    };
    static constexpr int kFieldCount = 22;
    // SSCheck1(index).
    enum Check { Fresh = 0, Center = 1, Verified = 2, Calc = 3, TDCalc = 4 };
    static constexpr int kCheckCount = 5;
    // The grouping pickers cboArea, cboCategory, cboSubCat, cboSiteType stand in for fields 0 to 3.
    static constexpr int kPickerCount = 4;
    // cboUOM1(index): 0 depth unit, 1 distance unit.
    enum Unit { DepthUnit = 0, DistanceUnit = 1 };

    // The page's texts for each field: its Records column, label and tooltip ("" for none).
    static QString column(int field);
    static QString label(int field);
    static QString tooltip(int field);
    static QString checkColumn(int check);
    static QString checkCaption(int check);
    static QString checkTooltip(int check);
    static QString pickerTooltip(int picker);
    static QString unitTooltip(int unit);

    // What the page does with a key pressed in a field.
    struct KeyVerdict {
        enum Action {
            Accept,   // the box takes the key; insert `text` instead when it is not empty
            Reject,   // the key is discarded (the editor has beeped or asked already)
            MoveNext, // Enter: focus to the next field, nothing inserted
        } action = Accept;
        QString text;
    };

    SiteEditor(const BookContext &context, SiteHost &host, QObject *parent = nullptr);

    // --- Values shown on the page ---
    QString text(int field) const { return fields_.at(size_t(field)); }
    bool checked(int check) const { return checks_.at(size_t(check)); }
    QString pickerText(int picker) const { return pickers_.at(size_t(picker)); }
    // A picker's items; the Area picker lists the Areas of the Region picker's Region.
    QStringList pickerItems(int picker) const { return pickerLists_.at(size_t(picker)); }
    QString unitText(int unit) const { return units_.at(size_t(unit)); }
    QStringList unitItems() const { return unitList_; }
    // Sym1/Sym2 (Null when unset) and the stored symbol pictures (PNG or BMP bytes).
    QVariant symbolNumber(int box) const { return syms_.at(size_t(box)); }
    QByteArray symbolPicture(int box) const { return symbols_.at(size_t(box)); }
    // What symbol box Lead1(box) shows: the stored picture, or, when the Book
    // holds none, the shipped picture of the symbol's number.
    QImage symbolImage(int box) const;
    // The sketch picture (Page).
    QByteArray sketch() const { return sketch_; }

    // --- Editing state ---
    // The Book was opened read-only: the page shows its sites and changes none.
    bool bookReadOnly() const { return ctx_.book.readOnly(); }
    // Why, for the tooltips of the commands the page turns off ("" when it may change the Book).
    QString readOnlyTooltip() const { return ReadOnlyTooltip(ctx_.book); }
    bool addMode() const;
    bool recordDirty() const { return recordDirty_; }
    // The Add button shows its "save" picture.
    bool pending() const { return groupingEdit_ || recordDirty_; }
    // The grouping pickers are shown in place of fields 0 to 3.
    bool groupingEdit() const { return groupingEdit_; }
    bool deleteVisible() const { return !addMode(); }
    // The page holds something a save would store: a typed value, a pick, a
    // tick or a symbol. A new site nobody has typed into holds nothing.
    bool hasChanges() const;
    qint64 savedBookmark() const { return savedBookmark_; }
    int savedPosition() const { return savedPosition_; }

    // --- Loading ---
    // Shows the record set's current site (blank fields when there is none) and
    // leaves any pending edit. A site whose Symbol1 is empty while Sym1 holds a
    // number gets the program folder's symbol picture stored.
    void loadCurrent();
    // Reloads the four grouping picker lists and the unit list from the Book.
    void reloadLists();

    // --- What the page forwards ---
    // The user changed a field's text (typing, paste, cut): starts an edit.
    void setText(int field, const QString &text);
    void setChecked(int check, bool on);
    // The user typed into a grouping picker.
    void setPickerText(int picker, const QString &text);
    // The user chose an item of a grouping picker: it goes into field 0 to 3 at once.
    void choosePickerItem(int picker, const QString &text);
    // The user picked a unit; an empty pick starts no edit.
    void pickUnit(int unit, const QString &text);
    // Judges a key pressed in a field (key: Qt key code; text: what it types).
    // Beeps for refused keys and asks the grouping question for fields 0 to 3.
    KeyVerdict keyPress(int field, int key, const QString &text);
    // A click in field 0 to 3.
    void clickGroupingField(int field);
    // Leaving a field with the given text; false when the focus must go back.
    // LAT and LON must start with a number and hold one period at most; TD1,
    // TD2, Depth and Distance must be numbers their columns can hold. A refused
    // text is kept as typed and its message shown; a save refuses it too.
    bool leaveField(int field, const QString &text);
    // The focus entered a field: a text refused on leaving before is news again
    // to the next save.
    void enterField(int field);
    // A symbol from the symbol toolbox was dropped on Lead1(box).
    void dropSymbol(int box, int number, const QImage &picture);
    // Values the Calculate action worked out: the fields take them as if typed
    // and the check (Calc or TDCalc) is ticked; the site is saved as usual.
    void setCalculated(const QList<QPair<int, QString>> &values, int check);

    // --- Commands ---
    // btnAdd(0): Add when nothing is pending, else Save.
    void addOrSave();
    // Starts a new site (also used by the notebook for a tab without sites).
    void add();
    // Saves what is pending; true when nothing is pending afterwards.
    bool save();
    // btnCancel(0).
    void cancel();
    // Leaving the page (another tab, a move, the table of contents, a search,
    // closing the Book or the program): a page holding changes asks "Save
    // changes before closing?". Yes saves, No discards, Cancel stays. True when
    // the page may be left: nothing was pending, it was saved or discarded.
    bool leavePage();
    // Drops what is pending and shows the site shown before, as Cancel does,
    // without choosing another tab.
    void discard();
    // The values a new site starts with are the ones now on the page (after the
    // notebook preset its groupings): leaving it untouched loses nothing.
    void keepStartingValues();
    // btnDel(0).
    void deleteSite();

    // --- Recovery copy of a pending edit ---
    // What the page holds beyond the stored site, for a copy kept on disk
    // while it is pending: its kind ("edit", "groupings" or "new"), the site,
    // every field and check by column with the ones the user changed, the
    // pickers, units and symbols. Empty when nothing is pending.
    QJsonObject pendingEdit() const;
    // Puts a recovered edit back on the page as if typed, the page pending.
    // An edit goes onto the site it was made on, which the page shows; a new
    // site onto the page of a new site, which it starts when none is pending.
    void restorePending(const QJsonObject &edit);
    // Starts a grouping edit of the site shown (after the grouping question).
    void startGroupingEdit();
    // Hides the pickers, shows fields 0 to 3 and clears AddMode and RecordDirty.
    void leaveGroupingEdit();

  signals:
    // Values of the page changed other than by the user's typing (a site was
    // loaded, a new one started, a save rewrote fields, a symbol was dropped).
    void fieldsChanged();
    // AddMode, RecordDirty or the grouping edit changed: Add button picture,
    // Delete button, pickers versus fields 0 to 3.
    void stateChanged();
    // The picker lists were reloaded.
    void listsChanged();
    // The Area picker's items changed: its Region is another now.
    void areaListChanged();
    // The focus should go to a field.
    void focusRequested(int field);
    // The common error report asked to end the program.
    void endProgram();
    // A value of the page was changed (typed, picked, ticked, dropped or
    // calculated): the recovery copy follows.
    void edited();

  private:
    enum class Outcome { Done, Pending, Stopped };
    // On a read-only Book: says why nothing can be changed and returns true.
    bool refuseReadOnly();
    void startEdit();
    void setAddMode(bool on);
    void clearPage();
    void loadFields(const SiteFields &row);
    void loadMissingSymbol();
    Outcome trySave();
    Outcome storeOnce(GroupingsRegistered &registered);
    SiteFields pageValues(bool changedOnly) const;
    bool duplicateExists();
    bool refuseFieldText(int field, const QString &text);
    bool valuesRefused();
    void showIncomplete();
    void finishSaved(const GroupingsRegistered &registered);
    void copyUnits();
    // The Area picker lists the Areas of the Region picker's Region; `force`
    // reads them again even when the Region is the same.
    void followRegion(bool force = false);

    BookContext ctx_;
    SiteHost &host_;
    std::array<QString, kFieldCount> fields_;
    std::array<QString, kFieldCount> loaded_;
    std::array<bool, kCheckCount> checks_{};
    std::array<bool, kCheckCount> loadedChecks_{};
    std::array<QString, kPickerCount> pickers_;
    std::array<QStringList, kPickerCount> pickerLists_;
    QString areaListRegion_; // the Region whose Areas the Area picker lists
    std::array<QString, 2> units_;
    QStringList unitList_;
    std::array<QVariant, 2> syms_;
    std::array<QVariant, 2> loadedSyms_;
    std::array<QByteArray, 2> symbols_;
    std::array<bool, 2> symbolChanged_{};
    QByteArray sketch_;
    qint64 siteId_ = 0; // the stored site the page shows; 0 for none or a new site
    bool recordDirty_ = false;
    bool groupingEdit_ = false;
    qint64 savedBookmark_ = 0;
    int savedPosition_ = 0;
    // The text last refused on leaving its field: a save that follows before the
    // focus is back in a field (the click that left the field) does not show the
    // same message again.
    int refusedField_ = -1;
    QString refusedText_;
    // What a new site started with, to tell whether anything was typed since.
    std::array<QString, kFieldCount> startFields_;
    std::array<QString, kPickerCount> startPickers_;
    std::array<QString, 2> startUnits_;
};

} // namespace kelpo

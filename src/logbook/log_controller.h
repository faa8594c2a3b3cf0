#pragma once

#include "book/log.h"
#include "logbook/log_dat.h"
#include "platform/context.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QImage>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTime>
#include <QVariant>

#include <array>
#include <functional>
#include <vector>

namespace kelpo {

// The log window's entries and flows, without widgets: the entries of one site
// browsed one at a time (the entry record set), the values the window shows
// (the txtSite boxes bound to the entry, the date and time boxes written into
// the date and time columns when the entry is stored, the pickers and the
// catch picture), and Add/Save, Cancel, Close, the moves, the spin buttons,
// the pickers and Import Image. Messages and questions go through the prompt.
//
// An entry is stored only whole: a date or time that is no date or time of
// day, an end before the start or a number box holding no number is said and
// nothing is written, the entry staying pending as typed.
class LogController : public QObject {
    Q_OBJECT
  public:
    // txtSite(index): the boxes bound to the entry's columns.
    enum Field {
        Buddy = 0,
        DiveMaster = 1,
        Qty = 2,
        Catch = 3,
        Tackle = 4,
        Visibility = 5,
        WindDir = 6,
        WindSpeed = 7,
        Seas = 8,
        WaterTemp = 9,
        Skies = 10,
        AirTemp = 11,
        Moon = 12,
        Tide = 13,
        BarometerDir = 14,
        Barometer = 15,
        Notes = 16,
        RepetitiveGroup = 17,
    };
    static constexpr int kFieldCount = 18;
    // The date and time boxes that are not bound: txtDay, txtSTimeh, txtSTimem,
    // txtETimeh, txtETimem, txtBTimeh, txtBTimem.
    enum Box { Day = 0, StartHour, StartMinute, EndHour, EndMinute, BottomHour, BottomMinute };
    static constexpr int kBoxCount = 7;
    // SpinButton1(0..11): the day, the six time boxes, then quantity, wind
    // speed, water and air temperature and barometer reading.
    static constexpr int kSpinCount = 12;
    // The condition pickers cboVis, cboDir, cboSeas, cboSky, cboMoon, cboTide,
    // cboBar, in the order of LogPickerItems::Picker.
    static constexpr int kPickerCount = LogPickerItems::kPickerCount;

    // The Log column, tooltip and label of a bound box.
    static QString column(int field);
    static QString tooltip(int field);
    static QString label(int field);
    static QString boxName(int box);
    static QString boxTooltip(int box);
    // The bound box a condition picker writes into, and the picker's name.
    static int pickerField(int picker);
    static QString pickerName(int picker);
    // The month names of cboMonth, January to December.
    static const QStringList &monthNames();
    // The years cboYear offers: next year back to 1950 (any other year can be typed).
    static QStringList yearItems(const QDate &today);

    // The log of the site (Records.ID) in the open Book. Nothing is read until open().
    LogController(const BookContext &context, qint64 siteId, QObject *parent = nullptr);
    ~LogController() override;

    // Opening the window: reads the entries, the catch kinds and log.dat, then
    // shows the first entry, or starts a new one when the site has none. A
    // missing or unreadable log.dat leaves the condition pickers empty with one notice.
    void open(const QString &logDatPath);

    // --- What the window shows ---
    qint64 siteId() const { return siteId_; }
    // The site's name, read as the log opens.
    QString siteName() const { return siteName_; }
    // The ID of the entry shown; Null while a new entry is pending.
    QVariant logId() const;
    QString text(int field) const { return fields_.at(size_t(field)); }
    QString box(int box) const { return boxes_.at(size_t(box)); }
    // 1 to 12.
    int month() const { return month_; }
    QString year() const { return year_; }
    QStringList pickerItems(int picker) const { return pickers_.items.at(size_t(picker)); }
    QStringList catchItems() const { return catchKinds_; }
    // The picture of the catch kind the catch picker is on; null when none.
    QImage catchImage() const;
    QByteArray catchPicture() const { return picture_; }
    int count() const { return int(ids_.size()); }
    // The place of the entry shown among the site's entries (0-based); -1 while a new one is pending.
    int position() const { return addMode() ? -1 : pos_; }

    // --- State ---
    bool addMode() const { return ctx_.addMode; }
    bool logDirty() const { return logDirty_; }
    // Save shows its "save" picture.
    bool pending() const { return addMode() || logDirty_; }
    // The Book was opened read-only: the window shows the entries and takes no change.
    bool bookReadOnly() const { return ctx_.book.readOnly(); }
    QString readOnlyTooltip() const { return ReadOnlyTooltip(ctx_.book); }
    bool cancelEnabled() const { return cancelEnabled_; }
    // While an entry is being shown, picks made by showing it start no edit.
    bool showing() const { return showing_; }
    // The pending entry differs from what it started as (a new entry) or from
    // what is stored (an edit).
    bool hasChanges() const;

    // --- What the window forwards ---
    // The user changed a bound box, a date or time box, the month or the year.
    void setText(int field, const QString &text);
    void setBox(int box, const QString &text);
    void setMonth(int month);
    void setYear(const QString &year);
    // A date chosen from the calendar: month, day and year at once.
    void setDate(const QDate &date);
    // An item chosen in a condition picker: copied into its bound box.
    void pickCondition(int picker, const QString &item);
    // An item chosen in the catch picker: copied into the Catch box, its picture shown.
    void chooseCatch(const QString &kind);
    // Leaving the catch picker after typing into it.
    void leaveCatchPicker(const QString &typed);
    // SpinButton1(index) pressed up or down.
    void spin(int index, bool up);

    // --- Commands ---
    // btnSave: Save what is pending, or Add a new entry when nothing is.
    void addOrSave();
    // Stores what is pending; true when nothing is pending afterwards.
    bool save();
    // btnCancel.
    void cancel();
    // btnClose (and closing the window otherwise): a changed entry asks
    // "Save changes before closing?" (Yes saves, No drops the changes,
    // Cancel and Esc keep the window). True when the window may close; it
    // clears both flags.
    bool close();
    // The moves, through the entries in date order. A changed entry asks
    // "Save changes before moving to another entry?" as Close asks; the move
    // is refused when the answer keeps the entry or it cannot be stored.
    enum class Move { First, Prior, Next, Last };
    void move(Move where);
    // btnDelete: asks "Delete the log entry of June 14, 1997?" (default No)
    // and removes the stored entry; the next one is shown. A new entry is
    // not stored and has nothing to delete.
    void deleteEntry();
    bool canDelete() const { return !addMode() && count() > 0 && !bookReadOnly(); }
    // btnFish: a BMP, PNG or JPEG picture for the catch kind, stored scaled
    // down to at most kCatchPictureSide pixels (storedCatchPicture()).
    void importImage();

    // How a catch picture is stored: at most kCatchPictureSide pixels wide
    // and high, as JPEG of quality kCatchPictureQuality or as PNG, whichever
    // is smaller (PNG always for a see-through picture). Pictures stored
    // otherwise (full size, BMP) keep being shown.
    static constexpr int kCatchPictureSide = 1024;
    static constexpr int kCatchPictureQuality = 85;
    static QByteArray storedCatchPicture(const QImage &picture);
    // A date as the log names it in its questions: "June 14, 1997".
    static QString entryDateText(const QDate &date);

    // --- Proposals (log_proposal.cpp) ---
    // What the almanac gives for an entry's date and start time: the moon's
    // phase ("Waxing Gibbous") and the tide's state ("Rising", "High",
    // "Falling" or "Low"), either empty when it has none.
    struct Conditions {
        QString moon, tide;
    };
    using ConditionsSource = std::function<Conditions(const QDate &date, const QTime &start)>;
    void setConditionsSource(ConditionsSource source);
    // The text proposed for the Moon or the Tide box: only while that box is
    // empty and the date and the start time are a real day and time of day,
    // in the words of the box's picker where it has them (the Tide picker's
    // "Incoming", "High slack", "Outgoing", "Low slack"); "" otherwise.
    QString proposal(int field) const;
    // The proposal becomes the box's text, as if typed; false when there is none.
    bool acceptProposal(int field);

  signals:
    // Values changed other than by the user's typing (an entry shown, a new one started).
    void fieldsChanged();
    // AddMode, LogDirty, Cancel, the move buttons.
    void stateChanged();
    // The catch kinds changed.
    void listsChanged();
    void pictureChanged();

  private:
    // Typing and picking change nothing while an entry is being shown, and
    // never on a read-only Book.
    bool ignoring() const { return showing_ || bookReadOnly(); }
    struct Stored {
        QVariant date, start, end, bottom;
    };
    // Leaving the entry shown for another or closing: a changed entry asks
    // `question`. Stays: the entry stays as it is (Cancel, Esc, or it could
    // not be stored); NewDropped: a new entry was dropped; Stored: anything
    // else (stored, or its changes dropped).
    enum class Leaving { Stays, Stored, NewDropped };
    Leaving leaveEntry(const QString &question);
    void startNew(bool keepConditions);
    void showEntry();
    void changed();
    bool checkEntry(LogFields &out);
    bool refuse(const QString &text, const QString &title);
    bool storeEntry();
    void setCatchKind(const QString &kind);
    void setAddMode(bool on);
    LogFields valuesNow() const;

    BookContext ctx_;
    qint64 siteId_;
    QString siteName_;
    std::vector<qint64> ids_;
    int pos_ = -1;
    qint64 logBookmark_ = 0;
    bool logDirty_ = false;
    bool showing_ = false;
    bool cancelEnabled_ = true;
    std::array<QString, kFieldCount> fields_;
    std::array<QString, kBoxCount> boxes_;
    int month_ = 1;
    QString year_;
    // What a pending new entry started as, to tell whether anything was typed.
    std::array<QString, kFieldCount> startFields_;
    std::array<QString, kBoxCount> startBoxes_;
    int startMonth_ = 1;
    QString startYear_;
    LogPickerItems pickers_;
    QStringList catchKinds_;
    QString catchKind_; // the kind the catch picture belongs to; empty for none
    QByteArray picture_;
    ConditionsSource conditions_;
    mutable QDateTime proposedFor_; // the date and start time of the proposals kept
    mutable Conditions proposed_;
};

} // namespace kelpo

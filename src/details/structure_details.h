#pragma once

#include "book/details.h"
#include "platform/context.h"

#include <QDate>
#include <QString>

#include <array>
#include <optional>

namespace kelpo {

// The flows of "Site Structure Details" (frmSite): the structure facts of the
// site shown on the notebook page (a wreck or artificial reef), kept in its
// row of the Site table. The window binds its boxes to this and forwards
// typing, leaving a box and its buttons.
//
// AddMode (shared with the notebook's windows) means the site has no Site row
// yet and a new one is pending; DetailDirty that something changed since the
// last save. The dates are shown as MM/DD/YYYY: a four-digit year is the only
// form that tells a ship built in 1896 from one built in 1996; the Book keeps
// them as four-digit ISO dates.
class StructureDetails {
  public:
    // txtSite(index).
    enum Box { Description = 0, Cause = 1, SiteData = 2, Length = 3, Tons = 4 };
    static constexpr int kBoxCount = 5;
    // mskDates(index).
    enum DateBox { Built = 0, Salvaged = 1, Lost = 2 };
    static constexpr int kDateCount = 3;

    // The Site column, label, tooltip and longest text of each box (0: no limit).
    static QString column(int box);
    static QString label(int box);
    static QString tooltip(int box);
    static int maxLength(int box);
    static QString dateColumn(int date);
    static QString dateLabel(int date);
    // The form the date boxes show.
    static QString dateFormat() { return QStringLiteral("MM/dd/yyyy"); }
    static QString datesCaption() { return QStringLiteral("  Dates (MM/DD/YYYY)  "); }

    // A date box's text read as a date: a date (MM/DD/YYYY, M/D/YY and the
    // other forms a Book keeps; MMDDYYYY, the boxes' form typed without its
    // slashes), or a whole number of up to four digits taken as a year, which
    // becomes the first of January of it (85 is 1985, 1962 is 1962, 12 is
    // 2012). Nothing when the text is no date.
    static std::optional<QDate> readDateBox(const QString &text);

    explicit StructureDetails(const BookContext &context);
    ~StructureDetails();
    StructureDetails(const StructureDetails &) = delete;
    StructureDetails &operator=(const StructureDetails &) = delete;

    // Opening for a site: its row is read into the boxes, or, when it has none,
    // a new row is started (AddMode and DetailDirty set, the boxes empty).
    // False when the window cannot open: no site number, or the Book could not
    // be read (the error was reported).
    bool open(qint64 siteId);
    // The Book was opened read-only: the window shows the details and changes none.
    bool bookReadOnly() const { return ctx_.book.readOnly(); }
    QString readOnlyTooltip() const { return ReadOnlyTooltip(ctx_.book); }
    qint64 siteId() const { return siteId_; }
    // What lblid shows: the site's ID.
    QString idText() const { return QString::number(siteId_); }

    QString text(int box) const { return texts_.at(size_t(box)); }
    QString dateText(int date) const { return dates_.at(size_t(date)); }
    bool research() const { return research_; }
    bool addMode() const { return ctx_.addMode; }
    bool detailDirty() const { return detailDirty_; }

    // --- What the window forwards ---
    void setText(int box, const QString &text);
    void setDateText(int date, const QString &text);
    void setResearch(bool on);
    // Leaving a date box: a date is shown in the boxes' form; a year becomes
    // the first of January of it; anything else beeps and stays as typed
    // (Save refuses it).
    void leaveDate(int date);

    // --- Buttons ---
    // btnSave, only when DetailDirty: stores the row. True when it was stored
    // and the window is to close. A date box holding no date refuses the
    // whole row with a message ("... The structure details were not saved.").
    bool save();
    // The date box the last save refused; -1 when none.
    int refusedDate() const { return refusedDate_; }
    // btnCancel, only when DetailDirty: a new row empties the boxes and stays
    // pending; a stored row is read again from the Book.
    void cancel();
    // btnClose and closing the window: with DetailDirty, "Save changes before
    // closing?" (Yes saves, No drops the changes, Cancel and Esc keep the
    // window). True when the window may close; both flags are then cleared.
    // A refused or failed save keeps the window open with what was typed.
    bool close();

    // The common error report asked to end the program.
    bool endRequested() const { return endRequested_; }

  private:
    void load(const DetailFields &row);
    void clearBoxes();
    bool store();
    bool handle(const Error &e);

    BookContext ctx_;
    qint64 siteId_ = 0;
    std::array<QString, kBoxCount> texts_;
    std::array<QString, kDateCount> dates_;
    bool research_ = false;
    bool detailDirty_ = false;
    int refusedDate_ = -1;
    bool open_ = false;
    bool endRequested_ = false;
};

} // namespace kelpo

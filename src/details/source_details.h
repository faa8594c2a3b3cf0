#pragma once

#include "book/details.h"
#include "platform/context.h"

#include <QString>

#include <optional>

namespace kelpo {

// The flows of the "Source" window (frmSource): the entry of the Source table
// that the site's Source field names, its name, phone and notes shown
// read-only. The entries are kept from here too: Edit opens the phone and
// notes of the entry shown for changes; a site whose Source names no entry
// offers Add, which makes an entry of that name. The name itself is not
// changed here: it is what the sites refer to, and it changes with the site's
// Source field on the site page.
class SourceDetails {
  public:
    enum class Mode { Viewing, Editing, Adding };

    explicit SourceDetails(const BookContext &context);

    // Reads the entry the site's Source names (matched as itself,
    // case-insensitively). False when the Book could not be read (the error
    // was reported).
    bool open(const QString &siteSource);

    // What lblName and lblPhone show: the entry's name and phone, "No Name"
    // and "No Phone" without an entry (and while one is being added, its name).
    QString nameText() const;
    QString phoneText() const;
    // What tbxNotes shows.
    QString notesText() const;
    // The site's Source field as it was given.
    QString siteSource() const { return siteSource_; }
    bool found() const { return entry_.has_value(); }

    Mode mode() const { return mode_; }
    // The site names a source the table lacks: Add is offered.
    // The Book was opened read-only: the window shows the source, Edit and Add are off.
    bool bookReadOnly() const { return ctx_.book.readOnly(); }
    QString readOnlyTooltip() const { return ReadOnlyTooltip(ctx_.book); }
    bool canAdd() const { return mode_ == Mode::Viewing && !entry_ && !siteSource_.trimmed().isEmpty(); }
    bool canEdit() const { return mode_ == Mode::Viewing && entry_.has_value(); }
    // Something was typed since Edit or Add began.
    bool dirty() const;

    // --- Buttons and typing ---
    void startEdit();
    void startAdd();
    void setPhone(const QString &text);
    void setNotes(const QString &text);
    // Stores the entry; true when stored (the window shows it, read-only again).
    bool save();
    // Leaves Edit or Add; what was typed goes.
    void cancel();
    // Closing the window: typed changes ask "Save changes before closing?"
    // (Yes saves, No drops them, Cancel and Esc keep the window). True when
    // the window may close; a failed save keeps it open.
    bool close();

    bool endRequested() const { return endRequested_; }

  private:
    bool handle(const Error &e);
    bool read();

    BookContext ctx_;
    QString siteSource_;
    std::optional<SourceEntry> entry_;
    Mode mode_ = Mode::Viewing;
    QString phone_; // while editing or adding
    QString notes_;
    bool endRequested_ = false;
};

} // namespace kelpo

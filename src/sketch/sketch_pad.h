#pragma once

#include "platform/context.h"
#include "sketch/sketch_model.h"

#include <QByteArray>
#include <QImage>
#include <QString>

namespace kelpo {

// The flows of the sketch pad frmSketch around its picture: loading the site's
// sketch from the Book, Save, the question on closing, Rotate's input box,
// Import, Paste and Clear, with their messages. The window binds its controls
// to it and to its model; the clipboard stays with the window.
class SketchPad {
  public:
    static const QString kCaption; // "Sketch Pad Ver.1.2"

    SketchPad(const BookContext &context, qint64 siteId);

    // Reads the site's sketch; false (after a message) when the site is not in
    // the Book. A picture that cannot be shown is kept in the Book as it is
    // until a drawing is saved over it, and the pad says so.
    bool open();
    SketchModel &model() { return model_; }
    const SketchModel &model() const { return model_; }
    qint64 siteId() const { return siteId_; }
    QString siteName() const { return siteName_; }
    // The Book was opened read-only: the pad shows and prints the sketch, Save is off.
    bool bookReadOnly() const { return ctx_.book.readOnly(); }
    QString readOnlyTooltip() const { return ReadOnlyTooltip(ctx_.book); }
    // The stored picture could not be decoded (and is still in the Book).
    bool undecodable() const { return undecodable_; }

    // Save: the picture into the site's Page field as PNG. False when it
    // could not be stored: after the "Save Error" message, or after the plain
    // words of a Book that cannot be written now (read-only, locked, full or
    // failing disk), where Retry saves again; the drawing stays on the pad.
    bool save();
    // Close: a modified picture asks "Save changes before closing?"; Yes
    // saves, No drops the drawing. False when the window should stay open
    // (Cancel, Esc, or the save failed).
    bool close();
    // Image > Rotate: asks for the angle and turns the marked area; returns
    // the turned part (for the clipboard), null when nothing was turned.
    QImage rotate();
    // Edit > Paste of the clipboard's picture (null: "Invalid data on the clipboard").
    void paste(const QImage &clipboard);
    // Image > Import: a picture file chosen in the open dialog becomes the picture.
    void import();
    // Edit > Clear.
    void clear();

  private:
    // The message of a save that failed for any other reason than a Book
    // that cannot be written now.
    void saveError(const Error &e);

    BookContext ctx_;
    qint64 siteId_;
    QString siteName_;
    SketchModel model_;
    bool undecodable_ = false;
};

} // namespace kelpo

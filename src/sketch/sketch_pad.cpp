#include "sketch/sketch_pad.h"

#include "book/sketch_page.h"
#include "platform/number_text.h"

#include <QImageReader>

namespace kelpo {

const QString SketchPad::kCaption = QStringLiteral("Sketch Pad Ver.1.2");

SketchPad::SketchPad(const BookContext &context, qint64 siteId) : ctx_(context), siteId_(siteId) {}

bool SketchPad::open()
{
    BusyPointer busy(ctx_.prompt);
    std::optional<SketchPage> page;
    try {
        page = ReadSketchPage(ctx_.book, siteId_);
    } catch (const Error &e) {
        reportError(ctx_, e);
        return false;
    }
    if (!page) {
        ctx_.prompt.beep();
        ctx_.prompt.message(QStringLiteral("This site is no longer in the Book."), kCaption, Prompt::Icon::Information);
        return false;
    }
    siteName_ = page->name;
    undecodable_ = model_.load(page->picture) == SketchModel::Loaded::Undecodable;
    if (undecodable_) {
        ctx_.prompt.message(lines({QStringLiteral("The sketch of this site is stored in a form"),
                                   QStringLiteral("the Sketch Pad cannot show. It stays in the Book"),
                                   QStringLiteral("as it is unless you save a new drawing over it.")}),
                            kCaption, Prompt::Icon::Information);
    }
    return true;
}

bool SketchPad::save()
{
    BusyPointer busy(ctx_.prompt);
    model_.undoZoom();
    for (;;) {
        try {
            WriteSketchPage(ctx_.book, siteId_, model_.pngBytes());
            break;
        } catch (const Error &e) {
            // A Book that cannot be written now is said as such; the drawing stays on the pad.
            if (writeFailureOf(e.number()) == WriteFailure::None) {
                saveError(e);
                return false;
            }
            if (reportError(ctx_, e) != ErrorResponse::Retry)
                return false;
        }
    }
    model_.setModified(false);
    undecodable_ = false;
    return true;
}

void SketchPad::saveError(const Error &e)
{
    ctx_.prompt.beep();
    ctx_.prompt.message(lines({QStringLiteral("An error occured while saving the image."),
                               QStringLiteral("Try making the image smaller, or reduce"),
                               QStringLiteral("the color scale of imported images.")}),
                        QStringLiteral("Save Error ") + SignedNumberText(e.number()), Prompt::Icon::Information);
}

bool SketchPad::close()
{
    if (!model_.modified())
        return true;
    ctx_.prompt.beep();
    switch (ctx_.prompt.message(QStringLiteral("Save changes before closing?"), QStringLiteral("Save Record?"),
                                Prompt::Icon::Question, Prompt::Buttons::YesNoCancel)) {
    case Prompt::Answer::Yes:
        return save();
    case Prompt::Answer::No:
        return true;
    default:
        return false; // Cancel and Esc: the pad stays open with the drawing
    }
}

QImage SketchPad::rotate()
{
    if (!model_.marked())
        return {};
    const QString answer = ctx_.prompt.input(QStringLiteral("Enter degrees of rotation (0 to 360)"),
                                             QStringLiteral("Rotate Selected Area"), QStringLiteral("180"));
    if (answer.trimmed().isEmpty())
        return {};
    bool ok = false;
    const double degrees = answer.trimmed().toDouble(&ok);
    if (!ok || degrees < 0 || degrees > 360) {
        ctx_.prompt.beep();
        ctx_.prompt.message(QStringLiteral("Invalid Entry. Action aborted."), QStringLiteral("Rotate Selected Area"),
                            Prompt::Icon::Information);
        return {};
    }
    const int whole = int(std::lround(degrees));
    if (whole == 0 || whole == 360)
        return {};
    BusyPointer busy(ctx_.prompt);
    return model_.rotateMarked(whole);
}

void SketchPad::paste(const QImage &clipboard)
{
    if (clipboard.isNull()) {
        ctx_.prompt.message(QStringLiteral("Invalid data on the clipboard"), kCaption, Prompt::Icon::Information);
        model_.unmark();
        return;
    }
    BusyPointer busy(ctx_.prompt);
    model_.paste(clipboard);
}

void SketchPad::import()
{
    const QString path = ctx_.prompt.openFile(QStringLiteral("Select a BMP Image file to Import"),
                                              QStringLiteral("Bmp File (*.bmp)|*.bmp|Pictures (*.png;*.jpg;*.jpeg)|"
                                                             "*.png;*.jpg;*.jpeg|All Files (*.*)|*.*"),
                                              QString());
    if (path.isEmpty())
        return;
    BusyPointer busy(ctx_.prompt);
    QImageReader reader(path);
    const QImage picture = reader.read();
    if (picture.isNull()) {
        ctx_.prompt.beep();
        ctx_.prompt.message(lines({QStringLiteral("The file cannot be read as a picture:"), path}), kCaption,
                            Prompt::Icon::Information);
        return;
    }
    model_.importImage(picture);
}

void SketchPad::clear()
{
    BusyPointer busy(ctx_.prompt);
    model_.clear();
}

} // namespace kelpo

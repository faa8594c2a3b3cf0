#include "details/source_details.h"

namespace kelpo {

SourceDetails::SourceDetails(const BookContext &context) : ctx_(context) {}

bool SourceDetails::handle(const Error &e)
{
    switch (reportError(ctx_, e)) {
    case ErrorResponse::Retry:
        return true;
    case ErrorResponse::End:
        endRequested_ = true;
        return false;
    default:
        return false;
    }
}

bool SourceDetails::read()
{
    for (;;) {
        try {
            BusyPointer busy(ctx_.prompt);
            entry_ = FindSource(ctx_.book, siteSource_);
            return true;
        } catch (const Error &e) {
            if (!handle(e))
                return false;
        }
    }
}

bool SourceDetails::open(const QString &siteSource)
{
    siteSource_ = siteSource;
    mode_ = Mode::Viewing;
    return read();
}

QString SourceDetails::nameText() const
{
    if (mode_ == Mode::Adding)
        return siteSource_;
    return entry_ ? entry_->name : QStringLiteral("No Name");
}

QString SourceDetails::phoneText() const
{
    if (mode_ != Mode::Viewing)
        return phone_;
    return entry_ ? entry_->phone : QStringLiteral("No Phone");
}

QString SourceDetails::notesText() const
{
    if (mode_ != Mode::Viewing)
        return notes_;
    return entry_ ? entry_->notes : QString();
}

bool SourceDetails::dirty() const
{
    switch (mode_) {
    case Mode::Editing:
        return phone_ != entry_->phone || notes_ != entry_->notes;
    case Mode::Adding:
        return true; // the entry itself is what is new
    default:
        return false;
    }
}

void SourceDetails::startEdit()
{
    if (!canEdit() || bookReadOnly())
        return;
    mode_ = Mode::Editing;
    phone_ = entry_->phone;
    notes_ = entry_->notes;
}

void SourceDetails::startAdd()
{
    if (!canAdd() || bookReadOnly())
        return;
    mode_ = Mode::Adding;
    phone_.clear();
    notes_.clear();
}

void SourceDetails::setPhone(const QString &text)
{
    if (mode_ != Mode::Viewing)
        phone_ = text;
}

void SourceDetails::setNotes(const QString &text)
{
    if (mode_ != Mode::Viewing)
        notes_ = text;
}

bool SourceDetails::save()
{
    if (mode_ == Mode::Viewing)
        return false;
    for (;;) {
        try {
            BusyPointer busy(ctx_.prompt);
            Transaction tx(ctx_.book);
            // An entry of the name made meanwhile (another window, another tool) is the one changed.
            const std::optional<SourceEntry> now =
                FindSource(ctx_.book, mode_ == Mode::Adding ? siteSource_ : entry_->name);
            if (now)
                UpdateSource(ctx_.book, now->row, phone_, notes_);
            else
                AddSource(ctx_.book, mode_ == Mode::Adding ? siteSource_ : entry_->name, phone_, notes_);
            tx.commit();
            break;
        } catch (const Error &e) {
            if (!handle(e))
                return false;
        }
    }
    mode_ = Mode::Viewing;
    if (!read())
        return false;
    return true;
}

void SourceDetails::cancel()
{
    mode_ = Mode::Viewing;
    phone_.clear();
    notes_.clear();
}

bool SourceDetails::close()
{
    if (dirty() && !endRequested_) {
        ctx_.prompt.beep();
        switch (ctx_.prompt.message(QStringLiteral("Save changes before closing?"), QStringLiteral("Save Record?"),
                                    Prompt::Icon::Question, Prompt::Buttons::YesNoCancel)) {
        case Prompt::Answer::Yes:
            if (!save() && !endRequested_)
                return false;
            break;
        case Prompt::Answer::No:
            break;
        default:
            return false; // Cancel and Esc: the window stays with what was typed
        }
    }
    cancel();
    return true;
}

} // namespace kelpo

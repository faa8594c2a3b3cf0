#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace kelpo {

// Every message, question, input box, file dialog, beep and busy pointer of the
// system goes through this interface, which the flows receive in their context.
// The program gives them a Qt implementation, kelpo-cli one that writes to its
// error stream, tests a scripted one that records what was shown and answers in order.
class Prompt {
  public:
    enum class Icon { None, Critical, Question, Warning, Information };
    // YesNoDefaultNo: a question whose Enter and Escape answer No (deleting).
    // RestoreDiscard: "Restore" answers Yes, "Discard" answers No; a box closed
    // without either answers Cancel.
    enum class Buttons { Ok, OkCancel, YesNo, YesNoCancel, RetryCancel, YesNoDefaultNo, RestoreDiscard };
    enum class Answer { Ok, Cancel, Yes, No, Retry };

    virtual ~Prompt() = default;

    virtual void beep() = 0;
    virtual Answer message(const QString &text, const QString &title, Icon icon, Buttons buttons = Buttons::Ok) = 0;
    // A question whose default button (the one Enter presses) gives
    // `defaultAnswer`: a question whose Yes destroys something defaults to No.
    // A prompt without buttons to press answers it as message().
    virtual Answer question(const QString &text, const QString &title, Icon icon, Buttons buttons,
                            [[maybe_unused]] Answer defaultAnswer)
    {
        return message(text, title, icon, buttons);
    }
    // What pressing Esc (or closing the box) answers: Cancel where the box has
    // it, else No, else Ok. Questions about unsaved changes therefore offer
    // Yes/No/Cancel, so that Esc keeps the window and what was typed.
    static Answer escapeAnswer(Buttons buttons);
    // Returns the typed text, or "" when the user cancels.
    virtual QString input(const QString &text, const QString &title, const QString &defaultText) = 0;
    // File dialogs take a classic filter ("Site Files (*.mdb)|*.mdb|All Files (*.*)|*.*")
    // and return the chosen path with blanks trimmed, or "" when the user cancels.
    virtual QString openFile(const QString &title, const QString &filter, const QString &folder) = 0;
    virtual QString saveFile(const QString &title, const QString &filter, const QString &folder) = 0;
    // A choice among items, with OK and Cancel: option buttons when one item
    // is to be chosen, check boxes when `several` may be. Returns the indexes
    // chosen in ascending order, or nothing when the user cancels; `chosen`
    // are the ones marked at first. A prompt without a user keeps those.
    virtual std::optional<QList<int>> choose(const QString &text, const QString &title, const QStringList &items,
                                             const QList<int> &chosen, bool several)
    {
        Q_UNUSED(text);
        Q_UNUSED(title);
        Q_UNUSED(items);
        Q_UNUSED(several);
        return chosen;
    }
    // The common error report has answered that the failure numbered
    // `number` ends the program. Nothing to do for the program itself; the
    // scripted prompt of the tests fails a test in which a failed write ends it.
    virtual void programEnds(int /*number*/, const QString & /*text*/) {}

  protected:
    // Shows (true) or hides (false) the hourglass pointer. Only BusyPointer
    // calls it: on as its first guard starts, off as its last one ends.
    virtual void setBusy(bool busy) = 0;

  private:
    friend class BusyPointer;
    int busyDepth_ = 0;
};

// The hourglass pointer for the life of the guard, normal again at every exit
// of its scope, also on failure. Guards nest: the pointer is normal once the
// outermost one ends. Prompts show the normal pointer while a dialog waits for
// the user.
class BusyPointer {
  public:
    explicit BusyPointer(Prompt &prompt) : prompt_(prompt)
    {
        if (prompt_.busyDepth_++ == 0)
            prompt_.setBusy(true);
    }
    ~BusyPointer()
    {
        if (--prompt_.busyDepth_ == 0)
            prompt_.setBusy(false);
    }
    BusyPointer(const BusyPointer &) = delete;
    BusyPointer &operator=(const BusyPointer &) = delete;

  private:
    Prompt &prompt_;
};

// The line break that joins the lines of multi-line messages.
inline const QString kLineBreak = QStringLiteral("\n");

// Joins message lines with the line break text.
QString lines(std::initializer_list<QString> parts);

// A count with its noun in the form the count takes: "1 site", "4 sites".
QString counted(qint64 count, const QString &one, const QString &many);

// What a button or menu command of a feature still to come says when used:
// "<feature> is not available in this version of Kelpo yet." Each caller names
// its feature, so the call goes away with the feature's own window.
void NotYetAvailable(Prompt &prompt, const QString &feature);
QString NotYetAvailableText(const QString &feature);

} // namespace kelpo

#pragma once

#include <QString>

namespace kelpo {

// Every message, question, input box, file dialog, beep and busy pointer of the
// system goes through this interface. The windows install a Qt implementation;
// tests install a scripted one that records what was shown and answers in order.
class Prompt {
public:
    enum class Icon { None, Critical, Question, Warning, Information };
    enum class Buttons { Ok, OkCancel, YesNo, YesNoCancel, RetryCancel };
    enum class Answer { Ok, Cancel, Yes, No, Retry };

    virtual ~Prompt() = default;

    virtual void beep() = 0;
    virtual Answer message(const QString &text, const QString &title, Icon icon, Buttons buttons = Buttons::Ok) = 0;
    // Returns the typed text, or "" when the user cancels.
    virtual QString input(const QString &text, const QString &title, const QString &defaultText) = 0;
    // File dialogs take a classic filter ("Site Files (*.mdb)|*.mdb|All Files (*.*)|*.*")
    // and return the chosen path with blanks trimmed, or "" when the user cancels.
    virtual QString openFile(const QString &title, const QString &filter, const QString &folder) = 0;
    virtual QString saveFile(const QString &title, const QString &filter, const QString &folder) = 0;
    // The hourglass pointer; nested calls are not counted, the last call wins.
    virtual void setBusy(bool busy) = 0;
};

// The prompt the system talks to. Always set: a silent default answers OK/Yes
// until the program or a test installs its own.
Prompt &prompt();
void setPrompt(Prompt *p);

// What a button or menu command of a feature still to come says when used:
// "<feature> is not available in this version of Kelpo yet." Each caller names
// its feature, so the call goes away with the feature's own window.
void NotYetAvailable(const QString &feature);
QString NotYetAvailableText(const QString &feature);

} // namespace kelpo

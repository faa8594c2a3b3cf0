#pragma once

#include "platform/prompt.h"
#include "platform/wait.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace kelpo::test {

// A prompt for tests: records every message and answers questions, inputs and
// file dialogs from queues filled by the test. An empty queue gives the cautious
// answer (No, Cancel, ""); Escape in the queue answers as Esc does. It fails the test that leaves the busy pointer on.
class ScriptedPrompt final : public Prompt {
  public:
    struct Shown {
        QString text;
        QString title;
        Icon icon;
        Buttons buttons;
        // The answer Enter gives, when the question names one.
        std::optional<Answer> defaultAnswer = std::nullopt;
    };
    // An answer in `answers` that presses Esc: the question gets what the
    // real dialog answers to Esc for the buttons it shows.
    static constexpr Answer Escape = static_cast<Answer>(-1);

    ScriptedPrompt();
    ~ScriptedPrompt() override;

    QList<Shown> shown;
    int beeps = 0;
    QList<Answer> answers;
    QStringList inputs;
    QStringList inputTexts;    // the text of each input box asked
    QStringList inputDefaults; // the answer each input box offered
    QStringList files;
    QStringList dialogTitles;
    QStringList dialogFolders; // the folder each file dialog starts in
    // Each choice offered, and the answers given to them in order (nothing:
    // Cancel, also when the queue is empty).
    struct Choice {
        QString text;
        QString title;
        QStringList items;
        QList<int> chosen;
        bool several;
    };
    QList<Choice> choices;
    QList<std::optional<QList<int>>> chooseAnswers;
    // The failures the error report answered with the end of the program. A
    // write that fails for a reason the user can act on (read-only, locked,
    // disk full, disk error) must never end it: that fails the test at once.
    QList<int> programEnded;
    // The busy pointer is on; how often it was turned on.
    bool busy = false;
    int busyShown = 0;

    // Called with each message as it is shown, before it is answered (a test
    // takes a fault away before it answers Retry).
    std::function<void(const Shown &)> onMessage;

    // The last message shown, or an empty one.
    Shown last() const;
    // True when some message's title equals the text.
    bool sawTitle(const QString &title) const;
    void clear();

    void beep() override;
    Answer message(const QString &text, const QString &title, Icon icon, Buttons buttons) override;
    Answer question(const QString &text, const QString &title, Icon icon, Buttons buttons,
                    Answer defaultAnswer) override;
    QString input(const QString &text, const QString &title, const QString &defaultText) override;
    QString openFile(const QString &title, const QString &filter, const QString &folder) override;
    QString saveFile(const QString &title, const QString &filter, const QString &folder) override;
    std::optional<QList<int>> choose(const QString &text, const QString &title, const QStringList &items,
                                     const QList<int> &chosen, bool several) override;
    void programEnds(int number, const QString &text) override;

  protected:
    void setBusy(bool on) override;
};

// A wait window for tests: records the texts shown and can press Cancel (set
// its cancel token) after a given number of progress lines.
class ScriptedWait final : public Wait {
  public:
    QStringList headlines;
    QStringList progress;
    QStringList progress2;
    bool visible = false;
    int cancelAfterLines = -1;
    TutorialAnswer tutorial;
    int tutorialOffers = 0;

    void showText(const QString &headline) override;
    void setLine(const QString &line) override;
    void setLine2(const QString &line) override { progress2.append(line); }
    void setCancel(bool, const QString &) override {}
    void close() override;
    TutorialAnswer offerTutorial(const QString &, const QString &) override;
};

} // namespace kelpo::test

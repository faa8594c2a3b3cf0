#include "support/scripted_prompt.h"

#include "platform/error.h"

#include <QtTest>

namespace kelpo::test {

ScriptedPrompt::ScriptedPrompt() = default;

ScriptedPrompt::~ScriptedPrompt()
{
    if (busy)
        QTest::qFail("the busy pointer was left on", __FILE__, __LINE__);
}

void ScriptedPrompt::setBusy(bool on)
{
    if (on && !busy)
        ++busyShown;
    busy = on;
}

ScriptedPrompt::Shown ScriptedPrompt::last() const
{
    return shown.isEmpty() ? Shown{{}, {}, Icon::None, Buttons::Ok} : shown.last();
}

bool ScriptedPrompt::sawTitle(const QString &title) const
{
    for (const Shown &s : shown)
        if (s.title == title)
            return true;
    return false;
}

void ScriptedPrompt::clear()
{
    shown.clear();
    beeps = 0;
}

void ScriptedPrompt::beep() { ++beeps; }

Prompt::Answer ScriptedPrompt::message(const QString &text, const QString &title, Icon icon, Buttons buttons)
{
    shown.append({text, title, icon, buttons});
    if (onMessage)
        onMessage(shown.last());
    if (buttons == Buttons::Ok)
        return Answer::Ok;
    if (!answers.isEmpty()) {
        const Answer a = answers.takeFirst();
        return a == Escape ? escapeAnswer(buttons) : a;
    }
    return buttons == Buttons::YesNo || buttons == Buttons::YesNoDefaultNo ? Answer::No : Answer::Cancel;
}

Prompt::Answer ScriptedPrompt::question(const QString &text, const QString &title, Icon icon, Buttons buttons,
                                        Answer defaultAnswer)
{
    const Answer a = message(text, title, icon, buttons);
    shown.last().defaultAnswer = defaultAnswer;
    return a;
}

QString ScriptedPrompt::input(const QString &text, const QString &title, const QString &defaultText)
{
    dialogTitles.append(title);
    inputTexts.append(text);
    inputDefaults.append(defaultText);
    return inputs.isEmpty() ? QString() : inputs.takeFirst();
}

QString ScriptedPrompt::openFile(const QString &title, const QString &, const QString &folder)
{
    dialogTitles.append(title);
    dialogFolders.append(folder);
    return files.isEmpty() ? QString() : files.takeFirst().trimmed();
}

QString ScriptedPrompt::saveFile(const QString &title, const QString &, const QString &folder)
{
    dialogTitles.append(title);
    dialogFolders.append(folder);
    return files.isEmpty() ? QString() : files.takeFirst().trimmed();
}

std::optional<QList<int>> ScriptedPrompt::choose(const QString &text, const QString &title, const QStringList &items,
                                                 const QList<int> &chosen, bool several)
{
    choices.append({text, title, items, chosen, several});
    return chooseAnswers.isEmpty() ? std::nullopt : chooseAnswers.takeFirst();
}

void ScriptedPrompt::programEnds(int number, const QString &text)
{
    programEnded.append(number);
    if (writeFailureOf(number) != WriteFailure::None)
        QTest::qFail(qPrintable(QStringLiteral("a failed write ended the program: %1 (%2)").arg(text).arg(number)),
                     __FILE__, __LINE__);
}

void ScriptedWait::showText(const QString &headline)
{
    headlines.append(headline);
    visible = true;
}

void ScriptedWait::setLine(const QString &line)
{
    progress.append(line);
    if (cancelAfterLines >= 0 && progress.size() >= cancelAfterLines)
        cancelToken().request();
}

void ScriptedWait::close() { visible = false; }

Wait::TutorialAnswer ScriptedWait::offerTutorial(const QString &, const QString &)
{
    ++tutorialOffers;
    return tutorial;
}

} // namespace kelpo::test

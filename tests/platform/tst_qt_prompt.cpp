// The prompt on Qt's dialogs, answered with the keyboard as a user answers it.
#include "platform/qt_prompt.h"

#include <QApplication>
#include <QInputDialog>
#include <QMessageBox>
#include <QTimer>
#include <QtTest>

#include <optional>

using kelpo::Prompt;
using kelpo::QtPrompt;
using Answer = Prompt::Answer;
using Buttons = Prompt::Buttons;

Q_DECLARE_METATYPE(std::optional<Answer>)

namespace {

// Presses `key` in the dialog that opens next, on its focused control.
void pressInNextDialog(Qt::Key key, bool &seen)
{
    QTimer::singleShot(0, [key, &seen] {
        QWidget *dialog = QApplication::activeModalWidget();
        if (!dialog)
            return;
        seen = true;
        QWidget *focus = dialog->focusWidget();
        QTest::keyClick(focus ? focus : dialog, key);
    });
}

} // namespace

class TestQtPrompt : public QObject {
    Q_OBJECT

  private slots:
    // Esc answers as escapeAnswer() says (so a Yes/No/Cancel question is
    // Cancelled, never answered No), and Enter gives the default asked for.
    void keysAnswer_data()
    {
        QTest::addColumn<Buttons>("buttons");
        QTest::addColumn<Qt::Key>("key");
        QTest::addColumn<std::optional<Answer>>("defaultAnswer");
        QTest::addColumn<Answer>("answer");
        const std::optional<Answer> none;
        QTest::newRow("yes/no/cancel, esc") << Buttons::YesNoCancel << Qt::Key_Escape << none << Answer::Cancel;
        QTest::newRow("yes/no, esc") << Buttons::YesNo << Qt::Key_Escape << none << Answer::No;
        QTest::newRow("ok/cancel, esc") << Buttons::OkCancel << Qt::Key_Escape << none << Answer::Cancel;
        QTest::newRow("retry/cancel, esc") << Buttons::RetryCancel << Qt::Key_Escape << none << Answer::Cancel;
        QTest::newRow("ok, esc") << Buttons::Ok << Qt::Key_Escape << none << Answer::Ok;
        QTest::newRow("yes/no, enter") << Buttons::YesNo << Qt::Key_Return << none << Answer::Yes;
        QTest::newRow("yes/no default no, enter")
            << Buttons::YesNo << Qt::Key_Return << std::optional<Answer>(Answer::No) << Answer::No;
        QTest::newRow("yes/no default no, space on it")
            << Buttons::YesNo << Qt::Key_Space << std::optional<Answer>(Answer::No) << Answer::No;
    }
    void keysAnswer()
    {
        QFETCH(Buttons, buttons);
        QFETCH(Qt::Key, key);
        QFETCH(std::optional<Answer>, defaultAnswer);
        QFETCH(Answer, answer);
        QtPrompt prompt;
        bool seen = false;
        pressInNextDialog(key, seen);
        const Answer got = defaultAnswer ? prompt.question(QStringLiteral("Delete it?"), QStringLiteral("Question"),
                                                           Prompt::Icon::Question, buttons, *defaultAnswer)
                                         : prompt.message(QStringLiteral("Save it?"), QStringLiteral("Question"),
                                                          Prompt::Icon::Question, buttons);
        QVERIFY(seen);
        QCOMPARE(got, answer);
    }

    // A message box with a short text is as wide as its title needs.
    void messageBoxFitsItsTitle()
    {
        QtPrompt prompt;
        int width = 0;
        int needed = 0;
        QTimer::singleShot(0, [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box)
                return;
            width = box->width();
            QFont bold = box->font();
            bold.setBold(true);
            needed = QFontMetrics(bold).horizontalAdvance(box->windowTitle());
            box->accept();
        });
        prompt.message(QStringLiteral("None."), QStringLiteral("No Data Anywhere to Plot at All"),
                       Prompt::Icon::Information, Buttons::Ok);
        QVERIFY(needed > 0);
        QVERIFY2(width > needed, qPrintable(QStringLiteral("%1 <= %2").arg(width).arg(needed)));
    }

    // An input box is wide enough for its title to show whole beside the
    // frame's buttons ("Latitude Center" was cut to "Latitu...Center"), and
    // of fixed size, as a message box is.
    void inputBoxFitsItsTitle()
    {
        QtPrompt prompt;
        int width = 0;
        int needed = 0;
        bool fixedSize = false;
        QTimer::singleShot(0, [&] {
            auto *dialog = qobject_cast<QInputDialog *>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            width = dialog->width();
            QFont bold = dialog->font();
            bold.setBold(true);
            needed = QFontMetrics(bold).horizontalAdvance(QStringLiteral("A Much Longer Title Of An Input Box"));
            fixedSize = dialog->minimumSize() == dialog->maximumSize();
            dialog->reject();
        });
        QCOMPARE(prompt.input(QStringLiteral("Enter:"), QStringLiteral("A Much Longer Title Of An Input Box"),
                              QStringLiteral("1")),
                 QString());
        QVERIFY(needed > 0);
        QVERIFY2(width > needed, qPrintable(QStringLiteral("%1 <= %2").arg(width).arg(needed)));
        QVERIFY(fixedSize); // no resize strip under it
    }
};

QTEST_MAIN(TestQtPrompt)
#include "tst_qt_prompt.moc"

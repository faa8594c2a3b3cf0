// The question every editing window asks when it is closed with a change:
// "Save changes before closing?" with Yes, No and Cancel, Esc being Cancel.
// Each window is opened from the sample Book's site page, changed as a user
// changes it and closed with Esc; the Book is then read back.
#include "app/main_window.h"
#include "book/book_file.h"
#include "book/book_session.h"
#include "notebook/notebook_controller.h"
#include "notebook/notebook_window.h"
#include "notebook/site_page.h"
#include "platform/settings.h"
#include "support/book_fixture.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QTimer>
#include <QtTest>

#include <functional>
#include <memory>

using namespace kelpo;
using Answer = Prompt::Answer;

namespace {

// The program on a copy of the sample Book, its main window shown at 1024x768.
struct Program {
    test::BookFixture fx;
    test::ScriptedPrompt &prompt = fx.prompt;
    BookSession session{fx.context()};
    std::unique_ptr<MainWindow> window;
    QString book;

    Program()
    {
        fx.folder.copyShipped(book::kTemplateFile);
        fx.folder.copyShipped(QStringLiteral("log.dat"));
        book = fx.folder.copyShipped(book::kSampleBook);
        ReadSettings(fx.settings, fx.prompt);
        window = std::make_unique<MainWindow>(fx.context(), session);
        session.StartupChooseBook();
        window->resize(1024, 768);
        window->show();
        QApplication::processEvents();
    }
    ~Program() { window.reset(); }
    QAbstractButton *pageButton(const QString &name) const
    {
        return window->notebook()->sitePage()->findChild<QAbstractButton *>(name);
    }
    QString stored(const QString &sql) const { return Database::open(book)->scalar(sql).toString(); }
};

// A window as the table drives it: the site it is opened on, its button on
// the site page, what a user changes in it, and what the Book holds before
// and after the change is saved.
struct Window {
    qint64 site;
    QString button;
    std::function<void(QDialog *)> change;
    QString sql;
    QString before;
    QString after;
};

void typeAtEnd(QDialog *d, const QString &box, const QString &text)
{
    auto *le = d->findChild<QLineEdit *>(box);
    QVERIFY2(le, qPrintable(box));
    le->setFocus();
    QApplication::processEvents();
    QTest::keyClick(le, Qt::Key_End);
    QTest::keyClicks(le, text);
}

Window window(const QString &name)
{
    if (name == QLatin1String("structure"))
        return {4,
                "btnSite",
                [](QDialog *d) { typeAtEnd(d, "txtSite(1)", "X"); },
                "SELECT Cause FROM Site WHERE ID = 4",
                "Target practice",
                "Target practiceX"};
    if (name == QLatin1String("source"))
        return {1,
                "btnSource",
                [](QDialog *d) {
                    d->findChild<QAbstractButton *>("btnEdit")->click();
                    typeAtEnd(d, "tbxPhone", "9");
                },
                "SELECT Phone FROM Source WHERE Source = 'County reef program'",
                "555-0178",
                "555-01789"};
    if (name == QLatin1String("sketch"))
        return {3,
                "btnSketch",
                [](QDialog *d) {
                    for (QAction *a : d->findChildren<QAction *>())
                        if (a->objectName() == QLatin1String("mnu_Edit_Clear"))
                            a->trigger();
                },
                "SELECT coalesce(length(Page), 0) > 0 FROM Records WHERE ID = 3",
                "0",
                "1"};
    return {
        1,         "btnLog",  [](QDialog *d) { typeAtEnd(d, "txtSite(0)", "X"); }, "SELECT Buddy FROM Log WHERE ID = 1",
        "Mike R.", "Mike R.X"};
}

} // namespace

class TestCloseQuestions : public QObject {
    Q_OBJECT

  private slots:
    // Esc on a changed window asks; Yes saves and closes, No closes and the
    // Book keeps what it had, Cancel, and Esc pressed on the question itself,
    // keep the window open with the change in it.
    void escapeAsksYesNoCancel_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<Answer>("answer");
        for (const char *name : {"structure", "source", "sketch", "log"}) {
            QTest::addRow("%s, yes", name) << QString::fromLatin1(name) << Answer::Yes;
            QTest::addRow("%s, no", name) << QString::fromLatin1(name) << Answer::No;
            QTest::addRow("%s, cancel", name) << QString::fromLatin1(name) << Answer::Cancel;
            QTest::addRow("%s, esc", name) << QString::fromLatin1(name) << test::ScriptedPrompt::Escape;
        }
    }
    void escapeAsksYesNoCancel()
    {
        QFETCH(QString, name);
        QFETCH(Answer, answer);
        const Window w = window(name);
        Program p;
        QVERIFY(p.window->notebook()->controller().turnToSite(w.site));
        QAbstractButton *button = p.pageButton(w.button);
        QVERIFY(button);
        p.prompt.clear();
        const bool closes = answer == Answer::Yes || answer == Answer::No;
        bool ran = false;
        QTimer::singleShot(0, [&] {
            auto *d = qobject_cast<QDialog *>(QApplication::activeModalWidget());
            QVERIFY2(d, "no modal window opened");
            ran = true;
            d->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(d));
            w.change(d);
            p.prompt.answers = {answer};
            QWidget *focus = QApplication::focusWidget();
            QTest::keyClick(focus && d->isAncestorOf(focus) ? focus : d, Qt::Key_Escape);
            QCOMPARE(p.prompt.shown.size(), 1);
            QCOMPARE(p.prompt.last().text, QStringLiteral("Save changes before closing?"));
            QCOMPARE(p.prompt.last().title, QStringLiteral("Save Record?"));
            QCOMPARE(p.prompt.last().buttons, Prompt::Buttons::YesNoCancel);
            QCOMPARE(d->isVisible(), !closes);
            if (!closes) {
                // Still there to be saved: Yes now stores it.
                QCOMPARE(p.stored(w.sql), w.before);
                p.prompt.answers = {Answer::Yes};
                QTest::keyClick(d, Qt::Key_Escape);
                QVERIFY(!d->isVisible());
            }
            if (d->isVisible())
                d->hide();
        });
        button->click();
        QVERIFY2(ran, "the window did not open");
        QCOMPARE(p.stored(w.sql), answer == Answer::No ? w.before : w.after);
        QVERIFY(!p.fx.addMode);
    }
};

QTEST_MAIN(TestCloseQuestions)
#include "tst_close_questions.moc"

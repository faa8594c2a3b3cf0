// The log window in the program: opened from the sample Book's site page.
#include "app/main_window.h"
#include "book/book_file.h"
#include "book/book_session.h"
#include "logbook/log_window.h"
#include "notebook/notebook_controller.h"
#include "notebook/notebook_window.h"
#include "platform/settings.h"
#include "support/book_fixture.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTimer>
#include <QtTest>

#include <functional>
#include <memory>

using namespace kelpo;
using Answer = Prompt::Answer;

namespace {

// The program on a copy of the sample Book, its main window shown.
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
        settle();
    }
    ~Program() { window.reset(); }
    NotebookWindow *notebook() const { return window->notebook(); }
    void settle() const
    {
        QApplication::processEvents();
        QApplication::processEvents();
    }
    QVariant stored(const QString &sql, const QVariantList &params = {}) const
    {
        return Database::open(book)->scalar(sql, params);
    }
    // Runs `inside` on the log window once it is shown by `open`, which returns when it closes.
    void withLog(const std::function<void()> &open, const std::function<void(LogWindow &)> &inside)
    {
        bool seen = false;
        QTimer::singleShot(0, [&] {
            auto *w = qobject_cast<LogWindow *>(QApplication::activeModalWidget());
            QVERIFY(w);
            seen = true;
            // The main window shown just before may take the activation back on the offscreen platform.
            QApplication::processEvents();
            w->activateWindow();
            if (QTest::qWaitForWindowActive(w))
                inside(*w);
            else
                QFAIL("the log window did not become active");
            if (w->isVisible()) {
                prompt.answers << Answer::No;
                w->reject();
            }
        });
        open();
        QVERIFY(seen);
    }
};

template <typename T> T *child(QWidget &w, const char *name)
{
    T *c = w.findChild<T *>(QLatin1String(name));
    if (!c)
        qFatal("no control %s", name);
    return c;
}

} // namespace

class TestLogbookWindow : public QObject {
    Q_OBJECT

  private slots:
    // The site page's Log button opens the log of the site shown, its first
    // entry in the boxes; typing starts an edit, and Close asks before saving it.
    void logButton_showsAndSavesTheSitesLog()
    {
        Program shell;
        NotebookController &nb = shell.notebook()->controller();
        QVERIFY(nb.turnToSite(1));
        shell.settle();
        auto *logButton = shell.window->findChild<QAbstractButton *>(QStringLiteral("btnLog"));
        QVERIFY(logButton && logButton->isVisible());
        shell.prompt.clear();

        shell.withLog([&] { logButton->click(); },
                      [&](LogWindow &w) {
                          QCOMPARE(w.windowTitle(), QStringLiteral("Log Book"));
                          QCOMPARE(w.objectName(), QStringLiteral("frmLog"));
                          QCOMPARE(child<QLabel>(w, "lblid(0)")->text(), QStringLiteral("1"));
                          QCOMPARE(child<QLabel>(w, "lblid(1)")->text(), QStringLiteral("1"));
                          QCOMPARE(child<QComboBox>(w, "cboMonth")->currentText(), QStringLiteral("June"));
                          QCOMPARE(child<QLineEdit>(w, "txtDay")->text(), QStringLiteral("14"));
                          QCOMPARE(child<QComboBox>(w, "cboYear")->currentText(), QStringLiteral("1997"));
                          QCOMPARE(child<QLineEdit>(w, "txtBTimem")->text(), QStringLiteral("25"));
                          QCOMPARE(w.field(0)->text(), QStringLiteral("Mike R."));
                          QCOMPARE(w.notes()->toPlainText(), QStringLiteral("Big jacks on the bow section."));
                          QCOMPARE(child<QComboBox>(w, "cboCatch")->currentText(), QStringLiteral("Amberjack"));
                          QVERIFY(child<QComboBox>(w, "cboMoon")->count() > 0);
                          QCOMPARE(child<QAbstractButton>(w, "btnSave")->text(), QStringLiteral("&Add"));
                          QCOMPARE(child<QAbstractButton>(w, "btnSave")->toolTip(), QStringLiteral("Add/Save records"));
                          QVERIFY(!child<QAbstractButton>(w, "btnCancel")->isEnabled());

                          // Typing starts an edit; Enter moves on; the Up key spins the day.
                          w.field(0)->setFocus();
                          QTest::keyClick(w.field(0), Qt::Key_End);
                          QTest::keyClicks(w.field(0), " and Jo");
                          QCOMPARE(child<QAbstractButton>(w, "btnSave")->text(), QStringLiteral("&Save"));
                          QVERIFY(child<QAbstractButton>(w, "btnCancel")->isEnabled());
                          QTest::keyClick(w.field(0), Qt::Key_Return);
                          QCOMPARE(QApplication::focusWidget(), w.field(1));
                          auto *day = child<QLineEdit>(w, "txtDay");
                          QTest::keyClick(day, Qt::Key_Up);
                          QCOMPARE(day->text(), QStringLiteral("15"));
                          // A digit typed into a full time box starts it afresh.
                          auto *endHour = child<QLineEdit>(w, "txtETimeh");
                          endHour->setFocus();
                          QApplication::processEvents();
                          QTest::keyClick(endHour, Qt::Key_End);
                          QTest::keyClicks(endHour, "10");
                          QCOMPARE(endHour->text(), QStringLiteral("10"));
                          w.notes()->setFocus();
                          QTest::keyClick(w.notes(), Qt::Key_End, Qt::ControlModifier);
                          QTest::keyClick(w.notes(), Qt::Key_Return);
                          QTest::keyClicks(w.notes(), "Second line.");

                          shell.prompt.answers << Answer::Yes;
                          child<QAbstractButton>(w, "btnClose")->click();
                          QVERIFY(!w.isVisible());
                      });
        QCOMPARE(shell.prompt.last().title, QStringLiteral("Save Record?"));
        QCOMPARE(shell.stored("SELECT Buddy FROM Log WHERE ID = 1").toString(), QStringLiteral("Mike R. and Jo"));
        QCOMPARE(shell.stored("SELECT Date FROM Log WHERE ID = 1").toString(), QStringLiteral("1997-06-15"));
        QCOMPARE(shell.stored("SELECT EndTime FROM Log WHERE ID = 1").toString(), QStringLiteral("10:05"));
        QCOMPARE(shell.stored("SELECT Comment FROM Log WHERE ID = 1").toString(),
                 QStringLiteral("Big jacks on the bow section.\nSecond line."));
        QVERIFY(!shell.notebook()->context().addMode);
    }

    // The menu command needs a site page; on one without entries the log
    // starts a new entry, and leaving it untouched asks nothing and stores nothing.
    void menuCommand_needsSitePage()
    {
        Program shell;
        shell.prompt.clear();
        QAction *command = shell.window->item(QStringLiteral("mnu_Tools_Log"));
        command->trigger();
        QCOMPARE(shell.prompt.last().title, QStringLiteral("Not on A Site Page"));
        QCOMPARE(shell.prompt.last().text,
                 QStringLiteral("You must turn to a Site Page before\nthe Log can be loaded."));
        QCOMPARE(shell.prompt.beeps, 1);

        QVERIFY(shell.notebook()->controller().turnToSite(2));
        shell.settle();
        shell.prompt.clear();
        shell.withLog([&] { command->trigger(); },
                      [&](LogWindow &w) {
                          QCOMPARE(child<QLabel>(w, "lblid(0)")->text(), QStringLiteral("2"));
                          QVERIFY(child<QLabel>(w, "lblid(1)")->text().isEmpty());
                          QCOMPARE(child<QAbstractButton>(w, "btnSave")->text(), QStringLiteral("&Save"));
                          QVERIFY(!child<QAbstractButton>(w, "btnCancel")->isEnabled());
                          QTest::keyClick(&w, Qt::Key_Escape);
                          QVERIFY(!w.isVisible());
                      });
        QVERIFY(shell.prompt.shown.isEmpty());
        QCOMPARE(shell.stored("SELECT COUNT(*) FROM Log WHERE SiteID = 2").toInt(), 0);
    }
};

QTEST_MAIN(TestLogbookWindow)
#include "tst_logbook_window.moc"

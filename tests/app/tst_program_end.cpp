// How the program ends when it is not the user's File > Exit: SIGTERM (a
// shutdown, `kill`), the desktop's logout, its window destroyed from outside;
// and the recovery copy of a changed site page offered at the next start.
// Nothing typed vanishes without a question: either the page's question is
// asked, or the recovery copy is kept for the next start.
#include "app/end_signals.h"
#include "app/main_window.h"
#include "app/window_watch.h"
#include "book/book_file.h"
#include "book/book_session.h"
#include "notebook/edit_recovery.h"
#include "notebook/notebook_controller.h"
#include "notebook/notebook_window.h"
#include "notebook/site_editor.h"
#include "notebook/site_page.h"
#include "support/book_fixture.h"

#include <QAbstractButton>
#include <QFile>
#include <QLineEdit>
#include <QSignalSpy>
#include <QtTest>

#include <csignal>
#include <memory>

#include <xcb/xcb.h>

using namespace kelpo;
using Answer = Prompt::Answer;
using E = SiteEditor;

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
        book = fx.folder.copyShipped(book::kSampleBook);
        ReadSettings(fx.settings, fx.prompt);
        start();
    }
    // A run of the program: the window made, the Book opened, the window shown.
    void start()
    {
        window.reset();
        window = std::make_unique<MainWindow>(fx.context(), session);
        session.StartupChooseBook();
        window->resize(1024, 768);
        window->show();
        QApplication::processEvents(); // the recovery offer comes once the window shows
    }
    NotebookWindow *notebook() const { return window->notebook(); }
    QLineEdit *field(int f) const { return qobject_cast<QLineEdit *>(notebook()->sitePage()->field(f)); }
    // Page 2 of the Carolinas (Papoose, site 18) with "X" typed after its name.
    void editPapoose() const
    {
        notebook()->controller().SelectTab(1);
        notebook()->findChild<QAbstractButton *>("BtnFL(2)")->click();
        field(E::Name)->setFocus();
        QTest::keyClick(field(E::Name), Qt::Key_End);
        QTest::keyClicks(field(E::Name), "X");
    }
    QString storedName() const
    {
        return Database::open(book)->scalar("SELECT Name FROM Records WHERE ID = 18").toString();
    }
    bool copyKept() const { return QFile::exists(RecoveryCopyPath(book)); }
    int questions() const
    {
        int n = 0;
        for (const auto &m : prompt.shown)
            n += m.title == QLatin1String("Save Record?");
        return n;
    }
};

} // namespace

class TestProgramEnd : public QObject {
    Q_OBJECT

  private slots:
    // The signals that ask a process to end reach the event loop as a request.
    void endSignalsReachTheEventLoop_data()
    {
        QTest::addColumn<int>("number");
        QTest::newRow("SIGTERM") << SIGTERM;
        QTest::newRow("SIGHUP") << SIGHUP;
        QTest::newRow("SIGINT") << SIGINT;
    }
    void endSignalsReachTheEventLoop()
    {
        QFETCH(int, number);
        EndSignals signals_;
        QSignalSpy requested(&signals_, &EndSignals::endRequested);
        std::raise(number);
        QVERIFY(requested.wait(3000));
        QCOMPARE(requested.size(), 1);
        QCOMPARE(requested.first().first().toInt(), number);
    }

    // SIGTERM with a changed page and the window shown asks as File > Exit
    // does; with no window to ask in, the recovery copy is kept and the program ends.
    void endRequestWithAChangedPage_data()
    {
        QTest::addColumn<bool>("shown");
        QTest::addColumn<int>("answer");
        QTest::newRow("window shown, Yes") << true << int(Answer::Yes);
        QTest::newRow("window shown, No") << true << int(Answer::No);
        QTest::newRow("window shown, Cancel") << true << int(Answer::Cancel);
        QTest::newRow("no window") << false << int(Answer::Yes);
    }
    void endRequestWithAChangedPage()
    {
        QFETCH(bool, shown);
        QFETCH(int, answer);
        Program p;
        p.editPapoose();
        p.prompt.clear();
        p.prompt.answers << Answer(answer);
        QSignalSpy ended(p.window.get(), &MainWindow::programEnded);
        if (!shown)
            p.window->hide();

        p.window->requestEnd();

        QCOMPARE(p.questions(), shown ? 1 : 0);
        const bool stays = shown && answer == int(Answer::Cancel);
        QCOMPARE(p.window->isVisible(), stays);
        QCOMPARE(p.storedName(), shown && answer == int(Answer::Yes) ? QString("PapooseX") : QString("Papoose"));
        // Kept while the edit is pending (Cancel) or when nobody could be asked.
        QCOMPARE(p.copyKept(), stays || !shown);
        QCOMPARE(ended.size(), shown ? 0 : 1);
        if (stays)
            QVERIFY(p.notebook()->editor()->pending());
        else
            QVERIFY(!p.session.book());
    }

    // A window open over the notebook closes first (asking about its own
    // changes), then the main window as File > Exit; the notebook is never
    // taken from under the window's code.
    void endRequestClosesTheWindowOverTheNotebook()
    {
        Program p;
        p.notebook()->controller().SelectTab(1);
        QTimer::singleShot(0, [&] {
            QWidget *log = QApplication::activeModalWidget();
            QVERIFY(log);
            QCOMPARE(log->objectName(), QString("frmLog"));
            p.window->requestEnd();
        });
        p.window->item("mnu_Tools_Log")->trigger();
        QTRY_VERIFY(!p.window->isVisible());
        QVERIFY(!p.session.book());
    }

    // The logout: a changed page is asked about when the session allows a
    // question (Cancel cancels the logout); else its copy is kept.
    void logout_data()
    {
        QTest::addColumn<bool>("mayAsk");
        QTest::addColumn<int>("answer");
        QTest::newRow("question allowed, Yes") << true << int(Answer::Yes);
        QTest::newRow("question allowed, No") << true << int(Answer::No);
        QTest::newRow("question allowed, Cancel") << true << int(Answer::Cancel);
        QTest::newRow("no question allowed") << false << int(Answer::Yes);
    }
    void logout()
    {
        QFETCH(bool, mayAsk);
        QFETCH(int, answer);
        Program p;
        p.editPapoose();
        p.prompt.clear();
        p.prompt.answers << Answer(answer);
        const bool goOn = p.window->commitSession(mayAsk);
        QCOMPARE(p.questions(), mayAsk ? 1 : 0);
        QCOMPARE(goOn, !(mayAsk && answer == int(Answer::Cancel)));
        QCOMPARE(p.storedName(), mayAsk && answer == int(Answer::Yes) ? QString("PapooseX") : QString("Papoose"));
        QCOMPARE(p.copyKept(), !mayAsk || answer == int(Answer::Cancel));
        QVERIFY(p.window->isVisible()); // the session ends the program afterwards
    }

    // The main window destroyed from outside: the program ends, asking about a
    // changed page in a box of its own; Cancel keeps the copy for the next start.
    void windowDestroyedEndsTheProgram_data()
    {
        QTest::addColumn<bool>("changed");
        QTest::addColumn<int>("answer");
        QTest::newRow("nothing changed") << false << int(Answer::Yes);
        QTest::newRow("changed page, Yes") << true << int(Answer::Yes);
        QTest::newRow("changed page, No") << true << int(Answer::No);
        QTest::newRow("changed page, Cancel") << true << int(Answer::Cancel);
    }
    void windowDestroyedEndsTheProgram()
    {
        QFETCH(bool, changed);
        QFETCH(int, answer);
        Program p;
        if (changed)
            p.editPapoose();
        p.prompt.clear();
        p.prompt.answers << Answer(answer);
        QSignalSpy ended(p.window.get(), &MainWindow::programEnded);
        QSignalSpy lost(p.window.get(), &MainWindow::windowLost);
        p.window->windowDestroyed();
        QCOMPARE(lost.size(), 1);
        QCOMPARE(ended.size(), 1);
        QCOMPARE(p.questions(), changed ? 1 : 0);
        QVERIFY(!p.session.book());
        QCOMPARE(p.storedName(), changed && answer == int(Answer::Yes) ? QString("PapooseX") : QString("Papoose"));
        QCOMPARE(p.copyKept(), changed && answer == int(Answer::Cancel));
    }

    // The X event that says a window was destroyed, and only for that window.
    void windowWatchReadsTheDestroyEvent()
    {
        xcb_destroy_notify_event_t event = {};
        event.response_type = XCB_DESTROY_NOTIFY;
        event.window = 0x2000ff;
        event.event = 0x2000ff;
        QVERIFY(WindowWatch::isDestroyed("xcb_generic_event_t", &event, 0x2000ff));
        event.response_type |= 0x80; // sent by another client
        QVERIFY(WindowWatch::isDestroyed("xcb_generic_event_t", &event, 0x2000ff));
        QVERIFY(!WindowWatch::isDestroyed("xcb_generic_event_t", &event, 0x200004));
        event.response_type = XCB_UNMAP_NOTIFY;
        QVERIFY(!WindowWatch::isDestroyed("xcb_generic_event_t", &event, 0x2000ff));
        event.response_type = XCB_DESTROY_NOTIFY;
        QVERIFY(!WindowWatch::isDestroyed("windows_generic_MSG", &event, 0x2000ff));
    }

    // SIGTERM with a changed page and no window: the next start offers the
    // change. Restore puts it back on its page, pending; Discard removes it.
    void nextStartOffersTheChange_data()
    {
        QTest::addColumn<int>("answer");
        QTest::newRow("Restore") << int(Answer::Yes);
        QTest::newRow("Discard") << int(Answer::No);
        QTest::newRow("closed without a choice") << int(Answer::Cancel);
    }
    void nextStartOffersTheChange()
    {
        QFETCH(int, answer);
        Program p;
        p.editPapoose();
        p.window->hide();
        p.window->requestEnd();
        QVERIFY(p.copyKept());
        const QDateTime written = ReadRecoveryCopy(p.book)->written;

        p.prompt.clear();
        p.prompt.answers << Answer(answer);
        p.start();
        QCOMPARE(p.prompt.shown.value(0).title, kRecoveryTitle);
        QCOMPARE(p.prompt.shown.value(0).buttons, Prompt::Buttons::RestoreDiscard);
        QCOMPARE(p.prompt.shown.value(0).text.section('\n', 0, 0),
                 "Kelpo found an unsaved change to site 18 (PapooseX) from " +
                     QLocale().toString(written, QLocale::ShortFormat) + ".");
        const bool restored = answer != int(Answer::No);
        QCOMPARE(p.copyKept(), restored);
        QCOMPARE(p.notebook()->editor()->pending(), restored);
        if (restored) {
            QCOMPARE(p.field(E::Name)->text(), QString("PapooseX"));
            QCOMPARE(p.notebook()->controller().pages().currentId(), qint64(18));
        }
        QCOMPARE(p.storedName(), QString("Papoose"));
    }
};

QTEST_MAIN(TestProgramEnd)
#include "tst_program_end.moc"

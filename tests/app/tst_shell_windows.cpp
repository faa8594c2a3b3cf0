// The shell's small windows and adapters: wait window, single instance, file filters.
#include "platform/qt_prompt.h"
#include "app/single_instance.h"
#include "app/wait_window.h"

#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QSysInfo>
#include <QThread>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>

using namespace kelpo;

class TestShellWindows : public QObject {
    Q_OBJECT
  private slots:
    void waitWindowCancelAndEsc()
    {
        WaitWindow w;
        w.showText("Upgrading Your Database.");
        w.setCancel(true, "Cancel");
        w.setLine("Site Records Processed : 12");
        QVERIFY(w.isVisible());
        QVERIFY(w.windowFlags() & Qt::WindowStaysOnTopHint);
        QCOMPARE(w.findChild<QLabel *>("Text2")->text(), QString("Site Records Processed : 12"));
        CancelToken &cancel = w.cancelToken();
        QVERIFY(!cancel.requested());
        w.findChild<QPushButton *>("cmdPCancel")->click();
        QVERIFY(cancel.requested());
        cancel.reset();
        QTest::keyClick(&w, Qt::Key_Escape);
        QVERIFY(cancel.requested());
        cancel.reset();
        // Closing it by its frame asks to cancel too, and leaves it shown.
        QVERIFY(!w.QDialog::close());
        QVERIFY(cancel.requested());
        QVERIFY(w.isVisible());
        w.close();
        QVERIFY(!w.isVisible());
    }

    // The tutorial offer waits for Yes or No; Esc answers No and cancels nothing after it.
    void tutorialOffer_data()
    {
        QTest::addColumn<QString>("press");
        QTest::addColumn<bool>("review");
        QTest::newRow("yes") << "Yes" << true;
        QTest::newRow("no") << "No" << false;
        QTest::newRow("esc") << "Esc" << false;
    }
    void tutorialOffer()
    {
        QFETCH(QString, press);
        QFETCH(bool, review);
        WaitWindow w;
        QTimer::singleShot(0, &w, [&] {
            if (press == "Esc") {
                QTest::keyClick(&w, Qt::Key_Escape);
                return;
            }
            for (QPushButton *b : w.findChildren<QPushButton *>())
                if (b->text().remove('&') == press)
                    b->click();
        });
        const Wait::TutorialAnswer answer = w.offerTutorial(" A very short tutorial", " Review the tutorial now?");
        QCOMPARE(answer.review, review);
        QVERIFY(!w.isVisible());
        QVERIFY(!w.cancelToken().requested());
    }

    // A second start while the first runs: the first brings its window to the
    // front (or says it is still starting) and the second says which; a lock
    // whose program does not answer is said too. Never a silent end.
    void secondStartSaysWhatItFound_data()
    {
        QTest::addColumn<int>("first"); // 0 window shown, 1 starting, 2 holds the lock but does not answer
        QTest::addColumn<int>("claim");
        QTest::addColumn<QString>("message");
        QTest::newRow("window shown") << 0 << int(SingleInstance::Claim::Activated)
                                      << "Kelpo is already running: its window has been brought to the front.";
        QTest::newRow("starting") << 1 << int(SingleInstance::Claim::Starting)
                                  << "Kelpo is already starting: its window will show in a moment.";
        QTest::newRow("no answer") << 2 << int(SingleInstance::Claim::NoAnswer)
                                   << QString("Kelpo is already running (process %1) but does not answer; it may be "
                                              "busy with a long task.\nTry again in a moment, or end that process "
                                              "and start Kelpo again.")
                                          .arg(QCoreApplication::applicationPid());
    }
    void secondStartSaysWhatItFound()
    {
        QFETCH(int, first);
        QFETCH(int, claim);
        QFETCH(QString, message);
        const QString key = QStringLiteral("kelpo-test-%1-%2").arg(QCoreApplication::applicationPid()).arg(first);
        // The first program runs its own event loop, as another process would.
        QThread thread;
        auto *running = new SingleInstance(key);
        running->moveToThread(&thread);
        thread.start();
        bool claimed = false;
        int activations = 0;
        QMetaObject::invokeMethod(
            running,
            [&] {
                claimed = running->claim() == SingleInstance::Claim::First;
                running->setActivate([&, first] {
                    ++activations;
                    return first == 0;
                });
            },
            Qt::BlockingQueuedConnection);
        QVERIFY(claimed);
        if (first == 2) // the first program is busy: its loop takes no call
            QMetaObject::invokeMethod(
                running, [] { QThread::sleep(4); }, Qt::QueuedConnection);

        SingleInstance second(key);
        const SingleInstance::Claim found = second.claim();
        QCOMPARE(int(found), claim);
        QCOMPARE(SingleInstance::claimMessage(found, second.holder()), message);
        QMetaObject::invokeMethod(
            running, [running] { delete running; }, Qt::BlockingQueuedConnection);
        thread.quit();
        thread.wait();
        if (first != 2)
            QCOMPARE(activations, 1);
    }

    // The lock of a program that was killed (its process is gone) is taken over.
    void killedProgramLeavesNoLock()
    {
        const QString key = QStringLiteral("kelpo-test-%1-killed").arg(QCoreApplication::applicationPid());
        QProcess sleeper;
        sleeper.start("sleep", {"30"});
        QVERIFY(sleeper.waitForStarted());
        QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
        if (folder.isEmpty())
            folder = QDir::tempPath();
        const QString lockPath = folder + '/' + key + ".lock";
        QFile lock(lockPath);
        QVERIFY(lock.open(QIODevice::WriteOnly | QIODevice::Truncate));
        lock.write(QByteArray::number(sleeper.processId()) + "\nkelpo\n" + QSysInfo::machineHostName().toUtf8() + "\n");
        lock.close();
        sleeper.kill(); // kill -9
        sleeper.waitForFinished();
        SingleInstance start(key);
        QCOMPARE(start.claim(), SingleInstance::Claim::First);
    }

    // The choice of kinds: check boxes marked as asked, Tab from one box to
    // the next, OK only while one is marked, Enter is OK, Esc is Cancel.
    void choiceDialog()
    {
        QtPrompt prompt;
        bool okFollowed = false;
        // In the dialog once it shows: the first box unmarked turns OK off,
        // then the keys. A dialog still open afterwards is closed, so that a
        // failure cannot hang the test.
        auto press = [&](const QList<int> &keys) {
            QTimer::singleShot(50, [&okFollowed, keys] {
                auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
                if (!dialog)
                    return;
                QCheckBox *first = nullptr;
                for (QCheckBox *box : dialog->findChildren<QCheckBox *>())
                    if (box->text().startsWith("Waypoints") || box->text() == "a")
                        first = box;
                auto *ok = dialog->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok);
                const bool before = ok->isEnabled();
                first->setChecked(false);
                okFollowed = before && (!ok->isEnabled() || first->text() == "a");
                for (int key : keys)
                    QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
                if (dialog->isVisible())
                    dialog->reject();
            });
        };
        // The first box is off now and has the keyboard: Tab to the second,
        // Space marks it, Tab to the third, Space marks it, Enter.
        press({Qt::Key_Tab, Qt::Key_Space, Qt::Key_Tab, Qt::Key_Space, Qt::Key_Return});
        std::optional<QList<int>> answer =
            prompt.choose("x.gpx holds more than one kind of point.", "Import Waypoints",
                          {"Waypoints (1)", "Routes (1, 2 points)", "Tracks (3, 5 points)"}, {0}, true);
        QVERIFY(okFollowed);
        QCOMPARE(answer, std::optional<QList<int>>(QList<int>{1, 2}));
        press({Qt::Key_Escape});
        answer = prompt.choose("x", "t", {"a", "b", "c"}, {0, 1}, true);
        QVERIFY(!answer);
    }

    void fileFilters_data()
    {
        QTest::addColumn<QString>("classic");
        QTest::addColumn<QString>("qt");
        QTest::newRow("one") << "Site Files (*.mdb)|*.mdb"
                             << "Site Files (*.mdb *.MDB)";
        QTest::newRow("all files") << "Site Files (*.mdb)|*.mdb|All Files (*.*)|*.*"
                                   << "Site Files (*.mdb *.MDB);;All Files (*)";
        QTest::newRow("several patterns") << "Waypoints|*.wpt;*.trk"
                                          << "Waypoints (*.wpt *.WPT *.trk *.TRK)";
    }
    void fileFilters()
    {
        QFETCH(QString, classic);
        QFETCH(QString, qt);
        QCOMPARE(QtFileFilter(classic), qt);
    }
};

QTEST_MAIN(TestShellWindows)
#include "tst_shell_windows.moc"

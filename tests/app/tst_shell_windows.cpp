// The shell's small windows and adapters: wait window, single instance, file filters.
#include "platform/qt_prompt.h"
#include "app/single_instance.h"
#include "app/wait_window.h"

#include <QLabel>
#include <QPushButton>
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

    void secondInstanceWakesTheFirst()
    {
        const QString key = QStringLiteral("kelpo-test-%1").arg(QCoreApplication::applicationPid());
        SingleInstance first(key);
        QVERIFY(first.claim());
        QSignalSpy woken(&first, &SingleInstance::activationRequested);
        SingleInstance second(key);
        QVERIFY(!second.claim());
        QVERIFY(woken.wait(3000));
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

// The shell's small windows and adapters: wait window, single instance, file filters.
#include "app/qt_prompt.h"
#include "app/single_instance.h"
#include "app/wait_window.h"
#include "platform/app_state.h"

#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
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
        state().statusText.clear();
        w.findChild<QPushButton *>("cmdPCancel")->click();
        QCOMPARE(state().statusText, QString("Cancel"));
        state().statusText.clear();
        QTest::keyClick(&w, Qt::Key_Escape);
        QCOMPARE(state().statusText, QString("Cancel"));
        QVERIFY(w.isVisible());
        w.close();
        QVERIFY(!w.isVisible());
        state().statusText.clear();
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
        QTest::newRow("one") << "Site Files (*.mdb)|*.mdb" << "Site Files (*.mdb *.MDB)";
        QTest::newRow("all files") << "Site Files (*.mdb)|*.mdb|All Files (*.*)|*.*"
                                   << "Site Files (*.mdb *.MDB);;All Files (*)";
        QTest::newRow("several patterns") << "Waypoints|*.wpt;*.trk" << "Waypoints (*.wpt *.WPT *.trk *.TRK)";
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

// The "Tides & Moon" window: it shows the controller's day, steps the days
// with its buttons and PgUp/PgDown, keeps the units, switches stations and
// asks its opener to print.
#include "almanac/tide_database.h"
#include "almanac/tides_controller.h"
#include "almanac/tides_window.h"
#include "support/scripted_prompt.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

using namespace kelpo;
using namespace kelpo::almanac;

class TestTidesWindow : public QObject {
    Q_OBJECT

  private slots:
    void showsAndStepsTheDays()
    {
        QString problem;
        if (!TideDatabase::shared(DefaultTideFile(), problem))
            QSKIP(qPrintable(problem));
        QTemporaryDir dir;
        test::ScriptedPrompt prompt;
        TidesController c(prompt, dir.filePath(QStringLiteral("KELPO.INI")));
        SiteLocation site;
        site.id = 10;
        site.name = QStringLiteral("Molasses Reef");
        site.region = QStringLiteral("Florida Keys");
        site.latitude = 25.011;
        site.longitude = -80.373;
        QVERIFY(c.open(site, QDate(2026, 3, 7)));
        TidesWindow w(c);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QCOMPARE(w.windowTitle(), QStringLiteral("Tides & Moon"));
        QVERIFY(w.findChild<QLabel *>(QStringLiteral("lblNotForNavigation"))
                    ->text()
                    .contains(QLatin1String("not for navigation")));
        auto *stations = w.findChild<QTreeWidget *>(QStringLiteral("lstStations"));
        QCOMPARE(stations->topLevelItemCount(), kNearbyCount);
        QCOMPARE(stations->currentItem()->text(0), c.plan().station()->name);
        auto *events = w.findChild<QPlainTextEdit *>(QStringLiteral("txtEvents"));
        QVERIFY(events->toPlainText().contains(QLatin1String("High water")));

        // Next day, then PgDown onto the day the clocks go forward, PgUp back.
        w.findChild<QPushButton *>(QStringLiteral("btnNext"))->click();
        QCOMPARE(c.date(), QDate(2026, 3, 8));
        QCOMPARE(w.findChild<QDateEdit *>(QStringLiteral("dtDay"))->date(), QDate(2026, 3, 8));
        QCOMPARE(c.day().span.start.secsTo(c.day().span.end), qint64(23 * 3600));
        QTest::keyClick(&w, Qt::Key_PageDown);
        QCOMPARE(c.date(), QDate(2026, 3, 9));
        QTest::keyClick(&w, Qt::Key_PageUp);
        QTest::keyClick(&w, Qt::Key_PageUp);
        QCOMPARE(c.date(), QDate(2026, 3, 7));

        // Another station, then metres, kept for the next window.
        stations->setCurrentItem(stations->topLevelItem(3));
        QCOMPARE(c.plan().station(), c.plan().nearby()[3].station);
        QVERIFY(events->toPlainText().contains(c.plan().station()->name));
        w.findChild<QComboBox *>(QStringLiteral("cboUnits"))->setCurrentIndex(1);
        QVERIFY(c.metres());
        QVERIFY(events->toPlainText().contains(QLatin1String(" m\n")));
        TidesController again(prompt, dir.filePath(QStringLiteral("KELPO.INI")));
        QVERIFY(again.metres());

        // The drawing of the day paints without a station file problem.
        QImage image(w.dayView()->size(), QImage::Format_RGB32);
        w.dayView()->render(&image);
        QVERIFY(!image.isNull());

        QSignalSpy print(&w, &TidesWindow::printRequested);
        w.findChild<QPushButton *>(QStringLiteral("btnPrint"))->click();
        QCOMPARE(print.count(), 1);
        QVERIFY(prompt.shown.isEmpty());
    }
};

QTEST_MAIN(TestTidesWindow)
#include "tst_tides_window.moc"

// The plotting tool's window: its buttons, clicks on the chart and Load Coastline.
#include "plot/plot_window.h"
#include "plot/shoreline_dialog.h"

#include "platform/settings.h"
#include "support/scripted_prompt.h"
#include "support/temp_book.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

using namespace kelpo;
using namespace kelpo::plot;

class TestPlotWindow : public QObject {
    Q_OBJECT

    test::TempProgramFolder folder;
    test::ScriptedPrompt prompt;
    test::ScriptedWait wait;
    Settings settings;
    Context ctx{prompt, wait, settings};

    ChartModel model()
    {
        ChartModel m;
        m.centre = {8200, 2630};
        m.sites = {{8210, 2640, 7, QStringLiteral("Ledge\nTD1= 1 TD2= 2 Depth= 60\nLat=2640 Lon=8210")}};
        return m;
    }

  private slots:
    void init()
    {
        prompt.clear();
        prompt.dialogTitles.clear(); // the input boxes are noted there too
    }

    void buttons()
    {
        PlotWindow w(ctx, model());
        QCOMPARE(w.windowTitle(), QStringLiteral("Plotting Tool"));
        QStringList tips;
        for (int i = 0; i <= PlotWindow::Print; ++i)
            tips << w.button(PlotWindow::Button(i))->toolTip();
        QCOMPARE(tips, (QStringList{"Close", "Zoom In", "Zoom Out", "Display Grid", "Display Rings", "Load Coastline",
                                    "Show Lat/Lon or #", "New Center", "Set Increments", "Chart Help", "Print Chart"}));
        auto *status = w.findChild<QLabel *>(QStringLiteral("lblPic"));
        QVERIFY(status->text().startsWith(QLatin1String("L= 83 33, R= 80 27")));
        w.button(PlotWindow::ZoomIn)->click();
        QVERIFY(qFuzzyCompare(w.model().width, 183.6 / 1.3));
        QVERIFY(status->text().startsWith(QLatin1String("L= 83 12")));
        w.button(PlotWindow::Grid)->click();
        w.button(PlotWindow::Rings)->click();
        w.button(PlotWindow::Labels)->click();
        QVERIFY(!w.model().grid && !w.model().rings);
        QCOMPARE(w.model().labelMode, LabelMode::Number);
    }

    void clicks()
    {
        PlotWindow w(ctx, model());
        w.resize(700, 600);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        ChartSurface *s = w.surface();
        const ChartModel &m = w.model();
        const QPointF site = m.toPixels(m.toChart(ArcMinutes(8210), ArcMinutes(2640)), QSizeF(s->size()));
        QTest::mouseClick(s, Qt::LeftButton, {}, (site + QPointF(2, -1)).toPoint());
        QCOMPARE(prompt.last().title, QStringLiteral("Site Number 7"));
        QCOMPARE(prompt.last().text, m.sites[0].tag);

        // The centre mark asks for a new centre; a fraction is kept.
        prompt.inputs = {QStringLiteral("2635.5"), QStringLiteral("8205")};
        QTest::mouseClick(s, Qt::LeftButton, {}, QPoint(s->width() / 2, s->height() / 2));
        QCOMPARE(m.centre.lat, 2635.5);
        QCOMPARE(m.centre.lon, 8205.0);

        // A drag moves the chart with the pointer.
        const QPoint from(s->width() / 4, s->height() / 4);
        QTest::mousePress(s, Qt::LeftButton, {}, from);
        QTest::mouseMove(s, from + QPoint(30, 0));
        QTest::mouseMove(s, from + QPoint(60, 0));
        QTest::mouseRelease(s, Qt::LeftButton, {}, from + QPoint(60, 0));
        QVERIFY(m.centre.lon > 8205);
        QCOMPARE(m.centre.lat, 2635.5);
    }

    void loadCoastline()
    {
        SaveICoast(QString());
        const QString path = folder.file(QStringLiteral("COAST.CST"));
        test::WriteFile(path, "Coast\r\n2\r\n    26.5-082.0\r\n    26.6-082.1\r\n");
        PlotWindow w(ctx, model());
        // With no file set, making one from the shorelines is offered first
        // (when they are installed); No goes on to the file choice.
        const auto offeredOnly = [&] {
            for (const auto &shown : prompt.shown)
                if (shown.title != kShorelineTitle)
                    return false;
            prompt.shown.clear();
            return true;
        };
        // Cancelling the choice simply stops.
        w.button(PlotWindow::Coast)->click();
        QVERIFY2(prompt.dialogTitles == QStringList{"Select a CST Coast/State Outline file."},
                 qPrintable(prompt.dialogTitles.join("|")));
        QVERIFY(!w.coastline());
        QVERIFY(offeredOnly());

        prompt.files = {path};
        w.button(PlotWindow::Coast)->click();
        QVERIFY(w.coastline());
        QCOMPARE(w.coastline()->entries(), qint64(2));
        QCOMPARE(ReadICoast(), path);
        QVERIFY(offeredOnly()); // read as announced: nothing more to say

        // A second press draws again without reading or asking.
        test::WriteFile(path, "Coast\r\n1\r\n    26.5-082.0\r\n");
        w.button(PlotWindow::Coast)->click();
        QCOMPARE(w.coastline()->entries(), qint64(2));
        QCOMPARE(prompt.dialogTitles.size(), 2);

        // The next opening uses the remembered file and says what it found.
        PlotWindow next(ctx, model());
        next.button(PlotWindow::Coast)->click();
        QCOMPARE(prompt.dialogTitles.size(), 2);
        QCOMPARE(next.coastline()->entries(), qint64(1));
        QVERIFY(prompt.shown.isEmpty());

        // A file that cannot be read: "Error Code:" and nothing loaded.
        SaveICoast(folder.file(QStringLiteral("GONE.CST")));
        PlotWindow gone(ctx, model());
        gone.button(PlotWindow::Coast)->click();
        QVERIFY(!gone.coastline());
        QCOMPARE(prompt.last().title, QStringLiteral("Error Code: 53"));
    }

    // Yes to the offer: the window opens on the tool's view and the file it
    // makes is loaded and remembered.
    void loadCoastlineMadeFromShorelines()
    {
        if (!QFile::exists(ShorelineFile(DefaultShorelineFolder(), ShorelineResolution::Low)))
            QSKIP("the low resolution of the shorelines is not installed");
        SaveICoast(QString());
        EventPump::setDefaultInterval(0);
        PlotWindow w(ctx, model());
        const QString path = folder.file(QStringLiteral("VIEW.CST"));
        prompt.answers = {Prompt::Answer::Yes};
        QString west;
        QTimer::singleShot(0, this, [&] {
            auto *dialog = qobject_cast<ShorelineDialog *>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            west = dialog->findChild<QLineEdit *>(QStringLiteral("tbxWest"))->text();
            auto *resolution = dialog->findChild<QComboBox *>(QStringLiteral("cboResolution"));
            resolution->setCurrentIndex(resolution->findData(int(ShorelineResolution::Low)));
            dialog->findChild<QLineEdit *>(QStringLiteral("tbxFile"))->setText(path);
            dialog->findChild<QPushButton *>(QStringLiteral("btnMake"))->click();
        });
        w.button(PlotWindow::Coast)->click();
        QCOMPARE(prompt.shown.value(0).title, kShorelineTitle);
        QVERIFY(prompt.shown.value(0).text.startsWith(QStringLiteral("No coastline file is set.")));
        QCOMPARE(west, EdgePositionText((w.model().centreLonMinutes() + w.model().width / 2) / 60));
        QVERIFY(prompt.dialogTitles.isEmpty()); // no file dialog
        QCOMPARE(ReadICoast(), path);
        QVERIFY(w.coastline());
        QVERIFY(w.coastline()->entries() > 0);
    }
};

QTEST_MAIN(TestPlotWindow)
#include "tst_plot_window.moc"

// The plotting tool's window: its buttons, clicks on the chart and the Coast button.
#include "plot/coastline_choice.h"
#include "plot/plot_window.h"
#include "plot/shoreline_dialog.h"

#include "platform/settings.h"
#include "support/scripted_prompt.h"
#include "support/temp_book.h"

#include <QAction>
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
        prompt.files.clear();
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
        QCOMPARE(status->text(), w.model().statusText());
        QVERIFY(status->text().startsWith(QLatin1String("L= 83 ")));
        const double width = w.model().width;
        w.button(PlotWindow::ZoomIn)->click();
        QVERIFY(qFuzzyCompare(w.model().width, width / 1.3));
        QCOMPARE(status->text(), w.model().statusText());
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

    // The Coast button shows and hides the coastline, reading the file the
    // first time; with no file set it offers the choices, and its menu
    // chooses another file. A file that gives no coastline is told.
    void coastButton()
    {
        SaveICoast(QString());
        const QString path = folder.file(QStringLiteral("COAST.CST"));
        test::WriteFile(path, "Coast\r\n2\r\n    26.5-082.0\r\n    26.6-082.1\r\n");
        PlotWindow w(ctx, model());
        QToolButton *coast = w.button(PlotWindow::Coast);
        QVERIFY(coast->isCheckable());
        QVERIFY(coast->menu());

        // No file set: the choices; Cancel simply stops.
        answer("btnCancel");
        coast->click();
        QVERIFY(!w.coastline());
        QVERIFY(!coast->isChecked());
        QVERIFY(prompt.dialogTitles.isEmpty());

        answer("btnChooseFile");
        prompt.files = {path};
        coast->click();
        QCOMPARE(prompt.dialogTitles, QStringList{"Select a CST Coast/State Outline file."});
        QVERIFY(w.coastlineShown());
        QVERIFY(coast->isChecked());
        QCOMPARE(w.coastline()->entries(), qint64(2));
        QCOMPARE(ReadICoast(), path);
        QVERIFY(prompt.shown.isEmpty()); // read as announced: nothing more to say

        // Off and on again: hidden, then drawn again without reading or asking.
        coast->click();
        QVERIFY(!w.coastlineShown());
        QVERIFY(!w.shownCoastline());
        test::WriteFile(path, "Coast\r\n1\r\n    26.5-082.0\r\n");
        coast->click();
        QVERIFY(w.coastlineShown());
        QCOMPARE(w.coastline()->entries(), qint64(2));
        QCOMPARE(prompt.dialogTitles.size(), 1);

        // The menu chooses another file, which is read and remembered.
        const QString other = folder.file(QStringLiteral("OTHER.CST"));
        test::WriteFile(other, "Other\r\n3\r\n    26.5-082.0\r\n    26.6-082.1\r\n    26.7-082.2\r\n");
        prompt.files = {other};
        w.findChild<QAction *>(QStringLiteral("mnuCoastChoose"))->trigger();
        QCOMPARE(w.coastline()->entries(), qint64(3));
        QVERIFY(w.coastlineShown());
        QCOMPARE(ReadICoast(), other);

        // The next opening reads the remembered file without asking.
        PlotWindow next(ctx, model());
        next.button(PlotWindow::Coast)->click();
        QCOMPARE(prompt.dialogTitles.size(), 2);
        QCOMPARE(next.coastline()->entries(), qint64(3));
    }

    // A coastline file that gives nothing to draw: told, nothing loaded, the button off.
    void coastFileRefused_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("says");
        QTest::newRow("missing") << QByteArray() << "Error Code: 53"
                                 << "File not found";
        QTest::newRow("empty") << QByteArray("") << "Coastline File"
                               << "is empty";
        QTest::newRow("junk") << QByteArray("junk\r\n2\r\nno points\r\nhere at all\r\n") << "Coastline File"
                              << "no point that can be read";
        QTest::newRow("carriage returns only") << QByteArray("\r\r\r\r\r\r") << "Coastline File"
                                               << "only empty lines";
    }
    void coastFileRefused()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, title);
        QFETCH(QString, says);
        const QString path = folder.file(QStringLiteral("BAD.CST"));
        QFile::remove(path);
        if (!bytes.isNull())
            test::WriteFile(path, bytes);
        SaveICoast(path);
        PlotWindow w(ctx, model());
        w.button(PlotWindow::Coast)->click();
        QVERIFY(!w.coastline());
        QVERIFY(!w.button(PlotWindow::Coast)->isChecked());
        QCOMPARE(prompt.last().title, title);
        QVERIFY2(prompt.last().text.contains(says), qPrintable(prompt.last().text));
    }

    // Make One from the Shorelines: the window opens on the tool's view and
    // the file it makes is loaded, remembered, and said to be written.
    void coastMadeFromShorelines()
    {
        if (!QFile::exists(ShorelineFile(DefaultShorelineFolder(), ShorelineResolution::Low)))
            QSKIP("the low resolution of the shorelines is not installed");
        SaveICoast(QString());
        EventPump::setDefaultInterval(0);
        PlotWindow w(ctx, model());
        const QString path = folder.file(QStringLiteral("VIEW.CST"));
        QString west;
        answer("btnMakeCoastline", [&](QWidget *window) {
            auto *dialog = qobject_cast<ShorelineDialog *>(window);
            if (!dialog)
                return false;
            west = dialog->findChild<QLineEdit *>(QStringLiteral("tbxWest"))->text();
            auto *resolution = dialog->findChild<QComboBox *>(QStringLiteral("cboResolution"));
            resolution->setCurrentIndex(resolution->findData(int(ShorelineResolution::Low)));
            dialog->findChild<QLineEdit *>(QStringLiteral("tbxFile"))->setText(path);
            dialog->findChild<QPushButton *>(QStringLiteral("btnMake"))->click();
            return true;
        });
        w.button(PlotWindow::Coast)->click();
        QCOMPARE(west, EdgePositionText(w.model().leftMinutes() / 60));
        QVERIFY(prompt.dialogTitles.isEmpty()); // no file dialog
        QCOMPARE(ReadICoast(), path);
        QVERIFY(w.coastlineShown());
        QVERIFY(w.coastline()->entries() > 0);
        QCOMPARE(prompt.shown.value(0).title, kShorelineTitle);
        QVERIFY2(prompt.shown.value(0).text.startsWith(QStringLiteral("The coastline file ")) &&
                     prompt.shown.value(0).text.contains(QStringLiteral(" was written")),
                 qPrintable(prompt.shown.value(0).text));
    }

    // Options > Coastline Files: plain choices, each doing what it says and
    // saying what the coastline file is afterwards; Cancel changes nothing.
    void optionsCoastlineFiles_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("after"); // the coastline file afterwards
        QTest::addColumn<QString>("says");
        QTest::newRow("cancel") << "btnCancel"
                                << "/charts/old.cst"
                                << "";
        QTest::newRow("choose a file") << "btnChooseFile"
                                       << "/charts/keys.cst"
                                       << "The plotting tool's coastline file is now /charts/keys.cst.";
        QTest::newRow("no coastline") << "btnNoCoastline"
                                      << ""
                                      << "No coastline file is set now";
    }
    void optionsCoastlineFiles()
    {
        QFETCH(QString, button);
        QFETCH(QString, after);
        QFETCH(QString, says);
        SaveICoast(QStringLiteral("/charts/old.cst"));
        prompt.files = {QStringLiteral("/charts/keys.cst")};
        QString shown;
        auto *timer = new QTimer(this);
        connect(timer, &QTimer::timeout, this, [&, timer] {
            if (auto *choice = qobject_cast<CoastlineChoiceDialog *>(QApplication::activeModalWidget())) {
                timer->deleteLater();
                shown = choice->findChild<QLabel *>(QStringLiteral("lblCoastline"))->text();
                choice->findChild<QPushButton *>(button)->click();
            }
        });
        timer->start(5);
        CoastlineFiles(ctx, nullptr);
        QVERIFY(shown.startsWith(QStringLiteral("The coastline file is /charts/old.cst.")));
        QCOMPARE(ReadICoast(), after);
        QCOMPARE(prompt.dialogTitles,
                 button == "btnChooseFile" ? QStringList{"Set the CST Coast/State Outline file."} : QStringList{});
        if (says.isEmpty())
            QVERIFY(prompt.shown.isEmpty());
        else
            QVERIFY2(prompt.last().text.startsWith(says), qPrintable(prompt.last().text));
    }

  private:
    // Answers the next "Coastline Files" window with one of its buttons, and
    // then, when given, the window that opens after it.
    void answer(const char *button, std::function<bool(QWidget *)> then = {})
    {
        auto *timer = new QTimer(this);
        timer->setInterval(5);
        connect(timer, &QTimer::timeout, this, [timer, button, then, choiceDone = false]() mutable {
            QWidget *modal = QApplication::activeModalWidget();
            if (!choiceDone) {
                if (auto *choice = qobject_cast<CoastlineChoiceDialog *>(modal)) {
                    choiceDone = true;
                    choice->findChild<QPushButton *>(QString::fromLatin1(button))->click();
                    if (!then)
                        timer->deleteLater();
                }
                return;
            }
            if (modal && then(modal))
                timer->deleteLater();
        });
        timer->start();
    }
};

QTEST_MAIN(TestPlotWindow)
#include "tst_plot_window.moc"

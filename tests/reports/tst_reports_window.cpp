// The reports in the program: File > Print on the sample Book, the print
// preview and its Save as PDF.
#include "app/main_window.h"
#include "book/book_file.h"
#include "book/book_session.h"
#include "notebook/notebook_controller.h"
#include "notebook/notebook_window.h"
#include "platform/settings.h"
#include "reports/report_print.h"
#include "support/book_fixture.h"

#include <QAction>
#include <QDialog>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QToolButton>
#include <QtTest>

#include <memory>

using namespace kelpo;

namespace {

// The program on a copy of the sample Book, its main window shown.
struct Program {
    test::BookFixture fx;
    BookSession session{fx.context()};
    std::unique_ptr<MainWindow> window;

    Program()
    {
        fx.folder.copyShipped(book::kTemplateFile);
        fx.folder.copyShipped(book::kSampleBook);
        ReadSettings(fx.settings, fx.prompt);
        window = std::make_unique<MainWindow>(fx.context(), session);
        session.StartupChooseBook();
        window->resize(1024, 768);
        window->show();
        QApplication::processEvents();
    }
    ~Program()
    {
        ReportPrintFlow::previewOpened() = nullptr;
        window.reset();
    }
    NotebookController &nb() { return window->notebook()->controller(); }
};

} // namespace

class TestReportsWindow : public QObject {
    Q_OBJECT

  private slots:
    void init() { EventPump::setDefaultInterval(0); }

    // Every report opens in the print preview, its pages drawn, with Save as PDF beside Print.
    void previewOpensAndCloses_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("text"); // on the saved PDF
        QTest::newRow("site page") << "mnu_Print_Page"
                                   << "RECORD ID:";
        QTest::newRow("tab's sites") << "mnu_Print_Tab"
                                     << "Tab Sites as of";
        QTest::newRow("notebook sites") << "mnu_Print_Sites"
                                        << "List of Sites as of";
        QTest::newRow("duplicate sites") << "mnu_Print_Dups"
                                         << "END OF REPORT";
        QTest::newRow("region counts") << "mnu_Print_Cnt"
                                       << "# of Sites per Tab as of";
    }
    void previewOpensAndCloses()
    {
        QFETCH(QString, item);
        QFETCH(QString, text);
        Program p;
        p.nb().SelectTab(1);
        QApplication::processEvents();
        QVERIFY(p.nb().onSitePage());
        const QString pdf = p.fx.folder.file("report"); // the suffix is added
        p.fx.prompt.files << pdf;
        int pages = -1;
        bool saved = false;
        ReportPrintFlow::previewOpened() = [&](QPrintPreviewDialog &preview) {
            auto *widget = preview.findChild<QPrintPreviewWidget *>();
            QVERIFY(widget);
            QTRY_VERIFY(widget->pageCount() > 0);
            pages = widget->pageCount();
            auto *save = preview.findChild<QToolButton *>("btnSaveAsPdf");
            QVERIFY(save);
            QCOMPARE(save->text(), QString("Save as PDF…"));
            save->click();
            saved = QFile::exists(pdf + ".pdf");
            preview.reject();
        };
        p.window->item(item)->trigger();
        QVERIFY(pages > 0);
        QVERIFY(saved);
        QCOMPARE(p.fx.prompt.last().text, lines({"The report was saved as", pdf + ".pdf"}));
        QProcess pdftotext;
        pdftotext.start(QStandardPaths::findExecutable("pdftotext"), {"-layout", pdf + ".pdf", "-"});
        QVERIFY(pdftotext.waitForFinished(60000));
        const QString got = QString::fromUtf8(pdftotext.readAllStandardOutput());
        QVERIFY2(got.contains(text), qPrintable(got));
        QCOMPARE(got.count(QChar('\f')), pages);
    }

    // The preview's Print goes through the report's own flow: without a
    // printer it says so and points to Save as PDF.
    void printWithoutPrinter()
    {
        if (!QPrinterInfo::availablePrinters().isEmpty())
            QSKIP("this machine has a printer");
        Program p;
        bool opened = false;
        ReportPrintFlow::previewOpened() = [&](QPrintPreviewDialog &preview) {
            opened = true;
            QAction *print = nullptr;
            for (QAction *a : preview.findChildren<QAction *>())
                if (a->text() == QString("Print…"))
                    print = a;
            QVERIFY(print);
            print->trigger();
            preview.reject();
        };
        p.window->item("mnu_Print_Cnt")->trigger();
        QVERIFY(opened);
        QCOMPARE(p.fx.prompt.last().text, lines({"No printer is set up on this computer.",
                                                 "Use Save as PDF… to keep the report as a PDF file."}));
    }

    // Printing copies: each its own job; Cancel in the wait window withdraws the job.
    void printCopiesAndCancel()
    {
        test::BookFixture fx;
        Database &db = fx.openShipped(book::kSampleBook);
        QPrinter printer(QPrinter::HighResolution);
        const QString pdf = fx.folder.file("printed.pdf");
        printer.setOutputFileName(pdf);
        ReportPrintFlow flow(fx.context(), db, db.path(), printer, nullptr);
        QVERIFY(!flow.printCopies(1)); // nothing read yet
        ReportPrintFlow::previewOpened() = [&](QPrintPreviewDialog &preview) { preview.reject(); };
        flow.run({ReportKind::NotebookSites, 0, {}, {}});
        ReportPrintFlow::previewOpened() = nullptr;
        printer.setOutputFileName(pdf);
        QVERIFY(flow.printCopies(2));
        QVERIFY(QFileInfo(pdf).size() > 0);
        QVERIFY(fx.wait.progress.contains(" Printing Page 1 of 1"));
        QFile::remove(pdf);
        fx.prompt.clear();
        fx.wait.progress.clear();
        fx.wait.cancelAfterLines = 1;
        QVERIFY(!flow.printCopies(1));
        QCOMPARE(fx.prompt.last().text, lines({"Printing was cancelled;", "the report's print job was withdrawn."}));
        QVERIFY(!fx.wait.cancelToken().requested());
    }

    // File > Print > Print Chart/Tab prints the plotting tool's chart and then
    // the tab's sites, opening the tool (which asks for its centre) when it is
    // not open; the tool stays open beside the notebook, not modal, and its
    // own Print does the same.
    void printChartFromTheMenu()
    {
        Program p;
        p.nb().SelectTab(2); // Florida Keys
        QApplication::processEvents();
        QVERIFY(p.nb().onSitePage());
        int previews = 0;
        QString title;
        int pages = 0;
        ReportPrintFlow::previewOpened() = [&](QPrintPreviewDialog &preview) {
            ++previews;
            title = preview.windowTitle();
            auto *widget = preview.findChild<QPrintPreviewWidget *>();
            QTRY_VERIFY(widget->pageCount() > 0);
            pages = widget->pageCount();
            preview.reject();
        };
        p.fx.prompt.inputs = {QStringLiteral("2440"), QStringLiteral("8110")};
        p.window->item("mnu_Print_Chart")->trigger();
        QCOMPARE(p.fx.prompt.dialogTitles, QStringList({"Latitude Center", "Longitude Center"}));
        QCOMPARE(previews, 1);
        QVERIFY2(title.contains(QStringLiteral("Chart of Florida Keys")), qPrintable(title));
        QVERIFY(pages >= 2); // the chart, then the tab's sites

        auto *tool = p.window->findChild<QDialog *>(QStringLiteral("frmPreview"));
        QVERIFY(tool);
        QVERIFY(tool->isVisible());
        QVERIFY(!tool->isModal());
        QVERIFY(!QApplication::activeModalWidget());
        QVERIFY(p.window->item("mnu_Print_Chart")->isEnabled());

        // With the tool open the menu prints its chart without asking again.
        p.window->item("mnu_Print_Chart")->trigger();
        QCOMPARE(previews, 2);
        QCOMPARE(p.fx.prompt.dialogTitles.size(), 2);
        // And so does the tool's own Print.
        tool->findChild<QToolButton *>(QStringLiteral("butPrev10"))->click();
        QCOMPARE(previews, 3);
        QCOMPARE(p.fx.prompt.dialogTitles.size(), 2);
    }

    // The site page and the tab's sites need the notebook on a site page.
    void notOnSitePage()
    {
        Program p;
        bool opened = false;
        ReportPrintFlow::previewOpened() = [&](QPrintPreviewDialog &preview) {
            opened = true;
            preview.reject();
        };
        for (const char *item : {"mnu_Print_Page", "mnu_Print_Tab", "mnu_Print_Chart"}) {
            p.fx.prompt.clear();
            p.window->item(item)->trigger();
            QCOMPARE(p.fx.prompt.last().title, QString("Not on A Site Page"));
            QCOMPARE(p.fx.prompt.beeps, 1);
        }
        QVERIFY(!opened);
        QVERIFY(!p.window->findChild<QDialog *>(QStringLiteral("frmPreview")));
    }
};

QTEST_MAIN(TestReportsWindow)
#include "tst_reports_window.moc"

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
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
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

    // The site page and the tab's sites need the notebook on a site page.
    void notOnSitePage()
    {
        Program p;
        bool opened = false;
        ReportPrintFlow::previewOpened() = [&](QPrintPreviewDialog &preview) {
            opened = true;
            preview.reject();
        };
        for (const char *item : {"mnu_Print_Page", "mnu_Print_Tab"}) {
            p.fx.prompt.clear();
            p.window->item(item)->trigger();
            QCOMPARE(p.fx.prompt.last().title, QString("Not on A Site Page"));
            QCOMPARE(p.fx.prompt.beeps, 1);
        }
        QVERIFY(!opened);
    }
};

QTEST_MAIN(TestReportsWindow)
#include "tst_reports_window.moc"

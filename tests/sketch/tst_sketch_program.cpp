// The sketch pad opened from the program on a copy of the sample Book: the
// site page's Sketch button and Tools > Sketch Pad.
#include "app/main_window.h"
#include "book/book_file.h"
#include "book/book_session.h"
#include "notebook/notebook_controller.h"
#include "notebook/notebook_window.h"
#include "notebook/site_editor.h"
#include "notebook/site_page.h"
#include "platform/settings.h"
#include "reports/report_print.h"
#include "sketch/sketch_model.h"
#include "sketch/sketch_window.h"
#include "support/book_fixture.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QProcess>
#include <QStandardPaths>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

#include <functional>
#include <memory>

using namespace kelpo;

namespace {

constexpr qint64 kSite = 4;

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
        window = std::make_unique<MainWindow>(fx.context(), session);
        session.StartupChooseBook();
        window->resize(1024, 768);
        window->show();
    }
    NotebookWindow *notebook() const { return window->notebook(); }
};

// Runs `body` on the sketch pad that `open` opens; a pad left open by a failed
// check is closed, so the test never hangs.
void onPad(const std::function<void()> &open, const std::function<void(SketchWindow *)> &body)
{
    bool ran = false;
    QTimer::singleShot(0, [&] {
        ran = true;
        auto *pad = qobject_cast<SketchWindow *>(QApplication::activeModalWidget());
        QVERIFY2(pad, "no sketch pad opened");
        body(pad);
        if (pad->isVisible()) {
            pad->setResult(QDialog::Rejected);
            pad->hide();
        }
    });
    open();
    QVERIFY2(ran, "the sketch pad did not open");
}

} // namespace

class TestSketchProgram : public QObject {
    Q_OBJECT

  private slots:
    // The Sketch button opens the pad on the site shown; what is saved there
    // is in the site page's sketch box as soon as the pad closes.
    void sketchButtonToSketchBox()
    {
        Program p;
        QVERIFY(p.notebook()->controller().turnToSite(kSite));
        QVERIFY(p.notebook()->editor()->sketch().isEmpty());
        auto *button = p.notebook()->sitePage()->findChild<QAbstractButton *>(QStringLiteral("btnSketch"));
        onPad([&] { button->click(); },
              [&](SketchWindow *pad) {
                  QCOMPARE(pad->windowTitle(), QStringLiteral("Sketch Pad Ver.1.2"));
                  QVERIFY(pad->width() <= 1024 && pad->height() <= 768);
                  pad->toolButton(SketchModel::FilledRectangles)->click();
                  QTest::mousePress(pad->canvas(), Qt::LeftButton, {}, QPoint(10, 10));
                  QTest::mouseMove(pad->canvas(), QPoint(40, 40));
                  QTest::mouseRelease(pad->canvas(), Qt::LeftButton, {}, QPoint(80, 60));
                  pad->item(QStringLiteral("mnu_Save"))->trigger();
                  pad->item(QStringLiteral("menu_Close"))->trigger();
                  QVERIFY(!pad->isVisible());
              });
        const QImage shown = QImage::fromData(p.notebook()->editor()->sketch());
        QCOMPARE(shown.pixel(10, 30) | 0xFF000000u, qRgb(0, 0, 0));
        QVERIFY(p.prompt.shown.isEmpty());
    }

    // Tools > Sketch Pad opens the pad on a site page and refuses elsewhere.
    void menuCommand()
    {
        Program p;
        p.window->item(QStringLiteral("mnu_Tools_Sketch"))->trigger();
        QCOMPARE(p.prompt.last().title, QStringLiteral("Not on A Site Page"));
        QCOMPARE(p.prompt.last().text,
                 QStringLiteral("You must turn to a Site Page before\nthe Sketch Pad can be loaded."));
        p.prompt.clear();
        QVERIFY(p.notebook()->controller().turnToSite(kSite));
        onPad([&] { p.window->item(QStringLiteral("mnu_Tools_Sketch"))->trigger(); },
              [&](SketchWindow *pad) { pad->item(QStringLiteral("menu_Close"))->trigger(); });
        QVERIFY(p.prompt.shown.isEmpty());
    }

    // Image > Print shows the pad's picture in the print preview, whose
    // Save as PDF keeps it with the site's line above it.
    void printThroughPreview()
    {
        Program p;
        QVERIFY(p.notebook()->controller().turnToSite(kSite));
        const QString pdf = p.fx.folder.file(QStringLiteral("sketch"));
        p.prompt.files << pdf;
        int pages = -1;
        ReportPrintFlow::previewOpened() = [&](QPrintPreviewDialog &preview) {
            auto *widget = preview.findChild<QPrintPreviewWidget *>();
            QVERIFY(widget);
            QTRY_VERIFY(widget->pageCount() > 0);
            pages = widget->pageCount();
            preview.findChild<QToolButton *>(QStringLiteral("btnSaveAsPdf"))->click();
            preview.reject();
        };
        onPad([&] { p.window->item(QStringLiteral("mnu_Tools_Sketch"))->trigger(); },
              [&](SketchWindow *pad) {
                  pad->toolButton(SketchModel::FilledRectangles)->click();
                  QTest::mousePress(pad->canvas(), Qt::LeftButton, {}, QPoint(10, 10));
                  QTest::mouseRelease(pad->canvas(), Qt::LeftButton, {}, QPoint(80, 60));
                  pad->item(QStringLiteral("mnu_View_print"))->trigger();
                  pad->item(QStringLiteral("mnu_Save"))->trigger();
                  pad->item(QStringLiteral("menu_Close"))->trigger();
              });
        ReportPrintFlow::previewOpened() = nullptr;
        QCOMPARE(pages, 1);
        QProcess text;
        text.start(QStandardPaths::findExecutable("pdftotext"), {"-layout", pdf + ".pdf", "-"});
        QVERIFY(text.waitForFinished(60000));
        const QString got = QString::fromUtf8(text.readAllStandardOutput());
        QVERIFY2(got.contains(QStringLiteral("Record %1").arg(kSite)), qPrintable(got));
    }
};

QTEST_MAIN(TestSketchProgram)
#include "tst_sketch_program.moc"

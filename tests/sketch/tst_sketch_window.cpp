// The sketch pad window on a copy of the sample Book, driven with simulated
// mouse and keys on the offscreen screen.
#include "sketch/sketch_model.h"
#include "sketch/sketch_pad.h"
#include "sketch/sketch_window.h"
#include "support/book_fixture.h"

#include <QAction>
#include <QLineEdit>
#include <QToolButton>
#include <QtTest>

using namespace kelpo;
using M = SketchModel;

namespace {

constexpr qint64 kSite = 3;

QImage stored(Database &book)
{
    return QImage::fromData(book.scalar("SELECT Page FROM Records WHERE ID = ?", {kSite}).toByteArray());
}

} // namespace

class TestSketchWindow : public QObject {
    Q_OBJECT

  private slots:
    // A line dragged with the mouse is in the picture Save stores; closing
    // right after Save asks nothing.
    void drawLineAndSave()
    {
        test::BookFixture fx;
        fx.openShipped(QStringLiteral("SAMPLE.MDB"));
        SketchPad pad(fx.bookContext(), kSite);
        QVERIFY(pad.open());
        SketchWindow window(pad, fx.prompt, QFont());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QWidget *canvas = window.canvas();
        QCOMPARE(canvas->size(), M::kNewSize);

        // A right click only says which button to use.
        QTest::mousePress(canvas, Qt::RightButton, {}, QPoint(10, 10));
        QCOMPARE(fx.prompt.last().text, QStringLiteral("Please use the left mouse button"));
        QVERIFY(!pad.model().modified());

        window.toolButton(M::Lines)->click();
        QCOMPARE(pad.model().tool(), int(M::Lines));
        QTest::mousePress(canvas, Qt::LeftButton, {}, QPoint(20, 30));
        QTest::mouseMove(canvas, QPoint(60, 30));
        QCOMPARE(window.windowTitle(), QStringLiteral("Mouse X = 60, Mouse Y = 30"));
        QTest::mouseMove(canvas, QPoint(100, 30));
        QTest::mouseRelease(canvas, Qt::LeftButton, {}, QPoint(100, 30));
        QCOMPARE(pad.model().image().pixel(60, 30) | 0xFF000000u, qRgb(0, 0, 0));
        QVERIFY(window.item(QStringLiteral("mnu_Edit_Undo"))->isEnabled());

        window.item(QStringLiteral("mnu_Save"))->trigger();
        const QImage saved = stored(fx.book());
        QVERIFY(!saved.isNull());
        QCOMPARE(saved.pixel(60, 30) | 0xFF000000u, qRgb(0, 0, 0));
        QCOMPARE(saved.pixel(60, 50) | 0xFF000000u, qRgb(255, 255, 255));

        const int shown = fx.prompt.shown.size();
        window.item(QStringLiteral("menu_Close"))->trigger();
        QVERIFY(!window.isVisible());
        QCOMPARE(fx.prompt.shown.size(), shown);
    }

    // Text typed at a click goes into the picture on Enter, in the text box's
    // font; closing then asks to save, and No leaves the Book unchanged.
    void textAndCloseQuestion()
    {
        test::BookFixture fx;
        fx.openShipped(QStringLiteral("SAMPLE.MDB"));
        SketchPad pad(fx.bookContext(), kSite);
        QVERIFY(pad.open());
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setPixelSize(28);
        font.setBold(true);
        SketchWindow window(pad, fx.prompt, font);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QWidget *canvas = window.canvas();
        window.toolButton(M::TextTool)->click();
        QTest::mouseClick(canvas, Qt::LeftButton, {}, QPoint(10, 10));
        QVERIFY(window.textBox()->isVisible());
        QVERIFY(window.item(QStringLiteral("mnu_Text_Bold"))->isChecked());
        QTest::keyClicks(window.textBox(), QStringLiteral("WRECK"));
        QTest::keyClick(window.textBox(), Qt::Key_Return);
        QVERIFY(!window.textBox()->isVisible());
        QCOMPARE(pad.model().tool(), int(M::Pointer));
        // 28-pixel letters reach well below the first 20 rows.
        int dark = 0;
        for (int y = 25; y < 36; ++y)
            for (int x = 10; x < 100; ++x)
                dark += qGray(pad.model().image().pixel(x, y)) < 128;
        QVERIFY(dark > 10);

        fx.prompt.answers << Prompt::Answer::No;
        window.item(QStringLiteral("menu_Close"))->trigger();
        QCOMPARE(fx.prompt.last().text, QStringLiteral("Save changes before closing?"));
        QVERIFY(!window.isVisible());
        QVERIFY(stored(fx.book()).isNull());
    }
};

QTEST_MAIN(TestSketchWindow)
#include "tst_sketch_window.moc"

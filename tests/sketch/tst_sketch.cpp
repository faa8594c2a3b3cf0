// The sketch pad without a window: each tool's effect probed pixel by pixel on
// a small sheet, marked areas, the zoom mapping, undo and redo, the menu rules,
// and the pad's flows on copies of the sample Book through the scripted prompt.
#include "book/sketch_page.h"
#include "sketch/sketch_model.h"
#include "sketch/sketch_pad.h"
#include "support/book_fixture.h"

#include <QBuffer>
#include <QPainter>
#include <QtTest>

#include <memory>

using namespace kelpo;
using kelpo::test::BookFixture;
using M = SketchModel;
using Answer = Prompt::Answer;

namespace {

constexpr qint64 kSite = 3; // a site of the sample Book

QImage sheet(QSize size = {60, 40})
{
    QImage s(size, QImage::Format_RGB32);
    s.fill(Qt::white);
    return s;
}

QByteArray encoded(const QImage &picture, const char *format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, format);
    return bytes;
}

// A model on a white sheet of the given size, with a tool chosen.
std::unique_ptr<M> model(int tool, QSize size = {60, 40})
{
    auto m = std::make_unique<M>();
    m->load(encoded(sheet(size), "PNG"));
    m->chooseTool(tool);
    return m;
}

void drag(M &m, QPoint from, QPoint to)
{
    m.press(from);
    m.move((from + to) / 2);
    m.move(to);
    m.release(to);
}

QRgb at(const M &m, int x, int y) { return m.image().pixel(x, y) | 0xFF000000u; }
const QRgb kBlack = qRgb(0, 0, 0);
const QRgb kWhite = qRgb(255, 255, 255);
const QRgb kRed = qRgb(255, 0, 0);

} // namespace

class TestSketch : public QObject {
    Q_OBJECT

  private slots:
    // ---------------------------------------------------------------- tools

    // Each dragged shape leaves the foreground colour on its outline and
    // fills its inside with the background colour only when it is a filled tool.
    void shapes_data()
    {
        QTest::addColumn<int>("tool");
        QTest::addColumn<QPoint>("onOutline");
        QTest::addColumn<bool>("filled");
        // All drag from (10,10) to (50,30).
        QTest::newRow("line") << int(M::Lines) << QPoint(30, 20) << false;
        QTest::newRow("rectangle") << int(M::Rectangles) << QPoint(30, 10) << false;
        QTest::newRow("filled rectangle") << int(M::FilledRectangles) << QPoint(10, 20) << true;
        QTest::newRow("rounded rectangle") << int(M::RoundedRectangles) << QPoint(30, 10) << false;
        QTest::newRow("filled rounded rectangle") << int(M::FilledRoundedRectangles) << QPoint(50, 20) << true;
        QTest::newRow("ellipse") << int(M::Ellipse) << QPoint(30, 10) << false;
        QTest::newRow("filled ellipse") << int(M::FilledEllipse) << QPoint(10, 20) << true;
    }
    void shapes()
    {
        QFETCH(int, tool);
        QFETCH(QPoint, onOutline);
        QFETCH(bool, filled);
        auto m = model(tool);
        m->setBackground(Qt::red);
        drag(*m, {10, 10}, {50, 30});
        QCOMPARE(at(*m, onOutline.x(), onOutline.y()), kBlack);
        if (tool != M::Lines)
            QCOMPARE(at(*m, 30, 24), filled ? kRed : kWhite); // inside, off the line's path
        QCOMPARE(at(*m, 2, 38), kWhite);                      // outside
        QVERIFY(m->modified());
        // Rounded corners leave the very corner of the box blank; square ones do not.
        if (tool == M::RoundedRectangles)
            QCOMPARE(at(*m, 10, 10), kWhite);
        if (tool == M::Rectangles)
            QCOMPARE(at(*m, 10, 10), kBlack);
    }

    // Hatched fills leave gaps between their lines; the solid brush none.
    void hatchedFill()
    {
        auto m = model(M::FilledRectangles);
        m->setBackground(Qt::red);
        m->setFillBrush(M::Vertical);
        drag(*m, {5, 5}, {55, 35});
        int red = 0, white = 0;
        for (int x = 10; x < 50; ++x) {
            const QRgb c = at(*m, x, 20);
            red += c == kRed;
            white += c == kWhite;
        }
        QVERIFY(red > 0);
        QVERIFY(white > red);
    }

    // Fill floods the area bounded by the foreground colour, nothing beyond it,
    // and a click on the border itself fills nothing.
    void floodFillBoundedByForeground()
    {
        auto m = model(M::Rectangles);
        drag(*m, {10, 10}, {40, 30});
        m->chooseTool(M::Fill);
        m->setBackground(Qt::red);
        m->press({20, 20});
        m->release({20, 20});
        QCOMPARE(at(*m, 20, 20), kRed);
        QCOMPARE(at(*m, 38, 28), kRed);
        QCOMPARE(at(*m, 10, 20), kBlack); // the border stays
        QCOMPARE(at(*m, 50, 20), kWhite); // outside stays
        // Another foreground: the black border no longer bounds the fill.
        m->setForeground(Qt::blue);
        m->setBackground(Qt::green);
        m->press({50, 5});
        m->release({50, 5});
        QCOMPARE(at(*m, 10, 20), qRgb(0, 255, 0));
        QCOMPARE(at(*m, 20, 20), qRgb(0, 255, 0));
    }

    // A dot is at least two pixels wide: width 1 is raised to 2 and stays.
    void dotWidthRule()
    {
        auto m = model(M::Pixels);
        m->setPenWidth(1);
        m->press({20, 20});
        m->release({20, 20});
        QCOMPARE(m->penWidth(), 2);
        int black = 0;
        for (int y = 17; y <= 23; ++y)
            for (int x = 17; x <= 23; ++x)
                black += at(*m, x, y) == kBlack;
        QCOMPARE(black, 4);
        QCOMPARE(at(*m, 20, 20), kBlack);
    }

    // Freehand draws along the path; Erase wipes with white at least 4 wide.
    void freehandAndErase()
    {
        auto m = model(M::Freehand);
        drag(*m, {5, 20}, {55, 20});
        QCOMPARE(at(*m, 30, 20), kBlack);
        m->chooseTool(M::Erase);
        m->setPenWidth(1);
        drag(*m, {30, 5}, {30, 35});
        QCOMPARE(at(*m, 30, 20), kWhite);
        QCOMPARE(at(*m, 28, 20), kWhite);
        QCOMPARE(at(*m, 10, 20), kBlack);
    }

    // The fourth click of a polygon 4 pixels from the first closes and fills
    // it, and the next click starts a new one; at 6 pixels it stays open.
    void polygonCloses_data()
    {
        QTest::addColumn<int>("offset");
        QTest::addColumn<bool>("closed");
        QTest::newRow("4 pixels") << 4 << true;
        QTest::newRow("5 pixels") << 5 << true;
        QTest::newRow("6 pixels") << 6 << false;
    }
    void polygonCloses()
    {
        QFETCH(int, offset);
        QFETCH(bool, closed);
        auto m = model(M::Polygons);
        m->setBackground(Qt::red);
        for (QPoint p : {QPoint(10, 10), QPoint(50, 10), QPoint(50, 35), QPoint(10 + offset, 10 + offset)}) {
            m->press(p);
            m->release(p);
        }
        QCOMPARE(at(*m, 30, 10), kBlack);
        QCOMPARE(at(*m, 40, 18) == kRed, closed);
        QCOMPARE(m->points().isEmpty(), closed);
        if (!closed)
            QCOMPARE(m->points().size(), 4);
    }

    // Polylines keep every point (no limit of 32), and choosing a tool ends one.
    void polylineKeepsEveryPoint()
    {
        auto m = model(M::Polylines, {200, 40});
        for (int i = 0; i < 40; ++i) {
            const QPoint p(2 + i * 4, i % 2 ? 30 : 10);
            m->press(p);
            m->release(p);
        }
        QCOMPARE(m->points().size(), 40);
        QCOMPARE(m->points().first(), QPoint(2, 10));
        m->chooseTool(M::Polylines);
        QVERIFY(m->points().isEmpty());
    }

    // Scale marks: a horizontal line with 11 ticks, one every tenth of the drag,
    // drawn to the left for a drag to the left; always black.
    void scaleMarks_data()
    {
        QTest::addColumn<int>("fromX");
        QTest::addColumn<int>("toX");
        QTest::newRow("to the right") << 20 << 120;
        QTest::newRow("to the left") << 120 << 20;
    }
    void scaleMarks()
    {
        QFETCH(int, fromX);
        QFETCH(int, toX);
        auto m = model(M::Scale, {140, 40});
        m->setForeground(Qt::red);
        m->setPenWidth(1);
        drag(*m, {fromX, 20}, {toX, 33});
        int ticks = 0;
        for (int x = 0; x < 140; ++x)
            ticks += at(*m, x, 16) == kBlack;
        QCOMPARE(ticks, 11);
        for (int x = 20; x <= 120; x += 10)
            QCOMPARE(at(*m, x, 24), kBlack);
        QCOMPARE(at(*m, 25, 20), kBlack);
        QCOMPARE(at(*m, 25, 33), kWhite);
    }

    // The compass direction of a drag, clockwise from straight up.
    void compassAngle_data()
    {
        QTest::addColumn<QPoint>("to");
        QTest::addColumn<int>("degrees");
        QTest::newRow("right") << QPoint(150, 100) << 90;
        QTest::newRow("left") << QPoint(50, 100) << 270;
        QTest::newRow("up") << QPoint(100, 50) << 0;
        QTest::newRow("down") << QPoint(100, 150) << 180;
        QTest::newRow("right and up") << QPoint(130, 70) << 45;
        QTest::newRow("right and down") << QPoint(130, 130) << 135;
        QTest::newRow("left and down") << QPoint(70, 130) << 225;
        QTest::newRow("left and up") << QPoint(70, 70) << 315;
    }
    void compassAngle()
    {
        QFETCH(QPoint, to);
        QFETCH(int, degrees);
        QCOMPARE(M::compassAngle({100, 100}, to), degrees);
    }

    // The compass tool pastes the compass picture, turned, at the start point.
    void compassPasted()
    {
        auto m = model(M::Compass, {200, 200});
        drag(*m, {20, 20}, {20, 5}); // straight up: north up
        const QImage compass = M::compassPicture();
        QCOMPARE(m->image().copy(20, 20, compass.width(), compass.height()),
                 compass.convertToFormat(QImage::Format_RGB32));
    }

    // Text goes into the picture at the click, in the font given.
    void text()
    {
        auto m = model(M::TextTool, {120, 40});
        m->press({5, 5});
        m->release({5, 5});
        QFont font;
        font.setPixelSize(20);
        font.setBold(true);
        m->drawText(QStringLiteral("WRECK"), font);
        int dark = 0;
        for (int y = 5; y < 30; ++y)
            for (int x = 5; x < 100; ++x)
                dark += qGray(at(*m, x, y)) < 128;
        QVERIFY(dark > 40);
        QCOMPARE(at(*m, 2, 2), kWhite);
        // A bigger font covers more.
        auto bigger = model(M::TextTool, {120, 40});
        bigger->press({5, 5});
        font.setPixelSize(30);
        bigger->drawText(QStringLiteral("WRECK"), font);
        int darkBig = 0;
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 120; ++x)
                darkBig += qGray(at(*bigger, x, y)) < 128;
        QVERIFY(darkBig > dark);
    }

    // ---------------------------------------------------------------- marked areas

    // A marked 20x10 area with a black left half: copy, cut, rotate by 90,
    // flip and reverse each put the turned area back at the area's corner.
    void markedArea_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QPoint>("black");
        QTest::addColumn<QPoint>("white");
        QTest::newRow("reverse") << "reverse" << QPoint(35, 15) << QPoint(25, 15);
        QTest::newRow("flip") << "flip" << QPoint(25, 12) << QPoint(35, 12);
        QTest::newRow("rotate 90") << "rotate" << QPoint(25, 12) << QPoint(25, 25); // clockwise: the left half on top
        QTest::newRow("cut") << "cut" << QPoint(5, 5) << QPoint(25, 15);
    }
    void markedArea()
    {
        QFETCH(QString, operation);
        QFETCH(QPoint, black);
        QFETCH(QPoint, white);
        auto m = model(M::MarkArea);
        // Black on the left of the area (20..29), white on its right (30..39).
        QImage s = sheet();
        QPainter(&s).fillRect(QRect(20, 10, 10, 10), Qt::black);
        QPainter(&s).fillRect(QRect(0, 0, 10, 10), Qt::black);
        m->load(encoded(s, "PNG"));
        m->chooseTool(M::MarkArea);
        drag(*m, {40, 20}, {20, 10}); // marked from the far corner
        QVERIFY(m->marked());
        QCOMPARE(m->markedArea(), QRect(20, 10, 20, 10));
        QCOMPARE(m->markedImage().pixel(0, 0) | 0xFF000000u, kBlack);
        QVERIFY(m->menuState(false).copy);
        QImage result;
        if (operation == "reverse")
            result = m->reverseMarked();
        else if (operation == "flip")
            result = m->flipMarked();
        else if (operation == "rotate")
            result = m->rotateMarked(90);
        else
            result = m->cutMarked();
        QVERIFY(!result.isNull());
        QVERIFY(!m->marked());
        QCOMPARE(at(*m, black.x(), black.y()), kBlack);
        QCOMPARE(at(*m, white.x(), white.y()), kWhite);
        if (operation == "rotate")
            QCOMPARE(result.size(), QSize(10, 20));
        QVERIFY(m->modified());
    }

    // Paste puts the picture at the marked area's corner; Grab moves the area.
    void pasteAndGrab()
    {
        auto m = model(M::MarkArea);
        drag(*m, {30, 20}, {40, 30});
        QImage red(5, 5, QImage::Format_RGB32);
        red.fill(Qt::red);
        m->paste(red);
        QCOMPARE(at(*m, 30, 20), kRed);
        QCOMPARE(at(*m, 34, 24), kRed);
        QCOMPARE(at(*m, 35, 25), kWhite);

        m->chooseTool(M::MarkArea);
        drag(*m, {30, 20}, {35, 25});
        m->chooseTool(M::Grab);
        QVERIFY(m->marked());
        drag(*m, {32, 22}, {22, 12}); // ten pixels up and left
        QCOMPARE(at(*m, 20, 10), kRed);
        QCOMPARE(at(*m, 30, 20), kWhite); // its old place has the background colour
        QCOMPARE(m->markedArea(), QRect(20, 10, 5, 5));
        // A drag outside the marked area moves nothing.
        drag(*m, {50, 35}, {55, 38});
        QCOMPARE(at(*m, 20, 10), kRed);
    }

    // ---------------------------------------------------------------- zoom

    // Zoomed on an area, the pad's screen maps onto the area's pixels, the
    // picture keeping its shape; Zoom Out shows it at its own size again.
    void zoomMapping()
    {
        auto m = model(M::ZoomTool, {200, 100});
        m->setViewSize({200, 100});
        QCOMPARE(m->toBitmap({37, 21}), QPoint(37, 21));
        drag(*m, {20, 10}, {60, 30}); // 40x20 shown in 200x100: 5 screen pixels per bitmap pixel
        QVERIFY(m->zoomed());
        QCOMPARE(m->tool(), int(M::Pointer));
        QCOMPARE(m->scale(), 5.0);
        QCOMPARE(m->toBitmap({0, 0}), QPoint(20, 10));
        QCOMPARE(m->toBitmap({54, 99}), QPoint(30, 29));
        QCOMPARE(m->toScreen({30, 29}), QPoint(50, 95));
        QVERIFY(!m->menuState(false).zoomIn);
        QVERIFY(m->menuState(false).zoomOut);
        // Drawing while zoomed lands on the bitmap's pixels.
        m->chooseTool(M::Pixels);
        m->press({100, 50});
        m->release({100, 50});
        QCOMPARE(at(*m, 40, 20), kBlack);
        m->undoZoom();
        QCOMPARE(m->toBitmap({54, 99}), QPoint(54, 99));
        // An area without width zooms nothing.
        m->chooseTool(M::ZoomTool);
        drag(*m, {20, 10}, {20, 60});
        QVERIFY(!m->zoomed());
    }

    // ---------------------------------------------------------------- undo

    // At least 20 steps go back one by one and come again with redo; a new
    // drawing after undo drops what could be redone.
    void undoRedo()
    {
        auto m = model(M::Pixels, {100, 20});
        for (int i = 0; i < 25; ++i) {
            m->press({2 + i * 3, 10});
            m->release({2 + i * 3, 10});
        }
        for (int i = 24; i >= 0; --i) {
            QVERIFY(m->canUndo());
            QCOMPARE(at(*m, 2 + i * 3, 10), kBlack);
            m->undo();
            QCOMPARE(at(*m, 2 + i * 3, 10), kWhite);
        }
        QVERIFY(!m->canUndo());
        QVERIFY(m->menuState(false).redo);
        m->redo();
        m->redo();
        QCOMPARE(at(*m, 5, 10), kBlack);
        QCOMPARE(at(*m, 8, 10), kWhite);
        m->press({50, 5});
        m->release({50, 5});
        QVERIFY(!m->canRedo());
        // Clear is a step too.
        m->clear();
        QCOMPARE(at(*m, 5, 10), kWhite);
        m->undo();
        QCOMPARE(at(*m, 5, 10), kBlack);
    }

    // ---------------------------------------------------------------- menus

    // Copy, Cut, Rotate, Flip and Reverse only while an area is marked; Paste
    // only then and with a picture on the clipboard; choosing a tool ends the area.
    void menuRules()
    {
        auto m = model(M::MarkArea);
        M::MenuState s = m->menuState(true);
        QVERIFY(!s.copy && !s.cut && !s.paste && !s.rotate && !s.flip && !s.reverse);
        QVERIFY(s.zoomIn && !s.zoomOut && !s.undo && !s.redo);
        drag(*m, {5, 5}, {15, 15});
        s = m->menuState(false);
        QVERIFY(s.copy && s.cut && !s.paste && s.rotate && s.flip && s.reverse);
        QVERIFY(m->menuState(true).paste);
        m->chooseTool(M::Lines);
        QVERIFY(!m->menuState(true).copy);
        QVERIFY(!m->menuState(true).paste);
        // A click without a drag marks nothing.
        m->chooseTool(M::MarkArea);
        drag(*m, {5, 5}, {5, 5});
        QVERIFY(!m->marked());
        // The pointer tool draws nothing and changes nothing.
        m->chooseTool(M::Pointer);
        drag(*m, {5, 5}, {25, 25});
        QVERIFY(!m->modified());
    }

    // ---------------------------------------------------------------- the Book

    // Save stores PNG bytes in Page; opening again shows the same picture.
    void saveAndLoadThroughBook()
    {
        BookFixture fx;
        fx.openShipped(QStringLiteral("SAMPLE.MDB"));
        {
            SketchPad pad(fx.bookContext(), kSite);
            QVERIFY(pad.open());
            QVERIFY(!pad.model().modified());
            pad.model().chooseTool(M::FilledRectangles);
            pad.model().setBackground(Qt::red);
            drag(pad.model(), {10, 10}, {50, 40});
            QVERIFY(pad.save());
            QVERIFY(!pad.model().modified());
            QVERIFY(pad.close()); // nothing to ask after Save
            QVERIFY(fx.prompt.shown.isEmpty());
        }
        const QByteArray stored = fx.book().scalar("SELECT Page FROM Records WHERE ID = ?", {kSite}).toByteArray();
        QVERIFY(stored.startsWith("\x89PNG"));
        SketchPad again(fx.bookContext(), kSite);
        QVERIFY(again.open());
        QCOMPARE(again.model().image().pixel(30, 30) | 0xFF000000u, kRed);
        QCOMPARE(again.model().image().size(), M::kNewSize);
        QVERIFY(!fx.prompt.busy);
    }

    // A BMP in Page still loads; bytes no decoder reads are kept untouched
    // unless a drawing is saved over them, and the pad says so.
    void storedFormats()
    {
        BookFixture fx;
        fx.openShipped(QStringLiteral("SAMPLE.MDB"));
        QImage bmp = sheet({30, 20});
        bmp.setPixel(3, 4, qRgb(0, 0, 255));
        WriteSketchPage(fx.book(), kSite, encoded(bmp, "BMP"));
        {
            SketchPad pad(fx.bookContext(), kSite);
            QVERIFY(pad.open());
            QVERIFY(!pad.undecodable());
            QCOMPARE(pad.model().image().size(), QSize(30, 20));
            QCOMPARE(pad.model().image().pixel(3, 4) | 0xFF000000u, qRgb(0, 0, 255));
        }
        const QByteArray blob("LEAD\x01\x02 not a picture", 21);
        WriteSketchPage(fx.book(), kSite, blob);
        {
            SketchPad pad(fx.bookContext(), kSite);
            QVERIFY(pad.open());
            QVERIFY(pad.undecodable());
            QCOMPARE(fx.prompt.shown.size(), 1);
            QVERIFY(fx.prompt.last().text.contains(QStringLiteral("cannot show")));
            QVERIFY(pad.close()); // unchanged: nothing asked, nothing written
        }
        QCOMPARE(fx.book().scalar("SELECT Page FROM Records WHERE ID = ?", {kSite}).toByteArray(), blob);
    }

    // Closing a changed picture asks; Yes saves, No leaves the Book as it
    // was, Cancel and Esc keep the pad open with the drawing.
    void closeAsks_data()
    {
        QTest::addColumn<Answer>("answer");
        QTest::addColumn<bool>("saved");
        QTest::addColumn<bool>("closes");
        QTest::newRow("yes") << Answer::Yes << true << true;
        QTest::newRow("no") << Answer::No << false << true;
        QTest::newRow("cancel") << Answer::Cancel << false << false;
        QTest::newRow("esc") << kelpo::test::ScriptedPrompt::Escape << false << false;
    }
    void closeAsks()
    {
        QFETCH(Answer, answer);
        QFETCH(bool, saved);
        QFETCH(bool, closes);
        BookFixture fx;
        fx.openShipped(QStringLiteral("SAMPLE.MDB"));
        SketchPad pad(fx.bookContext(), kSite);
        QVERIFY(pad.open());
        pad.model().chooseTool(M::Lines);
        drag(pad.model(), {10, 10}, {50, 40});
        fx.prompt.answers << answer;
        QCOMPARE(pad.close(), closes);
        QCOMPARE(pad.model().modified(), !saved);
        QCOMPARE(fx.prompt.last().text, QStringLiteral("Save changes before closing?"));
        QCOMPARE(fx.prompt.last().title, QStringLiteral("Save Record?"));
        QCOMPARE(fx.prompt.last().buttons, Prompt::Buttons::YesNoCancel);
        QCOMPARE(fx.prompt.last().icon, Prompt::Icon::Question);
        QCOMPARE(fx.prompt.beeps, 1);
        const QVariant stored = fx.book().scalar("SELECT Page FROM Records WHERE ID = ?", {kSite});
        QCOMPARE(!stored.toByteArray().isEmpty(), saved);
    }

    // A save that fails says so with the error number and keeps the picture modified.
    void saveFailure()
    {
        BookFixture fx;
        fx.openShipped(QStringLiteral("SAMPLE.MDB"));
        SketchPad pad(fx.bookContext(), kSite);
        QVERIFY(pad.open());
        pad.model().clear();
        fx.book().execute("DELETE FROM Records WHERE ID = ?", {kSite});
        QVERIFY(!pad.save());
        QCOMPARE(fx.prompt.last().title, QStringLiteral("Save Error  3021"));
        QVERIFY(fx.prompt.last().text.startsWith(QStringLiteral("An error occured while saving the image.")));
        QVERIFY(pad.model().modified());
        // Closing then asks; Yes fails again and the window stays open.
        fx.prompt.answers << Answer::Yes;
        QVERIFY(!pad.close());
    }

    // Rotate asks for the angle: outside 0 to 360 refuses, 0 and 360 do
    // nothing, 90 turns the area.
    void rotateAnswers_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("turned");
        QTest::addColumn<bool>("refused");
        QTest::newRow("90") << "90" << true << false;
        QTest::newRow("400") << "400" << false << true;
        QTest::newRow("-5") << "-5" << false << true;
        QTest::newRow("abc") << "abc" << false << true;
        QTest::newRow("360") << "360" << false << false;
        QTest::newRow("cancel") << "" << false << false;
    }
    void rotateAnswers()
    {
        QFETCH(QString, answer);
        QFETCH(bool, turned);
        QFETCH(bool, refused);
        BookFixture fx;
        fx.openShipped(QStringLiteral("SAMPLE.MDB"));
        SketchPad pad(fx.bookContext(), kSite);
        QVERIFY(pad.open());
        pad.model().chooseTool(M::MarkArea);
        drag(pad.model(), {10, 10}, {30, 20});
        fx.prompt.inputs << answer;
        QCOMPARE(!pad.rotate().isNull(), turned);
        QCOMPARE(fx.prompt.sawTitle(QStringLiteral("Rotate Selected Area")), refused);
        if (refused)
            QCOMPARE(fx.prompt.last().text, QStringLiteral("Invalid Entry. Action aborted."));
    }

    // Paste without a picture on the clipboard says so; Import reads a chosen
    // picture file and refuses one that is none.
    void pasteAndImport()
    {
        BookFixture fx;
        fx.openShipped(QStringLiteral("SAMPLE.MDB"));
        SketchPad pad(fx.bookContext(), kSite);
        QVERIFY(pad.open());
        pad.paste(QImage());
        QCOMPARE(fx.prompt.last().text, QStringLiteral("Invalid data on the clipboard"));
        QVERIFY(!pad.model().modified());

        const QString bmpPath = fx.folder.file(QStringLiteral("chart.bmp"));
        QImage bmp = sheet({25, 15});
        bmp.setPixel(1, 1, qRgb(255, 0, 0));
        QVERIFY(bmp.save(bmpPath, "BMP"));
        fx.prompt.files << bmpPath;
        pad.import();
        QCOMPARE(fx.prompt.dialogTitles.last(), QStringLiteral("Select a BMP Image file to Import"));
        QCOMPARE(pad.model().image().size(), QSize(25, 15));
        QCOMPARE(pad.model().image().pixel(1, 1) | 0xFF000000u, kRed);
        QVERIFY(pad.model().modified());

        const QString junk = fx.folder.file(QStringLiteral("junk.bmp"));
        test::WriteFile(junk, "not a picture");
        fx.prompt.files << junk;
        pad.import();
        QVERIFY(fx.prompt.last().text.startsWith(QStringLiteral("The file cannot be read as a picture:")));
        QCOMPARE(pad.model().image().size(), QSize(25, 15));
        QVERIFY(!fx.prompt.busy);
    }
};

QTEST_MAIN(TestSketch)
#include "tst_sketch.moc"

// The shipped symbol pictures, their stored form, the symbol boxes that take
// dropped symbols and the symbol toolbox they are dragged from.
#include "notebook/symbol_box.h"
#include "notebook/symbol_toolbox.h"
#include "notebook/symbols.h"
#include "platform/folders.h"
#include "support/scripted_prompt.h"

#include <QBuffer>
#include <QFile>
#include <QMimeData>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

using namespace kelpo;

namespace {

QImage comparable(const QImage &image) { return image.convertToFormat(QImage::Format_ARGB32); }

bool hasInk(const QImage &image)
{
    const QImage img = comparable(image);
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (img.pixel(x, y) != qRgb(255, 255, 255))
                return true;
    return false;
}

// Sends a drag enter and, when it is accepted, a drop of mime data onto a box.
// Returns whether the box accepted the drag.
bool dropOn(SymbolBox &box, QMimeData *mime)
{
    const QPoint at = box.rect().center();
    QDragEnterEvent enter(at, Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&box, &enter);
    QDropEvent drop(QPointF(at), Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&box, &drop);
    return enter.isAccepted();
}

} // namespace

class TestSymbols : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() { setProgramFolder(QStringLiteral(KELPO_PROGRAM_DIR)); }
    void cleanupTestCase() { setProgramFolder({}); }

    void shippedPicturesLoadAndDiffer()
    {
        QCOMPARE(symbolFileName(7), QStringLiteral("symbol7.bmp"));
        QCOMPARE(symbolFileName(19), QStringLiteral("symbol19.bmp"));
        QList<QImage> seen;
        for (int n = 1; n <= kSymbolCount; ++n) {
            const QString path = inFolder(QStringLiteral(KELPO_PROGRAM_DIR), symbolFileName(n));
            QVERIFY2(QFile::exists(path), qPrintable(path));
            const QImage image = loadSymbol(n);
            QVERIFY2(!image.isNull(), qPrintable(path));
            QVERIFY2(hasInk(image), qPrintable(path));
            for (const QImage &other : seen)
                QVERIFY2(comparable(other) != comparable(image), qPrintable(path));
            seen << image;
        }
        // No picture for the empty symbol or numbers out of range.
        QVERIFY(loadSymbol(0).isNull());
        QVERIFY(loadSymbol(20).isNull());
        QVERIFY(loadSymbol(-1).isNull());
    }

    void missingPictureIsEmpty()
    {
        QTemporaryDir empty;
        setProgramFolder(empty.path());
        QVERIFY(loadSymbol(3).isNull());
        setProgramFolder(QStringLiteral(KELPO_PROGRAM_DIR));
    }

    void storedPictureBytes()
    {
        const QImage symbol = loadSymbol(8);
        const QByteArray png = symbolPictureData(symbol);
        QVERIFY(png.startsWith("\x89PNG"));
        QCOMPARE(comparable(pictureFromData(png)), comparable(symbol));

        // Pictures stored as BMP bytes read back too.
        QFile file(inFolder(programFolder(), symbolFileName(8)));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bmp = file.readAll();
        QVERIFY(bmp.startsWith("BM"));
        QCOMPARE(comparable(pictureFromData(bmp)), comparable(symbol));

        QVERIFY(symbolPictureData(QImage()).isEmpty());
        QVERIFY(pictureFromData({}).isNull());
        QVERIFY(pictureFromData("not a picture at all").isNull());
    }

    void dropTakesSymbol_data()
    {
        QTest::addColumn<int>("number");
        QTest::newRow("first") << 1;
        QTest::newRow("middle") << 9;
        QTest::newRow("last") << 19;
        QTest::newRow("empty symbol") << 0;
    }
    void dropTakesSymbol()
    {
        QFETCH(int, number);
        SymbolBox box;
        box.resize(60, 60);
        box.setPicture(loadSymbol(4)); // a symbol already in the box is replaced
        QSignalSpy dropped(&box, &SymbolBox::symbolDropped);
        std::unique_ptr<QMimeData> mime(SymbolToolboxWindow::symbolMimeData(number));
        QVERIFY(dropOn(box, mime.get()));
        QCOMPARE(dropped.count(), 1);
        QCOMPARE(dropped[0][0].toInt(), number);
        const QImage picture = dropped[0][1].value<QImage>();
        if (number == 0) {
            QVERIFY(picture.isNull());
            QVERIFY(box.picture().isNull());
            QVERIFY(box.pixmap().isNull());
        } else {
            QCOMPARE(comparable(picture), comparable(loadSymbol(number)));
            QCOMPARE(comparable(box.picture()), comparable(picture));
        }
        // The drop cursor is the box's only while a symbol is over it.
        QVERIFY(box.cursor().shape() != Qt::BitmapCursor);
    }

    void dropCursorWhileOver()
    {
        SymbolBox box;
        std::unique_ptr<QMimeData> mime(SymbolToolboxWindow::symbolMimeData(2));
        QDragEnterEvent enter(QPoint(1, 1), Qt::CopyAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&box, &enter);
        QVERIFY(enter.isAccepted());
        QCOMPARE(enter.dropAction(), Qt::CopyAction);
        QCOMPARE(box.cursor().shape(), Qt::BitmapCursor);
        QDragLeaveEvent leave;
        QApplication::sendEvent(&box, &leave);
        QVERIFY(box.cursor().shape() != Qt::BitmapCursor);
    }

    void foreignDragRefused_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<QByteArray>("payload");
        QTest::newRow("plain text") << QStringLiteral("text/plain") << QByteArray("5");
        QTest::newRow("file list") << QStringLiteral("text/uri-list") << QByteArray("file:///tmp/symbol5.bmp");
        QTest::newRow("not a number") << kSymbolMimeType << QByteArray("wreck");
        QTest::newRow("above 19") << kSymbolMimeType << QByteArray("20");
        QTest::newRow("negative") << kSymbolMimeType << QByteArray("-1");
    }
    void foreignDragRefused()
    {
        QFETCH(QString, format);
        QFETCH(QByteArray, payload);
        SymbolBox box;
        box.setPicture(loadSymbol(6));
        QSignalSpy dropped(&box, &SymbolBox::symbolDropped);
        QMimeData mime;
        mime.setData(format, payload);
        QVERIFY(!dropOn(box, &mime));
        QCOMPARE(dropped.count(), 0);
        QCOMPARE(comparable(box.picture()), comparable(loadSymbol(6)));
    }

    void boxShowsStoredPictureScaled()
    {
        SymbolBox box;
        box.resize(120, 70);
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        box.setPictureData(symbolPictureData(loadSymbol(13)));
        QVERIFY(!box.picture().isNull());
        const QSize shown = box.pixmap().size();
        QVERIFY(shown.width() <= box.contentsRect().width() && shown.height() <= box.contentsRect().height());
        QCOMPARE(shown.width(), shown.height()); // square symbols stay square
        QCOMPARE(shown.height(), box.contentsRect().height());

        box.resize(200, 200);
        QTRY_COMPARE(box.pixmap().size(), box.contentsRect().size());

        box.setPictureData({});
        QVERIFY(box.picture().isNull());
        QVERIFY(box.pixmap().isNull());
    }

    void boxClick()
    {
        SymbolBox box;
        box.resize(40, 40);
        QSignalSpy clicked(&box, &SymbolBox::clicked);
        QTest::mousePress(&box, Qt::RightButton);
        QCOMPARE(clicked.count(), 0);
        QTest::mousePress(&box, Qt::LeftButton);
        QCOMPARE(clicked.count(), 1);
    }

    void toolbox()
    {
        QWidget owner;
        SymbolToolboxWindow *toolbox = SymbolToolbox::instance(&owner);
        QCOMPARE(SymbolToolbox::instance(), toolbox); // one shared toolbox
        QVERIFY(toolbox->windowFlags().testFlag(Qt::Tool));
        QVERIFY(toolbox->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        QCOMPARE(toolbox->windowModality(), Qt::NonModal);

        QSet<QString> names;
        for (int n = 0; n <= kSymbolCount; ++n) {
            QLabel *pic = toolbox->picSymbol(n);
            QVERIFY(pic);
            QVERIFY(!pic->pixmap().isNull());
            QVERIFY(!pic->toolTip().isEmpty());
            names.insert(pic->toolTip());
            if (n > 0)
                QCOMPARE(comparable(pic->pixmap().toImage()), comparable(loadSymbol(n)));
            else
                QVERIFY(!hasInk(pic->pixmap().toImage())); // a blank tile
        }
        QCOMPARE(names.size(), kSymbolCount + 1);
        QVERIFY(!toolbox->picSymbol(20));

        QVERIFY(!SymbolToolbox::isOpen());
        test::ScriptedPrompt prompt;
        SymbolToolbox::show(prompt);
        QVERIFY(SymbolToolbox::isOpen());
        QCOMPARE(prompt.busyShown, 1);
        SymbolToolbox::show(prompt); // a second open keeps the one window
        QCOMPARE(SymbolToolbox::instance(), toolbox);
        SymbolToolbox::closeToolbox();
        QVERIFY(!SymbolToolbox::isOpen());
        SymbolToolbox::closeToolbox();
        QVERIFY(!SymbolToolbox::isOpen());
    }

    // The toolbox goes beside its drop boxes where the screen has room, never off it.
    void toolboxPlacedBeside_data()
    {
        QTest::addColumn<QRect>("targets");
        QTest::addColumn<QPoint>("expected");
        QTest::newRow("room on the right") << QRect(100, 300, 100, 50) << QPoint(208, 300);
        QTest::newRow("at the right edge: left") << QRect(800, 300, 200, 50) << QPoint(532, 300);
        QTest::newRow("as wide as the screen: below") << QRect(0, 100, 1024, 60) << QPoint(0, 168);
        QTest::newRow("low and wide: above") << QRect(0, 500, 1024, 268) << QPoint(0, 282);
        QTest::newRow("the whole notebook: its top-right corner") << QRect(0, 30, 1024, 738) << QPoint(756, 38);
        QTest::newRow("partly off the screen") << QRect(900, -100, 400, 100) << QPoint(764, 0);
    }
    void toolboxPlacedBeside()
    {
        QFETCH(QRect, targets);
        QFETCH(QPoint, expected);
        const QRect screen(0, 0, 1024, 768);
        const QSize size(260, 210);
        const QPoint at = SymbolToolbox::placeBeside(targets, size, screen);
        QCOMPARE(at, expected);
        QVERIFY(screen.contains(QRect(at, size)));
    }
};

QTEST_MAIN(TestSymbols)
#include "tst_symbols.moc"

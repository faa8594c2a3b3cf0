#include "notebook/site_editor.h"
#include "notebook/site_page.h"
#include "notebook/symbol_box.h"
#include "notebook/symbols.h"
#include "platform/like.h"
#include "support/book_fixture.h"
#include "support/fake_site_host.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QtTest>

#include <memory>

using namespace kelpo;
using kelpo::test::BookFixture;
using kelpo::test::FakeSiteHost;
using kelpo::test::ScriptedPrompt;
using E = SiteEditor;

class TestSitePage : public QObject {
    Q_OBJECT

    std::unique_ptr<BookFixture> fx;
    ScriptedPrompt *prompt = nullptr;
    std::unique_ptr<FakeSiteHost> host;
    std::unique_ptr<SiteEditor> editor;
    std::unique_ptr<SitePage> page;

    template <typename T = QWidget> T *find(const QString &name)
    {
        T *w = page->findChild<T *>(name);
        if (!w)
            qWarning() << "missing" << name;
        return w;
    }
    QLineEdit *box(int i) { return find<QLineEdit>(QStringLiteral("tbxResults(%1)").arg(i)); }

  private slots:
    void init()
    {
        fx = std::make_unique<BookFixture>();
        prompt = &fx->prompt;
        fx->openShipped(QStringLiteral("SAMPLE.MDB"));
        // The notebook around the page: the Carolinas tab of the sample Book.
        host = std::make_unique<FakeSiteHost>(fx->book());
        host->openTab(QStringLiteral("Carolinas"));
        host->dups = true;
        editor = std::make_unique<SiteEditor>(fx->bookContext(), *host);
        page = std::make_unique<SitePage>(*editor);
        editor->reloadLists();
        editor->loadCurrent();
        page->resize(1000, 640);
        page->show();
        QVERIFY(QTest::qWaitForWindowExposed(page.get()));
    }

    void cleanup()
    {
        page.reset();
        editor.reset();
        host.reset();
        fx.reset();
    }

    // Every control of the page is there under its name with its tooltip.
    void controlsAndTooltips()
    {
        for (int i = 0; i < E::kFieldCount; ++i) {
            QWidget *w = find(QStringLiteral("tbxResults(%1)").arg(i));
            QVERIFY(w);
            QCOMPARE(w->toolTip(), E::tooltip(i));
        }
        QCOMPARE(box(E::Name)->text(), QStringLiteral("U-352"));
        QCOMPARE(find<QPlainTextEdit>("tbxResults(4)")->toolTip(), QStringLiteral("Notes (up to 64k chrs)"));
        QCOMPARE(find("SSCheck1(3)")->toolTip(), QStringLiteral("Calculated Lat/Lon"));
        QCOMPARE(find("cboArea")->toolTip(), QStringLiteral("Select or Add Region"));
        QCOMPARE(find("cboSiteType")->toolTip(), QStringLiteral("Select or Add Site Type"));
        QCOMPARE(find("cboUOM1(0)")->toolTip(), QStringLiteral("Depth Unit of Measure"));
        QCOMPARE(find("cboUOM1(1)")->toolTip(), QStringLiteral("Distance Unit of Measure"));
        QCOMPARE(find("Lead2")->toolTip(), QStringLiteral("Sketch-Scaled site image"));
        QCOMPARE(find("btnAdd(0)")->toolTip(), QStringLiteral("Add/Save site"));
        QCOMPARE(find("btnDel(0)")->toolTip(), QStringLiteral("Delete site record."));
        QCOMPARE(find("btnCancel(0)")->toolTip(), QStringLiteral("Cancel changes"));
        QCOMPARE(find("btnSource")->toolTip(), QStringLiteral("Source Details"));
        for (const char *name : {"Lead1(0)", "Lead1(1)", "btnSite", "btnLog", "btnSketch", "btnPlot"})
            QVERIFY(find(QLatin1String(name)));
        QVERIFY(!find("cboArea")->isVisible());
        QVERIFY(page->minimumSizeHint().width() <= 1000);
    }

    // A site's unit written in another case shows as the picker's item.
    void unitInAnotherCase()
    {
        fx->book().execute("UPDATE Records SET DepthType = 'FATHOMS' WHERE ID = ?", {host->pages().currentId()});
        editor->loadCurrent();
        QCOMPARE(find<QComboBox>("cboUOM1(0)")->currentText(), QStringLiteral("Fathoms"));
    }

    // A loaded text longer than its box shows from its start.
    void longTextShowsItsStart()
    {
        fx->book().execute(
            "UPDATE Records SET [From] = ? WHERE ID = ?",
            {QStringLiteral("Beaufort Inlet sea buoy, then the old range markers"), host->pages().currentId()});
        editor->loadCurrent();
        QCOMPARE(box(E::From)->cursorPosition(), 0);
    }

    // The right-hand column shows the sample's GRI, From and Chart# texts whole
    // on a page as wide as the notebook gives it at 1024x768, in the plain and
    // in a bold field font.
    void rightColumnTextsShowWhole()
    {
        page->resize(800, 640);
        QFont bold = page->font();
        bold.setBold(true);
        for (const QFont &font : {page->font(), bold}) {
            page->setFieldFont(font);
            QApplication::processEvents();
            for (int f : {E::GRI, E::From, E::Chart}) {
                QLineEdit *le = box(f);
                QStyleOptionFrame opt;
                opt.initFrom(le);
                opt.rect = le->rect();
                opt.lineWidth = le->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, le);
                const QRect contents = le->style()->subElementRect(QStyle::SE_LineEditContents, &opt, le);
                const int room = contents.width() - le->textMargins().left() - le->textMargins().right() - 4;
                Statement st =
                    fx->book().prepare(QStringLiteral("SELECT DISTINCT \"%1\" FROM Records").arg(E::column(f)));
                while (st.step()) {
                    const QString text = st.value(0).toString();
                    QVERIFY2(QFontMetrics(le->font()).horizontalAdvance(text) <= room,
                             qPrintable(text + " in " + E::column(f)));
                }
            }
        }
    }

    // Typed keys go through the field filters; Enter moves on; an edit turns Add into Save.
    void typing()
    {
        QLineEdit *name = box(E::Name);
        name->setFocus();
        name->setText(QString()); // programmatic: no edit
        QTest::keyClick(name, Qt::Key_Apostrophe, Qt::NoModifier);
        QCOMPARE(name->text(), QString());
        QCOMPARE(prompt->beeps, 1);
        QVERIFY(!editor->pending());

        QTest::keyClicks(name, QStringLiteral("Épave"));
        QCOMPARE(editor->text(E::Name), QStringLiteral("Épave"));
        QVERIFY(editor->recordDirty());
        QCOMPARE(find<QPushButton>("btnAdd(0)")->text(), QStringLiteral("&Save"));

        QLineEdit *td1 = box(E::TD1);
        td1->setFocus();
        td1->clear();
        QTest::keyClicks(td1, QStringLiteral("12a3"));
        QCOMPARE(td1->text(), QStringLiteral("123"));
        QTest::keyClick(td1, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), box(E::TD2));

        QLineEdit *l1 = box(E::L1);
        l1->setFocus();
        QCoreApplication::processEvents(); // entering the box selects its text
        QTest::keyClick(l1, Qt::Key_S, Qt::NoModifier);
        QCOMPARE(l1->text(), QStringLiteral("S"));

        QTest::mouseClick(find<QPushButton>("btnAdd(0)"), Qt::LeftButton);
        QVERIFY(!editor->pending());
        QCOMPARE(fx->book().scalar("SELECT Name FROM Records WHERE ID = 17").toString(), QStringLiteral("Épave"));
        QCOMPARE(fx->book().scalar("SELECT L1 FROM Records WHERE ID = 17").toString(), QStringLiteral("S"));
        QCOMPARE(find<QPushButton>("btnAdd(0)")->text(), QStringLiteral("&Add"));
    }

    // Entering a field selects its text; the focus coming back to the field from
    // a closed menu or message box is no entering, so what was typed stays as
    // the user left it and the next key does not replace it all.
    void focusBackFromMenuKeepsTheSelection_data()
    {
        QTest::addColumn<int>("reason");
        QTest::addColumn<bool>("selected");
        QTest::newRow("entered with Tab") << int(Qt::TabFocusReason) << true;
        QTest::newRow("back from a message box") << int(Qt::ActiveWindowFocusReason) << false;
        QTest::newRow("back from a menu") << int(Qt::PopupFocusReason) << false;
    }
    void focusBackFromMenuKeepsTheSelection()
    {
        QFETCH(int, reason);
        QFETCH(bool, selected);
        auto *notes = find<QPlainTextEdit>("tbxResults(4)");
        notes->setFocus();
        QCoreApplication::processEvents();
        notes->moveCursor(QTextCursor::End);
        QVERIFY(!notes->textCursor().hasSelection());
        QFocusEvent in(QEvent::FocusIn, Qt::FocusReason(reason));
        QApplication::sendEvent(notes, &in);
        QCoreApplication::processEvents();
        QCOMPARE(notes->textCursor().hasSelection(), selected);
    }

    // Add shows the grouping pickers in place of fields 0 to 3 and hides Delete; Cancel goes back.
    void addShowsPickers()
    {
        QTest::mouseClick(find<QPushButton>("btnAdd(0)"), Qt::LeftButton);
        auto *area = find<QComboBox>("cboArea");
        QVERIFY(area->isVisible());
        QVERIFY(!box(E::Region)->isVisible());
        QCOMPARE(area->currentText(), QStringLiteral("Carolinas"));
        QVERIFY(area->count() >= 5);
        QVERIFY(!find("btnDel(0)")->isVisible());
        QCOMPARE(QApplication::focusWidget(), box(E::TD1));
        QCOMPARE(box(E::L2)->text(), QStringLiteral("W"));

        QTest::mouseClick(find<QPushButton>("btnCancel(0)"), Qt::LeftButton);
        QVERIFY(!area->isVisible());
        QVERIFY(find("btnDel(0)")->isVisible());
        QCOMPARE(box(E::Name)->text(), QStringLiteral("U-352"));
    }

    // A number box refuses a text its column cannot hold: on leaving it the focus
    // comes back, and Save keeps the page pending; what was typed stays.
    void refusedNumberKeepsFocusAndText()
    {
        page->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(page.get()));
        QLineEdit *depth = box(E::Depth);
        depth->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), depth);
        depth->clear();
        QTest::keyClicks(depth, QStringLiteral("forty feet"));
        QTest::keyClick(depth, Qt::Key_Tab);
        QTRY_COMPARE(QApplication::focusWidget(), depth);
        QCOMPARE(prompt->last().title, QStringLiteral("Number Input Error"));
        QCOMPARE(depth->text(), QStringLiteral("forty feet"));

        prompt->clear();
        box(E::Name)->setFocus(Qt::OtherFocusReason); // refused again on the way out
        QTRY_COMPARE(QApplication::focusWidget(), depth);
        // Save clicked: leaving the field and the save refuse it once between them.
        prompt->clear();
        QTest::mouseClick(find<QPushButton>("btnAdd(0)"), Qt::LeftButton);
        QCOMPARE(prompt->shown.size(), 1);
        QVERIFY(editor->recordDirty());
        QTRY_COMPARE(QApplication::focusWidget(), depth);
        QCOMPARE(depth->text(), QStringLiteral("forty feet"));
        QCOMPARE(fx->book().scalar("SELECT Depth FROM Records WHERE ID = 17").toDouble(), 115.0);
    }

    // Symbols named by number without a picture in the Book show the shipped
    // picture of that number (only the first symbol's picture is then stored):
    // every site of the sample Book shows all its symbols.
    void symbolsShownByNumber()
    {
        for (int n = 1; n <= kSymbolCount; ++n)
            fx->folder.copyShipped(symbolFileName(n));
        auto same = [](const QImage &a, const QImage &b) {
            return !a.isNull() && a.convertToFormat(QImage::Format_RGB32) == b.convertToFormat(QImage::Format_RGB32);
        };
        host->pages().load(fx->book(), Selection());
        int shown = 0;
        for (int i = 0; i < host->pages().records().count(); ++i) {
            host->pages().moveToPage(i + 1);
            const qint64 id = host->pages().currentId();
            editor->loadCurrent();
            for (int b = 0; b < 2; ++b) {
                const QVariant number =
                    fx->book().scalar(QStringLiteral("SELECT Sym%1 FROM Records WHERE ID = ?").arg(b + 1), {id});
                const QImage picture = find<SymbolBox>(QStringLiteral("Lead1(%1)").arg(b))->picture();
                if (number.isNull()) {
                    QVERIFY(picture.isNull());
                    continue;
                }
                QVERIFY2(same(picture, loadSymbol(number.toInt())), qPrintable(QStringLiteral("site %1").arg(id)));
                ++shown;
            }
        }
        QVERIFY(shown > host->pages().records().count());
        QVERIFY(fx->book().scalar("SELECT Symbol2 FROM Records WHERE ID = 17").isNull());
        QVERIFY(!fx->book().scalar("SELECT Symbol1 FROM Records WHERE ID = 17").isNull());
        QVERIFY(!editor->pending());
    }

    // Leaving LAT with two periods brings the focus back.
    void latitudeCheck()
    {
        QLineEdit *lat = box(E::LAT);
        lat->setFocus();
        lat->setText(QStringLiteral("12 34.1.2"));
        box(E::LON)->setFocus(Qt::TabFocusReason);
        QTRY_COMPARE(QApplication::focusWidget(), lat);
        QCOMPARE(prompt->last().title, QStringLiteral("Lat/Lon Input Error"));
    }
};

QTEST_MAIN(TestSitePage)
#include "tst_site_page.moc"

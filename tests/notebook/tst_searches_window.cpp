// The search pages of the notebook window on the sample Book, used by keys and
// clicks: the page-1 lists, the word search into the name list, the radius
// search by Enter, the letter outline and the clearing buttons.
#include "book/book_file.h"
#include "notebook/notebook_window.h"
#include "support/book_fixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QPushButton>
#include <QTreeWidget>
#include <QtTest>

using namespace kelpo;

class TestSearchesWindow : public QObject {
    Q_OBJECT
  private slots:
    void searchPagesAtWork()
    {
        test::BookFixture fx;
        test::ScriptedPrompt &prompt = fx.prompt;
        fx.openShipped(book::kSampleBook);

        NotebookWindow window(fx.context(), fx.book());
        QString caption;
        connect(&window, &NotebookWindow::mainCaptionChanged, this, [&](const QString &c) { caption = c; });
        window.resize(1024, 740);
        window.show();
        window.activate();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        NotebookController &nb = window.controller();

        // Page 1: choosing a Region fills the Area list and counts; Enter searches.
        auto *regions = window.findChild<QListWidget *>("lstContents(0)");
        auto *areas = window.findChild<QListWidget *>("lstContents(1)");
        regions->setCurrentRow(3); // Gulf - Panhandle
        QCOMPARE(areas->count(), 3);
        QCOMPARE(caption, QString("Loran and GPS Kelpo - Sites=6"));
        areas->setCurrentRow(0); // Destin
        QCOMPARE(caption, QString("Loran and GPS Kelpo - Sites=3"));
        QTest::keyClick(areas, Qt::Key_Return);
        QVERIFY(nb.onSitePage());
        QCOMPARE(caption, QString("Loran and GPS Kelpo  1 of  3"));
        nb.ReturnToToc();

        // Page 2: the word with Enter loads the name list; a click on a name shows its site.
        auto *word = window.findChild<QLineEdit *>("tbxZSearch");
        auto *allFields = window.findChild<QCheckBox *>("Check(0)");
        auto *nameBox = window.findChild<QCheckBox *>("Check(11)");
        QTest::mouseClick(nameBox, Qt::LeftButton);
        QVERIFY(nameBox->isChecked());
        QVERIFY(!allFields->isChecked());
        word->setText("*wreck*");
        QTest::keyClick(word, Qt::Key_Return);
        auto *names = window.findChild<QListView *>("lbxName");
        QCOMPARE(names->model()->rowCount(), 2);
        QCOMPARE(prompt.last().text, QString("2 Sites found and loaded to\nName box below on Page 3"));
        const QModelIndex first = names->model()->index(0, 0);
        QTest::mouseClick(names->viewport(), Qt::LeftButton, {}, names->visualRect(first).center());
        QVERIFY(nb.onSitePage());
        nb.ReturnToToc();

        // Page 3 in view: the list of every name reads its sites; letters typed
        // jump to a name, Enter shows it; the site number lines up on the right.
        window.findChild<QPushButton *>("btnCancel(2)")->click();
        nb.ShowTocSpread(1);
        QCOMPARE(names->model()->rowCount(), 20);
        QCOMPARE(names->model()->index(0, 0).data().toString(), QString("Boynton Ledge"));
        names->setFocus();
        QTest::keyClicks(names, "som");
        QCOMPARE(names->currentIndex().data().toString(), QString("Sombrero Reef"));
        const QRect row = names->visualRect(names->currentIndex());
        QVERIFY(row.width() > 0);
        QTest::keyClick(names, Qt::Key_Return);
        QVERIFY(nb.onSitePage());
        QCOMPARE(nb.pages().currentId(), qint64(12));
        nb.ReturnToToc();
        window.findChild<QPushButton *>("btnCancel(1)")->click();
        QVERIFY(allFields->isChecked());
        QCOMPARE(word->text(), QString("*"));

        // Page 4: the letters with sites carry a + marker (read when the page is in view).
        auto *outline = window.findChild<QTreeWidget *>("Outline1");
        QCOMPARE(outline->topLevelItem('C' - 'A')->childCount(), 0);
        nb.ShowTocSpread(2);
        QCOMPARE(outline->topLevelItem('C' - 'A')->childCount(), 1);
        QCOMPARE(outline->topLevelItem('Q' - 'A')->childCount(), 0);

        // Page 8: keys are filtered, Enter in the range box runs the radius search.
        nb.ShowTocSpread(4);
        auto *lat = window.findChild<QLineEdit *>("tbxCoord(8)");
        auto *lon = window.findChild<QLineEdit *>("tbxCoord(9)");
        auto *range = window.findChild<QLineEdit *>("tbxRange(1)");
        QTest::keyClicks(lat, "26x20.5");
        QCOMPARE(lat->text(), QString("2620.5"));
        lon->setText("8156.5");
        range->setText("2");
        QTest::keyClick(range, Qt::Key_Return);
        QCOMPARE(nb.tabStrip().captions()[0], QString("Range"));
        QCOMPARE(nb.pages().currentId(), qint64(9));
        nb.ReturnToToc();
        window.findChild<QPushButton *>("btnCancel(7)")->click();
        QVERIFY(lat->text().isEmpty() && lon->text().isEmpty() && range->text().isEmpty());
    }

    // Tab and Enter move between the search boxes without a beep, and entering a
    // box selects its text so that typing replaces it.
    void searchBoxesTabAndSelect()
    {
        test::BookFixture fx;
        test::ScriptedPrompt &prompt = fx.prompt;
        fx.openShipped(book::kSampleBook);
        NotebookWindow window(fx.context(), fx.book());
        window.resize(1024, 740);
        window.show();
        window.activate();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        window.controller().ShowTocSpread(4);

        auto *lat = window.findChild<QLineEdit *>("tbxCoord(8)");
        auto *lon = window.findChild<QLineEdit *>("tbxCoord(9)");
        auto *range = window.findChild<QLineEdit *>("tbxRange(1)");
        lat->setText("2620.5");
        lon->setText("8156.5");
        range->setText("2");
        lat->setFocus(Qt::MouseFocusReason);
        QTRY_COMPARE(lat->selectedText(), QString("2620.5"));
        QTest::keyClick(lat, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), lon);
        QTRY_COMPARE(lon->selectedText(), QString("8156.5"));
        QTest::keyClick(lon, Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget(), lat);
        QTest::keyClick(lat, Qt::Key_Return); // Enter moves on as Tab does
        QCOMPARE(QApplication::focusWidget(), lon);
        QTest::keyClick(lon, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), range);
        QTRY_COMPARE(range->selectedText(), QString("2"));
        QTest::keyClicks(range, "3");
        QCOMPARE(range->text(), QString("3"));
        QCOMPARE(prompt.beeps, 0);
        QVERIFY(!window.controller().onSitePage());

        window.controller().ShowTocSpread(1);
        auto *word = window.findChild<QLineEdit *>("tbxZSearch");
        word->setText("*reef*");
        word->setFocus(Qt::TabFocusReason);
        QTRY_COMPARE(word->selectedText(), QString("*reef*"));
    }

    // A TOC dog-ear turns the page and puts the focus in the first control of
    // the page it turns to.
    void dogEarsFocusThePageTurnedTo_data()
    {
        QTest::addColumn<int>("ear");
        QTest::addColumn<QString>("focused"); // object name of the control with the focus
        QTest::newRow("page 1 to 2/3") << 0 << "tbxZSearch";
        QTest::newRow("page 2 back to 1") << 1 << "lstContents(0)";
        QTest::newRow("page 4 back to 2/3") << 3 << "tbxZSearch";
        QTest::newRow("page 5 to 6") << 4 << "tbxCoord(0)";
        QTest::newRow("page 6 forward to 7/8") << 6 << "tbxCoord(4)";
        QTest::newRow("page 7 back to 6") << 7 << "tbxCoord(0)";
        QTest::newRow("page 8 to 9") << 8 << "cboTArea";
        QTest::newRow("page 9 back to 7/8") << 9 << "tbxCoord(8)";
    }
    void dogEarsFocusThePageTurnedTo()
    {
        QFETCH(int, ear);
        QFETCH(QString, focused);
        test::BookFixture fx;
        fx.openShipped(book::kSampleBook);
        NotebookWindow window(fx.context(), fx.book());
        window.resize(1024, 740);
        window.show();
        window.activate();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));

        window.findChild<QAbstractButton *>(QStringLiteral("ImgEar(%1)").arg(ear))->click();
        QWidget *target = window.findChild<QWidget *>(focused);
        QVERIFY(target && target->isVisible());
        // A combo box passes its focus on to its text box.
        QTRY_VERIFY(target->hasFocus() || (target->focusProxy() && target->focusProxy()->hasFocus()) ||
                    target->isAncestorOf(QApplication::focusWidget()));
    }

    // Page 9's lightning bolt searches with the groupings typed into its boxes.
    void pageNineSearchReadsItsBoxes()
    {
        test::BookFixture fx;
        fx.openShipped(book::kSampleBook);
        NotebookWindow window(fx.context(), fx.book());
        QString caption;
        connect(&window, &NotebookWindow::mainCaptionChanged, this, [&](const QString &c) { caption = c; });
        window.resize(1024, 740);
        window.show();
        window.activate();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        NotebookController &nb = window.controller();
        nb.ShowTocSpread(5);
        auto *region = window.findChild<QComboBox *>("cboTArea");
        region->lineEdit()->setFocus();
        QTest::keyClicks(region->lineEdit(), "Carolinas");
        QCOMPARE(nb.searchState().activeSearch(), int(TocSearchState::GroupingSearch));
        window.findChild<QAbstractButton *>("btnBar(0)")->click();
        QVERIFY(nb.onSitePage());
        QCOMPARE(nb.selectedTabCaption(), QString("Carolinas"));
        QCOMPARE(caption, QString("Loran and GPS Kelpo  1 of  4"));
    }
};

QTEST_MAIN(TestSearchesWindow)
#include "tst_searches_window.moc"

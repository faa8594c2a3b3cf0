// The notebook window on the sample Book, used as a person would: choose a tab,
// page through its sites, add a site, go back to the table of contents.
#include "book/book_file.h"
#include "notebook/notebook_window.h"
#include "notebook/site_editor.h"
#include "notebook/site_page.h"
#include "platform/app_state.h"
#include "support/scripted_prompt.h"
#include "support/temp_book.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStackedWidget>
#include <QToolButton>
#include <QtTest>

using namespace kelpo;

class TestNotebookWindow : public QObject {
    Q_OBJECT
private slots:
    void browseAndAdd()
    {
        test::TempProgramFolder folder;
        test::ScriptedPrompt prompt;
        const QString path = folder.copyShipped(book::kSampleBook);
        state().database = Database::open(path);
        state().currentBookPath = path;

        NotebookWindow window;
        QString caption;
        connect(&window, &NotebookWindow::mainCaptionChanged, this, [&](const QString &c) { caption = c; });
        window.resize(1024, 740);
        window.show();
        window.activate();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        // Page 1's Region list holds the Regions with sites.
        auto *regions = window.findChild<QListWidget *>("lstContents(0)");
        QVERIFY(regions);
        QCOMPARE(regions->count(), 5);

        // Choose the Carolinas tab: its first site shows.
        NotebookController &nb = window.controller();
        nb.SelectTab(1);
        QCOMPARE(nb.selectedTabCaption(), QString("Carolinas"));
        QCOMPARE(caption, QString("Loran and GPS Kelpo  1 of  4"));
        auto *name = qobject_cast<QLineEdit *>(window.sitePage()->field(5));
        QVERIFY(name);
        QCOMPARE(name->text(), QString("U-352"));

        // Page through with the move buttons and the dog-ear.
        window.findChild<QToolButton *>("BtnFL(2)")->click();
        QCOMPARE(name->text(), QString("Papoose"));
        window.findChild<QToolButton *>("BtnFL(3)")->click();
        QCOMPARE(caption, QString("Loran and GPS Kelpo  4 of  4"));
        QVERIFY(!window.findChild<QToolButton *>("BtnFL(2)")->isEnabled());
        window.findChild<QToolButton *>("BtnFL(0)")->click();
        QCOMPARE(name->text(), QString("U-352"));

        // Add a site: type its name and TDs, save.
        auto *add = window.findChild<QPushButton *>("btnAdd(0)");
        add->click();
        QVERIFY(state().addMode);
        QCOMPARE(caption, QString("Loran and GPS Kelpo  5 of  5"));
        name->setFocus();
        QTest::keyClicks(name, "Bob's Hole");
        QCOMPARE(name->text(), QString("Bobs Hole")); // the Name field refuses an apostrophe
        auto *td1 = qobject_cast<QLineEdit *>(window.sitePage()->field(6));
        td1->setFocus();
        QTest::keyClicks(td1, "27111.5x");
        QCOMPARE(td1->text(), QString("27111.5"));
        auto *notes = window.sitePage()->field(4);
        notes->setFocus();
        QTest::keyClicks(notes, "Capt'n said so");
        add->click();
        QVERIFY(!state().addMode);
        QCOMPARE(state().database->scalar("SELECT count(*) FROM Records WHERE Area = 'Carolinas'").toInt(), 5);
        QCOMPARE(state().database->scalar("SELECT Notes FROM Records WHERE Name = 'Bobs Hole'").toString(),
                 QString::fromUtf8("Capt\u2018n said so"));
        QCOMPARE(caption, QString("Loran and GPS Kelpo  5 of  5"));

        // The lightning bolt returns to the table of contents.
        window.findChild<QToolButton *>("btnBar(0)")->click();
        QVERIFY(!nb.onSitePage());
        QCOMPARE(caption, QString("Loran and GPS Kelpo TOC"));

        // The View menu's spreads and a TOC dog-ear.
        nb.ShowTocSpread(4);
        QCOMPARE(nb.spread(), 4);
        QVERIFY(window.findChild<QLineEdit *>("tbxCoord(8)")->isVisible());

        // Page 9: a new Region typed and added appears as a tab at once.
        nb.ShowTocSpread(5);
        auto *region = window.findChild<QComboBox *>("cboTArea");
        QVERIFY(region && region->isVisible());
        QVERIFY(!window.findChild<QComboBox *>("cboTCategory")->isVisible());
        region->lineEdit()->setFocus();
        QTest::keyClicks(region->lineEdit(), "Bahamas");
        QVERIFY(window.findChild<QComboBox *>("cboTCategory")->isVisible());
        window.findChild<QPushButton *>("btnAdd(1)")->click();
        QCOMPARE(state().database->scalar("SELECT count(*) FROM Area WHERE Area = 'Bahamas'").toInt(), 1);
        QCOMPARE(nb.captions()[1], QString("Bahamas"));
        QCOMPARE(nb.spread(), 5);
        QVERIFY(region->currentText().isEmpty());
        state().database.reset();
        state().currentBookPath.clear();
    }
};

QTEST_MAIN(TestNotebookWindow)
#include "tst_notebook_window.moc"

// The notebook window on the sample Book, used as a person would: choose a tab,
// page through its sites, add a site, go back to the table of contents.
#include "book/book_file.h"
#include "notebook/notebook_widgets.h"
#include "notebook/notebook_window.h"
#include "notebook/site_editor.h"
#include "notebook/site_page.h"
#include "support/book_fixture.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSet>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QToolButton>
#include <QtTest>

using namespace kelpo;

class TestNotebookWindow : public QObject {
    Q_OBJECT
  private slots:
    void browseAndAdd()
    {
        test::BookFixture fx;
        fx.openShipped(book::kSampleBook);

        NotebookWindow window(fx.context(), fx.book());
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
        QVERIFY(window.context().addMode);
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
        QVERIFY(!window.context().addMode);
        QCOMPARE(fx.book().scalar("SELECT count(*) FROM Records WHERE Area = 'Carolinas'").toInt(), 5);
        QCOMPARE(fx.book().scalar("SELECT Notes FROM Records WHERE Name = 'Bobs Hole'").toString(),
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
        QCOMPARE(fx.book().scalar("SELECT count(*) FROM Area WHERE Area = 'Bahamas'").toInt(), 1);
        QCOMPARE(nb.tabStrip().captions()[1], QString("Bahamas"));
        QCOMPARE(nb.spread(), 5);
        QVERIFY(region->currentText().isEmpty());
    }

    // The move buttons and the Add/Delete/Cancel row stay where they are at the
    // first, a middle and the last site and while a site is added, whichever
    // dog-ears and buttons show: two clicks at one spot press one button.
    void buttonsKeepTheirPlaces()
    {
        test::BookFixture fx;
        fx.openShipped(book::kSampleBook);
        NotebookWindow window(fx.context(), fx.book());
        window.resize(1024, 700);
        window.show();
        window.activate();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        const QStringList names{"BtnFL(0)",  "BtnFL(1)",  "BtnFL(2)",    "BtnFL(3)",
                                "btnAdd(0)", "btnDel(0)", "btnCancel(0)"};
        auto places = [&] {
            QApplication::processEvents();
            QMap<QString, QRect> out;
            for (const QString &name : names) {
                auto *w = window.findChild<QWidget *>(name);
                if (w && w->isVisible())
                    out.insert(name, QRect(w->mapTo(&window, QPoint(0, 0)), w->size()));
            }
            return out;
        };
        NotebookController &nb = window.controller();
        nb.SelectTab(1); // Carolinas: four sites
        const QMap<QString, QRect> first = places();
        QCOMPARE(first.size(), names.size());
        nb.NextSite();
        QCOMPARE(places(), first); // a middle site: both dog-ears show
        nb.LastSite();
        QCOMPARE(places(), first);
        window.findChild<QPushButton *>("btnAdd(0)")->click(); // Add: Save, no Delete, no next dog-ear
        QVERIFY(window.context().addMode);
        QMap<QString, QRect> adding = places();
        QVERIFY(!adding.contains("btnDel(0)"));
        adding.insert("btnDel(0)", first.value("btnDel(0)"));
        QCOMPARE(adding, first);
        window.findChild<QPushButton *>("btnCancel(0)")->click();
        QCOMPARE(places(), first);
    }

    // A Region typed on a site page gets its tab at once: Save shows the saved
    // site on it; a tab chosen while the site is pending is shown as chosen, and
    // the strip takes the new Region beside it.
    void newRegionTabAtOnce_data()
    {
        QTest::addColumn<QStringList>("moreRegions"); // Regions with one site each, added to the sample Book
        QTest::addColumn<int>("tab");                 // the tab the site is added on
        QTest::addColumn<QString>("region");          // typed into the Region picker
        QTest::addColumn<QString>("leaveBy");         // Save, or the move made while the site is pending
        QTest::addColumn<QString>("shown");           // the tab shown afterwards
        QTest::addColumn<QString>("caption");         // the main window caption afterwards (null: not looked at)
        QTest::newRow("save, five Regions") << QStringList() << 1 << "Bahamas"
                                            << "save"
                                            << "Bahamas"
                                            << "Loran and GPS Kelpo  1 of  1";
        QTest::newRow("save, new Region beyond the six tabs")
            << QStringList{"Abaco", "Andros", "Berry Islands"} << 0 << "Turks"
            << "save"
            << "Turks"
            << "Loran and GPS Kelpo  1 of  1";
        // Saved by a move: the move decides the page, the strip takes the Region.
        QTest::newRow("next site") << QStringList() << 1 << "Bahamas"
                                   << "next"
                                   << "Carolinas"
                                   << "Loran and GPS Kelpo  5 of  5";
        QTest::newRow("next site, many Regions") << QStringList{"Abaco", "Andros", "Berry Islands"} << 4 << "Bimini"
                                                 << "next"
                                                 << "Carolinas"
                                                 << "Loran and GPS Kelpo  5 of  5";
        QTest::newRow("another tab chosen") << QStringList() << 1 << "Bahamas"
                                            << "tab 2"
                                            << "Florida Keys"
                                            << "Loran and GPS Kelpo  1 of  4";
        QTest::newRow("back to the contents") << QStringList() << 1 << "Bahamas"
                                              << "toc"
                                              << "" << QString();
    }
    void newRegionTabAtOnce()
    {
        QFETCH(QStringList, moreRegions);
        QFETCH(int, tab);
        QFETCH(QString, region);
        QFETCH(QString, leaveBy);
        QFETCH(QString, shown);
        QFETCH(QString, caption);
        test::BookFixture fx;
        test::ScriptedPrompt &prompt = fx.prompt;
        prompt.answers << Prompt::Answer::Yes; // should leaving the page ask to save: yes
        fx.openShipped(book::kSampleBook);
        for (const QString &r : moreRegions) {
            fx.book().execute("INSERT INTO Area (Area) VALUES (?)", {r});
            fx.book().execute("INSERT INTO Records (Name, Area) VALUES (?, ?)", {r + " Wall", r});
        }
        NotebookWindow window(fx.context(), fx.book());
        QString mainCaption;
        connect(&window, &NotebookWindow::mainCaptionChanged, this, [&](const QString &c) { mainCaption = c; });
        window.resize(1024, 700);
        window.show();
        window.activate();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        NotebookController &nb = window.controller();
        nb.SelectTab(tab);

        window.findChild<QPushButton *>("btnAdd(0)")->click();
        auto *picker = window.findChild<QComboBox *>("cboArea");
        QVERIFY(picker && picker->isVisible());
        picker->lineEdit()->selectAll();
        QTest::keyClicks(picker->lineEdit(), region);
        auto *name = qobject_cast<QLineEdit *>(window.sitePage()->field(SiteEditor::Name));
        name->setFocus();
        QTest::keyClicks(name, "Blue Hole");
        if (leaveBy == "save")
            window.findChild<QPushButton *>("btnAdd(0)")->click();
        else if (leaveBy == "next")
            nb.NextSite();
        else if (leaveBy.startsWith("tab "))
            nb.SelectTab(leaveBy.mid(4).toInt());
        else
            nb.lightningBolt();
        QApplication::processEvents();

        QCOMPARE(fx.book().scalar("SELECT Area FROM Records WHERE Name = 'Blue Hole'").toString(), region);
        QCOMPARE(prompt.shown.count(), prompt.sawTitle("Save Record?") ? 2 : 1);
        QCOMPARE(prompt.last().title, QString("Update Record Message"));
        QCOMPARE(prompt.last().text, QString("A new Region/Tab was created."));
        QVERIFY2(std::find(nb.tabStrip().captions().begin(), nb.tabStrip().captions().end(), region) !=
                     nb.tabStrip().captions().end(),
                 qPrintable(QStringList(nb.tabStrip().captions().begin(), nb.tabStrip().captions().end()).join(", ")));
        QCOMPARE(nb.selectedTabCaption(), shown);
        if (!caption.isNull())
            QCOMPARE(mainCaption, caption);
        if (leaveBy == "save" || leaveBy == "next")
            QCOMPARE(name->text(), QString("Blue Hole"));
        // The strip and the page agree: the tab's neighbours are one click away.
        const int at = nb.tabStrip().shownTab();
        if (at > 0) {
            const QString before = nb.tabStrip().captions()[size_t(at - 1)];
            nb.SelectTab(at - 1);
            QCOMPARE(nb.selectedTabCaption(), before);
            QCOMPARE(window.editor()->text(SiteEditor::Region), before);
        }
    }

    // With more Regions than tabs the strip shows how many lie before and after
    // it; its arrows scroll, and the Contents tab always opens the contents.
    void tabStripArrows()
    {
        test::BookFixture fx;
        fx.openShipped(book::kTemplateFile, "EIGHT.MDB");
        for (const char *region : {"A", "B", "C", "D", "E", "F", "G", "H"}) {
            fx.book().execute("INSERT INTO Area (Area) VALUES (?)", {QString(region)});
            fx.book().execute("INSERT INTO Records (Name, Area) VALUES ('x', ?)", {QString(region)});
        }
        NotebookWindow window(fx.context(), fx.book());
        window.resize(1024, 740);
        window.show();
        window.activate();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        NotebookController &nb = window.controller();
        auto *strip = window.findChild<TabStripView *>("SSNotebook1");
        QVERIFY(strip);
        QCOMPARE(strip->moreBefore(), 0);
        QCOMPARE(strip->moreAfter(), 2);
        const QImage shown = strip->grab(strip->arrowRect(1)).toImage();
        QVERIFY(shown != strip->grab(strip->arrowRect(-1)).toImage()); // the count is drawn below, nothing above

        QTest::mouseClick(strip, Qt::LeftButton, {}, strip->arrowRect(1).center());
        QCOMPARE(nb.tabStrip().captions()[0], QString("B"));
        QCOMPARE(nb.selectedTabCaption(), QString("G"));
        QCOMPARE(strip->moreBefore(), 1);
        QCOMPARE(strip->moreAfter(), 1);

        // The Contents tab (at the top of the strip) from tab 0 opens the contents.
        nb.SelectTab(0);
        QCOMPARE(nb.selectedTabCaption(), QString("B"));
        QTest::mouseClick(strip, Qt::LeftButton, {}, QPoint(strip->width() / 2, strip->arrowRect(-1).top() / 2));
        QVERIFY(!nb.onSitePage());
        QCOMPARE(nb.tabStrip().captions()[0], QString("B"));
        QTest::mouseClick(strip, Qt::LeftButton, {}, strip->arrowRect(-1).center());
        QCOMPARE(nb.selectedTabCaption(), QString("A"));
        QCOMPARE(nb.tabStrip().shownTab(), 0);
        QCOMPARE(strip->moreBefore(), 0);
    }

    // With five Regions the sixth tab's place shows no tab: nothing is drawn
    // there and a click there chooses nothing.
    void noTabWithoutRegion()
    {
        test::BookFixture fx;
        fx.openShipped(book::kSampleBook);
        NotebookWindow window(fx.context(), fx.book());
        window.resize(1024, 740);
        window.show();
        window.activate();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        auto *strip = window.findChild<TabStripView *>("SSNotebook1");
        QVERIFY(strip);
        QCOMPARE(strip->caption(5), QString());
        const QImage blank =
            window.grab(QRect(strip->mapTo(&window, strip->tabRect(5).topLeft()), strip->tabRect(5).size())).toImage();
        const QImage drawn =
            window.grab(QRect(strip->mapTo(&window, strip->tabRect(4).topLeft()), strip->tabRect(4).size())).toImage();
        auto colours = [](const QImage &image) {
            QSet<QRgb> seen;
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x)
                    seen.insert(image.pixel(x, y));
            return seen.size();
        };
        QCOMPARE(colours(blank), 1);
        QVERIFY(colours(drawn) > 1);
        QSignalSpy clicked(strip, &TabStripView::tabClicked);
        QTest::mouseClick(strip, Qt::LeftButton, {}, strip->tabRect(5).center());
        QCOMPARE(clicked.size(), 0);
        QVERIFY(fx.prompt.shown.isEmpty());
        QTest::mouseClick(strip, Qt::LeftButton, {}, strip->tabRect(4).center());
        QCOMPARE(clicked.size(), 1);
        QCOMPARE(window.controller().selectedTabCaption(), QString("Gulf - Southwest FL"));
    }

    // Page 9's Area box lists the Areas of the Region in the Region box, whether
    // the Region was picked (again) or typed.
    void pageNineAreasFollowTheRegion()
    {
        test::BookFixture fx;
        fx.openShipped(book::kSampleBook);
        NotebookWindow window(fx.context(), fx.book());
        window.resize(1024, 740);
        window.show();
        window.activate();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.controller().ShowTocSpread(5);
        auto *region = window.findChild<QComboBox *>("cboTArea");
        auto *area = window.findChild<QComboBox *>("cboTCategory");
        auto items = [](QComboBox *box) {
            QStringList out;
            for (int i = 0; i < box->count(); ++i)
                out << box->itemText(i);
            return out;
        };
        auto pick = [&](const QString &text) {
            const int i = region->findText(text);
            QVERIFY(i >= 0);
            region->setCurrentIndex(i);
            emit region->activated(i);
        };
        pick("Florida Keys");
        QCOMPARE(items(area), (QStringList{"Key Largo", "Key West", "Marathon"}));
        // Picking an Area shows the Rating box; the buttons stay where they were.
        auto *add = window.findChild<QPushButton *>("btnAdd(1)");
        QApplication::processEvents();
        const QRect addAt = add->geometry();
        area->setCurrentIndex(2);
        emit area->activated(2);
        QApplication::processEvents();
        QVERIFY(window.findChild<QComboBox *>("cboTSubCat")->isVisible());
        QCOMPARE(add->geometry(), addAt);
        pick("Carolinas");
        QCOMPARE(items(area), (QStringList{"Cape Hatteras", "Morehead City"}));
        region->lineEdit()->selectAll();
        QTest::keyClicks(region->lineEdit(), "Gulf - Panhandle");
        QCOMPARE(items(area), (QStringList{"Destin", "Panama City", "Pensacola"}));
        // Modify turns into Pick where it was; Add comes back as Go where it was.
        auto *modify = window.findChild<QPushButton *>("btnModify");
        const QRect modifyAt = modify->geometry();
        modify->click();
        QApplication::processEvents();
        QCOMPARE(modify->text(), QString("&Pick"));
        QCOMPARE(modify->geometry(), modifyAt);
        modify->click();
        QApplication::processEvents();
        QVERIFY(add->isVisible() && !modify->isVisible());
        QCOMPARE(add->geometry(), addAt);
    }
    // Leaving a site page whose field had the focus hands the focus to the
    // contents; that chooses no page-1 item and leaves the caption alone.
    void focusFromTheSitePageChoosesNothing()
    {
        test::BookFixture fx;
        fx.openShipped(book::kSampleBook);
        NotebookWindow window(fx.context(), fx.book());
        QString caption;
        connect(&window, &NotebookWindow::mainCaptionChanged, this, [&](const QString &c) { caption = c; });
        window.resize(1024, 740);
        window.show();
        window.activate();
        QApplication::setActiveWindow(&window);
        QVERIFY(QTest::qWaitForWindowActive(&window));
        NotebookController &nb = window.controller();
        nb.SelectTab(1);
        window.sitePage()->field(5)->setFocus();
        QVERIFY(window.sitePage()->field(5)->hasFocus());
        nb.lightningBolt();
        QVERIFY(!nb.onSitePage());
        QCOMPARE(caption, QString("Loran and GPS Kelpo TOC"));
        for (int k = 0; k < 4; ++k) {
            auto *list = window.findChild<QListWidget *>(QStringLiteral("lstContents(%1)").arg(k));
            QVERIFY(list);
            QVERIFY2(list->selectedItems().isEmpty(), qPrintable(QString::number(k)));
        }
        QCOMPARE(nb.searchState().tocSelection(), TocSelection{});
    }
};

QTEST_MAIN(TestNotebookWindow)
#include "tst_notebook_window.moc"

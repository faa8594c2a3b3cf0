// The notebook's tab strip, pages and moves, without widgets.
#include "book/book_file.h"
#include "notebook/notebook_controller.h"
#include "notebook/site_editor.h"
#include "support/book_fixture.h"

#include <QSignalSpy>
#include <QtTest>

using namespace kelpo;

class TestNotebookController : public QObject {
    Q_OBJECT
    std::unique_ptr<test::BookFixture> fx;
    test::ScriptedPrompt *prompt = nullptr;

    // A Book with the Regions named by the letters, each with `sites` sites.
    void openBook(const QString &letters, int sites = 2)
    {
        Database &db = fx->openShipped(book::kTemplateFile, "T.MDB");
        for (QChar c : letters) {
            db.execute("INSERT INTO Area (Area) VALUES (?)", {QString(c)});
            for (int i = 0; i < sites; ++i)
                db.execute("INSERT INTO Records (Name, Area) VALUES (?, ?)",
                           {QString("%1 site %2").arg(c).arg(i + 1), QString(c)});
        }
    }
    // The notebook with its site page editor, joined as the window joins them.
    struct Notebook {
        NotebookController nb;
        SiteEditor editor;
        explicit Notebook(const BookContext &context) : nb(context), editor(context, nb)
        {
            nb.setEditorHooks({[this] { return editor.leavePage(); },
                               [this] { editor.add(); },
                               [this] { editor.loadCurrent(); },
                               {}});
            nb.activate();
        }
    };
    int sitesOf(const QString &region)
    {
        return fx->book().scalar("SELECT count(*) FROM Records WHERE Area = ?", {region}).toInt();
    }
    static QString strip(const TabStrip &tabs)
    {
        QString s;
        for (const QString &c : tabs.captions())
            s += c.isEmpty() ? QStringLiteral(".") : c;
        return s;
    }
    static QString strip(const NotebookController &nb) { return strip(nb.tabStrip()); }

  private slots:
    void init()
    {
        fx = std::make_unique<test::BookFixture>();
        prompt = &fx->prompt;
    }
    void cleanup() { fx.reset(); }

    void sixRegionsKeepTheStrip()
    {
        openBook("ABCDEF");
        NotebookController nb(fx->bookContext());
        nb.activate();
        QCOMPARE(strip(nb), QString("ABCDEF"));
        nb.SelectTab(5);
        QCOMPARE(strip(nb), QString("ABCDEF"));
        QCOMPARE(nb.tabStrip().shownTab(), 5);
        QCOMPARE(nb.selectedTabCaption(), QString("F"));
        QCOMPARE(nb.pages().count(), 2);
        nb.SelectTab(2);
        QCOMPARE(nb.selectedTabCaption(), QString("C"));
    }

    void eightRegionsScroll()
    {
        openBook("ABCDEFGH");
        NotebookController nb(fx->bookContext());
        nb.activate();
        QCOMPARE(strip(nb), QString("ABCDEF"));
        nb.SelectTab(5); // F
        QCOMPARE(strip(nb), QString("BCDEFG"));
        QCOMPARE(nb.tabStrip().shownTab(), 4);
        QCOMPARE(nb.selectedTabCaption(), QString("F"));
        QCOMPARE(fx->book().scalar("SELECT Area FROM Records WHERE ID = ?", {nb.pages().currentId()}).toString(),
                 QString("F"));
        nb.SelectTab(5); // G
        QCOMPARE(strip(nb), QString("CDEFGH"));
        QCOMPARE(nb.selectedTabCaption(), QString("G"));
        nb.SelectTab(5); // H: nothing follows it
        QCOMPARE(strip(nb), QString("CDEFGH"));
        QCOMPARE(nb.tabStrip().shownTab(), 5);
        QCOMPARE(nb.selectedTabCaption(), QString("H"));
        nb.SelectTab(0); // C
        QCOMPARE(nb.selectedTabCaption(), QString("C"));
        QCOMPARE(nb.tabStrip().rowsBefore(), 2);
        QCOMPARE(nb.tabStrip().rowsAfter(), 0);
        // The Contents tab shows the table of contents; the strip keeps its place.
        nb.SelectTab(NotebookController::kToc);
        QVERIFY(!nb.onSitePage());
        QCOMPARE(strip(nb), QString("CDEFGH"));
        nb.SelectTab(1);
        QCOMPARE(nb.selectedTabCaption(), QString("D"));
        // The arrow above the tabs scrolls back one Region and shows it.
        nb.scrollTabs(-1);
        QCOMPARE(strip(nb), QString("BCDEFG"));
        QCOMPARE(nb.selectedTabCaption(), QString("B"));
        QCOMPARE(nb.tabStrip().shownTab(), 0);
        QCOMPARE(nb.tabStrip().rowsBefore(), 1);
        QCOMPARE(nb.tabStrip().rowsAfter(), 1);
        // The arrow below scrolls forward one Region and shows it.
        nb.scrollTabs(1);
        QCOMPARE(strip(nb), QString("CDEFGH"));
        QCOMPARE(nb.selectedTabCaption(), QString("H"));
        nb.scrollTabs(1); // nothing follows H
        QCOMPARE(strip(nb), QString("CDEFGH"));
        // The lightning bolt rebuilds the strip from the first Region.
        nb.ReturnToToc();
        QCOMPARE(strip(nb), QString("ABCDEF"));
        QCOMPARE(nb.tabStrip().rowsAfter(), 2);
        QCOMPARE(nb.mainCaption(), QString("Loran and GPS Kelpo TOC"));
    }

    // A Region tab without sites opens the page of a new site for its Region,
    // which is saved like any other new site.
    void emptyTabOpensNewSite()
    {
        openBook("ABC");
        fx->book().execute("INSERT INTO Area (Area) VALUES ('BB')");
        Notebook book(fx->bookContext());
        QCOMPARE(strip(book.nb), QString("ABBBC.."));
        book.nb.SelectTab(2);
        QVERIFY(book.editor.addMode());
        QCOMPARE(book.editor.pickerText(0), QString("BB"));
        QCOMPARE(book.nb.mainCaption(), pageCaption(1, 1));
        book.editor.setText(SiteEditor::Name, "First of BB");
        QVERIFY(book.editor.save());
        QCOMPARE(sitesOf("BB"), 1);
        QCOMPARE(book.nb.pages().count(), 1);
        QCOMPARE(book.nb.mainCaption(), pageCaption(1, 1));
    }

    // Cancelling the new site of an empty tab shows the first tab, and later
    // clicks still show the Regions of the tabs clicked.
    void cancelOnEmptyTab_data()
    {
        QTest::addColumn<int>("emptyTab");
        QTest::addColumn<bool>("toContents");
        QTest::newRow("empty tab further down") << 2 << false;
        QTest::newRow("empty tab first") << 0 << true;
    }
    void cancelOnEmptyTab()
    {
        QFETCH(int, emptyTab);
        QFETCH(bool, toContents);
        openBook("ABCEFGHI");
        Notebook book(fx->bookContext());
        NotebookController &nb = book.nb;
        nb.SelectTab(5); // F: the strip scrolls to BCEFGH
        QCOMPARE(strip(nb), QString("BCEFGH"));
        const QString empty = nb.tabStrip().captions()[size_t(emptyTab)];
        fx->book().execute("DELETE FROM Records WHERE Area = ?", {empty});
        nb.SelectTab(emptyTab);
        QVERIFY(book.editor.addMode());
        book.editor.cancel();
        QVERIFY(!book.editor.addMode());
        QCOMPARE(strip(nb), QString("BCEFGH"));
        QCOMPARE(nb.onSitePage(), !toContents);
        if (!toContents)
            QCOMPARE(nb.selectedTabCaption(), QString("B"));
        for (int t : {3, 1, 4}) {
            nb.SelectTab(t);
            QCOMPARE(nb.selectedTabCaption(), QString(QString("BCEFGH")[t]));
            QCOMPARE(fx->book().scalar("SELECT Area FROM Records WHERE ID = ?", {nb.pages().currentId()}).toString(),
                     nb.selectedTabCaption());
        }
        nb.SelectTab(5); // H, with I after it: the strip scrolls by one
        QCOMPARE(strip(nb), QString("CEFGHI"));
        QCOMPARE(nb.selectedTabCaption(), QString("H"));
    }

    void rebuildFromSeventhOfEight()
    {
        openBook("ABCDEFGH");
        NotebookController nb(fx->bookContext());
        nb.activate();
        QVERIFY(nb.turnToRegion("G"));
        QCOMPARE(strip(nb), QString("CDEFGH"));
        QCOMPARE(nb.tabStrip().shownTab(), 4);
        QCOMPARE(nb.selectedTabCaption(), QString("G"));
    }

    // Filling the strip from the seventh of eight Regions ends it with the last
    // Region, keeps the seventh selected on tab 4 and tells that it reached the
    // last Region; from the first Region it does not.
    void fillFromSeventhReachesLastRegion()
    {
        openBook("ABCDEFGH");
        NotebookController nb(fx->bookContext());
        nb.activate();
        QVERIFY(nb.turnToRegion("G")); // leaves the dbTabs row on G
        TabStrip tabs = nb.tabStrip();
        QVERIFY(tabs.FillTabStrip(false));
        QCOMPARE(strip(tabs), QString("CDEFGH"));
        QCOMPARE(tabs.selectedTab(), 4);
        QCOMPARE(tabs.row(), 6);
        tabs.setRow(0);
        QVERIFY(!tabs.FillTabStrip(false));
        QCOMPARE(strip(tabs), QString("ABCDEF"));
    }

    // The page count and number come from the record set; a new site's page is
    // one page more, shown last, until it is stored or dropped.
    void pageCursorCountsTheNewSitesPage()
    {
        openBook("AB", 3);
        PageCursor pages;
        QCOMPARE(pages.count(), 0);
        QCOMPARE(pages.position(), 0);
        QVERIFY(!pages.first());
        pages.load(fx->book(), Selection::Region("A"));
        QCOMPARE(pages.count(), 3);
        QCOMPARE(pages.position(), 1);
        QVERIFY(pages.atFirst());
        QVERIFY(!pages.prior());
        QVERIFY(pages.last());
        QCOMPARE(pages.position(), 3);
        QVERIFY(pages.atLast());
        QVERIFY(!pages.next());
        const qint64 last = pages.currentId();
        QVERIFY(pages.moveToPage(2));
        const qint64 second = pages.currentId();
        QVERIFY(second != last && second != 0);

        pages.startNewPage();
        QCOMPARE(pages.count(), 4);
        QCOMPARE(pages.position(), 4);
        QCOMPARE(pages.currentId(), qint64(0));
        pages.dropNewPage();
        QCOMPARE(pages.count(), 3);
        QCOMPARE(pages.position(), 2);
        QCOMPARE(pages.currentId(), second);

        pages.startNewPage();
        pages.storeNewPage(99);
        QCOMPARE(pages.count(), 4);
        QCOMPARE(pages.position(), 4);
        QCOMPARE(pages.currentId(), qint64(99));
        QVERIFY(pages.moveTo(second));
        pages.removeCurrent(); // the site that followed it is current
        QCOMPARE(pages.count(), 3);
        QCOMPARE(pages.position(), 2);
        QCOMPARE(pages.currentId(), last);
        QVERIFY(!pages.contains(second));

        // A tab without sites: the new site's page is its first and only page.
        pages.load(fx->book(), Selection::Region("C"));
        QCOMPARE(pages.count(), 0);
        pages.startNewPage();
        QCOMPARE(pages.count(), 1);
        QCOMPARE(pages.position(), 1);
        QVERIFY(pages.atFirst() && pages.atLast());
    }

    void captions_data()
    {
        QTest::addColumn<int>("sites");
        QTest::addColumn<int>("moves");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<bool>("atFirst");
        QTest::addColumn<bool>("atLast");
        QTest::newRow("first of one") << 1 << 0 << "Loran and GPS Kelpo  1 of  1" << true << true;
        QTest::newRow("third of twelve") << 12 << 2 << "Loran and GPS Kelpo  3 of  12" << false << false;
        QTest::newRow("last of twelve") << 12 << 11 << "Loran and GPS Kelpo  12 of  12" << false << true;
    }
    void captions()
    {
        QFETCH(int, sites);
        QFETCH(int, moves);
        QFETCH(QString, caption);
        QFETCH(bool, atFirst);
        QFETCH(bool, atLast);
        openBook("A", sites);
        NotebookController nb(fx->bookContext());
        nb.activate();
        QSignalSpy ends(&nb, &NotebookController::pageEndsChanged);
        nb.SelectTab(0);
        for (int i = 0; i < moves; ++i)
            nb.NextSite();
        QCOMPARE(nb.mainCaption(), caption);
        QCOMPARE(ends.last().at(0).toBool(), atFirst);
        QCOMPARE(ends.last().at(1).toBool(), atLast);
    }

    void movesStopAtTheEnds()
    {
        openBook("A", 3);
        NotebookController nb(fx->bookContext());
        nb.activate();
        nb.SelectTab(0);
        QSignalSpy first(&nb, &NotebookController::flashFirstPage);
        QSignalSpy last(&nb, &NotebookController::flashLastPage);
        nb.PriorSite();
        QCOMPARE(first.count(), 1);
        QCOMPARE(nb.pages().position(), 1);
        nb.LastSite();
        QCOMPARE(nb.pages().position(), 3);
        const qint64 lastId = nb.pages().currentId();
        nb.NextSite();
        QCOMPARE(last.count(), 1);
        QCOMPARE(nb.pages().currentId(), lastId);
        QCOMPARE(prompt->beeps, 2);
        nb.FirstSite();
        QCOMPARE(nb.pages().position(), 1);
    }

    void regionWithWildcardsShowsOnlyItsOwnSites()
    {
        openBook("");
        Database &db = fx->book();
        for (const QString &r : {QString("Reef #1"), QString("Reef 1"), QString("Bob's [Gulf]*")}) {
            db.execute("INSERT INTO Area (Area) VALUES (?)", {r});
            db.execute("INSERT INTO Records (Name, Area) VALUES ('x', ?)", {r});
        }
        // A site whose Region differs only in letter case belongs to the same tab.
        db.execute("INSERT INTO Area (Area) VALUES (?)", {QString::fromUtf8("Épave")});
        db.execute("INSERT INTO Records (Name, Area) VALUES ('y', ?), ('z', ?)",
                   {QString::fromUtf8("ÉPAVE"), QString::fromUtf8("épave")});
        db.execute("INSERT INTO Records (Name, Area) VALUES ('w', 'REEF 1')");
        NotebookController nb(fx->bookContext());
        nb.activate();
        // In dictionary order: É files under E.
        QCOMPARE(strip(nb), QString::fromUtf8("Bob's [Gulf]*ÉpaveReef #1Reef 1.."));
        const int expected[4] = {1, 2, 1, 2};
        for (int t = 0; t < 4; ++t) {
            nb.SelectTab(t);
            QCOMPARE(nb.pages().count(), expected[t]);
        }
    }

    // A search's "Range" tab sits before the Regions the strip showed; they
    // still show their sites, which returns the strip to the Regions. A tab
    // with no Region is still refused.
    void regionTabsBesideRange_data()
    {
        QTest::addColumn<QString>("regions");
        QTest::addColumn<int>("scroll"); // strip arrows pressed before the search
        QTest::addColumn<QString>("beside");
        QTest::addColumn<int>("chosen");
        QTest::addColumn<QString>("after");
        QTest::addColumn<int>("shownAfter");
        QTest::newRow("three Regions") << "ABC" << 0 << "RangeABC.." << 2 << "ABC..." << 1;
        QTest::newRow("eight Regions") << "ABCDEFGH" << 0 << "RangeABCDE" << 5 << "CDEFGH" << 2;
        QTest::newRow("scrolled strip") << "ABCDEFGH" << 2 << "RangeCDEFG" << 1 << "CDEFGH" << 0;
    }
    void regionTabsBesideRange()
    {
        QFETCH(QString, regions);
        QFETCH(int, scroll);
        QFETCH(QString, beside);
        QFETCH(int, chosen);
        QFETCH(QString, after);
        QFETCH(int, shownAfter);
        openBook(regions, 3);
        NotebookController nb(fx->bookContext());
        nb.activate();
        for (int i = 0; i < scroll; ++i)
            nb.scrollTabs(1);
        FieldChecks name{};
        name[11] = true;
        nb.showRange(Selection::Words("*site 1", name));
        QCOMPARE(strip(nb), beside);
        QCOMPARE(nb.pages().count(), regions.size());
        const QString region = nb.tabStrip().caption(chosen);
        prompt->clear();
        nb.SelectTab(chosen);
        QVERIFY(prompt->shown.isEmpty());
        QVERIFY(!nb.tabStrip().isRange());
        QVERIFY(strip(nb).startsWith(after));
        QCOMPARE(nb.tabStrip().shownTab(), shownAfter);
        QCOMPARE(nb.selectedTabCaption(), region);
        QCOMPARE(nb.pages().count(), 3);
        QCOMPARE(sitesOf(region), 3);

        if (regions.size() < 5) {
            nb.showRange(Selection::Words("*site 1", name));
            nb.SelectTab(5);
            QCOMPARE(prompt->last().title, QString("Unassigned Tab"));
            QCOMPARE(prompt->last().text, QString("Can't select an empty Tab. See\nTOC Page 9 to create new Tabs."));
            QCOMPARE(nb.tabStrip().shownTab(), 0);
            QVERIFY(nb.tabStrip().isRange());
        }
    }

    void gotoSite()
    {
        openBook("ABCDEFGH", 3);
        NotebookController nb(fx->bookContext());
        nb.activate();
        const qint64 id = fx->book().scalar("SELECT ID FROM Records WHERE Name = 'G site 2'").toLongLong();
        prompt->inputs << QString::number(id) << "99999"
                       << "abc";
        nb.GotoSite();
        QCOMPARE(nb.selectedTabCaption(), QString("G"));
        QCOMPARE(nb.pages().currentId(), id);
        QCOMPARE(nb.pages().position(), 2);
        QCOMPARE(nb.mainCaption(), QString("Loran and GPS Kelpo  2 of  3"));
        nb.GotoSite();
        QCOMPARE(prompt->last().text, QString("Site 99999 not found."));
        const int beeps = prompt->beeps;
        nb.GotoSite();
        QCOMPARE(prompt->beeps, beeps + 1);
        QCOMPARE(prompt->dialogTitles.first(), QString("Site Number/ID"));
    }

    // Sites that carry Regions and Areas the lists lack (a Book another tool
    // wrote): the notebook offers to add them rather than call the Book empty.
    void missingRegionsOffered_data()
    {
        QTest::addColumn<bool>("yes");
        QTest::newRow("added") << true;
        QTest::newRow("declined") << false;
    }
    void missingRegionsOffered()
    {
        QFETCH(bool, yes);
        Database &db = fx->openShipped(book::kTemplateFile, "OTHER.MDB");
        db.execScript("INSERT INTO Records (Name, Area, Category) VALUES ('a', 'Gulf', 'Wrecks'), ('b', 'gulf', "
                      "'Wrecks'), ('c', 'Keys', 'Upper'), ('d', 'Gulf', 'Reefs'), ('e', 'Keys', 'Reefs'), "
                      "('f', 'Keys', 'Reefs'), ('g', 'Listed', NULL);");
        prompt->answers << (yes ? Prompt::Answer::Yes : Prompt::Answer::No);
        NotebookController nb(fx->bookContext());
        nb.activate();
        QCOMPARE(prompt->shown.first().title, QString("Regions Missing"));
        QCOMPARE(prompt->shown.first().text,
                 QString("3 Regions that sites of this Book carry are\nmissing from its Region list: Gulf, Keys, "
                         "Listed.\n"
                         "3 Areas are missing from its Area list.\nAdd them to the lists, so that their tabs show?"));
        QVERIFY(!prompt->sawTitle("Empty Notebook"));
        if (yes) {
            QCOMPARE(strip(nb), QString("GulfKeysListed..."));
            QCOMPARE(db.scalar("SELECT group_concat(Category || '|' || Area, ',') FROM "
                               "(SELECT * FROM Categories ORDER BY Category)")
                         .toString(),
                     QString("Reefs|Keys,Upper|Keys,Wrecks|Gulf"));
        } else {
            QCOMPARE(strip(nb), QString("......"));
            QCOMPARE(db.scalar("SELECT count(*) FROM Area").toInt(), 0);
            QCOMPARE(nb.spread(), 0); // the contents, whose lists come from the sites
        }
        // Asked once, at the first activation.
        prompt->clear();
        nb.activate();
        QVERIFY(prompt->shown.isEmpty());
    }

    void emptyNotebookTurnsToPageNine()
    {
        openBook("");
        NotebookController nb(fx->bookContext());
        nb.activate();
        QCOMPARE(prompt->last().title, QString("Empty Notebook"));
        QCOMPARE(nb.spread(), 5);
    }
};

QTEST_GUILESS_MAIN(TestNotebookController)
#include "tst_notebook_controller.moc"

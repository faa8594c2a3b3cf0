// The notebook's tab strip, pages and moves, without widgets.
#include "book/book_file.h"
#include "notebook/notebook_controller.h"
#include "platform/app_state.h"
#include "support/scripted_prompt.h"
#include "support/temp_book.h"

#include <QSignalSpy>
#include <QtTest>

using namespace kelpo;

class TestNotebookController : public QObject {
    Q_OBJECT
    std::unique_ptr<test::TempProgramFolder> folder;
    std::unique_ptr<test::ScriptedPrompt> prompt;

    // A Book with the Regions named by the letters, each with `sites` sites.
    void openBook(const QString &letters, int sites = 2)
    {
        const QString path = folder->copyShipped(book::kTemplateFile, "T.MDB");
        state().database = Database::open(path);
        state().currentBookPath = path;
        Database &db = *state().database;
        for (QChar c : letters) {
            db.execute("INSERT INTO Area (Area) VALUES (?)", {QString(c)});
            for (int i = 0; i < sites; ++i)
                db.execute("INSERT INTO Records (Name, Area) VALUES (?, ?)", {QString("%1 site %2").arg(c).arg(i + 1), QString(c)});
        }
    }
    static QString strip(const NotebookController &nb)
    {
        QString s;
        for (const QString &c : nb.captions())
            s += c.isEmpty() ? QStringLiteral(".") : c;
        return s;
    }

private slots:
    void init()
    {
        folder = std::make_unique<test::TempProgramFolder>();
        prompt = std::make_unique<test::ScriptedPrompt>();
        state().statusText.clear();
    }
    void cleanup()
    {
        state().database.reset();
        state().currentBookPath.clear();
        prompt.reset();
        folder.reset();
    }

    void sixRegionsKeepTheStrip()
    {
        openBook("ABCDEF");
        NotebookController nb;
        nb.Activate();
        QCOMPARE(strip(nb), QString("ABCDEF"));
        nb.SelectTab(5);
        QCOMPARE(strip(nb), QString("ABCDEF"));
        QCOMPARE(nb.shownTab(), 5);
        QCOMPARE(nb.selectedTabCaption(), QString("F"));
        QCOMPARE(nb.viewCount(), 2);
        nb.SelectTab(2);
        QCOMPARE(nb.selectedTabCaption(), QString("C"));
    }

    void eightRegionsScroll()
    {
        openBook("ABCDEFGH");
        NotebookController nb;
        nb.Activate();
        QCOMPARE(strip(nb), QString("ABCDEF"));
        nb.SelectTab(5); // F
        QCOMPARE(strip(nb), QString("BCDEFG"));
        QCOMPARE(nb.shownTab(), 4);
        QCOMPARE(nb.selectedTabCaption(), QString("F"));
        QCOMPARE(state().database->scalar("SELECT Area FROM Records WHERE ID = ?", {nb.records().currentId()}).toString(),
                 QString("F"));
        nb.SelectTab(5); // G
        QCOMPARE(strip(nb), QString("CDEFGH"));
        QCOMPARE(nb.selectedTabCaption(), QString("G"));
        nb.SelectTab(5); // H: nothing follows it
        QCOMPARE(strip(nb), QString("CDEFGH"));
        QCOMPARE(nb.shownTab(), 5);
        QCOMPARE(nb.selectedTabCaption(), QString("H"));
        nb.SelectTab(0); // C
        QCOMPARE(nb.selectedTabCaption(), QString("C"));
        // Turning back from tab 0 scrolls the strip back one Region.
        nb.SelectTab(NotebookController::kToc);
        QCOMPARE(strip(nb), QString("BCDEFG"));
        QCOMPARE(nb.selectedTabCaption(), QString("B"));
        // The lightning bolt rebuilds the strip from the first Region.
        nb.ReturnToToc();
        QCOMPARE(strip(nb), QString("ABCDEF"));
        QCOMPARE(nb.mainCaption(), QString("Loran and GPS Kelpo TOC"));
    }

    void rebuildFromSeventhOfEight()
    {
        openBook("ABCDEFGH");
        NotebookController nb;
        nb.Activate();
        QVERIFY(nb.ShowRegion("G"));
        QCOMPARE(strip(nb), QString("CDEFGH"));
        QCOMPARE(nb.shownTab(), 4);
        QCOMPARE(nb.selectedTabCaption(), QString("G"));
    }

    void fillFromSeventhSetsLastRecord()
    {
        openBook("ABCDEFGH");
        NotebookController nb;
        nb.Activate();
        QVERIFY(nb.ShowRegion("G")); // leaves the dbTabs row on G
        state().statusText.clear();
        nb.FillTabStrip();
        QCOMPARE(strip(nb), QString("CDEFGH"));
        QCOMPARE(state().statusText, QString("Last Record"));
        state().statusText.clear();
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
        NotebookController nb;
        nb.Activate();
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
        NotebookController nb;
        nb.Activate();
        nb.SelectTab(0);
        QSignalSpy first(&nb, &NotebookController::flashFirstPage);
        QSignalSpy last(&nb, &NotebookController::flashLastPage);
        nb.PriorSite();
        QCOMPARE(first.count(), 1);
        QCOMPARE(nb.currentPosition(), 1);
        nb.LastSite();
        QCOMPARE(nb.currentPosition(), 3);
        const qint64 lastId = nb.records().currentId();
        nb.NextSite();
        QCOMPARE(last.count(), 1);
        QCOMPARE(nb.records().currentId(), lastId);
        QCOMPARE(prompt->beeps, 2);
        nb.FirstSite();
        QCOMPARE(nb.currentPosition(), 1);
    }

    void regionWithWildcardsShowsOnlyItsOwnSites()
    {
        openBook("");
        Database &db = *state().database;
        for (const QString &r : {QString("Reef #1"), QString("Reef 1"), QString("Bob's [Gulf]*")}) {
            db.execute("INSERT INTO Area (Area) VALUES (?)", {r});
            db.execute("INSERT INTO Records (Name, Area) VALUES ('x', ?)", {r});
        }
        // A site whose Region differs only in letter case belongs to the same tab.
        db.execute("INSERT INTO Area (Area) VALUES (?)", {QString::fromUtf8("Épave")});
        db.execute("INSERT INTO Records (Name, Area) VALUES ('y', ?), ('z', ?)",
                   {QString::fromUtf8("ÉPAVE"), QString::fromUtf8("épave")});
        db.execute("INSERT INTO Records (Name, Area) VALUES ('w', 'REEF 1')");
        NotebookController nb;
        nb.Activate();
        // In dictionary order: É files under E.
        QCOMPARE(strip(nb), QString::fromUtf8("Bob's [Gulf]*ÉpaveReef #1Reef 1.."));
        const int expected[4] = {1, 2, 1, 2};
        for (int t = 0; t < 4; ++t) {
            nb.SelectTab(t);
            QCOMPARE(nb.viewCount(), expected[t]);
        }
    }

    void emptyTabAfterRangeIsUnassigned()
    {
        openBook("ABC", 3);
        NotebookController nb;
        nb.Activate();
        nb.ShowRange(Selection{"Records.Name LIKE ?", {QString("*site 1")}});
        QCOMPARE(strip(nb), QString("Range....."));
        QCOMPARE(nb.viewCount(), 3);
        nb.SelectTab(3);
        QCOMPARE(prompt->last().title, QString("Unassigned Tab"));
        QCOMPARE(prompt->last().text, QString("Can't select an empty Tab. See\nTOC Page 9 to create new Tabs."));
        QCOMPARE(nb.shownTab(), 0);
    }

    void gotoSite()
    {
        openBook("ABCDEFGH", 3);
        NotebookController nb;
        nb.Activate();
        const qint64 id = state().database->scalar("SELECT ID FROM Records WHERE Name = 'G site 2'").toLongLong();
        prompt->inputs << QString::number(id) << "99999" << "abc";
        nb.GotoSite();
        QCOMPARE(nb.selectedTabCaption(), QString("G"));
        QCOMPARE(nb.records().currentId(), id);
        QCOMPARE(nb.currentPosition(), 2);
        QCOMPARE(nb.mainCaption(), QString("Loran and GPS Kelpo  2 of  3"));
        nb.GotoSite();
        QCOMPARE(prompt->last().text, QString("Site 99999 not found."));
        const int beeps = prompt->beeps;
        nb.GotoSite();
        QCOMPARE(prompt->beeps, beeps + 1);
        QCOMPARE(prompt->dialogTitles.first(), QString("Site Number/ID"));
    }

    void emptyNotebookTurnsToPageNine()
    {
        openBook("");
        NotebookController nb;
        nb.Activate();
        QCOMPARE(prompt->last().title, QString("Empty Notebook"));
        QCOMPARE(nb.spread(), 5);
    }
};

QTEST_GUILESS_MAIN(TestNotebookController)
#include "tst_notebook_controller.moc"

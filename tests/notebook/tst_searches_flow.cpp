// The lightning bolt's searches as the notebook runs them on the sample Book:
// which tab and sites they show, their messages and questions, alphabetical
// mode and the symbol inclusion set.
#include "book/book_file.h"
#include "notebook/notebook_controller.h"
#include "support/book_fixture.h"

#include <QSignalSpy>
#include <QtTest>

using namespace kelpo;
using NC = NotebookController;

class TestSearchesFlow : public QObject {
    Q_OBJECT
    std::unique_ptr<test::BookFixture> fx;
    test::ScriptedPrompt *prompt = nullptr;
    std::unique_ptr<NC> nb;
    NC::TocInputs in;
    QList<TocSelection> presets;

    QList<qint64> shownIds() const
    {
        QList<qint64> ids;
        for (qint64 id : nb->pages().records().ids())
            ids << id;
        return ids;
    }
    void bolt(int code)
    {
        nb->searchState().setActiveSearch(code);
        nb->lightningBolt();
    }

  private slots:
    void init()
    {
        fx = std::make_unique<test::BookFixture>();
        prompt = &fx->prompt;
        fx->openShipped(book::kSampleBook);
        nb = std::make_unique<NC>(fx->bookContext());
        in = {};
        presets.clear();
        NC::EditorHooks hooks;
        hooks.presetGroupings = [this](const TocSelection &s) { presets << s; };
        nb->setEditorHooks(hooks);
        // The window's part: the bolt on the contents runs the search on the boxes' texts.
        connect(nb.get(), &NC::searchRequested, this, [this](int code) { nb->runSearch(code, in); });
        nb->activate();
    }
    void cleanup()
    {
        nb.reset();
        fx.reset();
    }

    void listSearchNarrowsTheRegionTab()
    {
        nb->FillRegionList();
        QCOMPARE(nb->searchState().regionItems().size(), 5);
        QCOMPARE(nb->chooseListItem(0, {"Gulf - Panhandle", "", "", ""}),
                 (QStringList{"Destin", "Panama City", "Pensacola"}));
        QCOMPARE(nb->mainCaption(), QString("Loran and GPS Kelpo - Sites=6"));
        nb->chooseListItem(1, {"Gulf - Panhandle", "Destin", "", ""});
        QCOMPARE(nb->mainCaption(), QString("Loran and GPS Kelpo - Sites=3"));
        bolt(TocSearchState::ListSearch);
        QVERIFY(nb->onSitePage());
        QCOMPARE(nb->selectedTabCaption(), QString("Gulf - Panhandle"));
        QCOMPARE(shownIds(), (QList<qint64>{1, 2, 3}));
        QCOMPARE(nb->mainCaption(), pageCaption(1, 3));
        // The tab itself still holds the whole Region.
        QCOMPARE(nb->searchState().searchSql(), tabSelection("Gulf - Panhandle", false));
    }

    void listSearchQuestions()
    {
        // Nothing chosen.
        bolt(TocSearchState::ListSearch);
        QCOMPARE(prompt->last().text, QString("Nothing Selected!"));
        QVERIFY(!nb->onSitePage());

        // No site of the Region has the Site Type: Yes turns to the Region with the pickers preset.
        nb->searchState().tocSelection() = TocSelection{"Carolinas", "", "", "Reef"};
        prompt->answers = {Prompt::Answer::Yes};
        bolt(TocSearchState::ListSearch);
        QCOMPARE(prompt->last().title, QString("No Matching Records"));
        QCOMPARE(prompt->last().buttons, Prompt::Buttons::YesNo);
        QCOMPARE(nb->selectedTabCaption(), QString("Carolinas"));
        QCOMPARE(presets.size(), 1);
        QCOMPARE(presets[0][3], QString("Reef"));

        // With symbols included the question offers to clear them.
        nb->ReturnToToc();
        nb->dropIncludeSymbol(0, 5);
        QSignalSpy cleared(nb.get(), &NC::symbolsCleared);
        nb->searchState().tocSelection() = TocSelection{"Carolinas", "", "", ""};
        prompt->answers = {Prompt::Answer::Yes};
        bolt(TocSearchState::ListSearch);
        QVERIFY(prompt->last().text.endsWith("Do you wish to clear the Symbols?"));
        QCOMPARE(cleared.count(), 1);
        QVERIFY(!nb->searchState().symbols().included);
    }

    void symbolsSearchAndLimit()
    {
        nb->dropIncludeSymbol(2, 10);
        QCOMPARE(nb->searchState().activeSearch(), int(TocSearchState::SymbolSearch));
        nb->dropIncludeSymbol(4, 0); // the empty symbol changes nothing
        QCOMPARE(nb->searchState().activeSearch(), int(TocSearchState::SymbolSearch));
        bolt(TocSearchState::SymbolSearch);
        QCOMPARE(nb->tabStrip().captions()[0], QString("Range"));
        QCOMPARE(shownIds(), (QList<qint64>{3, 9, 14}));

        // The set stays in force and limits the page-1 search.
        nb->ReturnToToc();
        nb->searchState().tocSelection() = TocSelection{"Gulf - Southwest FL", "", "", ""};
        bolt(TocSearchState::ListSearch);
        QCOMPARE(shownIds(), QList<qint64>{9});
        // The Region list holds only the Regions with such sites, and so do the tabs.
        nb->ReturnToToc();
        nb->FillRegionList();
        QCOMPARE(nb->searchState().regionItems(),
                 (QStringList{"Atlantic - Palm Beach", "Gulf - Panhandle", "Gulf - Southwest FL"}));
        QCOMPARE(nb->tabStrip().captions()[2], QString("Gulf - Southwest FL"));
        QCOMPARE(nb->tabStrip().captions()[3], QString());

        // A search that does not use symbols clears them.
        in.coords[8] = "2620.5";
        in.coords[9] = "8156.5";
        in.ranges[1] = "2";
        bolt(TocSearchState::RadiusSearch);
        QVERIFY(!nb->searchState().symbols().included);
        nb->ReturnToToc();
        prompt->clear();
        bolt(TocSearchState::SymbolSearch);
        QCOMPARE(prompt->last().text, QString("No Symbols selected."));
        QCOMPARE(prompt->beeps, 1);
    }

    void geographicSearches()
    {
        in.coords[8] = "2620.5";
        in.coords[9] = "8156.5";
        in.ranges[1] = "2";
        bolt(TocSearchState::RadiusSearch);
        QVERIFY(nb->onSitePage());
        QCOMPARE(nb->tabStrip().captions(),
                 (TabStrip::Captions{"Range", "Atlantic - Palm Beach", "Carolinas", "Florida Keys", "Gulf - Panhandle",
                                     "Gulf - Southwest FL"}));
        QCOMPARE(shownIds(), QList<qint64>{9});

        // The Regions beside the search's tab still show their sites, and the
        // strip returns to the Regions.
        prompt->clear();
        nb->SelectTab(3);
        QVERIFY(prompt->shown.isEmpty());
        QCOMPARE(nb->selectedTabCaption(), QString("Florida Keys"));
        QCOMPARE(nb->tabStrip().shownTab(), 2);
        QCOMPARE(nb->tabStrip().captions()[0], QString("Atlantic - Palm Beach"));
        QCOMPARE(shownIds(), (QList<qint64>{10, 11, 12, 13}));
        bolt(TocSearchState::RadiusSearch); // on a site page: back to the contents
        bolt(TocSearchState::RadiusSearch);
        QCOMPARE(nb->tabStrip().captions()[0], QString("Range"));
        nb->SelectTab(0);
        QCOMPARE(shownIds(), QList<qint64>{9});

        // Equal start and end latitudes: the calculation error, then no sites; the tabs stay.
        nb->ReturnToToc();
        const auto before = nb->tabStrip().captions();
        prompt->clear();
        in.coords[4] = "2610";
        in.coords[5] = "8150";
        in.coords[6] = "2610";
        in.coords[7] = "8160";
        in.ranges[0] = "5";
        bolt(TocSearchState::HeadingSearch);
        QCOMPARE(prompt->shown.size(), 2);
        QCOMPARE(prompt->shown[0].title, QString("Error Code= 11"));
        QCOMPARE(prompt->shown[0].text, QString("Error in calculations: Division by zero"));
        QCOMPARE(prompt->shown[1].text, QString("No sites fall within your coordinates."));
        QCOMPARE(nb->tabStrip().captions(), before);
        QVERIFY(!nb->onSitePage());

        // The area search, then its clearing button rebuilds the Region tabs.
        in.coords[0] = "2600";
        in.coords[1] = "2700";
        in.coords[2] = "8200";
        in.coords[3] = "7900";
        bolt(TocSearchState::AreaSearch);
        QCOMPARE(shownIds(), (QList<qint64>{7, 8, 9, 14, 15, 16}));
        nb->ReturnToToc();
        bolt(TocSearchState::AreaSearch);
        nb->clearTocPage(6);
        QCOMPARE(nb->searchState().searchSql(), Selection());
        QCOMPARE(nb->tabStrip().captions()[0], QString("Atlantic - Palm Beach"));
    }

    // A Book that cannot be read is reported as such, never as a search without sites.
    void readFailureIsNoEmptyResult()
    {
        fx->book().execute("ALTER TABLE Records DROP COLUMN LON");
        in.coords[8] = "2620";
        in.coords[9] = "8156";
        in.ranges[1] = "2";
        bolt(TocSearchState::RadiusSearch);
        QCOMPARE(prompt->last().title, QString("Error Code: 3265"));
        QVERIFY2(prompt->last().text.startsWith("no such column: "), qPrintable(prompt->last().text));
        for (const auto &shown : prompt->shown)
            QVERIFY(!shown.text.contains("No sites fall within your coordinates."));
        QVERIFY(!nb->onSitePage());
    }

    // The name list reads its sites only when it is looked at; a word search hands it the sites it found.
    void nameListIsReadWhenLookedAt()
    {
        QVERIFY(!nb->searchState().nameListRead());
        QCOMPARE(nb->nameIds().size(), size_t(20));
        QVERIFY(nb->searchState().nameListRead());
        nb->FillNameList();
        QVERIFY(!nb->searchState().nameListRead());
    }

    void wordSearchAndNames()
    {
        in.word = "*reef*";
        in.checks[11] = true; // Name
        nb->dropIncludeSymbol(0, 3);
        bolt(TocSearchState::WordSearch);
        QVERIFY(!nb->searchState().symbols().included);
        QCOMPARE(nb->nameIds().size(), size_t(3));
        QCOMPARE(prompt->last().text, QString("3 Sites found and loaded to\nName box below on Page 3"));
        QVERIFY(!nb->onSitePage());

        // Choosing a name shows the site at its place in its Region's tab.
        QVERIFY(std::count(nb->nameIds().begin(), nb->nameIds().end(), 12));
        in.nameItem = NameRow{QStringLiteral("Sombrero Reef"), 12}.itemText();
        bolt(TocSearchState::NameList);
        QCOMPARE(nb->selectedTabCaption(), QString("Florida Keys"));
        QCOMPARE(nb->pages().currentId(), qint64(12));
        QCOMPARE(nb->mainCaption(), pageCaption(3, 4));

        // No name chosen: nothing happens.
        nb->ReturnToToc();
        in.nameItem.clear();
        bolt(TocSearchState::NameList);
        QVERIFY(!nb->onSitePage());
    }

    void alphabeticalMode()
    {
        QSignalSpy reset(nb.get(), &NC::alphaResetChanged);
        nb->clickLetter("C");
        QVERIFY(nb->searchState().alphaMode());
        QVERIFY(nb->searchState().alphaResetVisible());
        QCOMPARE(reset.count(), 1);
        QCOMPARE(nb->selectedTabCaption(), QString("C"));
        QCOMPARE(shownIds(), (QList<qint64>{3, 15, 13})); // Capt'n, Castor, Cayman
        QCOMPARE(nb->tabStrip().captions()[0], QString("C"));
        QCOMPARE(nb->tabStrip().captions()[1], QString("D"));

        // A letter without sites.
        nb->ReturnToToc();
        nb->clickLetter("Q");
        QCOMPARE(prompt->last().title, QString("No Available Records"));
        QVERIFY(nb->searchState().alphaLetter().isEmpty());

        // Any other search turns the tabs back to Regions first.
        in.coords[8] = "2620.5";
        in.coords[9] = "8156.5";
        in.ranges[1] = "2";
        bolt(TocSearchState::RadiusSearch);
        QVERIFY(!nb->searchState().alphaMode());
        QCOMPARE(nb->tabStrip().captions()[0], QString("Range"));

        // A letter's sites come by name, in the Books' order of text: any
        // case, leading blanks passed over.
        nb->ReturnToToc();
        fx->book().execute("INSERT INTO Records (ID, Name, Area) VALUES (21, 'sand bar', 'Carolinas'), "
                           "(22, '  Sea Buoy', 'Carolinas')");
        nb->clickLetter("S");
        QVERIFY(nb->searchState().alphaMode());
        QCOMPARE(shownIds(), (QList<qint64>{21, 9, 22, 12, 11})); // sand, Sanibel, Sea, Sombrero, Spiegel
        nb->ReturnToToc();
        nb->resetAlphaMode();
        QVERIFY(!nb->searchState().alphaMode());
        QVERIFY(!nb->searchState().alphaResetVisible());
        QCOMPARE(nb->tabStrip().captions()[0], QString("Atlantic - Palm Beach"));
    }

    // Edit > Refresh Notebook (page 9's changes refresh the same way) keeps the
    // letter tabs: their captions and their sites are both letters.
    void alphabeticalTabsAfterRefresh()
    {
        nb->clickLetter("C");
        QVERIFY(nb->searchState().alphaMode());
        nb->refreshNotebook();
        QVERIFY(!nb->onSitePage());
        QCOMPARE(nb->tabStrip().captions()[0], QString("B"));
        QCOMPARE(nb->tabStrip().rowsAfter(), 5); // eleven letters
        nb->SelectTab(1);
        QCOMPARE(nb->selectedTabCaption(), QString("C"));
        QCOMPARE(shownIds(), (QList<qint64>{3, 15, 13})); // Capt'n, Castor, Cayman
    }

    // Goto Site # shows the site on its Region's tab: alphabetical mode and the
    // symbols are left first. A number without a site changes nothing.
    void gotoSiteFromAlphabeticalMode()
    {
        nb->clickLetter("C");
        nb->dropIncludeSymbol(0, 5);
        prompt->inputs << "17"
                       << "999";
        nb->GotoSite();
        QVERIFY(!nb->searchState().alphaMode());
        QVERIFY(!nb->searchState().symbols().included);
        QCOMPARE(nb->selectedTabCaption(), QString("Carolinas"));
        QCOMPARE(nb->pages().currentId(), qint64(17));
        QCOMPARE(nb->mainCaption(), pageCaption(1, 4));
        nb->GotoSite();
        QCOMPARE(prompt->last().text, QString("Site 999 not found."));
        QCOMPARE(nb->selectedTabCaption(), QString("Carolinas"));
        QCOMPARE(nb->pages().currentId(), qint64(17));
    }

    // A clearing button empties the search's statement: its "Range" tab gives
    // way to the Region tabs, never to every site of the Book.
    void clearingBringsBackRegionTabs_data()
    {
        QTest::addColumn<int>("page");
        QTest::addColumn<int>("code");
        QTest::newRow("page 6") << 6 << int(TocSearchState::AreaSearch);
        QTest::newRow("page 7") << 7 << int(TocSearchState::HeadingSearch);
        QTest::newRow("page 8") << 8 << int(TocSearchState::RadiusSearch);
    }
    void clearingBringsBackRegionTabs()
    {
        QFETCH(int, page);
        QFETCH(int, code);
        in.coords = {"2640.5", "2500", "8220.5", "8000", "2605", "8150", "2625", "8158", "2620.5", "8156.5"};
        in.ranges = {"5", "2"};
        bolt(code);
        QCOMPARE(nb->tabStrip().captions()[0], QString("Range"));
        nb->ShowTocSpread(page == 6 ? 3 : 4); // the View menu keeps the strip as it is
        nb->clearTocPage(page);
        QCOMPARE(nb->tabStrip().captions()[0], QString("Atlantic - Palm Beach"));
        nb->SelectTab(0);
        QCOMPARE(nb->selectedTabCaption(), QString("Atlantic - Palm Beach"));
        QCOMPARE(shownIds(), (QList<qint64>{14, 15, 16}));
    }

    void pageNineSearchWithoutRegion()
    {
        in.pickers = {"", "Destin", "", ""};
        bolt(TocSearchState::GroupingSearch);
        QCOMPARE(nb->searchState().tocSelection(), in.pickers);
        QCOMPARE(nb->tabStrip().captions()[0], QString("Range"));
        QCOMPARE(shownIds(), (QList<qint64>{1, 2, 3}));

        // The page-9 texts name grouping items: each matches only itself, in any case.
        nb->ReturnToToc();
        in.pickers = {"GULF - PANHANDLE", "", "", "wreck"};
        bolt(TocSearchState::GroupingSearch);
        QCOMPARE(nb->selectedTabCaption(), QString("Gulf - Panhandle"));
        QCOMPARE(shownIds(), (QList<qint64>{1, 4}));
        nb->ReturnToToc();
        prompt->clear();
        in.pickers = {"Gulf*", "", "", "Wreck"};
        bolt(TocSearchState::GroupingSearch);
        QCOMPARE(prompt->last().title, QString("No Matching Records"));
    }
};

QTEST_GUILESS_MAIN(TestSearchesFlow)
#include "tst_searches_flow.moc"

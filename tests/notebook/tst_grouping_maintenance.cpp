// TOC page 9: adding, deleting and modifying groupings and units across the Book.
#include "book/book_file.h"
#include "notebook/grouping_maintenance.h"
#include "platform/wait.h"
#include "support/book_fixture.h"

#include <QtTest>

using namespace kelpo;
using GM = GroupingMaintenance;

namespace {
// Every table's rows as text, to tell whether anything changed.
QString dumpBook(Database &db)
{
    QString out;
    for (const QString &t : book::BookTables()) {
        Statement st = db.prepare(QStringLiteral("SELECT * FROM \"%1\" ORDER BY rowid").arg(t));
        while (st.step()) {
            for (int i = 0; i < st.columnCount(); ++i)
                out += st.value(i).toString() + QLatin1Char('|');
            out += QLatin1Char('\n');
        }
    }
    return out;
}
} // namespace

class TestGroupingMaintenance : public QObject {
    Q_OBJECT
    std::unique_ptr<test::BookFixture> fx;
    test::ScriptedPrompt *prompt = nullptr;
    test::ScriptedWait *waitWindow = nullptr;

    Database &db() { return fx->book(); }
    int count(const QString &sql, const QVariantList &p = {}) { return db().scalar(sql, p).toInt(); }

    // Region Gulf: two wrecks in Area Wrecks, one reef in Area Reefs; Region Keys: one wreck.
    void openFixture()
    {
        fx->openShipped(book::kTemplateFile, "G.MDB");
        db().execScript(
            "INSERT INTO Area (Area) VALUES ('Gulf'), ('Keys');"
            "INSERT INTO Categories (Category, Area) VALUES ('Wrecks', 'Gulf'), ('Reefs', 'Gulf'), ('Upper', 'Keys');"
            "INSERT INTO Records (Name, Area, Category, SubCat, SiteType, DepthType, DistanceType) VALUES"
            " ('Barge', 'Gulf', 'Wrecks', 'Good', 'Wreck', 'Feet', 'Nautical Miles'),"
            " ('Tug', 'Gulf', 'Wrecks', 'Fair', 'Wreck', 'Fathoms', 'Feet'),"
            " ('Ledge', 'Gulf', 'Reefs', 'Good', 'Reef', 'Feet', NULL),"
            " ('Eagle', 'Keys', 'Upper', 'Good', 'Wreck', 'Meters', NULL);"
            "INSERT INTO Log (SiteID, Comment) VALUES (1, 'dive');");
    }

  private slots:
    void init()
    {
        fx = std::make_unique<test::BookFixture>();
        prompt = &fx->prompt;
        waitWindow = &fx->wait;
        EventPump::setDefaultInterval(0);
        openFixture();
    }
    void cleanup()
    {
        EventPump::setDefaultInterval(50);
        fx.reset();
    }

    void addSiteTypeLowerCasedOnce()
    {
        GM gm(fx->bookContext());
        gm.items[GM::SiteType] = "Reef Ball";
        gm.addPressed();
        QCOMPARE(count("SELECT count(*) FROM SiteTypes WHERE SiteType = 'reef ball'"), 1);
        QVERIFY(prompt->shown.isEmpty());
        gm.items[GM::SiteType] = "Reef Ball";
        gm.addPressed();
        QCOMPARE(prompt->last().text, QString("No entries were added."));
        QCOMPARE(prompt->last().title, QString("Entries already existed."));
        QCOMPARE(count("SELECT count(*) FROM SiteTypes WHERE SiteType LIKE 'reef ball'"), 1);
    }

    void addValidation()
    {
        GM gm(fx->bookContext());
        gm.addPressed();
        QCOMPARE(prompt->last().title, QString("Index Field Incomplete"));
        gm.items[GM::Region] = "Gulf";
        gm.areaVisible = gm.ratingVisible = true;
        gm.items[GM::Rating] = "Superb";
        gm.addPressed();
        QCOMPARE(prompt->last().title, QString("Associated Field Incomplete"));
        QCOMPARE(count("SELECT count(*) FROM SubCat WHERE SubCat = 'Superb'"), 0);
    }

    void areaOfAnotherRegionAddsNothing()
    {
        GM gm(fx->bookContext());
        gm.pickRegion("Keys");
        gm.typeArea("Wrecks");
        gm.addPressed();
        QCOMPARE(prompt->last().text, QString("No entries were added."));
        QCOMPARE(db().scalar("SELECT Area FROM Categories WHERE Category = 'Wrecks'").toString(), QString("Gulf"));
    }

    // A grouping item the Book cannot store (not a duplicate Area): the error
    // report says so and the Region registered before it is not kept either.
    void addFailureKeepsNothing()
    {
        db().execute("CREATE TRIGGER broken BEFORE INSERT ON SiteTypes BEGIN SELECT nosuchfunction(1); END");
        const QString before = dumpBook(db());
        GM gm(fx->bookContext());
        gm.typeRegion("Bahamas");
        gm.items[GM::SiteType] = "Blue Hole";
        gm.addPressed();
        QCOMPARE(prompt->last().title, QString("Site File Error  3075"));
        QCOMPARE(dumpBook(db()), before);
    }

    void awkwardItemsAreData()
    {
        GM gm(fx->bookContext());
        gm.typeRegion("Bob's [Reef]*");
        gm.addPressed();
        QCOMPARE(count("SELECT count(*) FROM Area WHERE Area = ?", {QString("Bob's [Reef]*")}), 1);
        // A Region "Bob's [Reef]" is a different item, not matched by the brackets and star.
        gm.typeRegion("Bob's [Reef]");
        gm.addPressed();
        QCOMPARE(count("SELECT count(*) FROM Area WHERE Area LIKE 'Bob*'"), 2);
        prompt->answers << Prompt::Answer::Yes;
        gm.typeRegion("Bob's [Reef]*");
        gm.deletePressed();
        QCOMPARE(count("SELECT count(*) FROM Area WHERE Area = ?", {QString("Bob's [Reef]")}), 1);
        QCOMPARE(count("SELECT count(*) FROM Area WHERE Area = ?", {QString("Bob's [Reef]*")}), 0);
    }

    void modifyAreaWithinRegion()
    {
        GM gm(fx->bookContext());
        gm.modifyPressed();
        gm.pickRegion("Gulf");
        gm.pickArea("Wrecks");
        gm.modifyPressed(); // Pick
        QCOMPARE(gm.modifySource()[GM::Area], QString("Wrecks"));
        QVERIFY(gm.items[GM::Region].isEmpty());
        gm.typeRegion("Gulf");
        gm.items[GM::Area] = "Artificial";
        prompt->answers << Prompt::Answer::Yes << Prompt::Answer::Ok;
        gm.addPressed(); // Go
        QCOMPARE(count("SELECT count(*) FROM Records WHERE Category = 'Artificial'"), 2);
        QCOMPARE(count("SELECT count(*) FROM Records WHERE Category = 'Wrecks'"), 0);
        QCOMPARE(count("SELECT count(*) FROM Records WHERE Area = 'Gulf'"), 3);
        // Other Gulf sites still carry the Region, so its tab stays.
        QCOMPARE(count("SELECT count(*) FROM Area WHERE Area = 'Gulf'"), 1);
        QCOMPARE(count("SELECT count(*) FROM Categories WHERE Category = 'Artificial' AND Area = 'Gulf'"), 1);
        QVERIFY(!gm.modifyMode());
    }

    // A modify that renames or merges groupings leaves one row per item in
    // the lists, each Area under the Region its sites carry. A Region box
    // left empty for the destination keeps the sites' Region.
    void modifyRenames_data()
    {
        QTest::addColumn<QStringList>("source"); // Region, Area, Rating
        QTest::addColumn<QStringList>("destination");
        QTest::addColumn<QString>("areas");   // Categories: Area|Region, by Area
        QTest::addColumn<QString>("regions"); // the Area table
        QTest::addColumn<QString>("sites");   // each site's Region/Area, by ID
        QTest::newRow("Area renamed, Region box empty")
            << QStringList{"Gulf", "Wrecks", ""} << QStringList{"", "Artificial", ""}
            << "Artificial|Gulf,Reefs|Gulf,Upper|Keys"
            << "Gulf,Keys"
            << "Gulf/Artificial,Gulf/Artificial,Gulf/Reefs,Keys/Upper";
        QTest::newRow("Area renamed within its Region")
            << QStringList{"Gulf", "Wrecks", ""} << QStringList{"Gulf", "Artificial", ""}
            << "Artificial|Gulf,Reefs|Gulf,Upper|Keys"
            << "Gulf,Keys"
            << "Gulf/Artificial,Gulf/Artificial,Gulf/Reefs,Keys/Upper";
        QTest::newRow("Area merged into another")
            << QStringList{"Gulf", "Wrecks", ""} << QStringList{"", "Reefs", ""} << "Reefs|Gulf,Upper|Keys"
            << "Gulf,Keys"
            << "Gulf/Reefs,Gulf/Reefs,Gulf/Reefs,Keys/Upper";
        QTest::newRow("Area spelled anew")
            << QStringList{"Gulf", "Wrecks", ""} << QStringList{"", "WRECKS", ""} << "Reefs|Gulf,Upper|Keys,WRECKS|Gulf"
            << "Gulf,Keys"
            << "Gulf/WRECKS,Gulf/WRECKS,Gulf/Reefs,Keys/Upper";
        QTest::newRow("Area moved to another Region")
            << QStringList{"Gulf", "Wrecks", ""} << QStringList{"Keys", "Wrecks", ""}
            << "Reefs|Gulf,Upper|Keys,Wrecks|Keys"
            << "Gulf,Keys"
            << "Keys/Wrecks,Keys/Wrecks,Gulf/Reefs,Keys/Upper";
        QTest::newRow("Region renamed: its Areas follow")
            << QStringList{"Keys", "", ""} << QStringList{"Florida Keys", "", ""}
            << "Reefs|Gulf,Upper|Florida Keys,Wrecks|Gulf"
            << "Florida Keys,Gulf"
            << "Gulf/Wrecks,Gulf/Wrecks,Gulf/Reefs,Florida Keys/Upper";
        QTest::newRow("source Area still carried by other sites")
            << QStringList{"Gulf", "Wrecks", "Fair"} << QStringList{"", "Artificial", "Fair"}
            << "Artificial|Gulf,Reefs|Gulf,Upper|Keys,Wrecks|Gulf"
            << "Gulf,Keys"
            << "Gulf/Wrecks,Gulf/Artificial,Gulf/Reefs,Keys/Upper";
    }
    void modifyRenames()
    {
        QFETCH(QStringList, source);
        QFETCH(QStringList, destination);
        QFETCH(QString, areas);
        QFETCH(QString, regions);
        QFETCH(QString, sites);
        GM gm(fx->bookContext());
        gm.modifyPressed();
        gm.pickRegion(source[0]);
        if (!source[1].isEmpty())
            gm.pickArea(source[1]);
        gm.items[GM::Rating] = source[2];
        gm.modifyPressed(); // Pick
        // The Area box lists the Areas of the Region the sites keep.
        QCOMPARE(gm.areaListRegion(), source[0]);
        if (!destination[0].isEmpty())
            gm.typeRegion(destination[0]);
        gm.items[GM::Area] = destination[1];
        gm.items[GM::Rating] = destination[2];
        prompt->answers << Prompt::Answer::Yes << Prompt::Answer::Ok;
        gm.addPressed(); // Go
        QCOMPARE(prompt->shown.first().title, QString("Modify Data"));
        QVERIFY(prompt->shown.first().text.endsWith("Do you wish to continue?"));
        QCOMPARE(db().scalar("SELECT group_concat(Category || '|' || ifnull(Area, ''), ',') FROM "
                             "(SELECT * FROM Categories ORDER BY Category)")
                     .toString(),
                 areas);
        QCOMPARE(db().scalar("SELECT group_concat(Area, ',') FROM (SELECT Area FROM Area ORDER BY Area)").toString(),
                 regions);
        QCOMPARE(db().scalar("SELECT group_concat(Area || '/' || ifnull(Category, ''), ',') FROM "
                             "(SELECT * FROM Records ORDER BY ID)")
                     .toString(),
                 sites);
    }

    void modifyRegionAwayRemovesItsRow()
    {
        GM gm(fx->bookContext());
        gm.modifyPressed();
        gm.pickRegion("Keys");
        gm.modifyPressed();
        gm.typeRegion("Gulf");
        prompt->answers << Prompt::Answer::Yes << Prompt::Answer::Ok;
        gm.addPressed();
        QCOMPARE(count("SELECT count(*) FROM Records WHERE Area = 'Keys'"), 0);
        QCOMPARE(count("SELECT count(*) FROM Area WHERE Area = 'Keys'"), 0);
    }

    void modifySiteTypeOnly()
    {
        const QString before =
            db().scalar("SELECT group_concat(Area || Category || SubCat, ',') FROM Records").toString();
        GM gm(fx->bookContext());
        gm.modifyPressed();
        gm.pickSiteType("Wreck");
        gm.modifyPressed();
        gm.items[GM::SiteType] = "Shipwreck";
        prompt->answers << Prompt::Answer::Yes << Prompt::Answer::Ok;
        gm.addPressed();
        QCOMPARE(count("SELECT count(*) FROM Records WHERE SiteType = 'Shipwreck'"), 3);
        QCOMPARE(db().scalar("SELECT group_concat(Area || Category || SubCat, ',') FROM Records").toString(), before);
    }

    void modifyCancelledAtTheEndChangesNothing()
    {
        const QString before = dumpBook(db());
        GM gm(fx->bookContext());
        gm.modifyPressed();
        gm.pickRegion("Gulf");
        gm.modifyPressed();
        gm.typeRegion("Atlantic");
        gm.items[GM::SiteType] = "Reef";
        prompt->answers << Prompt::Answer::Yes << Prompt::Answer::Cancel;
        gm.addPressed();
        QVERIFY(prompt->sawTitle("Comfirm Modifications"));
        QCOMPARE(dumpBook(db()), before);
    }

    void modifyStoppedByCancelKeepsRowsBefore()
    {
        GM gm(fx->bookContext());
        gm.modifyPressed();
        gm.pickRegion("Gulf");
        gm.modifyPressed();
        gm.typeRegion("Gulf");
        gm.items[GM::SiteType] = "Reef";
        waitWindow->cancelAfterLines = 1; // Cancel pressed while the first site's progress shows
        prompt->answers << Prompt::Answer::Yes << Prompt::Answer::Ok;
        gm.addPressed();
        QCOMPARE(db().scalar("SELECT SiteType FROM Records WHERE Name = 'Barge'").toString(), QString("Reef"));
        QCOMPARE(db().scalar("SELECT SiteType FROM Records WHERE Name = 'Tug'").toString(), QString("Wreck"));
        QCOMPARE(waitWindow->progress.last(), QString("Area Records Processed : 1"));
    }

    void modifyWithoutMatchesChangesNothing()
    {
        GM gm(fx->bookContext());
        gm.modifyPressed();
        gm.pickSiteType("Spring");
        gm.modifyPressed();
        gm.items[GM::SiteType] = "Reef";
        prompt->answers << Prompt::Answer::Yes;
        gm.addPressed();
        QCOMPARE(prompt->last().title, QString("Modify Steps Completed"));
    }

    void deleteLevels_data()
    {
        QTest::addColumn<QString>("region");
        QTest::addColumn<QString>("area");
        QTest::addColumn<QString>("rating");
        QTest::addColumn<QString>("type");
        QTest::addColumn<int>("sitesLeft");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("itemGone"); // a statement counting the deleted grouping item
        QTest::newRow("1 region") << "Gulf"
                                  << ""
                                  << ""
                                  << "" << 1 << "Confirm Deletion."
                                  << "SELECT count(*) FROM Area WHERE Area = 'Gulf'";
        QTest::newRow("2 area") << "Gulf"
                                << "Wrecks"
                                << ""
                                << "" << 2 << "Confirm Deletion."
                                << "SELECT count(*) FROM Categories WHERE Category = 'Wrecks'";
        QTest::newRow("3 rating") << "Gulf"
                                  << "Wrecks"
                                  << "Good"
                                  << "" << 3 << "Confirm Deletion."
                                  << "SELECT count(*) FROM SubCat WHERE SubCat = 'Good'";
        QTest::newRow("4 type keeps items") << "Gulf"
                                            << "Wrecks"
                                            << "Good"
                                            << "Wreck" << 3 << "Confirm Deletion."
                                            << "";
        QTest::newRow("5 site type") << ""
                                     << ""
                                     << ""
                                     << "Wreck" << 1 << "Confirm Delete of Site Type"
                                     << "SELECT count(*) FROM SiteTypes WHERE SiteType = 'Wreck'";
    }
    void deleteLevels()
    {
        QFETCH(QString, region);
        QFETCH(QString, area);
        QFETCH(QString, rating);
        QFETCH(QString, type);
        QFETCH(int, sitesLeft);
        QFETCH(QString, title);
        QFETCH(QString, itemGone);
        db().execute("INSERT INTO SubCat (SubCat) VALUES ('Good')");
        const int itemsBefore = count("SELECT (SELECT count(*) FROM Area) + (SELECT count(*) FROM Categories) + "
                                      "(SELECT count(*) FROM SubCat) + (SELECT count(*) FROM SiteTypes)");
        GM gm(fx->bookContext());
        gm.items = {region, area, rating, type};
        gm.areaVisible = !area.isEmpty();
        gm.ratingVisible = !rating.isEmpty();
        prompt->answers << Prompt::Answer::Yes;
        gm.deletePressed();
        QCOMPARE(prompt->shown.first().title, title);
        QCOMPARE(count("SELECT count(*) FROM Records"), sitesLeft);
        if (itemGone.isEmpty())
            QCOMPARE(count("SELECT (SELECT count(*) FROM Area) + (SELECT count(*) FROM Categories) + "
                           "(SELECT count(*) FROM SubCat) + (SELECT count(*) FROM SiteTypes)"),
                     itemsBefore);
        else
            QCOMPARE(count(itemGone), 0);
        // Log entries of deleted sites go with them.
        QCOMPARE(count("SELECT count(*) FROM Log WHERE SiteID NOT IN (SELECT ID FROM Records)"), 0);
        QVERIFY(!waitWindow->visible);
    }

    void deleteIsAllOrNothing()
    {
        const QString before = dumpBook(db());
        db().execute("CREATE TEMP TRIGGER boom BEFORE DELETE ON main.Records WHEN old.Name = 'Ledge' "
                     "BEGIN SELECT RAISE(ABORT, 'disk trouble'); END");
        GM gm(fx->bookContext());
        gm.items[GM::Region] = "Gulf";
        prompt->answers << Prompt::Answer::Yes;
        gm.deletePressed();
        db().execute("DROP TRIGGER temp.boom");
        QCOMPARE(dumpBook(db()), before);
        QVERIFY(!waitWindow->visible);
    }

    void deleteNothingSelected()
    {
        GM gm(fx->bookContext());
        gm.deletePressed();
        QCOMPARE(prompt->last().text, QString("Nothing selected to delete!"));
    }

    void units()
    {
        GM gm(fx->bookContext());
        gm.setMode(GM::Mode::Units);
        gm.unit = "Cubits";
        gm.addPressed();
        QCOMPARE(count("SELECT count(*) FROM UOM WHERE UOM = 'Cubits'"), 1);
        gm.unit = "cubits";
        gm.addPressed();
        QCOMPARE(count("SELECT count(*) FROM UOM WHERE UOM LIKE 'cubits'"), 1);
        gm.unit = "Feet";
        prompt->answers << Prompt::Answer::Yes;
        gm.deletePressed();
        QCOMPARE(prompt->last().text, QString("Delete Feet?"));
        QCOMPARE(count("SELECT count(*) FROM Records WHERE DepthType = 'Feet' OR DistanceType = 'Feet'"), 0);
        QCOMPARE(db().scalar("SELECT DepthType FROM Records WHERE Name = 'Tug'").toString(), QString("Fathoms"));
        QCOMPARE(count("SELECT count(*) FROM UOM WHERE UOM = 'Feet'"), 0);
    }

    void modifyThreeSteps()
    {
        GM gm(fx->bookContext());
        QCOMPARE(
            gm.instructions(),
            QString("Press left arrow to have buttons effect groupings.  Right arrow to effect Units of Measures."));
        gm.modifyPressed();
        QVERIFY(!gm.addShown() && !gm.deleteShown());
        QCOMPARE(gm.modifyTooltip(), QString("Pick Source to  modify."));
        gm.modifyPressed(); // Pick with nothing chosen
        QCOMPARE(prompt->last().title, QString("No entries to modify!"));
        gm.pickRegion("Gulf");
        gm.modifyPressed();
        QVERIFY(gm.addShown() && gm.addIsGo() && !gm.modifyShown());
        QCOMPARE(gm.addTooltip(), QString("Go make the modifications."));
        prompt->answers << Prompt::Answer::Yes;
        gm.cancelPressed();
        QVERIFY(!gm.modifyMode());
        QVERIFY(gm.modifyShown());
    }
};

QTEST_GUILESS_MAIN(TestGroupingMaintenance)
#include "tst_grouping_maintenance.moc"

// The Books' order and sameness of text as the notebook's own statements apply
// them: tabs, contents-page lists, pickers, the name list and the searches, on
// a Book that plain SQLite tools can still read and write.
#include "book/book_file.h"
#include "book/position_index.h"
#include "notebook/grouping_maintenance.h"
#include "notebook/notebook_controller.h"
#include "notebook/searches.h"
#include "notebook/site_editor.h"
#include "platform/like.h"
#include "platform/text_order.h"
#include "support/book_fixture.h"

#include <QtTest>

#include <sqlite3.h>

using namespace kelpo;

namespace {

QString u(const char *utf8) { return QString::fromUtf8(utf8); }

// The same texts in the same order; which of several same spellings a list keeps is free.
bool sameList(const QStringList &actual, const QStringList &expected)
{
    if (actual.size() != expected.size())
        return false;
    for (int i = 0; i < actual.size(); ++i)
        if (!SameText(actual[i], expected[i]))
            return false;
    return true;
}

// Texts differing in case, accents, the Kelvin sign and the apostrophe a typed ' becomes.
QStringList mixedTexts()
{
    return {"charlie", "Bravo", "alpha",        "BRAVO", u("Échouage"),
            "ebb",     "Kelp",  u("\u212AELP"), "Bob's", u("bob\u2018s")};
}

} // namespace

class TestTextLists : public QObject {
    Q_OBJECT
    std::unique_ptr<test::BookFixture> fx;
    test::ScriptedPrompt *prompt = nullptr;
    QString path;

    Database &db() { return fx->book(); }
    qint64 site(const QString &name, const QString &region, const QString &area = {})
    {
        db().execute("INSERT INTO Records (Name, Area, Category) VALUES (?, ?, ?)",
                     {name, region, area.isEmpty() ? QVariant() : QVariant(area)});
        return db().lastInsertId();
    }
    int count(const Selection &sel) { return int(CountSites(db(), sel)); }

  private slots:
    void init()
    {
        fx = std::make_unique<test::BookFixture>();
        prompt = &fx->prompt;
        path = fx->openShipped(book::kTemplateFile, "T.MDB").path();
        PreparePositionIndex(db());
    }
    void cleanup() { fx.reset(); }

    // Every list the notebook fills, with the same texts stored where it reads them.
    void listsInTheBooksOrder_data()
    {
        QTest::addColumn<QString>("list");
        QTest::addColumn<QStringList>("expected");
        const QStringList once{"alpha", "Bob's", "Bravo", "charlie", "ebb", u("Échouage"), "Kelp"};
        QTest::newRow("Region tabs") << "tabs" << once;
        QTest::newRow("page-1 Regions") << "regions" << once;
        QTest::newRow("page-1 Areas of a Region") << "areas" << once;
        QTest::newRow("site page Rating picker") << "ratings" << once;
        QTest::newRow("page-9 Region picker") << "page9 regions" << once;
        QTest::newRow("units") << "units" << once;
        // Every site by name, the same names in ID order.
        QTest::newRow("name list") << "names"
                                   << QStringList{"alpha",   "Bob's", u("bob\u2018s"), "Bravo", "BRAVO",
                                                  "charlie", "ebb",   u("Échouage"),   "Kelp",  u("\u212AELP")};
        QTest::newRow("alphabetical tabs") << "letters" << QStringList{"A", "B", "C", "E", u("É"), "K"};
    }
    void listsInTheBooksOrder()
    {
        QFETCH(QString, list);
        QFETCH(QStringList, expected);
        db().execScript("DELETE FROM SubCat; DELETE FROM UOM;"); // the template's own items
        for (const QString &t : mixedTexts()) {
            db().execute("INSERT INTO Area (Area) VALUES (?)", {t});
            db().execute("INSERT INTO SubCat (SubCat) VALUES (?)", {t});
            db().execute("INSERT INTO UOM (UOM) VALUES (?)", {t});
            site(t, list == "areas" ? "Gulf" : t, t);
        }
        NotebookController nb(fx->bookContext());
        QStringList actual;
        if (list == "tabs") {
            nb.activate();
            actual = nb.tabStrip().rows();
        } else if (list == "regions") {
            actual = regionListFill(db(), {}).items;
        } else if (list == "areas") {
            TocSelection sel;
            actual = listChoice(db(), 0, {"GULF", "", "", ""}, sel).nextItems;
        } else if (list == "ratings" || list == "units") {
            SiteEditor editor(fx->bookContext(), nb);
            editor.reloadLists();
            actual = list == "units" ? editor.unitItems() : editor.pickerItems(2);
        } else if (list == "page9 regions") {
            actual = GroupingMaintenance(fx->bookContext()).regions();
        } else if (list == "names") {
            for (const NameRow &row : NameListRows(db()))
                actual << row.name;
        } else if (list == "letters") {
            actual = firstLetters(db());
        }
        QVERIFY2(sameList(actual, expected), qPrintable(actual.join(" | ")));
    }

    // Page 9 lists the Areas of a Region whatever the case of the Region's name
    // in Categories; Areas whose names are the same text sort together.
    void pageNineAreasOfARegion()
    {
        db().execScript(u("INSERT INTO Categories (Category, Area) VALUES ('north', 'GULF'), ('Échouage', 'gulf'),"
                          " ('Kelp', 'Gulf'), ('\u212AELP', 'gulf'), ('East', 'Gulf'), ('Upper', 'Keys')"));
        const QStringList areas = GroupingMaintenance(fx->bookContext()).areasOf("Gulf");
        QVERIFY2(sameList(areas, {"East", u("Échouage"), "Kelp", u("\u212AELP"), "north"}),
                 qPrintable(areas.join(" | ")));
    }

    // A chosen Region, tab caption or list item finds exactly the sites whose
    // text is the same, through the tab, the page-1 count and the page-1 search.
    void itemsFindTheSameSites_data()
    {
        QTest::addColumn<QStringList>("stored");
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<int>("found");
        QTest::newRow("case") << QStringList{"Gulf", "GULF", "Gulf Coast"} << "gulf" << 2;
        QTest::newRow("Kelvin sign chosen as K") << QStringList{"Kelp", u("\u212Aelp"), "Help"} << "KELP" << 2;
        QTest::newRow("K chosen as the Kelvin sign")
            << QStringList{"Kelp", u("\u212Aelp"), "Help"} << u("\u212AELP") << 2;
        QTest::newRow("apostrophes") << QStringList{"Bob's Reef", u("Bob\u2018s Reef"), "Bobs Reef"}
                                     << u("bob\u2019s reef") << 2;
        QTest::newRow("accents distinguish") << QStringList{u("Île"), "Ile", u("ÎLE")} << u("île") << 2;
        QTest::newRow("accent as a combining mark")
            << QStringList{u("Cafe\u0301"), u("Caf\u00e9"), "Cafe"} << u("CAFÉ") << 2;
        QTest::newRow("brackets in an item") << QStringList{"Reef [A]", "Reef A", "Reef [A] East"} << "Reef [A]" << 1;
        QTest::newRow("star in an item") << QStringList{"Reef*", "Reefs"} << "reef*" << 1;
    }
    void itemsFindTheSameSites()
    {
        QFETCH(QStringList, stored);
        QFETCH(QString, chosen);
        QFETCH(int, found);
        for (const QString &region : stored)
            site("x", region, "North");
        QCOMPARE(count(tabSelection(chosen, false)), found);
        TocSelection sel;
        const ListChoice choice = listChoice(db(), 0, {chosen, "", "", ""}, sel);
        QVERIFY(choice.message.isEmpty());
        QCOMPARE(choice.caption, QString("Loran and GPS Kelpo - Sites=%1").arg(found));
        QCOMPARE(choice.nextItems, QStringList{"North"});
        const ListSearchResult r = listSearch(db(), sel, {});
        QCOMPARE(r.outcome, ListSearchResult::Outcome::Found);
        QCOMPARE(r.count, qint64(found));
        QCOMPARE(count(r.selection), found);
    }

    // A Region spelled with the Kelvin sign and one spelled with K are one tab
    // holding the sites of both.
    void oneTabForTheSameRegion()
    {
        for (const QString &region : {QString("Kelp"), u("\u212Aelp"), QString("Jetty")}) {
            db().execute("INSERT INTO Area (Area) VALUES (?)", {region});
            site("x", region);
        }
        NotebookController nb(fx->bookContext());
        nb.activate();
        QCOMPARE(nb.tabStrip().rows().size(), 2);
        nb.SelectTab(1);
        QVERIFY(SameText(nb.selectedTabCaption(), "kelp"));
        QCOMPARE(nb.pages().count(), 2);
        nb.ReturnToToc();
        QVERIFY(nb.turnToRegion(u("\u212AELP")));
        QCOMPARE(nb.pages().count(), 2);
    }

    // The notebook turns a typed ' into ‘; stored names carry '. Searches and
    // the duplicate check of grouping items treat them alike.
    void typedApostropheMeetsStoredOnes()
    {
        const qint64 plain = site("Pete's Ledge", "Gulf");
        const qint64 typed = site(u("Pete\u2018s Hole"), "Gulf");
        site("Petes Rock", "Gulf");
        FieldChecks name{};
        name[11] = true;
        const WordSearchResult r = wordSearch(db(), u("*pete\u2018s*"), name);
        QCOMPARE(r.ids.size(), size_t(2));
        QCOMPARE(r.ids[0], typed); // "Pete's Hole" before "Pete's Ledge"
        QCOMPARE(r.ids[1], plain);

        db().execute("INSERT INTO SiteTypes (SiteType) VALUES ('pete''s wreck')");
        const int types = db().scalar("SELECT count(*) FROM SiteTypes").toInt();
        QVERIFY(!RegisterGroupings(fx->bookContext(),
                                   GroupingTexts{QString(), QString(), QString(), u("Pete\u2019s Wreck")})
                     .added);
        QCOMPARE(db().scalar("SELECT count(*) FROM SiteTypes").toInt(), types);
    }

    // The grouping comparisons of tabs and page-1 lists are answered by the
    // index of the groupings' keys, also for texts that only fold to ASCII, and
    // narrowed by it for texts that start with ASCII letters.
    void groupingIndexAnswersTheItems()
    {
        for (const QString &chosen : {QString("Gulf"), u("\u212Aelp"), u("Bob\u2018s"), u("Caf\u00e9")}) {
            const Selection sel = tabSelection(chosen, false);
            Statement plan = db().prepare("EXPLAIN QUERY PLAN " + sel.idStatement());
            plan.bindAll(sel.params());
            QString steps;
            while (plan.step())
                steps += plan.value(3).toString() + '\n';
            QVERIFY2(steps.contains("KelpoGroupingKeys"), qPrintable(steps));
        }
    }

    // Nothing the program stores names its collation or calls its functions:
    // a plain SQLite connection checks, reads and writes the Book.
    void bookStaysPlainSqlite()
    {
        site(u("Caf\u00e9 Reef"), u("\u212Aelp"), "North");
        QVERIFY(RegisterGroupings(fx->bookContext(), GroupingTexts{"Gulf", "East", "Good", "reef"}).added);
        regionListFill(db(), {});
        NameListRows(db());
        areaSearch(db(), "2600", "2700", "8000", "8300");
        const QString stored = db().scalar("SELECT group_concat(sql, ' ') FROM sqlite_schema").toString();
        QVERIFY(!stored.contains(kTextCollation, Qt::CaseInsensitive));
        QVERIFY(!stored.contains("val(", Qt::CaseInsensitive));
        QVERIFY(!stored.contains("like", Qt::CaseInsensitive));

        sqlite3 *plain = nullptr;
        QCOMPARE(sqlite3_open(QFile::encodeName(path).constData(), &plain), SQLITE_OK);
        const char *statements[] = {
            "PRAGMA integrity_check",
            "INSERT INTO Records (Name, Area, Category, SubCat, SiteType, LAT, LON) "
            "VALUES ('Tug', 'Bob\xe2\x80\x98s', 'East', 'Good', 'reef', '2630', '8210')",
            "UPDATE Records SET Area = 'kelp', LAT = '2631' WHERE Name = 'Tug'",
            "INSERT INTO Categories (Category, Area) VALUES ('West', 'Gulf')",
            "DELETE FROM Records WHERE Name = 'Tug'",
        };
        for (const char *sql : statements) {
            char *error = nullptr;
            const int rc = sqlite3_exec(plain, sql, nullptr, nullptr, &error);
            const QString text = error ? QString::fromUtf8(error) : QString();
            sqlite3_free(error);
            QVERIFY2(rc == SQLITE_OK, qPrintable(QString::fromLatin1(sql) + ": " + text));
        }
        sqlite3_close(plain);
    }
};

QTEST_GUILESS_MAIN(TestTextLists)
#include "tst_text_lists.moc"

// The Book store: selections carry user text only as bound values, only the
// Book's own names become statement text, and no statement lives outside the
// store and the engine wrapper.
#include "book/book_file.h"
#include "book/position_index.h"
#include "book/selection.h"
#include "book/sites.h"
#include "support/temp_book.h"

#include <QDirIterator>
#include <QRegularExpression>
#include <QtTest>

using namespace kelpo;

Q_DECLARE_METATYPE(kelpo::Selection)

class TestStore : public QObject {
    Q_OBJECT

    std::unique_ptr<test::TempProgramFolder> folder;
    std::unique_ptr<Database> db;

    static FieldChecks nameBox()
    {
        FieldChecks checks{};
        checks[11] = true;
        return checks;
    }

  private slots:
    void init()
    {
        folder = std::make_unique<test::TempProgramFolder>();
        db = Database::open(folder->copyShipped(book::kTemplateFile, "T.MDB"));
        const QList<QPair<QString, QString>> sites{{"Bob's [Gulf]*", "Reef"},
                                                   {"Bob's Gulf", "Gulf reef"},
                                                   {"x' OR 1=1 --", "'; DROP TABLE Records; --"},
                                                   {"Keys", "100% [a-z]_"}};
        for (const auto &[region, name] : sites)
            InsertSite(*db, {{"Area", region}, {"Name", name}});
    }
    void cleanup()
    {
        db.reset();
        folder.reset();
    }

    // Whatever the user typed or picked reaches the statement as a value: the
    // condition never holds it, and it matches only what it says.
    void userTextIsBound_data()
    {
        QTest::addColumn<Selection>("selection");
        QTest::addColumn<QString>("userText");
        QTest::addColumn<int>("count");
        QTest::newRow("Region with a quote and wildcards")
            << Selection::Region("bob's [gulf]*") << "bob's [gulf]*" << 1;
        QTest::newRow("Region holding SQL") << Selection::Region("x' OR 1=1 --") << "x' OR 1=1 --" << 1;
        QTest::newRow("letter quote") << Selection::Letter("'") << "'" << 1;
        QTest::newRow("letter wildcard") << Selection::Letter("*") << "*" << 0;
        QTest::newRow("picked items") << Selection::Groupings({"x' OR 1=1 --", {}, {}, {}}, ListMatch::Items)
                                      << "x' OR 1=1 --" << 1;
        QTest::newRow("typed pattern") << Selection::Groupings({"Bob*", {}, {}, {}}, ListMatch::Patterns) << "Bob*"
                                       << 2;
        QTest::newRow("path") << Selection::GroupingPath({"Bob's [Gulf]*", {}, {}, {}}, 1) << "Bob's [Gulf]*" << 1;
        QTest::newRow("maintenance item")
            << Selection::GroupingItems({"Bob's [Gulf]*", {}, {}, {}}) << "Bob's [Gulf]*" << 1;
        QTest::newRow("word holding SQL")
            << Selection::Words("'; DROP TABLE Records; --", nameBox()) << "'; DROP TABLE Records; --" << 1;
        QTest::newRow("word with SQL wildcards") << Selection::Words("100% [[]a-z]_", nameBox()) << "100%" << 1;
    }
    void userTextIsBound()
    {
        QFETCH(Selection, selection);
        QFETCH(QString, userText);
        QFETCH(int, count);
        QVERIFY(!selection.isEverySite());
        QVERIFY2(!selection.condition().contains(userText), qPrintable(selection.condition()));
        QCOMPARE(CountSites(*db, selection), qint64(count));
        QCOMPARE(qint64(SelectedSiteIds(*db, selection).size()), qint64(count));
        QCOMPARE(CountSites(*db, Selection()), qint64(4));
    }

    // Maintenance that names no grouping item selects no site, never every site.
    void groupingItemsWithoutItemsSelectNoSite()
    {
        const Selection none = Selection::GroupingItems({});
        QVERIFY(!none.isEverySite());
        QVERIFY(!HasSites(*db, none));
        QVERIFY(SelectedSiteIds(*db, none).empty());
    }

    void narrowedSelectionKeepsBothConditions()
    {
        const Selection bobs = Selection::Groupings({"Bob*", {}, {}, {}}, ListMatch::Patterns);
        const Selection reefs = Selection::Words("*reef*", nameBox());
        const Selection both = bobs.narrowedBy(reefs);
        QCOMPARE(CountSites(*db, both), qint64(2));
        QCOMPARE(both.order(), bobs.order());
        QCOMPARE(CountSites(*db, bobs.narrowedBy(Selection::Region("Keys"))), qint64(0));
        QCOMPARE(bobs.narrowedBy(Selection()), bobs);
    }

    // Only the store builds condition text: neither a selection nor a box of
    // positions can be made from statement text outside it.
    void onlyTheStoreBuildsConditions()
    {
        static_assert(!std::is_constructible_v<Selection, QString, QVariantList>);
        static_assert(!std::is_constructible_v<Selection, QString, QVariantList, QString>);
        static_assert(!std::is_constructible_v<PositionBox, BoxQuery>);
        static_assert(!std::is_default_constructible_v<PositionBox>);

        // One box answers its count, its sites and its selection alike, from
        // the texts and from the position copy.
        const qint64 inside = InsertSite(*db, {{"Area", "Keys"}, {"Name", "In"}, {"LAT", "2630"}, {"LON", "8210"}});
        InsertSite(*db, {{"Area", "Keys"}, {"Name", "Out"}, {"LAT", "2730"}, {"LON", "8210"}});
        for (bool copy : {false, true}) {
            if (copy)
                PreparePositionIndex(*db);
            const PositionBox box = PositionBox::Of(*db, {2640, 2620, 8200, 8220});
            QCOMPARE(box.count(*db), qint64(1));
            QCOMPARE(box.sites(*db).size(), size_t(1));
            QCOMPARE(box.sites(*db).front().id, inside);
            QCOMPARE(box.sites(*db).front().lat, 2630.0);
            QCOMPARE(SelectedSiteIds(*db, Selection::InBox(box)), std::vector<qint64>{inside});
        }
    }

    // Field and table names come only from the Book's own lists.
    void onlyBookNamesBecomeStatementText()
    {
        try {
            ForEachSelectedSite(*db, Selection(), {"ID", "Name FROM Records; --"}, [](const QVariantList &) {});
            QFAIL("an unknown field was read");
        } catch (const Error &e) {
            QCOMPARE(e.number(), err::ItemNotFound);
        }
        try {
            book::TableRowCount(*db, "Records; DELETE FROM Records");
            QFAIL("an unknown table was counted");
        } catch (const Error &e) {
            QCOMPARE(e.number(), err::ItemNotFound);
        }
        QCOMPARE(book::TableRowCount(*db, "Records").value_or(-1), qint64(4));
        QStringList names;
        ForEachSelectedSite(*db, Selection::Region("Keys"), {"From", "Name"},
                            [&](const QVariantList &row) { names << row.value(1).toString(); });
        QCOMPARE(names, QStringList{"100% [a-z]_"});
    }

    // Many sites added as one import adds them: every site arrives once, in
    // the order given, with its own values, across full and part-filled runs
    // of rows and when the fields given change between sites.
    void siteInserterKeepsEverySiteInOrder()
    {
        const qint64 before = db->scalar("SELECT max(ID) FROM Records").toLongLong();
        {
            Transaction tx(*db);
            SiteInserter inserter(*db);
            for (int i = 0; i < 600; ++i) {
                SiteFields f{{"Area", "Import"}, {"Name", QStringLiteral("S%1").arg(i)}};
                if (i == 300)
                    f.insert("LAT", "2620.5");
                if (i > 300)
                    f = {{"area", "Import"}, {"name", QStringLiteral("S%1").arg(i)}, {"Sym1", i % 7}};
                inserter.add(f);
            }
            inserter.flush();
            tx.commit();
        }
        Statement st = db->prepare("SELECT Name, LAT, Sym1, Area FROM Records WHERE ID > ? ORDER BY ID");
        st.bind(1, before);
        int i = 0;
        while (st.step()) {
            QCOMPARE(st.value(0).toString(), QStringLiteral("S%1").arg(i));
            QCOMPARE(st.value(1).toString(), i == 300 ? QStringLiteral("2620.5") : QString());
            QCOMPARE(st.value(2), i > 300 ? QVariant(qint64(i % 7)) : QVariant());
            QCOMPARE(st.value(3).toString(), QStringLiteral("Import"));
            ++i;
        }
        QCOMPARE(i, 600);
    }

    // Statements live in the store (src/book) and the engine wrapper
    // (src/platform); the rest of the program calls the store's functions.
    void statementsLiveInTheStore()
    {
        const QRegularExpression call(QStringLiteral("(\\.|->)(prepare|execute|scalar|execScript)\\s*\\("));
        const QRegularExpression sqlText(QStringLiteral(
            "\"[^\"\\n]*\\b(SELECT|INSERT INTO|UPDATE \\w+ SET|DELETE FROM|(CREATE|DROP) (TEMP )?(TABLE|INDEX|TRIGGER)|"
            "PRAGMA|SAVEPOINT|COLLATE)\\b"));
        const QString src = QStringLiteral(KELPO_SOURCE_DIR "/src");
        QStringList found;
        QDirIterator it(src, {"*.cpp", "*.h"}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            const QString relative = path.mid(src.size() + 1);
            if (relative.startsWith("platform/") || relative.startsWith("book/"))
                continue;
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadOnly));
            int line = 0;
            for (const QString &text : QString::fromUtf8(file.readAll()).split('\n')) {
                ++line;
                if (call.match(text).hasMatch() || sqlText.match(text).hasMatch())
                    found << QStringLiteral("%1:%2: %3").arg(relative).arg(line).arg(text.trimmed());
            }
        }
        QVERIFY2(found.isEmpty(), qPrintable(found.join('\n')));
    }
};

QTEST_GUILESS_MAIN(TestStore)
#include "tst_store.moc"

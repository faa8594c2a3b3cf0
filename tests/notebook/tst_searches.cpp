// The searches of the notebook's contents pages, without widgets: what each
// finds on a small Book, its messages, and the numeric copy of the positions.
#include "book/book_file.h"
#include "book/position_index.h"
#include "geo/arc_minutes.h"
#include "geo/geometry.h"
#include "notebook/searches.h"
#include "support/scripted_prompt.h"
#include "support/temp_book.h"

#include <QtTest>

#include <sqlite3.h>

#include <random>

using namespace kelpo;

namespace {

using Ids = QList<qint64>;

Ids idsOf(Database &db, const Selection &sel)
{
    Ids ids;
    const RecordSet set = RecordSet::load(db, sel);
    for (qint64 id : set.ids())
        ids << id;
    return ids;
}

// The sites a full reading of every text with val() puts in the box: what the
// numeric copy must always answer.
Ids valScan(Database &db, double lat1, double lat2, double lon1, double lon2)
{
    Ids ids;
    Statement st =
        db.prepare("SELECT ID FROM Records WHERE LAT IS NOT NULL AND LON IS NOT NULL AND val(LAT) BETWEEN ? AND ? "
                   "AND val(LON) BETWEEN ? AND ? ORDER BY ID");
    st.bindAll({std::min(lat1, lat2), std::max(lat1, lat2), std::min(lon1, lon2), std::max(lon1, lon2)});
    while (st.step())
        ids << st.value(0).toLongLong();
    return ids;
}

// A second writer that knows nothing of val(): plain SQL through SQLite itself.
void plainSql(const QString &path, const char *sql) { test::PlainSql(path, sql); }

SymbolInclusion symbolsIn(std::initializer_list<std::pair<int, int>> slotSymbol)
{
    SymbolInclusion s;
    for (auto [slot, symbol] : slotSymbol)
        s.drop(slot, symbol);
    return s;
}

} // namespace

class TestSearches : public QObject {
    Q_OBJECT
    std::unique_ptr<test::TempProgramFolder> folder;
    std::unique_ptr<Database> db;
    QString path;

    qint64 site(const QVariantMap &fields)
    {
        QStringList cols, marks;
        QVariantList values;
        for (auto it = fields.cbegin(); it != fields.cend(); ++it) {
            cols << QLatin1Char('"') + it.key() + QLatin1Char('"');
            marks << QStringLiteral("?");
            values << it.value();
        }
        if (!fields.contains("Area")) {
            cols << "Area";
            marks << "?";
            values << "Gulf";
        }
        db->execute(QStringLiteral("INSERT INTO Records (%1) VALUES (%2)").arg(cols.join(','), marks.join(',')),
                    values);
        return db->lastInsertId();
    }
    qint64 at(const QString &lat, const QString &lon, const QString &name = "Spot")
    {
        return site({{"Name", name}, {"LAT", lat}, {"LON", lon}});
    }

  private slots:
    void init()
    {
        folder = std::make_unique<test::TempProgramFolder>();
        path = folder->copyShipped(book::kTemplateFile, "T.MDB");
        db = Database::open(path);
        PreparePositionIndex(*db);
    }
    void cleanup()
    {
        db.reset();
        folder.reset();
    }

    // ---- the numeric copy ----

    void copyFollowsEveryWriter()
    {
        at("2630", "8210");
        at("26 30.5", "82 10");
        at("", "8210");
        site({{"LAT", QVariant()}, {"LON", "8210"}, {"TD1", 13000.5}});
        at("2631abc", "8209.9");
        at("-2630", "8210");
        const qint64 moved = at("2500", "8000");
        const qint64 gone = at("2630.1", "8210.2");
        auto agrees = [&](const char *when) {
            const double boxes[][4] = {{2620, 2640, 8200, 8220},
                                       {0, 2640, 0, 9000},
                                       {-3000, 3000, 0, 9000},
                                       {2630.5, 2630.5, 8210, 8210},
                                       {2499, 2501, 7999, 8001}};
            for (const auto &b : boxes) {
                const Ids expected = valScan(*db, b[0], b[1], b[2], b[3]);
                const RangeSearchResult r =
                    kelpo::areaSearch(*db, geo_text(b[0]), geo_text(b[1]), geo_text(b[2]), geo_text(b[3]));
                QVERIFY2(idsOf(*db, r.selection) == expected, when);
                QCOMPARE(r.count, qint64(expected.size()));
            }
        };
        agrees("program inserts");

        db->execute("UPDATE Records SET LAT = '2631' WHERE ID = ?", {moved});
        db->execute("DELETE FROM Records WHERE ID = ?", {gone});
        agrees("program edits");

        // Another tool writes while the program has the Book open, and again while it is closed.
        plainSql(path, "INSERT INTO Records (Area, LAT, LON) VALUES ('Gulf', '26 35', '8215');"
                       "UPDATE Records SET LON = '8219.5' WHERE LAT = '2630';"
                       "DELETE FROM Records WHERE LAT = '2631abc';");
        agrees("plain SQL while open");
        db.reset();
        plainSql(path, "INSERT INTO Records (Area, LAT, LON) VALUES ('Gulf', '2629.999', '8200');"
                       "UPDATE Records SET LAT = NULL WHERE LAT = '26 35';");
        db = Database::open(path);
        PreparePositionIndex(*db);
        agrees("plain SQL while closed");

        // Nothing the Book keeps calls val(): a tool without it reads and writes every table.
        QVERIFY(!db->scalar("SELECT 1 FROM sqlite_schema WHERE sql LIKE '%val(%'").isValid());
    }

    // Opening a Book the program left unchanged checks the copy and writes
    // nothing; one changed by another tool folds just those sites in.
    void unchangedBookOpensWithoutWriting()
    {
        at("2630", "8210");
        QCOMPARE(kelpo::areaSearch(*db, "2640", "2620", "8220", "8200").count, qint64(1));
        db.reset();
        const QByteArray before = test::FolderFingerprint(folder->path());
        db = Database::open(path);
        PreparePositionIndex(*db);
        QCOMPARE(kelpo::areaSearch(*db, "2640", "2620", "8220", "8200").count, qint64(1));
        db.reset();
        QCOMPARE(test::FolderFingerprint(folder->path()), before);

        plainSql(path, "UPDATE Records SET LAT = '2631'");
        QCOMPARE(Database::open(path)->scalar("SELECT count(*) FROM KelpoPositionLog").toInt(), 1);
        db = Database::open(path);
        PreparePositionIndex(*db);
        QCOMPARE(db->scalar("SELECT count(*) FROM KelpoPositionLog").toInt(), 0);
        QCOMPARE(db->scalar("SELECT LatValue FROM KelpoPositions").toDouble(), 2631.0);
    }

    // A connection that may not write (kelpo-cli) answers from the copy the
    // program left and reads the sites changed since from their texts; without
    // a copy it reads every site's texts. Either way the file stays as it was.
    void readOnlyBookIsSearched_data()
    {
        QTest::addColumn<bool>("copy");
        QTest::newRow("copy left by the program, changed since") << true;
        QTest::newRow("Book the program never opened") << false;
    }
    void readOnlyBookIsSearched()
    {
        QFETCH(bool, copy);
        const qint64 moved = at("2630", "8210");
        const qint64 gone = at("2631", "8211");
        at("2632", "8212");
        db.reset();
        if (!copy)
            plainSql(path, "DROP TRIGGER KelpoLogInsert; DROP TRIGGER KelpoLogUpdate; DROP TRIGGER KelpoLogDelete; "
                           "DROP TABLE KelpoPositionLog; DROP TABLE KelpoPositions;");
        plainSql(path, qPrintable(QStringLiteral("UPDATE Records SET LAT = '2700' WHERE ID = %1; DELETE FROM Records "
                                                 "WHERE ID = %2; INSERT INTO Records (Area, LAT, LON) VALUES ('Gulf', "
                                                 "'2629', '8209');")
                                      .arg(moved)
                                      .arg(gone)));
        const QByteArray before = test::FolderFingerprint(folder->path());
        db = Database::open(path, Database::Mode::ReadOnly);
        for (const auto &b :
             {std::array<double, 4>{2640, 2620, 8220, 8200}, std::array<double, 4>{2710, 2690, 8220, 8200}}) {
            const RangeSearchResult r =
                kelpo::areaSearch(*db, geo_text(b[0]), geo_text(b[1]), geo_text(b[2]), geo_text(b[3]));
            QCOMPARE(idsOf(*db, r.selection), valScan(*db, b[0], b[1], b[2], b[3]));
        }
        QCOMPARE(kelpo::radiusSearch(*db, "2629", "8209", "1").count, qint64(1));
        db.reset();
        QCOMPARE(test::FolderFingerprint(folder->path()), before);
    }

    // What the program keeps for speed is made again whenever another tool
    // dropped or altered a part of it, with the Book open or closed.
    void copyRemadeWhenBroken_data()
    {
        QTest::addColumn<QByteArray>("damage");
        QTest::newRow("copy dropped") << QByteArray("DROP TABLE KelpoPositions;");
        QTest::newRow("index dropped") << QByteArray("DROP INDEX KelpoPositionValues;");
        QTest::newRow("log dropped with its triggers")
            << QByteArray("DROP TRIGGER KelpoLogInsert; DROP TRIGGER KelpoLogUpdate; DROP TRIGGER KelpoLogDelete; "
                          "DROP TABLE KelpoPositionLog;");
        QTest::newRow("a trigger dropped") << QByteArray("DROP TRIGGER KelpoLogUpdate;");
        QTest::newRow("a trigger changed")
            << QByteArray("DROP TRIGGER KelpoLogUpdate; CREATE TRIGGER KelpoLogUpdate AFTER UPDATE OF Name ON Records "
                          "BEGIN SELECT 1; END;");
        QTest::newRow("copy emptied") << QByteArray("DELETE FROM KelpoPositions;");
        QTest::newRow("copy rows changed")
            << QByteArray("UPDATE KelpoPositions SET LatValue = 0;"
                          "INSERT INTO KelpoPositions VALUES (99, '2650', '8250', 2650, 8250);");
    }
    void copyRemadeWhenBroken()
    {
        QFETCH(QByteArray, damage);
        for (int i = 0; i < 6; ++i)
            at(QString::number(2630 + i), QString::number(8210 + i));
        const double box[4] = {2600, 2700, 8200, 8300};
        auto agrees = [&] {
            const RangeSearchResult r =
                kelpo::areaSearch(*db, geo_text(box[0]), geo_text(box[1]), geo_text(box[2]), geo_text(box[3]));
            QCOMPARE(idsOf(*db, r.selection), valScan(*db, box[0], box[1], box[2], box[3]));
            QCOMPARE(kelpo::radiusSearch(*db, "2631", "8211", "1").count,
                     qint64(valScan(*db, 2630, 2632, 8210, 8212).size()));
        };
        // While the Book is open in the program, and then while it is closed.
        plainSql(path, damage + "UPDATE Records SET LAT = '2699' WHERE ID = 3;");
        agrees();
        db.reset();
        plainSql(path, damage + "UPDATE Records SET LAT = '2698' WHERE ID = 4;");
        db = Database::open(path);
        PreparePositionIndex(*db);
        agrees();
        QCOMPARE(db->scalar("SELECT count(*) FROM sqlite_schema WHERE type = 'trigger' AND name IN ('KelpoLogInsert', "
                            "'KelpoLogUpdate', 'KelpoLogDelete')")
                     .toInt(),
                 3);
        QCOMPARE(db->scalar("SELECT count(*) FROM KelpoPositionLog").toInt(), 0);
    }

    // A search and the list of its sites are read under one snapshot: a writer
    // that moves a site out of the box in between is not seen by either.
    void searchReadsOneSnapshot()
    {
        for (int i = 0; i < 4; ++i)
            at("2630", QString::number(8210 + i));
        db.reset();
        plainSql(path, "PRAGMA journal_mode = WAL;"); // lets the writer commit while the reader reads
        db = Database::open(path, Database::Mode::ReadOnly);
        ReadTransaction snapshot(*db);
        const RangeSearchResult r = kelpo::areaSearch(*db, "2640", "2620", "8220", "8200");
        plainSql(path, "UPDATE Records SET LAT = '2500' WHERE ID IN (1, 2);");
        QCOMPARE(r.count, qint64(4));
        QCOMPARE(idsOf(*db, r.selection), (Ids{1, 2, 3, 4}));
        snapshot.end();
        QCOMPARE(idsOf(*db, r.selection), (Ids{3, 4}));
        db.reset();
        plainSql(path, "PRAGMA journal_mode = DELETE;");
    }

    // A Book that cannot be read fails the search; only the arithmetic of the
    // heading and radius searches ends in their "Error in calculations" message.
    void unreadableBookFailsTheSearch()
    {
        at("2630", "8210");
        db.reset();
        plainSql(path, "ALTER TABLE Records RENAME TO Gone;");
        db = Database::open(path);
        auto fails = [](auto &&search) {
            try {
                search();
            } catch (const Error &e) {
                return e.number();
            }
            return 0;
        };
        QCOMPARE(fails([&] { kelpo::areaSearch(*db, "2640", "2620", "8220", "8200"); }), err::TableNotFound);
        QCOMPARE(fails([&] { kelpo::radiusSearch(*db, "2630", "8210", "2"); }), err::TableNotFound);
        QCOMPARE(fails([&] { kelpo::headingSearch(*db, "2620", "8200", "2640", "8220", "2"); }), err::TableNotFound);
        const RangeSearchResult flat = kelpo::radiusSearch(*db, "0", "8210", "2");
        QVERIFY(flat.calculationError.text.startsWith("Error in calculations: "));
    }

    // ---- area, radius and heading ----

    void areaSearch_data()
    {
        QTest::addColumn<QString>("north");
        QTest::addColumn<QString>("south");
        QTest::addColumn<QString>("west");
        QTest::addColumn<QString>("east");
        QTest::addColumn<int>("found");
        QTest::newRow("as typed on the page") << "2640.5"
                                              << "2620.5"
                                              << "8220.5"
                                              << "8205.5" << 3;
        QTest::newRow("north and south swapped") << "2620.5"
                                                 << "2640.5"
                                                 << "8205.5"
                                                 << "8220.5" << 3;
        QTest::newRow("box edge holds the blank text") << "2630.5"
                                                       << "2630.5"
                                                       << "8210"
                                                       << "8210" << 1;
        QTest::newRow("bounds on a value no float holds") << "2631.123"
                                                          << "2631.123"
                                                          << "8210.789"
                                                          << "8210.789" << 1;
        QTest::newRow("just beside that value") << "2631.1231"
                                                << "2631.124"
                                                << "8210"
                                                << "8211" << 0;
        QTest::newRow("nothing there") << "2700"
                                       << "2650"
                                       << "8220"
                                       << "8205" << 0;
    }
    void areaSearch()
    {
        QFETCH(QString, north);
        QFETCH(QString, south);
        QFETCH(QString, west);
        QFETCH(QString, east);
        QFETCH(int, found);
        at("2630", "8210");
        at("26 30.5", "8210");
        at("2631.123", "8210.789");
        site({{"TD1", 13000.5}, {"TD2", 47000.5}}); // known by TDs only
        const RangeSearchResult r = kelpo::areaSearch(*db, north, south, west, east);
        QCOMPARE(r.count, qint64(found));
        QCOMPARE(r.found, found > 0);
        QCOMPARE(r.message.text, found ? QString() : QString("No sites fall within your coordinates."));
    }

    void radiusSearch_data()
    {
        QTest::addColumn<QString>("range");
        QTest::addColumn<Ids>("found");
        QTest::newRow("2 miles: the corner is in, 2622.6 is out") << "2" << Ids{1, 3};
        QTest::newRow("0.4 rounds to the centre only") << "0.4" << Ids{3};
        QTest::newRow("2.5 rounds to 2") << "2.5" << Ids{1, 3};
    }
    void radiusSearch()
    {
        QFETCH(QString, range);
        QFETCH(Ids, found);
        at("2622.5", "8158.5");   // 1: the north-west corner of the 2-mile square
        at("2622.6", "8158.5");   // 2
        at("2620.5", "8156.5");   // 3: the centre
        site({{"TD1", 13000.5}}); // 4
        const RangeSearchResult r = kelpo::radiusSearch(*db, "2620.5", "8156.5", range);
        QCOMPARE(idsOf(*db, r.selection), found);
        QVERIFY(r.calculationError.isEmpty());
    }

    void radiusAndHeadingRefuse_data()
    {
        QTest::addColumn<bool>("heading");
        QTest::addColumn<QString>("range");
        QTest::addColumn<QString>("lat");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("errorTitle");
        QTest::newRow("radius without range") << false << ""
                                              << "2620"
                                              << "Incomplete Fields"
                                              << "";
        QTest::newRow("heading with range 0") << true << "0"
                                              << "2620"
                                              << "Incomplete Fields"
                                              << "";
        QTest::newRow("radius without latitude") << false << "2"
                                                 << ""
                                                 << ""
                                                 << "Error Code= 3075";
        QTest::newRow("heading without start latitude") << true << "2"
                                                        << ""
                                                        << ""
                                                        << "Error Code= 3075";
        QTest::newRow("range beyond 16 bits") << false << "40000"
                                              << "2620"
                                              << ""
                                              << "Error Code= 6";
    }
    void radiusAndHeadingRefuse()
    {
        QFETCH(bool, heading);
        QFETCH(QString, range);
        QFETCH(QString, lat);
        QFETCH(QString, title);
        QFETCH(QString, errorTitle);
        at("2620", "8156");
        const RangeSearchResult r = heading ? kelpo::headingSearch(*db, lat, "8150", "2630", "8140", range)
                                            : kelpo::radiusSearch(*db, lat, "8156", range);
        QVERIFY(!r.found);
        QCOMPARE(r.calculationError.title, errorTitle);
        if (!errorTitle.isEmpty()) {
            QVERIFY(r.calculationError.text.startsWith("Error in calculations: "));
            QCOMPARE(r.message.text, QString("No sites fall within your coordinates."));
        } else {
            QCOMPARE(r.message.title, title);
            QCOMPARE(r.message.text, QString("A value must be entered in the\nNautical Miles box."));
        }
    }

    void headingSearch()
    {
        const qint64 inside = at("2605", "8130");
        at("2614", "8195"); // in the track box, west of the corridor
        at("2600", "8200"); // the start itself
        site({{"TD1", 13000.5}, {"TD2", 47000.5}});
        at("2639", "8195"); // in the box of the second track, off its corridor
        RangeSearchResult r = kelpo::headingSearch(*db, "2600", "8200", "2610", "8100", "5");
        QVERIFY(r.found);
        QCOMPARE(idsOf(*db, r.selection), (Ids{inside, 3}));
        QCOMPARE(r.count, qint64(2));
        // The same track the other way round.
        r = kelpo::headingSearch(*db, "2610", "8100", "2600", "8200", "5");
        QCOMPARE(idsOf(*db, r.selection), (Ids{inside, 3}));

        // A box with sites but a corridor without any.
        r = kelpo::headingSearch(*db, "2630", "8200", "2640", "8100", "1");
        QVERIFY(!r.found);
        QVERIFY(r.calculationError.isEmpty());
        QCOMPARE(r.message.text, QString("No sites fall within your coordinates."));

        // Equal start and end latitudes: no slope.
        r = kelpo::headingSearch(*db, "2605", "8200", "2605", "8100", "5");
        QVERIFY(!r.found);
        QCOMPARE(r.calculationError.title, QString("Error Code= 11"));
        QCOMPARE(r.calculationError.text, QString("Error in calculations: Division by zero"));
        QCOMPARE(r.calculationError.icon, Prompt::Icon::Information);
        QCOMPARE(r.message.text, QString("No sites fall within your coordinates."));
    }

    void headingEqualsCorridorOnTexts()
    {
        // Positions on and beside half minutes, where the corridor's whole-minute reading turns.
        std::mt19937 rng(11);
        const char *tails[] = {"", ".5", ".25", ".4999999", ".5000001", ".123"};
        for (int i = 0; i < 400; ++i) {
            const QString lat = QString::number(2600 + rng() % 40) + QLatin1String(tails[rng() % 6]);
            const QString lon = QString::number(8100 + rng() % 59) + QLatin1String(tails[rng() % 6]);
            at(lat, lon);
        }
        const char *tracks[][5] = {{"2600", "8150", "2630", "8110", "3"},
                                   {"2635.5", "8101", "2602", "8155.5", "2"},
                                   {"2610", "8120", "2625", "8140", "5"},
                                   {"2639", "8158", "2601", "8102", "1"}};
        for (const auto &t : tracks) {
            const RangeSearchResult r = kelpo::headingSearch(*db, t[0], t[1], t[2], t[3], t[4]);
            // Every site read by its texts: in the track box by val(), then in the corridor.
            const std::int16_t n = geo::RangeMinutes(QString::fromLatin1(t[4]));
            const geo::Box box = geo::TrackBox(QString::fromLatin1(t[0]), QString::fromLatin1(t[1]),
                                               QString::fromLatin1(t[2]), QString::fromLatin1(t[3]), n);
            const geo::Corridor c = geo::MakeCorridor(QString::fromLatin1(t[0]), QString::fromLatin1(t[1]),
                                                      QString::fromLatin1(t[2]), QString::fromLatin1(t[3]), n);
            Ids expected;
            Statement st = db->prepare("SELECT ID, LAT, LON FROM Records WHERE LAT IS NOT NULL AND LON IS NOT NULL "
                                       "AND val(LAT) BETWEEN ? AND ? AND val(LON) BETWEEN ? AND ? ORDER BY ID");
            st.bindAll({*box.lowLat, *box.highLat, *box.lowLon, *box.highLon});
            while (st.step())
                if (geo::InCorridor(c, st.value(1).toString(), st.value(2).toString()))
                    expected << st.value(0).toLongLong();
            QVERIFY(!expected.isEmpty());
            QCOMPARE(idsOf(*db, r.selection), expected);
        }
    }

    // ---- symbols ----

    void symbolSearch()
    {
        const qint64 five1 = site({{"Sym1", 5}});
        const qint64 five2 = site({{"Sym1", 2}, {"Sym2", 5}});
        const qint64 nine = site({{"Sym1", 9}});
        site({{"Sym1", 7}});
        site({});

        SymbolInclusion s = symbolsIn({{2, 5}, {4, 9}});
        QCOMPARE(symbolCriteria(s).condition(),
                 QString("(Records.Sym1 = ? OR Records.Sym2 = ?) OR (Records.Sym1 = ? OR Records.Sym2 = ?)"));
        QCOMPARE(symbolCriteria(s).params(), (QVariantList{5, 5, 9, 9}));
        RangeSearchResult r = kelpo::symbolSearch(*db, s);
        QCOMPARE(idsOf(*db, r.selection), (Ids{five1, five2, nine}));

        // The same symbol in two boxes finds the same sites.
        s.drop(0, 5);
        QCOMPARE(idsOf(*db, kelpo::symbolSearch(*db, s).selection), (Ids{five1, five2, nine}));

        // The empty symbol leaves the slot as it was.
        SymbolInclusion seven = symbolsIn({{1, 7}});
        QVERIFY(!seven.drop(1, 0));
        QCOMPARE(kelpo::symbolSearch(*db, seven).count, qint64(1));

        // Clear keeps the numbers but none counts any more.
        seven.clear();
        QVERIFY(!seven.included);
        QCOMPARE(seven.numbers[1], 7);
        r = kelpo::symbolSearch(*db, seven);
        QVERIFY(!r.found);
        QCOMPARE(r.message.text, QString("No Symbols selected."));

        r = kelpo::symbolSearch(*db, symbolsIn({{0, 19}}));
        QVERIFY(!r.found);
        QCOMPARE(r.message.text, QString("No sites contain these Symbols."));
    }

    // ---- page 1 ----

    void listSearch_data()
    {
        QTest::addColumn<QStringList>("sel");
        QTest::addColumn<bool>("patterns"); // kelpo-cli's patterns, else the notebook's items
        QTest::addColumn<Ids>("found");
        QTest::addColumn<QString>("region");
        QTest::newRow("Gulf / North") << QStringList{"Gulf", "North", "", ""} << false << Ids{1, 2, 5} << "Gulf";
        QTest::newRow("Gulf / North / Wreck")
            << QStringList{"Gulf", "North", "", "Wreck"} << false << Ids{1, 5} << "Gulf";
        QTest::newRow("any case") << QStringList{"gulf", "NORTH", "", "wreck"} << false << Ids{1, 5} << "gulf";
        QTest::newRow("an item with brackets is itself")
            << QStringList{"Bob's [Bay]", "", "", ""} << false << Ids{4} << "Bob's [Bay]";
        QTest::newRow("an item with a star is itself") << QStringList{"G*", "", "", ""} << false << Ids{} << "G*";
        QTest::newRow("typed wildcards") << QStringList{"G*", "N?rth", "", ""} << true << Ids{1, 2, 5} << "G*";
        QTest::newRow("brackets make a character list")
            << QStringList{"Bob's [Bay]", "", "", ""} << true << Ids{} << "Bob's [Bay]";
        QTest::newRow("bracket escapes") << QStringList{"Bob's [[]Bay]", "", "", ""} << true << Ids{4}
                                         << "Bob's [[]Bay]";
        QTest::newRow("page 9 without Region") << QStringList{"", "North", "", "Wreck"} << false << Ids{1, 5, 6} << "";
    }
    void listSearch()
    {
        QFETCH(QStringList, sel);
        QFETCH(bool, patterns);
        QFETCH(Ids, found);
        QFETCH(QString, region);
        site({{"Area", "Gulf"}, {"Category", "North"}, {"SiteType", "Wreck"}});
        site({{"Area", "Gulf"}, {"Category", "North"}, {"SiteType", "Reef"}});
        site({{"Area", "Gulf"}, {"Category", "South"}, {"SiteType", "Wreck"}});
        site({{"Area", "Bob's [Bay]"}, {"Category", "North"}});
        site({{"Area", "gulf"}, {"Category", "north"}, {"SiteType", "WRECK"}});
        site({{"Area", "Keys"}, {"Category", "North"}, {"SiteType", "Wreck"}});
        const ListSearchResult r = kelpo::listSearch(*db, {sel[0], sel[1], sel[2], sel[3]}, {},
                                                     patterns ? ListMatch::Patterns : ListMatch::Items);
        QCOMPARE(idsOf(*db, r.selection), found);
        QCOMPARE(r.region, region);
        if (found.isEmpty()) {
            QCOMPARE(r.outcome, ListSearchResult::Outcome::NoMatch);
            QCOMPARE(r.message.title, QString("No Matching Records"));
            QCOMPARE(r.message.text, QString("No records match your selection,\ndo you wish to add a record?"));
            QVERIFY(r.message.question);
        } else {
            QCOMPARE(r.outcome, ListSearchResult::Outcome::Found);
            QCOMPARE(r.count, qint64(found.size()));
        }
    }

    void listSearchRefuses()
    {
        site({{"Area", "Gulf"}});
        ListSearchResult r = kelpo::listSearch(*db, {}, {});
        QCOMPARE(r.outcome, ListSearchResult::Outcome::NothingSelected);
        QCOMPARE(r.message.text, QString("Nothing Selected!"));
        QCOMPARE(r.message.title, QString("No Action Taken"));
        r = kelpo::listSearch(*db, {"Gulf [East", "", "", ""}, {}, ListMatch::Patterns);
        QCOMPARE(r.outcome, ListSearchResult::Outcome::Failed);
        QCOMPARE(r.message.title, QString("Invalid Pattern"));
    }

    void listSearchLimitedBySymbols()
    {
        const qint64 three = site({{"Area", "Gulf"}, {"Sym2", 3}});
        const qint64 seven = site({{"Area", "Gulf"}, {"Sym1", 7}});
        site({{"Area", "Gulf"}, {"Sym1", 4}});
        site({{"Area", "Keys"}, {"Sym1", 3}});
        ListSearchResult r = kelpo::listSearch(*db, {"Gulf", "", "", ""}, symbolsIn({{0, 3}, {3, 7}}));
        QCOMPARE(idsOf(*db, r.selection), (Ids{three, seven}));
        r = kelpo::listSearch(*db, {"Gulf", "", "", ""}, symbolsIn({{0, 12}}));
        QCOMPARE(r.outcome, ListSearchResult::Outcome::NoMatch);
        QVERIFY(r.asksToClearSymbols);
        QCOMPARE(r.message.text, QString("No records match your selection and\nthe required Symbols (TOC Page 5).\nDo "
                                         "you wish to clear the Symbols?"));
    }

    void regionListAndChoices()
    {
        site({{"Area", "Keys"}, {"Category", "Upper"}, {"SubCat", "Good"}, {"SiteType", "Reef"}, {"Sym1", 3}});
        site({{"Area", "Keys"}, {"Category", "Upper"}, {"SubCat", "Good"}, {"SiteType", "Wreck"}});
        site({{"Area", "Keys"}, {"Category", "Lower"}, {"SubCat", "Fair"}});
        site({{"Area", "Gulf"}, {"Category", "North"}});
        RegionListFill fill = regionListFill(*db, {});
        QCOMPARE(fill.items, (QStringList{"Gulf", "Keys"}));
        QVERIFY(!fill.symbolsLimited);
        fill = regionListFill(*db, symbolsIn({{0, 3}}));
        QCOMPARE(fill.items, QStringList{"Keys"});
        QCOMPARE(fill.captions[0], QString("Keys"));
        QCOMPARE(fill.captions[1], QString());
        fill = regionListFill(*db, symbolsIn({{0, 18}}));
        QVERIFY(!fill.changed);

        TocSelection sel{"old", "old", "old", "old"};
        ListChoice c = listChoice(*db, 0, {"Keys", "", "", ""}, sel);
        QCOMPARE(sel, (TocSelection{"Keys", "", "", ""}));
        QCOMPARE(c.nextItems, (QStringList{"Lower", "Upper"}));
        QCOMPARE(c.caption, QString("Loran and GPS Kelpo - Sites=3"));
        c = listChoice(*db, 1, {"Keys", "Upper", "", ""}, sel);
        QCOMPARE(c.nextItems, QStringList{"Good"});
        c = listChoice(*db, 2, {"Keys", "Upper", "Good", ""}, sel);
        QCOMPARE(c.nextItems, (QStringList{"Reef", "Wreck"}));
        QCOMPARE(c.caption, QString("Loran and GPS Kelpo - Sites=2"));
        c = listChoice(*db, 3, {"Keys", "Upper", "Good", "Wreck"}, sel);
        QCOMPARE(c.caption, QString("Loran and GPS Kelpo Sites=1"));
        QCOMPARE(sel, (TocSelection{"Keys", "Upper", "Good", "Wreck"}));
    }

    // ---- page 2 ----

    void wordCriteria_data()
    {
        QTest::addColumn<QString>("word");
        QTest::addColumn<QList<int>>("boxes");
        QTest::addColumn<QString>("where");
        QTest::newRow("Source and From") << "w" << QList<int>{16, 13}
                                         << "(Records.Source LIKE ?) OR (Records.\"From\" LIKE ?)";
        QTest::newRow("TD1 alone with a word") << "*reef*" << QList<int>{5} << "";
        QTest::newRow("TD1 with a number") << "13000.5" << QList<int>{5} << "(Records.TD1 = ?)";
        QTest::newRow("box order")
            << "1" << QList<int>{9, 14, 17, 11}
            << "(Records.Name LIKE ?) OR (Records.Notes LIKE ?) OR (Records.Chart LIKE ?) OR (Records.ID = ?)";
        QTest::newRow("no box") << "x" << QList<int>{} << "";
        // A word that is no number is never compared with the numeric fields.
        QTest::newRow("Depth and Site # with a word") << "*reef*" << QList<int>{15, 9} << "";
        QTest::newRow("Depth with 0") << "0" << QList<int>{15} << "(Records.Depth = ?)";
        const QString likes = "(Records.Area LIKE ?) OR (Records.Category LIKE ?) OR (Records.SubCat LIKE ?) OR "
                              "(Records.SiteType LIKE ?) OR (Records.LAT LIKE ?) OR (Records.LON LIKE ?) OR "
                              "(Records.Name LIKE ?) OR (Records.Description LIKE ?) OR (Records.\"From\" LIKE ?) OR "
                              "(Records.Source LIKE ?) OR (Records.GRI LIKE ?) OR (Records.Chart LIKE ?) OR "
                              "(Records.Notes LIKE ?)";
        QTest::newRow("All Fields with a word") << "*xyzzy*" << QList<int>{0} << likes;
        QTest::newRow("All Fields with a number")
            << "30" << QList<int>{0}
            << "(Records.Area LIKE ?) OR (Records.Category LIKE ?) OR (Records.SubCat LIKE ?) OR "
               "(Records.SiteType LIKE ?) OR (Records.TD1 = ?) OR (Records.TD2 = ?) OR (Records.LAT LIKE ?) OR "
               "(Records.LON LIKE ?) OR (Records.Name LIKE ?) OR (Records.Description LIKE ?) OR (Records.Depth = ?) "
               "OR "
               "(Records.Distance = ?) OR (Records.\"From\" LIKE ?) OR (Records.Source LIKE ?) OR (Records.GRI LIKE ?) "
               "OR (Records.Chart LIKE ?) OR (Records.Notes LIKE ?) OR (Records.ID = ?)";
    }
    void wordCriteria()
    {
        QFETCH(QString, word);
        QFETCH(QList<int>, boxes);
        QFETCH(QString, where);
        FieldChecks checks{};
        for (int b : boxes)
            checks[size_t(b)] = true;
        const WordCriteria c = BuildWordCriteria(word, checks);
        QCOMPARE(c.selection.condition(), where);
        QVERIFY(c.message.isEmpty());
    }

    void wordSearch()
    {
        const qint64 reef = site({{"Name", "Sombrero Reef"}, {"TD1", 13000.5}, {"Depth", 30}, {"Distance", 4}});
        const qint64 zeroDepth = site({{"Name", "Shore"}, {"TD1", 13000.5}, {"Depth", 0}, {"Distance", 4}});
        site({{"Name", "Tug"}, {"TD1", 13000.5}, {"TD2", 47000.5}, {"Depth", 30}, {"Distance", 4}});
        const qint64 apostrophe =
            site({{"Name", "Capt\u2018n Bob's [old] reef"}, {"TD1", 1}, {"Depth", 9}, {"Distance", 9}});
        // A site of an older Book saved without TDs holds 0 in both.
        const qint64 noTDs = site({{"Name", "Blank"}, {"TD1", 0}, {"TD2", 0}});
        FieldChecks all{};
        all[0] = true;
        auto found = [](const WordSearchResult &r) { return Ids(r.ids.begin(), r.ids.end()); };
        WordSearchResult r = kelpo::wordSearch(*db, "*reef*", all);
        QVERIFY(r.ran);
        // The word is no number: the sites whose numbers are 0 do not come with it.
        QCOMPARE(found(r), (Ids{apostrophe, reef}));
        QCOMPARE(r.message.text, QString("2 Sites found and loaded to\nName box below on Page 3"));
        r = kelpo::wordSearch(*db, "Tug", all);
        QCOMPARE(r.message.text, QString("1 Site found and loaded to\nName box below on Page 3"));
        r = kelpo::wordSearch(*db, "*xyzzy*", all);
        QVERIFY(r.ran);
        QCOMPARE(r.message.text, QString("No matching records found."));
        // The number 0 typed as the word finds them.
        r = kelpo::wordSearch(*db, "0", all);
        QCOMPARE(found(r), (Ids{noTDs, zeroDepth}));

        FieldChecks name{};
        name[11] = true;
        r = kelpo::wordSearch(*db, "*Bob's [[]old]*", name);
        QCOMPARE(r.ids.size(), size_t(1));
        r = kelpo::wordSearch(*db, "*[old*", name);
        QVERIFY(!r.ran);
        QCOMPARE(r.message.title, QString("Invalid Pattern"));
        r = kelpo::wordSearch(*db, "*wreck*", name);
        QVERIFY(r.ran);
        QCOMPARE(r.message.text, QString("No matching records found."));
        r = kelpo::wordSearch(*db, "  ", name);
        QVERIFY(!r.ran);
        QCOMPARE(r.message.title, QString("Nothing to Search For"));
    }

    void fieldBoxLinks()
    {
        FieldChecks checks{};
        for (int i = 0; i < 19; ++i)
            checks[size_t(i)] = i % 2 == 1;
        bool pressed = true; // a mouse press on "All Fields"
        FieldChecks after = linkFieldBoxes(checks, 0, true, pressed);
        QVERIFY(after[0]);
        for (int i = 1; i <= 8; ++i)
            QVERIFY(!after[size_t(i)]);
        for (int i = 9; i < 19; ++i)
            QCOMPARE(after[size_t(i)], checks[size_t(i)]);
        pressed = false; // then a press on Name
        after = linkFieldBoxes(after, 11, true, pressed);
        QVERIFY(!after[0]);
        QVERIFY(after[11]);
    }

    void nameListAndLetters()
    {
        const qint64 id = site({{"Name", "Blue Hole"}});
        site({{"Name", "bent pier"}});
        site({{"Name", "  Zed"}});
        site({{"Name", QVariant()}});
        const auto rows = NameListRows(*db);
        QCOMPARE(rows.size(), size_t(4));
        const NameRow blue = *std::find_if(rows.begin(), rows.end(), [&](const NameRow &r) { return r.id == id; });
        QCOMPARE(blue.itemText(), QString("Blue Hole\t %1").arg(id));
        QCOMPARE(nameItemId(blue.itemText()), id);

        const auto marks = readLetterMarkers(*db);
        QVERIFY(marks['B' - 'A']);
        QVERIFY(marks['Z' - 'A']);
        QVERIFY(!marks['C' - 'A']);
        QVERIFY(hasLetterSites(*db, "B"));
        QVERIFY(!hasLetterSites(*db, "C"));
        QCOMPARE(firstLetters(*db), (QStringList{"B", "Z"}));
        // A name with leading blanks is on the tab of its first letter.
        QVERIFY(hasLetterSites(*db, "Z"));
    }

  private:
    static QString geo_text(double v) { return QString::number(v, 'f', 3); }
};

QTEST_GUILESS_MAIN(TestSearches)
#include "tst_searches.moc"

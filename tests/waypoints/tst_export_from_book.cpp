// The exports read the sites straight from the Book, taking plain ASCII
// fields as the engine's bytes. Whatever a field holds, the file must be the
// one the site-by-site writers make from the same sites' values.
#include "book/book_file.h"
#include "waypoints/gpx_writer.h"
#include "waypoints/pcx5_writer.h"
#include "support/temp_book.h"

#include <QtTest>

using namespace kelpo;

namespace {

// A fixed time, so both writers stamp the same time and their output can be compared byte for
// byte.
const QDateTime kNow(QDate(1998, 1, 5), QTime(14, 5, 37));

// Sites whose fields go down every way a writer may take: plain, lower case,
// long, non-ASCII, blank, padded, not numbers, other storage classes.
const char kSites[] =
    "INSERT INTO Records (ID, Name, Area, Category, SubCat, SiteType, L1, LAT, L2, LON, Sym1, Notes, TD1, TD2, GRI, "
    "Depth) VALUES "
    "(1, 'Blue Hole', 'Keys', 'Reef', '5', 'Wreck', 'N', '2620.5', 'W', '08156.5', 7, 'Good', 14123.4, 43210, "
    "'7980-W-X', 42),"
    "(2, 'a long lower-case name of a site', 'Keys', NULL, '', ' ', ' n ', ' 2620.12345 ', 'e', '8156', ' 12 ', "
    "'<a & \"b\">' || char(1) || char(9) || 'x' || char(13) || char(10), 0.1, -5.25, NULL, 1e20),"
    "(3, 'Caf' || char(233) || ' stra' || char(223) || 'e ' || char(20013), 'Keys', 'R' || char(233), NULL, "
    "'Wr' || char(233) || 'ck', char(160) || 'S', '26 20.5', char(9) || 'W', '8156.', 'x', "
    "'Ni' || char(241) || 'o', NULL, NULL, NULL, NULL),"
    "(4, NULL, 'Keys', NULL, NULL, NULL, NULL, '.5', NULL, '1e3', NULL, NULL, NULL, NULL, NULL, NULL),"
    "(5, 'No position', 'Keys', NULL, NULL, NULL, 'N', NULL, 'W', '8156.5', 3, NULL, NULL, NULL, NULL, NULL),"
    "(6, X'41', 'Keys', NULL, NULL, NULL, 's', '-2620.5', 'w', 'abc', '', '', NULL, NULL, '', 0),"
    "(7, '', 'Keys', NULL, NULL, NULL, '', '9100', '', '18100', ' ', '  ', NULL, NULL, NULL, NULL),"
    "(8, 'Exact', 'Keys', NULL, NULL, NULL, 'S', '3459.99995', 'E', '17959.999949', 99, 'x', NULL, NULL, NULL, "
    "NULL),"
    "(9, 'Tabs', 'Keys', NULL, NULL, NULL, 'N', char(9) || '2620.5', 'W', '0815 6.5', 7, NULL, NULL, NULL, NULL, "
    "NULL),"
    "(10, 'Zeros', 'Keys', NULL, NULL, NULL, ' s', '0000.0010', 'w ', '00000.00001', 7, NULL, NULL, NULL, NULL, "
    "NULL);";

} // namespace

// Each test builds a file twice, once from sites read into values and once straight from the Book,
// and requires equal bytes and equal counts.
class TestExportFromBook : public QObject {
    Q_OBJECT

    std::unique_ptr<test::TempProgramFolder> folder;
    // Opened read-only once in initTestCase and shared by every test, so no test can change the
    // sites another one reads.
    std::unique_ptr<Database> db;
    // The listed order differs from the Book's, so the list is kept.
    const std::vector<qint64> ids{3, 1, 2, 4, 5, 6, 7, 8, 9, 10, 42};

  private slots:
    // A copy of the template gets the ten sample sites; the folder is kept alive so the database
    // file stays in place.
    void initTestCase()
    {
        folder = std::make_unique<test::TempProgramFolder>();
        const QString path = folder->copyShipped(book::kTemplateFile, "T.MDB");
        test::PlainSql(path, kSites);
        db = Database::open(path, Database::Mode::ReadOnly);
    }

    // The kind is stored as an int and cast back to PcxKind in the test.
    void pcx5_data()
    {
        QTest::addColumn<int>("kind");
        QTest::newRow("waypoint") << int(PcxKind::Waypoint);
        QTest::newRow("track") << int(PcxKind::Track);
        QTest::newRow("route") << int(PcxKind::Route);
    }
    void pcx5()
    {
        QFETCH(int, kind);
        const auto k = PcxKind(kind);
        // Only a route file has a route line; waypoint and track files get an empty one.
        const QString route = k == PcxKind::Route ? PcxRouteLine("3", "Reef Run") : QString();
        qint64 skipped = 0;
        const QStringList lines = PcxFileLines(k, ReadPcxSites(*db, ids), "PCX5 2.09", route, kNow, &skipped);
        const QString path = folder->path() + "/lines.WPT";
        // An empty string means the write worked; the bytes read back are what the from-Book
        // writer must match.
        QCOMPARE(WritePcxFile(path, lines), QString());
        const QByteArray expected = test::ReadFile(path);

        const PcxFile listed = PcxFileFromBook(*db, ids, k, "PCX5 2.09", route, kNow);
        QCOMPARE(listed.bytes, expected);
        QCOMPARE(listed.skipped, skipped);
        // Eleven IDs are listed but ID 42 is not in the Book, so every one of the other ten is
        // either written or skipped.
        QCOMPARE(listed.written + listed.skipped, qint64(ids.size() - 1));

        // All ten sites are in Keys, so the Region selection reaches every site in the Book's own
        // order.
        const Selection keys = Selection::Region("Keys");
        QStringList byRegion = PcxFileLines(k, ReadPcxSites(*db, keys), "PCX5 2.09", route, kNow);
        // The expected bytes are the lines joined with CR LF, ending in CR LF, as Latin-1.
        QCOMPARE(PcxFileFromBook(*db, keys, k, "PCX5 2.09", route, kNow).bytes,
                 (byRegion.join("\r\n") + "\r\n").toLatin1());
    }

    void gpx_data()
    {
        // -1 stands for a waypoint document; any other value is a GpxList.
        QTest::addColumn<int>("list"); // -1: waypoints
        QTest::newRow("waypoints") << -1;
        QTest::newRow("track") << int(GpxList::Track);
        QTest::newRow("route") << int(GpxList::Route);
    }
    void gpx()
    {
        QFETCH(int, list);
        // Builds the document site by site, from values already read.
        const auto document = [&](const std::vector<GpxSite> &sites, qint64 *skipped) {
            return list < 0 ? GpxWaypointDocument(sites, kNow, skipped)
                            : GpxListDocument(GpxList(list), "Reef & Run", sites, kNow, skipped);
        };
        // Generic, so it takes either the ID list or a Selection.
        const auto fromBook = [&](const auto &which) {
            return list < 0 ? GpxWaypointDocumentFromBook(*db, which, kNow)
                            : GpxListDocumentFromBook(*db, which, GpxList(list), "Reef & Run", kNow);
        };
        qint64 skipped = 0;
        const QByteArray expected = document(ReadGpxSites(*db, ids), &skipped);
        const GpxDocument listed = fromBook(ids);
        QCOMPARE(listed.bytes, expected);
        QCOMPARE(listed.skipped, skipped);
        // The sample must give at least one written and one skipped site, so both outcomes are
        // compared.
        QVERIFY(listed.written > 0 && listed.skipped > 0);

        const Selection keys = Selection::Region("Keys");
        // No skipped count is wanted here, so null is passed for it.
        QCOMPARE(fromBook(keys).bytes, document(ReadGpxSites(*db, keys), nullptr));
    }
};

QTEST_GUILESS_MAIN(TestExportFromBook)
#include "tst_export_from_book.moc"

// kelpo-cli: its commands on the sample Book and a small fixture Book, the
// output formats, the exit statuses, and bad input of every kind.
#include "book/book_file.h"
#include "book/position_index.h"
#include "cli/cli.h"
#include "cli/site_output.h"
#include "notebook/searches.h"
#include "platform/database.h"
#include "platform/folders.h"
#include "support/cli_run.h"
#include "support/temp_book.h"
#include "support/write_faults.h"
#include "platform/number_text.h"
#include "utilities/statistics.h"
#include "waypoints/gpx_reader.h"
#include "waypoints/pcx5_reader.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QtTest>

#include <random>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace kelpo;
using kelpo::test::TempProgramFolder;

namespace {

using Run = test::CliRun;
Run run(const QStringList &args) { return test::RunCliCommand(args); }

const QString kOddName = QStringLiteral("Bob's \"Big\" Reef, North");

// A small Book: Region Keys holds sites 1, 2 and 4 (4 written "keys"), Gulf holds 3.
// Site 1's name has a comma and quotes; site 4's a line break; site 3 has TDs only.
QString makeFixture(const TempProgramFolder &folder, const QString &name = QStringLiteral("FIXTURE.MDB"))
{
    const QString path = folder.copyShipped(book::kTemplateFile, name);
    auto db = Database::open(path);
    db->execute(QStringLiteral("INSERT INTO Area (Area) VALUES ('Keys'), ('Gulf')"));
    db->execute(QStringLiteral("INSERT INTO Categories (Category, Area) VALUES ('Upper', 'Keys'), ('North', 'Gulf')"));
    const QString insert = QStringLiteral("INSERT INTO Records (ID, Name, Area, Category, SubCat, SiteType, LAT, L1, "
                                          "LON, L2, TD1, TD2, Depth, Sym1, Sym2)"
                                          " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    const QVariant null;
    db->execute(insert, {1, kOddName, "Keys", "Upper", "Good", "Reef", "2500.660", "N", "08022.380", "W", 14051.3,
                         62120.4, 30, 3, null});
    db->execute(insert, {2, "blue hole", "Keys", "Upper", null, "Wreck", "2501.000", "N", "08023.000", "W", null, null,
                         null, null, 5});
    db->execute(insert, {3, "Ajax", "Gulf", "North", "Fair", "Ledge", null, null, null, null, 13140.2, 47005.5, 110.5,
                         null, null});
    db->execute(insert, {4, "Line\nBreak", "keys", null, null, "Reef", "2502.500", "N", "08024.000", "W", null, null,
                         12, 5, 3});
    return path;
}

// The IDs of a JSON listing, in order.
QStringList idsOf(const Run &r)
{
    QStringList ids;
    for (const QString &line : r.outLines())
        ids << QString::number(QJsonDocument::fromJson(line.toUtf8()).object().value(QStringLiteral("ID")).toInteger());
    return ids;
}

// Every column of Records, for rebuilding the table in odd shapes.
const char *const kRecordColumns =
    "Name, Area, Category, SubCat, SiteType, TD1, TD2, GRI, TDCalc, LAT, LON, Calc, Depth, DepthType, Distance, "
    "DistanceType, \"From\", Description, Chart, Source, Notes, Fresh, Verified, Center, NeedData, Flex1, Sym1, Sym2, "
    "Symbol1, Symbol2, Page, L1, L2";

// The page number at which an object's b-tree starts, and the file's page size.
std::pair<qint64, qint64> rootPage(const QString &path, const QString &object)
{
    auto db = Database::open(path, Database::Mode::ReadOnly);
    return {db->scalar(QStringLiteral("SELECT rootpage FROM sqlite_schema WHERE name = ?"), {object}).toLongLong(),
            db->scalar(QStringLiteral("PRAGMA page_size")).toLongLong()};
}

// Overwrites one page of the file with bytes that no b-tree page holds.
void spoilPage(const QString &path, const QString &object)
{
    const auto [page, size] = rootPage(path, object);
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadWrite));
    QVERIFY(f.seek((page - 1) * size));
    f.write(QByteArray(int(size), '\x7f'));
}

// Damages the fixture Book the way a tool or a disk fault can.
void damage(const QString &path, const QString &how)
{
    if (how == QLatin1String("no LAT column"))
        test::PlainSql(path, "ALTER TABLE Records DROP COLUMN LAT");
    else if (how == QLatin1String("no LON column"))
        test::PlainSql(path, "ALTER TABLE Records DROP COLUMN LON");
    else if (how == QLatin1String("no Records table in an older Book"))
        test::PlainSql(path, "UPDATE Version SET Ver = '1/1/97'; DROP TABLE Records");
    else if (how == QLatin1String("text IDs"))
        test::PlainSql(path,
                       QByteArray("ALTER TABLE Records RENAME TO Old; CREATE TABLE Records AS SELECT 'site ' || ID "
                                  "AS ID, ") +
                           kRecordColumns + " FROM Old; DROP TABLE Old;");
    else if (how == QLatin1String("corrupted page"))
        spoilPage(path, QStringLiteral("Records"));
    else if (how == QLatin1String("corrupted index")) {
        PreparePositionIndex(*Database::open(path)); // the index a Region's sites are found by
        spoilPage(path, QStringLiteral("KelpoGroupingKeys"));
    } else if (how == QLatin1String("corrupted Regions"))
        spoilPage(path, QStringLiteral("Area"));
}

} // namespace

class TestCli : public QObject {
    Q_OBJECT
    QByteArray lastOut;

  private slots:
    // ---- help and usage ---------------------------------------------------------

    void help_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("usage");
        QTest::newRow("--help") << QStringList{"--help"} << "Usage: kelpo-cli COMMAND";
        QTest::newRow("help") << QStringList{"help"} << "Usage: kelpo-cli COMMAND";
        QTest::newRow("new") << QStringList{"new", "--help"} << "Usage: kelpo-cli new BOOK";
        QTest::newRow("info") << QStringList{"info", "-h"} << "Usage: kelpo-cli info BOOK";
        QTest::newRow("sites") << QStringList{"sites", "X.MDB", "--help"} << "Usage: kelpo-cli sites BOOK";
        QTest::newRow("search") << QStringList{"search", "--help"} << "Usage: kelpo-cli search BOOK KIND";
        QTest::newRow("search list") << QStringList{"search", "list", "--help"} << "Usage: kelpo-cli search BOOK list";
        QTest::newRow("search word") << QStringList{"search", "X.MDB", "word", "-h"}
                                     << "Usage: kelpo-cli search BOOK word";
        QTest::newRow("search area") << QStringList{"search", "area", "--help"} << "Usage: kelpo-cli search BOOK area";
        QTest::newRow("search heading") << QStringList{"search", "heading", "--help"}
                                        << "Usage: kelpo-cli search BOOK heading";
        QTest::newRow("search radius") << QStringList{"search", "radius", "--help"}
                                       << "Usage: kelpo-cli search BOOK radius";
        QTest::newRow("search symbols") << QStringList{"search", "symbols", "--help"}
                                        << "Usage: kelpo-cli search BOOK symbols";
        QTest::newRow("export") << QStringList{"export", "--help"} << "Usage: kelpo-cli export BOOK --region R";
        QTest::newRow("import") << QStringList{"import", "X.MDB", "-h"} << "Usage: kelpo-cli import BOOK FILE";
    }
    void help()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, usage);
        const Run r = run(args);
        QCOMPARE(r.code, int(cli::kListed));
        QVERIFY2(r.out.startsWith(usage), qPrintable(r.out));
        QVERIFY(r.err.isEmpty());
    }

    void noArgumentsShowsUsageAndFails()
    {
        const Run r = run({});
        QCOMPARE(r.code, int(cli::kFailed));
        QVERIFY(r.out.isEmpty());
        QVERIFY(r.err.startsWith(QLatin1String("Usage: kelpo-cli")));
    }

    void badUsage_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("says");
        const QString book = QStringLiteral("@SAMPLE"); // replaced by the sample Book's path
        QTest::newRow("unknown command") << QStringList{"frobnicate"} << "unknown command 'frobnicate'";
        QTest::newRow("unknown option") << QStringList{"sites", book, "--regoin", "Keys"} << "unknown option --regoin";
        QTest::newRow("unknown short option") << QStringList{"info", book, "-x"} << "unknown option -x";
        QTest::newRow("option of another command")
            << QStringList{"info", book, "--format", "csv"} << "unknown option --format";
        QTest::newRow("missing value") << QStringList{"sites", book, "--region"} << "option --region needs a value";
        QTest::newRow("option twice") << QStringList{"sites", book, "--region", "A", "--region=B"}
                                      << "option --region given twice";
        QTest::newRow("bad format") << QStringList{"sites", book, "--region", "Keys", "--format", "xml"}
                                    << "--format must be table, csv or json";
        QTest::newRow("neither region nor letter") << QStringList{"sites", book} << "give either --region or --letter";
        QTest::newRow("both region and letter")
            << QStringList{"sites", book, "--region", "A", "--letter", "B"} << "give either --region or --letter";
        QTest::newRow("letter of two characters")
            << QStringList{"sites", book, "--letter", "AB"} << "--letter takes one character";
        QTest::newRow("no Book") << QStringList{"info"} << "the Book file is missing";
        QTest::newRow("two Books") << QStringList{"info", book, "OTHER.MDB"} << "unexpected argument 'OTHER.MDB'";
        QTest::newRow("flag with a value") << QStringList{"info", book, "--help=yes"} << "unknown option --help";
        QTest::newRow("new with an empty name") << QStringList{"new", " "} << "the Book file name is empty";
        QTest::newRow("search without kind") << QStringList{"search", book} << "the kind of search is missing";
        QTest::newRow("unknown kind") << QStringList{"search", book, "name"} << "unknown kind 'name'";
        QTest::newRow("option of another kind")
            << QStringList{"search", book, "radius", "--north", "2640"} << "search radius: unknown option --north";
        QTest::newRow("position with two periods")
            << QStringList{"search", book,     "area", "--north", "26.40.5", "--south",
                           "2620",   "--west", "8220", "--east",  "8205"}
            << "--north must be a position in degrees and minutes such as 2640.5, not '26.40.5'";
        QTest::newRow("position with letters")
            << QStringList{"search", book, "radius", "--lat", "N2620.5", "--lon", "8156.5", "--range", "2"}
            << "--lat must be a position";
        QTest::newRow("negative position")
            << QStringList{"search", book, "radius", "--lat", "2620.5", "--lon", "-8156.5", "--range", "2"}
            << "--lon must be a position";
        QTest::newRow("empty position") << QStringList{"search", book,     "radius",  "--lat", "",
                                                       "--lon",  "8156.5", "--range", "2"}
                                        << "--lat must be a position";
        QTest::newRow("range in words") << QStringList{"search", book,     "radius",  "--lat", "2620.5",
                                                       "--lon",  "8156.5", "--range", "two"}
                                        << "--range must be a number of nautical miles, not 'two'";
        QTest::newRow("range missing") << QStringList{"search", book, "radius", "--lat", "2620.5", "--lon", "8156.5"}
                                       << "option --range is required";
        QTest::newRow("word missing") << QStringList{"search", book, "word"} << "option --word is required";
        QTest::newRow("unknown field") << QStringList{"search", book, "word", "--word", "x", "--fields", "Name,Colour"}
                                       << "unknown field 'Colour'";
        QTest::newRow("symbol out of range")
            << QStringList{"search", book, "symbols", "20"} << "a symbol is a number from 0 to 19, not '20'";
        QTest::newRow("negative symbol") << QStringList{"search", book, "symbols", "-1"}
                                         << "a symbol is a number from 0 to 19, not '-1'";
        QTest::newRow("no symbols") << QStringList{"search", book, "symbols"} << "give one to five symbol numbers";
        QTest::newRow("six symbols") << QStringList{"search", book, "list", "--region", "Gulf*", "--symbols",
                                                    "1",      "2",  "3",    "4",        "5",     "6"}
                                     << "at most five symbols can be included, not 6";
        QTest::newRow("extra argument") << QStringList{"search", book, "word", "--word", "x", "y"}
                                        << "unexpected argument 'y'";
        const QStringList exportKeys{"export", book, "--region", "Keys"};
        QTest::newRow("export without region")
            << QStringList{"export", book, "--kind", "track", "--format", "gpx"} << "option --region is required";
        QTest::newRow("export without kind")
            << exportKeys + QStringList{"--format", "gpx"} << "option --kind is required";
        QTest::newRow("export of an unknown kind") << exportKeys + QStringList{"--kind", "area", "--format", "gpx"}
                                                   << "--kind must be waypoint, track or route";
        QTest::newRow("export in an unknown format")
            << exportKeys + QStringList{"--kind", "track", "--format", "kml"} << "--format must be pcx5 or gpx";
        QTest::newRow("export of waypoints by site")
            << exportKeys + QStringList{"--kind", "waypoint", "--format", "pcx5", "--sites", "1"}
            << "--sites is for a track or a route";
        QTest::newRow("export of sites not numbers")
            << exportKeys + QStringList{"--kind", "track", "--format", "pcx5", "--sites", "1,x"}
            << "--sites takes site numbers separated by commas, not 'x'";
        QTest::newRow("export with an empty route name")
            << exportKeys + QStringList{"--kind", "route", "--format", "pcx5", "--route-name", " "}
            << "--route-name is empty: Can't Proceed without vital data.";
        QTest::newRow("export of a track with a route number")
            << exportKeys + QStringList{"--kind", "track", "--format", "pcx5", "--route-number", "3"}
            << "--route-number and --route-name are for a route";
        QTest::newRow("export of GPX with a PCX version")
            << exportKeys + QStringList{"--kind", "waypoint", "--format", "gpx", "--pcx-version", "5 2.09"}
            << "--pcx-version is for a PCX5 waypoint file";
        QTest::newRow("import without a file") << QStringList{"import", book} << "the file to import is missing";
        QTest::newRow("import of an unknown kind")
            << QStringList{"import", book, book, "--kind", "chart"} << "--kind must be waypoint, track or route";
        QTest::newRow("import of a file of neither format")
            << QStringList{"import", book, book} << "is neither a PCX5 nor a GPX file";
    }
    void badUsage()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, says);
        TempProgramFolder folder;
        const QString sample = folder.copyShipped(book::kSampleBook);
        args.replaceInStrings(QStringLiteral("@SAMPLE"), sample);
        const QByteArray before = test::FolderFingerprint(folder.path());
        const Run r = run(args);
        QCOMPARE(r.code, int(cli::kFailed));
        QVERIFY(r.out.isEmpty());
        QCOMPARE(r.errLines().size(), 1);
        QVERIFY2(r.err.startsWith(QLatin1String("kelpo-cli: ")) && r.err.contains(says), qPrintable(r.err));
        QCOMPARE(test::FolderFingerprint(folder.path()), before);
    }

    // ---- files that are not Books -------------------------------------------------

    void notABook_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("says");
        QTest::newRow("missing") << "missing"
                                 << "no such file";
        QTest::newRow("folder") << "folder"
                                << "is a folder, not a Book file";
        QTest::newRow("text file") << "text"
                                   << "is not a Kelpo Book file.";
        QTest::newRow("empty file") << "empty"
                                    << "is not a Kelpo Book file.";
        QTest::newRow("other SQLite file") << "sqlite"
                                           << "is not a Kelpo Book file.";
        QTest::newRow("foreign title") << "title"
                                       << "is not a Kelpo Book file.";
        QTest::newRow("Jet Book") << "jet"
                                  << "old Jet (.MDB) database format";
        QTest::newRow("tables missing") << "tables"
                                        << "(error 3078)";
    }
    void notABook()
    {
        QFETCH(QString, kind);
        QFETCH(QString, says);
        TempProgramFolder folder;
        const QString path = folder.file(QStringLiteral("FILE.MDB"));
        if (kind == QLatin1String("folder")) {
            QVERIFY(QDir().mkpath(path));
        } else if (kind == QLatin1String("text")) {
            kelpo::test::WriteFile(path, "root:x:0:0:root:/root:/bin/bash\n");
        } else if (kind == QLatin1String("empty")) {
            kelpo::test::WriteFile(path, {});
        } else if (kind == QLatin1String("sqlite")) {
            Database::create(path)->execScript(QStringLiteral("CREATE TABLE Notes (Text TEXT);"));
        } else if (kind == QLatin1String("title")) {
            folder.copyShipped(book::kTemplateFile, QStringLiteral("FILE.MDB"));
            Database::open(path)->execute(QStringLiteral("UPDATE Version SET Title = 'vovud & eve'"));
        } else if (kind == QLatin1String("jet")) {
            QByteArray jet(2048, '\0');
            jet.replace(4, 15, "Standard Jet DB");
            kelpo::test::WriteFile(path, jet);
        } else if (kind == QLatin1String("tables")) {
            folder.copyShipped(book::kTemplateFile, QStringLiteral("FILE.MDB"));
            Database::open(path)->execute(QStringLiteral("DROP TABLE Log"));
        }
        const QByteArray before = test::FolderFingerprint(folder.path());
        for (const QStringList &args : {QStringList{"info", path}, QStringList{"sites", path, "--region", "Keys"}}) {
            const Run r = run(args);
            QCOMPARE(r.code, int(cli::kFailed));
            QVERIFY(r.out.isEmpty());
            QCOMPARE(r.errLines().size(), 1);
            QVERIFY2(r.err.contains(says), qPrintable(r.err));
        }
        QCOMPARE(test::FolderFingerprint(folder.path()), before);
    }

    void lockedBookFailsWithOneLine()
    {
        TempProgramFolder folder;
        const QString path = makeFixture(folder);
        auto holder = Database::open(path);
        holder->execute(QStringLiteral("BEGIN EXCLUSIVE"));
        const Run r = run({"sites", path, "--region", "Keys"});
        holder->execute(QStringLiteral("ROLLBACK"));
        QCOMPARE(r.code, int(cli::kFailed));
        QVERIFY(r.out.isEmpty());
        QCOMPARE(r.errLines().size(), 1);
        QVERIFY2(r.err.startsWith(QLatin1String("kelpo-cli: ")) && r.err.contains(QLatin1String("(error 3045)")),
                 qPrintable(r.err));
    }

    // Every command that changes a Book refuses one this program may not write,
    // with exit status 2 and the reason, and changes nothing; reading it works.
    void readOnlyBookRefusesChanges()
    {
        TempProgramFolder folder;
        const QString path = makeFixture(folder);
        const QString gpx = folder.file(QStringLiteral("in.gpx"));
        test::WriteFile(gpx, "<?xml version=\"1.0\"?><gpx version=\"1.1\" creator=\"t\" "
                             "xmlns=\"http://www.topografix.com/GPX/1/1\"><wpt lat=\"25.1\" lon=\"-80.2\">"
                             "<name>New</name></wpt></gpx>");
        const QString from = makeFixture(folder, QStringLiteral("FROM.MDB"));
        folder.copyShipped(QStringLiteral("loran_chains.csv"));
        const QByteArray before = test::FolderFingerprint(folder.path());
        test::Unwritable unwritable(path);
        if (!unwritable.ok())
            QSKIP("this file system lets the test's user write anything");
        const QString reason = QStringLiteral("FIXTURE.MDB is read-only: Kelpo shows it but cannot change it.");
        for (const QStringList &args :
             {QStringList{"import", path, gpx}, QStringList{"convert-tds", path, "--region", "Gulf", "--apply"},
              QStringList{"compress", path}, QStringList{"repair", path}, QStringList{"import-sites", path, from}}) {
            const Run r = run(args);
            QCOMPARE(r.code, int(cli::kFailed));
            QVERIFY2(r.err.contains(reason), qPrintable(args.first() + ": " + r.err));
        }
        QCOMPARE(run({"sites", path, "--region", "Keys"}).code, 0);
        QCOMPARE(test::FolderFingerprint(folder.path()), before);
    }

    // ---- new ---------------------------------------------------------------------

    void newBook_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("made");
        QTest::newRow("no extension") << "MYBOOK"
                                      << "MYBOOK.MDB";
        QTest::newRow("ends in a point") << "MYBOOK."
                                         << "MYBOOK.MDB";
        QTest::newRow("lower-case extension kept") << "mybook.mdb"
                                                   << "mybook.mdb";
        QTest::newRow("other extension") << "club.db"
                                         << "club.db.MDB";
        QTest::newRow("blanks and a quote") << "Bob's Book"
                                            << "Bob's Book.MDB";
    }
    void newBook()
    {
        QFETCH(QString, answer);
        QFETCH(QString, made);
        TempProgramFolder folder;
        folder.copyShipped(book::kTemplateFile);
        const Run r = run({"new", folder.file(answer)});
        QCOMPARE(r.code, int(cli::kListed));
        QVERIFY(r.err.isEmpty());
        QCOMPARE(r.out, folder.file(made) + QLatin1Char('\n'));
        QCOMPARE(book::CheckBook(folder.file(made)).kind, book::BookCheck::Kind::Book);
        QFile made1(folder.file(made)), tmpl(folder.file(book::kTemplateFile));
        QVERIFY(made1.open(QIODevice::ReadOnly) && tmpl.open(QIODevice::ReadOnly));
        QCOMPARE(made1.readAll(), tmpl.readAll());
        if (made != answer)
            QVERIFY(!QFileInfo::exists(folder.file(answer)));
    }

    void newNeverReplacesAFile_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("existing");
        QTest::newRow("same name") << "OLD.MDB"
                                   << "OLD.MDB";
        QTest::newRow("name with .MDB added") << "OLD"
                                              << "OLD.MDB";
        QTest::newRow("a folder") << "DIR.MDB"
                                  << "DIR.MDB/";
    }
    void newNeverReplacesAFile()
    {
        QFETCH(QString, answer);
        QFETCH(QString, existing);
        TempProgramFolder folder;
        folder.copyShipped(book::kTemplateFile);
        if (existing.endsWith(QLatin1Char('/')))
            QVERIFY(QDir().mkpath(folder.file(existing)));
        else
            kelpo::test::WriteFile(folder.file(existing), "my precious sites");
        const QByteArray before = test::FolderFingerprint(folder.path());
        const Run r = run({"new", folder.file(answer)});
        QCOMPARE(r.code, int(cli::kFailed));
        QVERIFY(r.out.isEmpty());
        QCOMPARE(r.errLines().size(), 1);
        QVERIFY2(r.err.contains(QLatin1String("already exists")), qPrintable(r.err));
        QCOMPARE(test::FolderFingerprint(folder.path()), before);
    }

    void newFailures()
    {
        TempProgramFolder folder;
        // No template in the program folder: the File > New message.
        Run r = run({"new", folder.file(QStringLiteral("A"))});
        QCOMPARE(r.code, int(cli::kFailed));
        QCOMPARE(r.errLines(), (QStringList{"The TEMP.TDB file could not be", "located or is damaged. Restore",
                                            "or re-install the software to", "correct this problem."}));
        QVERIFY(!QFileInfo::exists(folder.file(QStringLiteral("A.MDB"))));

        // A damaged template: the same message, and no half-made Book is left.
        kelpo::test::WriteFile(folder.file(book::kTemplateFile), "not a database");
        r = run({"new", folder.file(QStringLiteral("B"))});
        QCOMPARE(r.code, int(cli::kFailed));
        QCOMPARE(r.errLines().value(0), QStringLiteral("The TEMP.TDB file could not be"));
        QVERIFY(!QFileInfo::exists(folder.file(QStringLiteral("B.MDB"))));

        // A folder that does not exist.
        folder.copyShipped(book::kTemplateFile);
        r = run({"new", folder.file(QStringLiteral("nowhere/C"))});
        QCOMPARE(r.code, int(cli::kFailed));
        QCOMPARE(r.errLines().size(), 1);
        QVERIFY2(r.err.contains(QLatin1String("cannot create")), qPrintable(r.err));
    }

    // ---- info and the statistics -------------------------------------------------

    void infoOnTheSampleBook()
    {
        TempProgramFolder folder;
        const QString sample = folder.copyShipped(book::kSampleBook);
        const QByteArray before = test::FolderFingerprint(folder.path());
        const Run r = run({"info", sample});
        QCOMPARE(r.code, int(cli::kListed));
        QVERIFY(r.err.isEmpty());
        const QStringList lines = r.outLines();
        QCOMPARE(lines.size(), 10);
        QCOMPARE(lines[0], QStringLiteral("Kelpo Book: ") + sample);
        QCOMPARE(lines[1], QStringLiteral("File Size in bytes:  ") + FormatThousands(QFileInfo(sample).size()));
        QCOMPARE(lines.mid(2, 5),
                 (QStringList{"Number of Region Items: 5", "Number of Area Items: 12", "Number of Rating Items: 5",
                              "Number of Site Types: 7", "Number of Site Records: 20"}));
        QVERIFY(lines[7].startsWith(QLatin1String("Date Site File Created: ")));
        QCOMPARE(lines[8], QStringLiteral("Site File Last Redesigned: ") +
                               FormatStatisticsDate(QFileInfo(sample).lastModified()));
        QCOMPARE(lines[9], QStringLiteral("Site File Version Date: 4/12/98"));
        QCOMPARE(test::FolderFingerprint(folder.path()), before);
    }

    void infoOnAnOlderBookDoesNotUpgrade()
    {
        TempProgramFolder folder;
        const QString path = makeFixture(folder);
        Database::open(path)->execute(QStringLiteral("UPDATE Version SET Ver = '4/11/98'"));
        const QByteArray before = test::FolderFingerprint(folder.path());
        const Run r = run({"info", path});
        QCOMPARE(r.code, int(cli::kListed));
        QVERIFY2(r.outLines().value(1).startsWith(QLatin1String("Older version (Ver 4/11/98)")), qPrintable(r.out));
        QVERIFY(r.out.contains(QLatin1String("Number of Site Records: 4\n")));
        QVERIFY(r.out.contains(QLatin1String("Site File Version Date: 4/11/98\n")));
        QCOMPARE(test::FolderFingerprint(folder.path()), before);
    }

    void statisticsOfAnEmptyAndABrokenBook()
    {
        TempProgramFolder folder;
        const QString path = folder.copyShipped(book::kTemplateFile, QStringLiteral("EMPTY.MDB"));
        {
            auto db = Database::open(path, Database::Mode::ReadOnly);
            const QStringList lines = NotebookStatisticsLines(GatherNotebookStatistics(*db, path));
            QCOMPARE(lines.value(5), QStringLiteral("Number of Site Records: 0"));
            QCOMPARE(lines.value(2), QStringLiteral("Number of Area Items: 0"));
        }
        // A table that cannot be read leaves its line short; the others still come.
        Database::open(path)->execute(QStringLiteral("DROP TABLE SubCat"));
        auto db = Database::open(path, Database::Mode::ReadOnly);
        const QStringList lines = NotebookStatisticsLines(GatherNotebookStatistics(*db, path));
        QCOMPARE(lines.size(), 9);
        QCOMPARE(lines[3], QStringLiteral("Number of Rating Items: "));
        QCOMPARE(lines[4], QStringLiteral("Number of Site Types: 7"));
        QCOMPARE(lines[8], QStringLiteral("Site File Version Date: 4/12/98"));
    }

    void thousands_data()
    {
        QTest::addColumn<qint64>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("1234567") << qint64(1234567) << "1,234,567";
        QTest::newRow("999") << qint64(999) << "999";
        QTest::newRow("1000") << qint64(1000) << "1,000";
        QTest::newRow("100000") << qint64(100000) << "100,000";
        QTest::newRow("zero shows nothing") << qint64(0) << "";
        QTest::newRow("large") << qint64(123456789012345) << "123,456,789,012,345";
        QTest::newRow("negative") << qint64(-1234) << "-1,234";
    }
    void thousands()
    {
        QFETCH(qint64, value);
        QFETCH(QString, text);
        QCOMPARE(FormatThousands(value), text);
    }

    // ---- sites and the output formats -------------------------------------------

    void sitesOfATab_data()
    {
        QTest::addColumn<QString>("book");
        QTest::addColumn<QStringList>("tab");
        QTest::addColumn<QStringList>("ids");
        QTest::newRow("sample Region") << "sample" << QStringList{"--region", "Gulf - Southwest FL"}
                                       << QStringList{"7", "8", "9"};
        QTest::newRow("sample Region, other case")
            << "sample" << QStringList{"--region", "gulf - southwest fl"} << QStringList{"7", "8", "9"};
        // A letter tab lists its sites by name: Capt'n Bob's Ledge, Castor Wreck, Cayman Salvager.
        QTest::newRow("sample letter") << "sample" << QStringList{"--letter", "C"} << QStringList{"3", "15", "13"};
        QTest::newRow("fixture Region, both cases")
            << "fixture" << QStringList{"--region=Keys"} << QStringList{"1", "2", "4"};
        QTest::newRow("fixture small letter") << "fixture" << QStringList{"--letter", "b"} << QStringList{"2", "1"};
        QTest::newRow("Region pattern is literal") << "fixture" << QStringList{"--region", "K*"} << QStringList{};
        QTest::newRow("unknown Region") << "sample" << QStringList{"--region", "Nowhere"} << QStringList{};
        QTest::newRow("letter without sites") << "fixture" << QStringList{"--letter", "Z"} << QStringList{};
    }
    void sitesOfATab()
    {
        QFETCH(QString, book);
        QFETCH(QStringList, tab);
        QFETCH(QStringList, ids);
        TempProgramFolder folder;
        const QString path =
            book == QLatin1String("sample") ? folder.copyShipped(book::kSampleBook) : makeFixture(folder);
        const QByteArray before = test::FolderFingerprint(folder.path());
        const Run r = run(QStringList{"sites", path} + tab + QStringList{"--format", "json"});
        if (ids.isEmpty()) {
            QCOMPARE(r.code, int(cli::kNoneFound));
            QVERIFY(r.out.isEmpty());
            QCOMPARE(r.errLines().size(), 1);
        } else {
            QCOMPARE(r.code, int(cli::kListed));
            QVERIFY(r.err.isEmpty());
            QCOMPARE(idsOf(r), ids);
        }
        QCOMPARE(test::FolderFingerprint(folder.path()), before);
    }

    // ---- export and import ------------------------------------------------------------

    // Each kind in each format: the file named by the program's rule in the
    // current folder, the tab's sites or the listed ones in their order; the
    // Book is only read.
    void exportFiles_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QStringList>("latitudes");
        const QStringList tab{"2500.66", "2501", "2502.5"};
        QTest::newRow("PCX5 waypoints") << QStringList{"--kind", "waypoint", "--format", "pcx5"} << "Keys.WPT" << tab;
        QTest::newRow("PCX5 track of listed sites")
            << QStringList{"--kind", "track", "--format", "pcx5", "--sites", "4, 1"} << "Keys.TRK"
            << QStringList{"2502.5", "2500.66"};
        QTest::newRow("PCX5 route of the tab")
            << QStringList{"--kind", "route", "--format", "pcx5"} << "Keys.RTE" << tab;
        QTest::newRow("GPX waypoints") << QStringList{"--kind", "waypoint", "--format", "GPX"} << "Keys.GPX" << tab;
        QTest::newRow("GPX track of listed sites") << QStringList{"--kind", "track", "--format", "gpx", "--sites=2,4,2"}
                                                   << "Keys.GPX" << QStringList{"2501", "2502.5", "2501"};
        QTest::newRow("GPX route") << QStringList{"--kind", "route", "--format", "gpx", "--route-name", "Reef Run"}
                                   << "Keys.GPX" << tab;
    }
    void exportFiles()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, file);
        QFETCH(QStringList, latitudes);
        TempProgramFolder folder;
        const QString path = makeFixture(folder);
        QTemporaryDir here;
        const QString cwd = QDir::currentPath();
        QDir::setCurrent(here.path());
        const QByteArray before = test::FolderFingerprint(folder.path());
        const Run r = run(QStringList{"export", path, "--region", "Keys"} + args);
        QDir::setCurrent(cwd);
        QCOMPARE(r.code, int(cli::kListed));
        const QString written = QDir(here.path()).absoluteFilePath(file);
        QCOMPARE(r.outLines(), QStringList{written});
        QVERIFY2(r.err.isEmpty(), qPrintable(r.err));
        QCOMPARE(test::FolderFingerprint(folder.path()), before);

        QStringList seen;
        const QString kind = args.at(1);
        if (file.endsWith(".GPX")) {
            const GpxReadResult g = ReadGpxFile(written);
            QVERIFY2(g.ok(), qPrintable(g.error));
            for (const GpxPoint &p : g.points)
                seen << QString::number(NumericValue(p.site.lat.toString()));
            if (kind == "route")
                QCOMPARE(g.routeNames, QStringList{"Reef Run"});
        } else {
            const PcxKind k = kind == "waypoint" ? PcxKind::Waypoint
                              : kind == "track"  ? PcxKind::Track
                                                 : PcxKind::Route;
            const PcxReadResult p = ReadPcxFile(written, k);
            QVERIFY2(p.ok(), qPrintable(p.error));
            for (const PcxPoint &point : p.points)
                seen << QString::number(NumericValue(point.lat));
            if (k == PcxKind::Route)
                QCOMPARE(p.routeNames, QStringList{"Keys"});
        }
        QCOMPARE(seen, latitudes);
    }

    // The prompts' answers, the output file and what cannot be exported.
    void exportAnswersAndFailures()
    {
        TempProgramFolder folder;
        const QString path = makeFixture(folder);
        QTemporaryDir here;
        const QString out = here.filePath("out.wpt");
        Run r = run({"export", path, "--region", "Keys", "--kind", "waypoint", "--format", "pcx5", "--pcx-version",
                     "6 1.00", "--output", out});
        QCOMPARE(r.code, int(cli::kListed));
        QVERIFY(QString::fromLatin1(test::ReadFile(out)).contains("\r\nI  PCX6 1.00\r\n"));

        // The route answers hold what the prompts say: 0 to 19, 16 characters.
        const QString rte = here.filePath("r.rte");
        r = run({"export", path, "--region", "Keys", "--kind", "route", "--format", "pcx5", "--sites", "1",
                 "--route-number", "25", "--route-name", "Reef Run", "--output", rte});
        QCOMPARE(r.code, int(cli::kFailed));
        QVERIFY2(r.err.contains("The route number must be a whole number from 0 to 19."), qPrintable(r.err));
        r = run({"export", path, "--region", "Keys", "--kind", "route", "--format", "pcx5", "--sites", "1",
                 "--route-number", "19", "--route-name", "Thirty characters of route nam", "--output", rte});
        QCOMPARE(r.code, int(cli::kFailed));
        QVERIFY2(r.err.contains("The route name can hold at most 16 characters"), qPrintable(r.err));
        QVERIFY(!QFile::exists(rte));
        r = run({"export", path, "--region", "Keys", "--kind", "route", "--format", "pcx5", "--sites", "1",
                 "--route-number", "19", "--route-name", "Sixteen chars ok", "--output", rte});
        QCOMPARE(r.code, int(cli::kListed));
        QVERIFY(QString::fromLatin1(test::ReadFile(rte)).contains("\r\nR  19 Sixteen chars ok\r\n"));

        // A tab without a site with a position: the header-only file, status 1.
        const QString trk = here.filePath("g.trk");
        r = run({"export", path, "--region", "Gulf", "--kind", "track", "--format", "pcx5", "--output", trk});
        QCOMPARE(r.code, int(cli::kNoneFound));
        QCOMPARE(r.outLines(), QStringList{trk});
        QVERIFY(r.err.contains("1 site(s) without a readable position were left out"));
        QCOMPARE(QString::fromLatin1(test::ReadFile(trk)).count("\r\n"), 11);

        // A listed site that is not on the tab, and a folder that cannot be written.
        r = run({"export", path, "--region", "Keys", "--kind", "track", "--format", "gpx", "--sites", "1,3", "--output",
                 here.filePath("x.gpx")});
        QCOMPARE(r.code, int(cli::kFailed));
        QVERIFY2(r.err.contains("site 3 is not on the Region tab Keys"), qPrintable(r.err));
        QVERIFY(!QFile::exists(here.filePath("x.gpx")));
        r = run({"export", path, "--region", "Keys", "--kind", "waypoint", "--format", "gpx", "--output",
                 here.filePath("missing/x.gpx")});
        QCOMPARE(r.code, int(cli::kFailed));
        QVERIFY(r.out.isEmpty());
        QVERIFY2(r.err.contains("missing/x.gpx"), qPrintable(r.err));
    }

    // Each format and kind imported into the Import Region, told by content;
    // files with nothing to import or a bad line leave the Book as it was.
    void importFiles_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<int>("code");
        QTest::addColumn<QStringList>("areas"); // the Areas of the added sites in order
        QTest::addColumn<QString>("says");
        const QByteArray w = "W  001WPT N2620.5000  W08156.5000  05-Jan-98 14:05:00 -9999 BLUE HOLE\r\n";
        const QByteArray t = "T  N2620.5000  W08156.5000  05-Jan-98 14:05:00 -9999 \r\n";
        const QByteArray gpx = "<?xml version=\"1.0\"?>\n<gpx version=\"1.1\" "
                               "xmlns=\"http://www.topografix.com/GPX/1/1\">\n<wpt lat=\"1\" lon=\"2\"/>\n"
                               "<rte><name>Out</name><rtept lat=\"1\" lon=\"2\"/></rte>\n"
                               "<trk><trkseg><trkpt lat=\"1\" lon=\"2\"/></trkseg></trk></gpx>\n";
        QTest::newRow("PCX5 waypoints") << w + w << "A.WPT" << QStringList{} << 0 << QStringList{"Waypoint", "Waypoint"}
                                        << "Added 2 sites";
        QTest::newRow("PCX5 track, kind given")
            << t << "a.txt" << QStringList{"--kind", "track"} << 0 << QStringList{"Track"} << "Added 1 site ";
        QTest::newRow("PCX5 route") << "R  03 Reef Run\r\n" + w << "a.rte" << QStringList{} << 0
                                    << QStringList{"Reef Run"} << "Added 1 site ";
        QTest::newRow("GPX of every kind")
            << gpx << "a.gpx" << QStringList{} << 0 << QStringList{"Waypoint", "Out", "Track"} << "Added 3 sites";
        QTest::newRow("GPX tracks only") << gpx << "a.xml" << QStringList{"--kind", "track"} << 0
                                         << QStringList{"Track"} << "Added 1 site ";
        QTest::newRow("only headers") << QByteArray("H  SOFTWARE NAME & VERSION\r\nI  PCX5 2.09\r\n") << "E.WPT"
                                      << QStringList{} << 1 << QStringList{}
                                      << "E.WPT holds no waypoint lines Kelpo can read.";
        QTest::newRow("waypoints read as a track")
            << w << "A.WPT" << QStringList{"--kind", "track"} << 1 << QStringList{} << "holds no track lines";
        QTest::newRow("GPX without points")
            << QByteArray("<gpx xmlns=\"http://www.topografix.com/GPX/1/0\"/>") << "e.gpx" << QStringList{} << 1
            << QStringList{} << "holds no waypoints, routes or tracks Kelpo can read.";
        QTest::newRow("GPX without route points")
            << gpx << "a.gpx" << QStringList{"--kind", "route"} << 0 << QStringList{"Out"} << "Added 1 site ";
        QTest::newRow("bad line") << w + "W  002WPT N9500.0000  W08156.5000\r\n"
                                  << "B.WPT" << QStringList{} << 2 << QStringList{}
                                  << "B.WPT, line 2: the latitude \"9500.0000\" is out of range.";
        QTest::newRow("PCX5 under another name, told by its lines")
            << w + w << "a.txt" << QStringList{} << 0 << QStringList{"Waypoint", "Waypoint"} << "Added 2 sites";
        QTest::newRow("PCX5 of several kinds")
            << w + "R  01 Out\r\n" + w + t << "a.pcx" << QStringList{} << 2 << QStringList{}
            << "a.pcx holds 1 waypoint(s), 1 route point(s) and 1 track point(s); give --kind";
        QTest::newRow("PCX5 of several kinds, kind given")
            << w + "R  01 Out\r\n" + w + t << "a.pcx" << QStringList{"--kind", "track"} << 0 << QStringList{"Track"}
            << "Added 1 site ";
        QTest::newRow("PCX5 in UTF-16") << QByteArray("\xFF\xFE") + QByteArray(reinterpret_cast<const char *>(
                                                                                   QString::fromLatin1(w).utf16()),
                                                                               w.size() * 2)
                                        << "u.WPT" << QStringList{} << 0 << QStringList{"Waypoint"} << "Added 1 site ";
        QTest::newRow("neither format") << QByteArray("\x89PNG\r\n\x1a\n\0\0", 10) << "a.WPT" << QStringList{} << 2
                                        << QStringList{} << "is neither a PCX5 nor a GPX file";
    }
    void importFiles()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, name);
        QFETCH(QStringList, options);
        QFETCH(int, code);
        QFETCH(QStringList, areas);
        QFETCH(QString, says);
        TempProgramFolder folder;
        const QString path = makeFixture(folder);
        QTemporaryDir here;
        const QString file = here.filePath(name);
        test::WriteFile(file, bytes);
        const QByteArray before = test::FolderFingerprint(folder.path());
        const Run r = run(QStringList{"import", path, file} + options);
        QCOMPARE(r.code, code);
        QVERIFY2((code == 0 ? r.out : r.err).contains(says), qPrintable(r.out + r.err));
        if (code != 0) {
            QVERIFY(r.out.isEmpty());
            QCOMPARE(test::FolderFingerprint(folder.path()), before);
            return;
        }
        auto db = Database::open(path, Database::Mode::ReadOnly);
        Statement st = db->prepare("SELECT Category FROM Records WHERE Area = 'Import' ORDER BY ID");
        QStringList seen;
        while (st.step())
            seen << st.value(0).toString();
        QCOMPARE(seen, areas);
    }

    // What export writes, import reads back: the same positions, in the Import Region.
    void exportThenImport()
    {
        TempProgramFolder folder;
        const QString path = makeFixture(folder);
        QTemporaryDir here;
        for (const QString format : {"pcx5", "gpx"}) {
            const QString file = here.filePath("k." + format);
            QCOMPARE(
                run({"export", path, "--region", "Keys", "--kind", "waypoint", "--format", format, "--output", file})
                    .code,
                int(cli::kListed));
            const Run r = run({"import", path, file, "--kind", "waypoint"});
            QCOMPARE(r.code, int(cli::kListed));
        }
        auto db = Database::open(path, Database::Mode::ReadOnly);
        Statement st = db->prepare("SELECT L1 || LAT || L2 || LON FROM Records WHERE Area = 'Import' ORDER BY ID");
        QStringList seen;
        while (st.step())
            seen << st.value(0).toString();
        QCOMPARE(seen, (QStringList{"N2500.6600W08022.3800", "N2501.0000W08023.0000", "N2502.5000W08024.0000",
                                    "N2500.660W08022.380", "N2501.000W08023.000", "N2502.500W08024.000"}));
    }

    void csvQuotesAndKeepsTexts()
    {
        TempProgramFolder folder;
        const QString path = makeFixture(folder);
        const Run r = run({"sites", path, "--region", "Keys", "--format", "csv"});
        QCOMPARE(r.code, int(cli::kListed));
        QCOMPARE(r.out,
                 QStringLiteral("ID,Region,Area,Rating,SiteType,Name,LAT,L1,LON,L2,TD1,TD2,Depth\n"
                                "1,Keys,Upper,Good,Reef,\"Bob's \"\"Big\"\" Reef, North\",2500.660,N,08022.380,W,"
                                "14051.3,62120.4,30\n"
                                "2,Keys,Upper,,Wreck,blue hole,2501.000,N,08023.000,W,,,\n"
                                "4,keys,,,Reef,\"Line\nBreak\",2502.500,N,08024.000,W,,,12\n"));
    }

    void jsonHasOneObjectPerSite()
    {
        TempProgramFolder folder;
        const QString path = makeFixture(folder);
        const Run r = run({"sites", path, "--letter", "A", "--format", "json"});
        QCOMPARE(r.code, int(cli::kListed));
        QCOMPARE(r.out, QStringLiteral("{\"ID\":3,\"Region\":\"Gulf\",\"Area\":\"North\",\"Rating\":\"Fair\","
                                       "\"SiteType\":\"Ledge\",\"Name\":\"Ajax\",\"LAT\":null,\"L1\":null,"
                                       "\"LON\":null,\"L2\":null,\"TD1\":13140.2,\"TD2\":47005.5,\"Depth\":110.5}\n"));

        const Run keys = run({"sites", path, "--region", "Keys", "--format", "json"});
        const QStringList lines = keys.outLines();
        QCOMPARE(lines.size(), 3);
        QStringList names;
        for (const QString &line : lines) {
            QJsonParseError error;
            const QJsonDocument doc = QJsonDocument::fromJson(line.toUtf8(), &error);
            QCOMPARE(error.error, QJsonParseError::NoError);
            QCOMPARE(doc.object().keys().size(), 13);
            names << doc.object().value(QStringLiteral("Name")).toString();
        }
        QCOMPARE(names, (QStringList{kOddName, "blue hole", "Line\nBreak"}));
    }

    void tableKeepsOneSitePerLine()
    {
        TempProgramFolder folder;
        const QString path = makeFixture(folder);
        const Run r = run({"sites", path, "--region", "Keys"});
        QCOMPARE(r.code, int(cli::kListed));
        const QStringList lines = r.outLines();
        QCOMPARE(lines.size(), 4);
        QVERIFY(lines[0].startsWith(QLatin1String("ID  Region  Area   Rating  SiteType  Name")));
        QVERIFY(lines[1].contains(kOddName));
        QVERIFY(lines[3].contains(QLatin1String("Line Break")));
        // Columns line up: every Name starts under the heading.
        const qsizetype nameColumn = lines[0].indexOf(QLatin1String("Name"));
        QCOMPARE(lines[2].indexOf(QLatin1String("blue hole")), nameColumn);
    }

    void readOnlyBookIsListed()
    {
        TempProgramFolder folder;
        const QString path = makeFixture(folder);
        QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
        const QByteArray before = test::FolderFingerprint(folder.path());
        QCOMPARE(run({"info", path}).code, int(cli::kListed));
        QCOMPARE(run({"sites", path, "--region", "Gulf"}).code, int(cli::kListed));
        QCOMPARE(test::FolderFingerprint(folder.path()), before);
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    }

    // ---- search -------------------------------------------------------------------

    void search_data()
    {
        QTest::addColumn<QString>("book");
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("code");
        QTest::addColumn<QStringList>("ids");    // for code 0, in order
        QTest::addColumn<QStringList>("errors"); // the lines on standard error
        const QStringList none;
        const QStringList noneInBox{"No sites fall within your coordinates."};

        // Page 1: patterns, case ignored; the symbols narrow further.
        QTest::newRow("list Region pattern") << "sample" << QStringList{"list", "--region", "Florida*"} << 0
                                             << QStringList{"10", "11", "12", "13"} << none;
        QTest::newRow("list Region and Area")
            << "sample" << QStringList{"list", "--region", "gulf*", "--area", "Naples"} << 0 << QStringList{"7", "8"}
            << none;
        QTest::newRow("list with symbols") << "sample" << QStringList{"list", "--region", "Florida*", "--symbols", "3"}
                                           << 0 << QStringList{"10", "12"} << none;
        QTest::newRow("list fixture type and symbol")
            << "fixture" << QStringList{"list", "--region", "KEYS", "--type", "Reef", "--symbols", "5"} << 0
            << QStringList{"4"} << none;
        QTest::newRow("list nothing chosen")
            << "sample" << QStringList{"list"} << 2 << none << QStringList{"Nothing Selected!"};
        QTest::newRow("list no match") << "sample" << QStringList{"list", "--region", "Nowhere"} << 1 << none
                                       << QStringList{"No records match your selection,",
                                                      "do you wish to add a record?"};
        QTest::newRow("list no match with symbols")
            << "sample" << QStringList{"list", "--region", "Carolinas", "--symbols", "3"} << 1 << none
            << QStringList{"No records match your selection and", "the required Symbols (TOC Page 5).",
                           "Do you wish to clear the Symbols?"};

        // Page 2: sites in the name list's order (by name).
        QTest::newRow("word in chosen fields")
            << "sample" << QStringList{"word", "--word", "*reef*", "--fields", "Name,Notes"} << 0
            << QStringList{"15", "10", "7", "12"} << none;
        QTest::newRow("word in every field named")
            << "sample"
            << QStringList{"word", "--word", "*reef*", "--fields",
                           "Region,Area,Rating,SiteType,TD1,TD2,Latitude,Longitude,Site,GRI,Name,Waterbody,From,Chart,"
                           "Depth,Source,Notes,Distance"}
            << 0 << QStringList{"15", "13", "2", "1", "10", "7", "8", "5", "12"} << none;
        QTest::newRow("word finds the comma name")
            << "fixture" << QStringList{"word", "--word", "*, N*", "--fields", "name"} << 0 << QStringList{"1"} << none;
        QTest::newRow("word in numeric field")
            << "fixture" << QStringList{"word", "--word", "110.5", "--fields", "Depth"} << 0 << QStringList{"3"}
            << none;
        QTest::newRow("word finds nothing") << "sample" << QStringList{"word", "--word", "*zebra*"} << 1 << none
                                            << QStringList{"No matching records found."};
        QTest::newRow("word gives no condition")
            << "sample" << QStringList{"word", "--word", "*reef*", "--fields", "TD1"} << 1 << none
            << QStringList{"kelpo-cli: search word: the chosen fields give nothing to compare with '*reef*'"};
        QTest::newRow("empty word") << "sample" << QStringList{"word", "--word", " "} << 2 << none
                                    << QStringList{"You must enter something in the text",
                                                   "box for a Word Search to execute. ",
                                                   "Use * before and after your text unless",
                                                   "you are looking for exact text in specific", "locations & fields."};
        QTest::newRow("unusable pattern")
            << "sample" << QStringList{"word", "--word", "[x"} << 2 << none
            << QStringList{"The text [x cannot be searched for:", "a [ in it has no closing ].",
                           "To look for a [ itself, type it as [[]."};

        // Pages 6 to 8.
        QTest::newRow("area") << "sample" << QStringList{"area",   "--north", "2640.5", "--south", "2500",
                                                         "--west", "8220.5",  "--east", "8000"}
                              << 0 << QStringList{"7", "8", "9", "10", "11", "15", "16"} << none;
        QTest::newRow("area bounds the other way round")
            << "sample"
            << QStringList{"area", "--north", "2500", "--south", "2640.5", "--west", "8000", "--east", "8220.5"} << 0
            << QStringList{"7", "8", "9", "10", "11", "15", "16"} << none;
        QTest::newRow("area skips sites without a position")
            << "fixture" << QStringList{"area", "--north", "0", "--south", "9000", "--west", "0", "--east", "18000"}
            << 0 << QStringList{"1", "2", "4"} << none;
        QTest::newRow("area finds nothing")
            << "sample" << QStringList{"area", "--north", "1000", "--south", "1100", "--west", "1000", "--east", "1100"}
            << 1 << none << noneInBox;
        QTest::newRow("radius") << "sample"
                                << QStringList{"radius", "--lat", "3018.27", "--lon", "08629.88", "--range", "2"} << 0
                                << QStringList{"1", "2"} << none;
        QTest::newRow("radius finds nothing")
            << "sample" << QStringList{"radius", "--lat", "1000", "--lon", "1000", "--range", "2"} << 1 << none
            << noneInBox;
        QTest::newRow("radius of 0") << "sample"
                                     << QStringList{"radius", "--lat", "3018", "--lon", "8630", "--range", "0"} << 2
                                     << none << QStringList{"A value must be entered in the", "Nautical Miles box."};
        QTest::newRow("radius around position 0")
            << "sample" << QStringList{"radius", "--lat", "0", "--lon", "8630", "--range", "2"} << 1 << none
            << QStringList{"Error in calculations: Missing coordinate: every latitude and longitude box must hold a "
                           "position.",
                           "No sites fall within your coordinates."};
        QTest::newRow("heading") << "sample"
                                 << QStringList{"heading", "--start-lat", "2900", "--start-lon", "8600", "--end-lat",
                                                "3100",    "--end-lon",   "8700", "--range",     "30"}
                                 << 0 << QStringList{"4", "5"} << none;
        QTest::newRow("heading along a parallel")
            << "sample" << QStringList{"heading", "--start-lat", "3018", "--start-lon", "8600", "--end-lat",
                                       "3018",    "--end-lon",   "8700", "--range",     "5"}
            << 1 << none
            << QStringList{"Error in calculations: Division by zero", "No sites fall within your coordinates."};

        // Page 5.
        QTest::newRow("symbols") << "sample" << QStringList{"symbols", "3", "7"} << 0
                                 << QStringList{"4", "7", "10", "12"} << none;
        QTest::newRow("symbol as second symbol")
            << "fixture" << QStringList{"symbols", "05"} << 0 << QStringList{"2", "4"} << none;
        QTest::newRow("symbols found nowhere") << "sample" << QStringList{"symbols", "18", "19"} << 1 << none
                                               << QStringList{"No sites contain these Symbols."};
        QTest::newRow("only the empty symbol")
            << "sample" << QStringList{"symbols", "0"} << 2 << none << QStringList{"No Symbols selected."};
    }
    void search()
    {
        QFETCH(QString, book);
        QFETCH(QStringList, args);
        QFETCH(int, code);
        QFETCH(QStringList, ids);
        QFETCH(QStringList, errors);
        TempProgramFolder folder;
        const QString path =
            book == QLatin1String("sample") ? folder.copyShipped(book::kSampleBook) : makeFixture(folder);
        const QByteArray before = test::FolderFingerprint(folder.path());
        const Run r = run(QStringList{"search", path} + args + QStringList{"--format", "json"});
        QCOMPARE(r.code, code);
        QCOMPARE(idsOf(r), ids);
        QCOMPARE(r.errLines(), errors);
        QCOMPARE(test::FolderFingerprint(folder.path()), before);
    }

    void searchOnAReadOnlyBook()
    {
        TempProgramFolder folder;
        const QString path = folder.copyShipped(book::kSampleBook);
        QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
        const QByteArray before = test::FolderFingerprint(folder.path());
        for (const QStringList &args :
             {QStringList{"area", "--north", "2640.5", "--south", "2500", "--west", "8220.5", "--east", "8000"},
              QStringList{"radius", "--lat", "3018.27", "--lon", "08629.88", "--range", "2"},
              QStringList{"heading", "--start-lat", "2900", "--start-lon", "8600", "--end-lat", "3100", "--end-lon",
                          "8700", "--range", "30"},
              QStringList{"list", "--region", "Florida*"}, QStringList{"word", "--word", "*reef*"},
              QStringList{"symbols", "3"}}) {
            const Run r = run(QStringList{"search", path} + args);
            QVERIFY2(r.code == cli::kListed, qPrintable(args.join(QLatin1Char(' ')) + QLatin1String(": ") + r.err));
        }
        QCOMPARE(test::FolderFingerprint(folder.path()), before);
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    }

    // ---- damaged Books, odd files and concurrency --------------------------------

    // A Book that cannot be read is never answered as "none found".
    void damagedBook_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("says");
        const QStringList radius{"search", "radius", "--lat", "2501", "--lon", "8023", "--range", "2"};
        const QStringList heading{"search",    "heading", "--start-lat", "2450", "--start-lon", "8000",
                                  "--end-lat", "2550",    "--end-lon",   "8050", "--range",     "5"};
        const QStringList area{"search", "area",   "--north", "2400",   "--south",
                               "2600",   "--west", "8000",    "--east", "8100"};
        const QStringList region{"sites", "--region", "Keys"};
        const QStringList letter{"sites", "--letter", "B"};
        const struct {
            const char *how;
            const char *says;
        } damages[] = {
            {"no LAT column", "no such column: "},
            {"no LON column", "no such column: "},
            {"no Records table in an older Book", "no such table: "},
            {"text IDs", "', not a whole number"}, // the letter tab reads site 2 first, by name
            {"corrupted page", "(error 3049)"},
        };
        for (const auto &d : damages)
            for (const auto &[name, args] :
                 {std::pair{"radius", radius}, std::pair{"heading", heading}, std::pair{"area", area},
                  std::pair{"sites --region", region}, std::pair{"sites --letter", letter}})
                QTest::addRow("%s: %s", d.how, name) << d.how << args << d.says;
        QTest::newRow("corrupted index: sites --region") << "corrupted index" << region << "(error 3049)";
    }
    void damagedBook()
    {
        QFETCH(QString, how);
        QFETCH(QStringList, args);
        QFETCH(QString, says);
        TempProgramFolder folder;
        const QString path = makeFixture(folder);
        damage(path, how);
        QStringList words = args;
        words.insert(1, path);
        const Run r = run(words);
        QCOMPARE(r.code, int(cli::kFailed));
        QVERIFY(r.out.isEmpty());
        QCOMPARE(r.errLines().size(), 1);
        QVERIFY2(r.err.startsWith(QLatin1String("kelpo-cli: ")) && r.err.contains(says), qPrintable(r.err));
    }

    // info prints what it could read and fails with the reason of what it could not.
    void infoOnADamagedBookFails()
    {
        TempProgramFolder folder;
        const QString path = makeFixture(folder);
        damage(path, QStringLiteral("corrupted Regions"));
        const Run r = run({"info", path});
        QCOMPARE(r.code, int(cli::kFailed));
        QVERIFY(r.out.contains(QLatin1String("Number of Region Items: \n")));
        QVERIFY(r.out.contains(QLatin1String("Number of Site Records: 4\n")));
        QCOMPARE(r.errLines().size(), 1);
        QVERIFY2(r.err.contains(QLatin1String("(error 3049)")), qPrintable(r.err));
    }

    // Paths that are no readable Book file say what they are, and never wait.
    void oddPath_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("says");
        QTest::newRow("FIFO") << "fifo"
                              << " is a FIFO (named pipe), not a Book file";
        QTest::newRow("path of 505 bytes") << "long"
                                           << ": the path is too long (505 bytes; a Book's path may have at most 504)";
        QTest::newRow("symbolic link loop") << "loop"
                                            << ": the symbolic links of this path lead round in a loop";
        QTest::newRow("link to nothing") << "dangling"
                                         << ": no such file (a symbolic link to a file that does not exist)";
        QTest::newRow("missing folder") << "nofolder"
                                        << ": no such file (its folder does not exist)";
        QTest::newRow("folder without permission") << "noaccess"
                                                   << ": permission denied (a folder on the way may not be entered)";
        QTest::newRow("unreadable file") << "unreadable"
                                         << ": permission denied (the file may not be read)";
    }
    void oddPath()
    {
        QFETCH(QString, kind);
        QFETCH(QString, says);
        if ((kind == QLatin1String("noaccess") || kind == QLatin1String("unreadable")) && ::geteuid() == 0)
            QSKIP("permissions do not hold back the superuser");
        TempProgramFolder folder;
        QString path = folder.file(QStringLiteral("X.MDB"));
        const QByteArray native = QFile::encodeName(path);
        if (kind == QLatin1String("fifo")) {
            QCOMPARE(::mkfifo(native.constData(), 0600), 0);
        } else if (kind == QLatin1String("long")) {
            // Folders nested until the Book's name makes the path 505 bytes long.
            QString dir = folder.path();
            while (dir.size() + 1 + 100 + 6 < 505)
                dir += QLatin1Char('/') + QString(100, QLatin1Char('d'));
            QVERIFY(QDir().mkpath(dir));
            path =
                dir + QLatin1Char('/') + QString(505 - dir.size() - 1 - 4, QLatin1Char('b')) + QStringLiteral(".MDB");
            QCOMPARE(path.size(), 505);
            makeFixture(folder);
            QVERIFY(QFile::copy(folder.file(QStringLiteral("FIXTURE.MDB")), path));
        } else if (kind == QLatin1String("loop")) {
            QCOMPARE(::symlink("X.MDB", native.constData()), 0);
        } else if (kind == QLatin1String("dangling")) {
            QCOMPARE(::symlink("NOWHERE.MDB", native.constData()), 0);
        } else if (kind == QLatin1String("nofolder")) {
            path = folder.file(QStringLiteral("none/X.MDB"));
        } else if (kind == QLatin1String("noaccess")) {
            QVERIFY(QDir().mkpath(folder.file(QStringLiteral("locked"))));
            makeFixture(folder, QStringLiteral("locked/X.MDB"));
            path = folder.file(QStringLiteral("locked/X.MDB"));
            QVERIFY(QFile::setPermissions(folder.file(QStringLiteral("locked")), QFile::WriteOwner));
        } else if (kind == QLatin1String("unreadable")) {
            makeFixture(folder, QStringLiteral("X.MDB"));
            QVERIFY(QFile::setPermissions(path, QFile::WriteOwner));
        }
        for (const QStringList &args :
             {QStringList{"info", path}, QStringList{"sites", path, "--region", "Keys"},
              QStringList{"search", path, "radius", "--lat", "2501", "--lon", "8023", "--range", "2"}}) {
            const Run r = run(args);
            QCOMPARE(r.code, int(cli::kFailed));
            QVERIFY(r.out.isEmpty());
            QCOMPARE(r.errLines(), QStringList{QStringLiteral("kelpo-cli: ") + path + says});
        }
        QFile::setPermissions(folder.file(QStringLiteral("locked")),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    // The words reach the file system and the search byte for byte: a name that
    // is not UTF-8 opens its file, a typed leading U+FEFF stays part of the word.
    void wordsAsGivenOnTheCommandLine()
    {
        TempProgramFolder folder;
        const QString fixture = makeFixture(folder);
        test::PlainSql(fixture, "UPDATE Records SET Name = char(65279) || 'Reef' WHERE ID = 2;"
                                "UPDATE Records SET Name = 'Reef' WHERE ID = 4;");
        const QByteArray latin1Name = QFile::encodeName(folder.path()) + "/R\xe9"
                                                                         "cif.MDB";
        QVERIFY(QFile::copy(fixture, folder.file(QStringLiteral("tmp.MDB"))));
        QCOMPARE(
            ::rename(QFile::encodeName(folder.file(QStringLiteral("tmp.MDB"))).constData(), latin1Name.constData()), 0);

        const QString exe = inFolder(QStringLiteral(KELPO_PROGRAM_DIR), QStringLiteral("kelpo-cli"));
        auto spawn = [&](const QList<QByteArray> &words) {
            QTemporaryFile out;
            QVERIFY(out.open());
            std::vector<QByteArray> all{QFile::encodeName(exe)};
            all.insert(all.end(), words.begin(), words.end());
            std::vector<char *> argv;
            for (QByteArray &w : all)
                argv.push_back(w.data());
            argv.push_back(nullptr);
            const pid_t pid = ::fork();
            if (pid == 0) {
                ::dup2(out.handle(), 1);
                ::execv(argv[0], argv.data());
                ::_exit(127);
            }
            int status = 0;
            ::waitpid(pid, &status, 0);
            QCOMPARE(WEXITSTATUS(status), 0);
            out.seek(0);
            lastOut = out.readAll();
        };
        spawn({"search", latin1Name, "word", "--word", "\xef\xbb\xbfReef", "--fields", "Name", "--format", "csv"});
        QCOMPARE(lastOut.split('\n').value(1),
                 QByteArray("2,Keys,Upper,,Wreck,\xef\xbb\xbfReef,2501.000,N,08023.000,W,,,"));
        QCOMPARE(lastOut.count('\n'), 2);
        spawn({"search", latin1Name, "word", "--word", "Reef", "--fields", "Name", "--format", "json"});
        QVERIFY2(lastOut.startsWith("{\"ID\":4,"), lastOut.constData());
        QCOMPARE(lastOut.count('\n'), 1);
        ::unlink(latin1Name.constData());
    }

    // The table shows control characters as escapes; CSV and JSON keep them.
    void controlCharacters()
    {
        TempProgramFolder folder;
        const QString path = makeFixture(folder);
        test::PlainSql(path,
                       "UPDATE Records SET Name = 'A' || char(27) || '[2J' || char(7) || 'B' || char(0) || 'C' || "
                       "char(8232) || 'D' WHERE ID = 3");
        const QString stored = QStringLiteral("A\x1b[2J\aB") + QChar(0) + QStringLiteral("C\u2028D");
        const Run table = run({"sites", path, "--region", "Gulf"});
        QCOMPARE(table.code, int(cli::kListed));
        QVERIFY2(table.outLines().value(1).contains(QLatin1String("A\\u001b[2J\\u0007B\\u0000C\\u2028D")),
                 qPrintable(table.out));
        for (QChar c : table.out)
            QVERIFY(c == QLatin1Char('\n') ||
                    (c.category() != QChar::Other_Control && c.category() != QChar::Separator_Line));
        const Run csv = run({"sites", path, "--region", "Gulf", "--format", "csv"});
        QVERIFY(csv.outLines().value(1).contains(stored));
        const Run json = run({"sites", path, "--region", "Gulf", "--format", "json"});
        QCOMPARE(QJsonDocument::fromJson(json.out.toUtf8()).object().value(QStringLiteral("Name")).toString(), stored);
        QVERIFY(json.out.contains(QLatin1String("A\\u001b[2J\\u0007B\\u0000C")));
    }

    // A Book the program has opened keeps its position copy; whatever another
    // tool writes afterwards is still followed by a search that may not write.
    void searchFollowsAPlainWriter()
    {
        TempProgramFolder folder;
        const QString path = makeFixture(folder);
        PreparePositionIndex(*Database::open(path));
        test::PlainSql(path,
                       "UPDATE Records SET LAT = '2600.000' WHERE ID = 2;"
                       "INSERT INTO Records (ID, Name, Area, LAT, LON) VALUES (9, 'New', 'Keys', '2501.5', '08023.5');"
                       "DELETE FROM Records WHERE ID = 1;");
        const QByteArray before = test::FolderFingerprint(folder.path());
        const Run near =
            run({"search", path, "radius", "--lat", "2501", "--lon", "8023", "--range", "2", "--format", "json"});
        QCOMPARE(idsOf(near), (QStringList{"4", "9"}));
        const Run moved = run({"search", path, "area", "--north", "2559", "--south", "2601", "--west", "8022", "--east",
                               "8024", "--format", "json"});
        QCOMPARE(idsOf(moved), QStringList{"2"});
        QCOMPARE(test::FolderFingerprint(folder.path()), before);
    }

    // A Book left with a hot journal (its writer killed in the middle of a
    // change) is rolled back to its last committed state, and the user is told.
    void unfinishedChangeIsRolledBack()
    {
        TempProgramFolder folder;
        const QString path = makeFixture(folder);
        const QString copy = folder.file(QStringLiteral("LEFT.MDB"));
        {
            // A change in the middle of being written: the Book and its journal
            // copied as they stand, as a killed writer leaves them.
            auto writer = Database::open(path);
            writer->execute(QStringLiteral("PRAGMA cache_size = 1"));
            writer->execute(QStringLiteral("BEGIN"));
            writer->execute(QStringLiteral("UPDATE Records SET Notes = zeroblob(20000), Area = 'Moved'"));
            QVERIFY(QFile::copy(path, copy));
            QVERIFY(QFile::copy(path + QStringLiteral("-journal"), copy + QStringLiteral("-journal")));
            writer->execute(QStringLiteral("ROLLBACK"));
        }
        const Run r = run({"sites", copy, "--region", "Keys", "--format", "json"});
        QCOMPARE(r.code, int(cli::kListed));
        QCOMPARE(idsOf(r), (QStringList{"1", "2", "4"}));
        QCOMPARE(r.errLines(), QStringList{QStringLiteral("kelpo-cli: %1 was left with an unfinished change (its "
                                                          "writer stopped in the middle); the change was rolled back "
                                                          "and the Book is at its last committed state")
                                               .arg(copy)});
        QVERIFY(!QFile::exists(copy + QStringLiteral("-journal")) ||
                QFileInfo(copy + QStringLiteral("-journal")).size() == 0);
        QCOMPARE(run({"sites", copy, "--region", "Keys"}).err, QString());
    }

    // Damaged bytes anywhere in a Book: every command ends with one of its exit
    // statuses, and a failure always says why.
    void damagedBytesNeverCrash()
    {
        TempProgramFolder folder;
        const QString path = makeFixture(folder);
        PreparePositionIndex(*Database::open(path));
        const QByteArray book = test::ReadFile(path);
        const QString mutant = folder.file(QStringLiteral("MUTANT.MDB"));
        std::mt19937 rng(20240611);
        const QList<QStringList> commands{
            {"info", mutant},
            {"sites", mutant, "--region", "Keys"},
            {"search", mutant, "radius", "--lat", "2501", "--lon", "8023", "--range", "2"},
            {"search", mutant, "heading", "--start-lat", "2450", "--start-lon", "8000", "--end-lat", "2550",
             "--end-lon", "8050", "--range", "5"},
            {"search", mutant, "word", "--word", "*e*"},
        };
        for (int i = 0; i < 60; ++i) {
            QByteArray bytes = book;
            const int changes = 1 + int(rng() % 8);
            for (int c = 0; c < changes; ++c)
                bytes[qsizetype(rng() % quint32(bytes.size()))] = char(rng() % 256);
            test::WriteFile(mutant, bytes);
            for (const QStringList &args : commands) {
                const Run r = run(args);
                QVERIFY2(r.code >= int(cli::kListed) && r.code <= int(cli::kFailed), qPrintable(args.join(' ')));
                if (r.code == int(cli::kFailed))
                    QVERIFY2(!r.err.isEmpty(), qPrintable(args.join(' ')));
            }
            QFile::remove(mutant + QStringLiteral("-journal"));
        }
    }

    // ---- the executable ----------------------------------------------------------

    void executableRunsWithoutADisplay()
    {
        TempProgramFolder folder;
        const QString path = makeFixture(folder);
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(QStringLiteral("DISPLAY"));
        env.remove(QStringLiteral("WAYLAND_DISPLAY"));
        env.remove(QStringLiteral("QT_QPA_PLATFORM"));
        p.setProcessEnvironment(env);
        const QString exe = inFolder(QStringLiteral(KELPO_PROGRAM_DIR), QStringLiteral("kelpo-cli"));
        p.start(exe, {"sites", path, "--region", "Gulf", "--format", "csv"});
        QVERIFY(p.waitForFinished(60000));
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        QCOMPARE(p.exitCode(), int(cli::kListed));
        QCOMPARE(QString::fromUtf8(p.readAllStandardOutput()),
                 QStringLiteral("ID,Region,Area,Rating,SiteType,Name,LAT,L1,LON,L2,TD1,TD2,Depth\n"
                                "3,Gulf,North,Fair,Ledge,Ajax,,,,,13140.2,47005.5,110.5\n"));

        p.start(exe, {"info", folder.file(QStringLiteral("NONE.MDB"))});
        QVERIFY(p.waitForFinished(60000));
        QCOMPARE(p.exitCode(), int(cli::kFailed));
        QCOMPARE(QString::fromUtf8(p.readAllStandardError()),
                 QStringLiteral("kelpo-cli: %1: no such file\n").arg(folder.file(QStringLiteral("NONE.MDB"))));
    }
};

QTEST_GUILESS_MAIN(TestCli)
#include "tst_cli.moc"

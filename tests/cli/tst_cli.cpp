// kelpo-cli: its commands on the sample Book and a small fixture Book, the
// output formats, the exit statuses, and bad input of every kind.
#include "book/book_file.h"
#include "cli/cli.h"
#include "cli/site_output.h"
#include "platform/database.h"
#include "platform/folders.h"
#include "support/temp_book.h"
#include "utilities/statistics.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QtTest>

using namespace kelpo;
using kelpo::test::TempProgramFolder;

namespace {

struct Run {
    int code = -1;
    QString out;
    QString err;
    QStringList outLines() const { return out.split(QLatin1Char('\n'), Qt::SkipEmptyParts); }
    QStringList errLines() const { return err.split(QLatin1Char('\n'), Qt::SkipEmptyParts); }
};

Run run(const QStringList &args)
{
    Run r;
    QTextStream out(&r.out);
    QTextStream err(&r.err);
    r.code = cli::RunCli(args, out, err);
    out.flush();
    err.flush();
    return r;
}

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

} // namespace

class TestCli : public QObject {
    Q_OBJECT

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
        QTest::newRow("sample letter") << "sample" << QStringList{"--letter", "C"} << QStringList{"3", "13", "15"};
        QTest::newRow("fixture Region, both cases")
            << "fixture" << QStringList{"--region=Keys"} << QStringList{"1", "2", "4"};
        QTest::newRow("fixture small letter") << "fixture" << QStringList{"--letter", "b"} << QStringList{"1", "2"};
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

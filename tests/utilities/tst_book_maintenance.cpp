// Repair, Compress, Backup and Save As: the files they write, the Book left
// whole when any step fails, the flows' questions and messages, and the
// kelpo-cli commands.
#include "book/book_file.h"
#include "book/book_session.h"
#include "book_samples.h"
#include "platform/durable_file.h"
#include "platform/folders.h"
#include "platform/settings.h"
#include "support/book_fixture.h"
#include "support/cli_run.h"
#include "support/write_faults.h"
#include "utilities/book_health.h"
#include "utilities/book_maintenance.h"
#include "utilities/book_utilities.h"
#include "utilities/system_info.h"

#include <QDir>
#include <QtTest>

#include <functional>

using namespace kelpo;
using test::BookContent;
using test::FileHash;

namespace {

// Fails the n-th file step (1-based) with a disk error; 0 only counts them.
struct StepFailure {
    int failAt = 0;
    int steps = 0;
    QStringList names;
    void install()
    {
        setFileStepHook([this](const char *step) {
            ++steps;
            names << QString::fromLatin1(step);
            if (steps == failAt)
                throw Error(err::DiskFull, QStringLiteral("injected failure at %1").arg(QLatin1String(step)));
        });
    }
    ~StepFailure() { setFileStepHook({}); }
};

QStringList filesIn(const QString &folder) { return QDir(folder).entryList(QDir::Files, QDir::Name); }

} // namespace

class TestBookMaintenance : public QObject {
    Q_OBJECT
    std::unique_ptr<test::BookFixture> fx;

    QString sampleAs(const QString &name) { return fx->folder.copyShipped(book::kSampleBook, name); }

    // A Book whose Records table has a damaged page among 3,000 added sites.
    QString damagedBook(const QString &name, QByteArray *before = nullptr)
    {
        const QString path = sampleAs(name);
        test::AddSites(path, 3000);
        if (before)
            *before = BookContent(path);
        if (test::DamageRecordsPage(path) == 0)
            qFatal("no Records page to damage");
        return path;
    }

  private slots:
    void init()
    {
        fx = std::make_unique<test::BookFixture>();
        fx->folder.copyShipped(book::kTemplateFile);
    }
    void cleanup() { fx.reset(); }

    void healthOfFiles_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("expected");
        using K = BookHealth::Kind;
        QTest::newRow("whole Book") << "book" << int(K::Good);
        QTest::newRow("damaged page") << "damaged" << int(K::Damaged);
        QTest::newRow("table missing") << "missing table" << int(K::Damaged);
        QTest::newRow("text file") << "text" << int(K::NotABook);
        QTest::newRow("database without Version") << "other database" << int(K::NotABook);
        QTest::newRow("other title") << "other title" << int(K::NotABook);
        QTest::newRow("Jet file") << "jet" << int(K::NotABook);
        QTest::newRow("no such file") << "missing" << int(K::Unreadable);
    }
    void healthOfFiles()
    {
        QFETCH(QString, kind);
        QFETCH(int, expected);
        QString path = fx->folder.file("X.MDB");
        if (kind == "book") {
            path = sampleAs("X.MDB");
        } else if (kind == "damaged") {
            path = damagedBook("X.MDB");
        } else if (kind == "missing table") {
            path = sampleAs("X.MDB");
            test::PlainSql(path, "DROP TABLE Catch");
        } else if (kind == "text") {
            test::WriteFile(path, QByteArray(5000, 'x'));
        } else if (kind == "other database") {
            Database::create(path)->execScript("CREATE TABLE t (a); INSERT INTO t VALUES (1);");
        } else if (kind == "other title") {
            path = sampleAs("X.MDB");
            test::PlainSql(path, "UPDATE Version SET Title = 'Someone else'");
        } else if (kind == "jet") {
            QByteArray jet(4096, '\0');
            jet.replace(0, 19, QByteArray("\x00\x01\x00\x00Standard Jet DB\x00", 20).left(19));
            test::WriteFile(path, jet);
        }
        const QByteArray hash = FileHash(path);
        const BookHealth health = CheckBookHealth(path);
        QCOMPARE(int(health.kind), expected);
        if (expected != int(BookHealth::Kind::Good))
            QVERIFY(!health.problems.isEmpty());
        QCOMPARE(FileHash(path), hash); // a check never writes
    }

    void compressKeepsOldBookAsBackup()
    {
        // A typed lower-case name keeps its case; the rule replaces its last three letters.
        const QString path = sampleAs("sites.mdb");
        test::AddSites(path, 2000);
        test::PlainSql(path, "DELETE FROM Records WHERE ID % 2 = 0");
        const QByteArray content = BookContent(path);
        const QByteArray original = FileHash(path);
        const qint64 sizeBefore = QFileInfo(path).size();
        test::WriteFile(fx->folder.file("sites.BAK"), "an older backup");

        CompressBookFile(path, fx->wait);

        QCOMPARE(BookContent(path), content);
        QVERIFY(QFileInfo(path).size() < sizeBefore);
        QVERIFY(CheckBookHealth(path).good());
        QCOMPARE(FileHash(fx->folder.file("sites.BAK")), original);
        QCOMPARE(filesIn(fx->folder.path()).filter("sites"), QStringList({"sites.BAK", "sites.mdb"}));
        const CompressNames names = CompressFileNames("C:/KELPO/SITES.MDB");
        QCOMPARE(names.work, QString("C:/KELPO/SITES.NDB"));
        QCOMPARE(names.backup, QString("C:/KELPO/SITES.BAK"));
    }

    // Every file step of each operation made to fail in turn: the Book at its
    // path is whole with its old content or its new one, what it replaces is
    // kept whole, and no work file is left behind.
    void failureAtEveryStepLeavesBookWhole_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::newRow("compress") << "compress";
        QTest::newRow("repair") << "repair";
        QTest::newRow("copy (save as)") << "copy";
        QTest::newRow("backup") << "backup";
    }
    void failureAtEveryStepLeavesBookWhole()
    {
        QFETCH(QString, operation);
        const QString back = fx->folder.file("back");
        const QString target = fx->folder.file("COPY.MDB");
        QByteArray oldContent;
        auto prepare = [&] {
            for (const QString &f : filesIn(fx->folder.path()))
                if (f != book::kTemplateFile)
                    QFile::remove(fx->folder.file(f));
            QDir(back).removeRecursively();
            if (operation == "repair")
                return damagedBook("SITES.MDB", &oldContent);
            const QString p = sampleAs("SITES.MDB");
            test::AddSites(p, 500);
            oldContent = BookContent(p);
            // An older copy that must stay whole until it is replaced.
            const QString older = operation == "copy" ? target : inFolder(back, "SITES.MDB");
            QDir().mkpath(back);
            test::WriteFile(older, "older copy");
            return p;
        };
        auto run = [&](const QString &p) {
            if (operation == "compress") {
                CompressBookFile(p, fx->wait);
            } else if (operation == "repair") {
                RepairBookFile(p, fx->wait);
            } else if (operation == "copy") {
                auto db = Database::open(p, Database::Mode::ReadOnly);
                CopyBookConsistent(*db, target, fx->wait, false);
            } else {
                BackupBookFile(p, back, fx->wait);
            }
        };

        StepFailure counting;
        counting.install();
        {
            const QString p = prepare();
            run(p);
        }
        const int total = counting.steps;
        QVERIFY2(total >= 3, qPrintable(counting.names.join(", ")));

        for (int k = 1; k <= total; ++k) {
            setFileStepHook({});
            const QString p = prepare();
            const QByteArray bookBytes = FileHash(p);
            StepFailure failing;
            failing.failAt = k;
            failing.install();
            bool failed = false;
            try {
                run(p);
            } catch (const Error &e) {
                failed = true;
                QCOMPARE(e.number(), err::DiskFull);
            }
            setFileStepHook({});
            const QString where =
                QStringLiteral("%1 failing at step %2 (%3)").arg(operation).arg(k).arg(failing.names.last());
            QVERIFY2(failed, qPrintable(where));
            const QStringList files = filesIn(fx->folder.path());
            QVERIFY2(files.filter(".repair").isEmpty() && files.filter(".copy").isEmpty() &&
                         files.filter(".new").isEmpty() && files.filter("NDB").isEmpty(),
                     qPrintable(where + ": " + files.join(", ")));
            if (operation == "repair") {
                if (FileHash(p) != bookBytes) {
                    // Replaced: the new Book is whole and the damaged one kept.
                    QVERIFY2(CheckBookHealth(p).good(), qPrintable(where));
                    QCOMPARE(FileHash(fx->folder.file("SITES.DAMAGED.MDB")), bookBytes);
                }
                continue;
            }
            QVERIFY2(CheckBookHealth(p).good(), qPrintable(where));
            QCOMPARE(BookContent(p), oldContent);
            if (operation == "compress") {
                if (FileHash(p) != bookBytes)
                    QCOMPARE(FileHash(fx->folder.file("SITES.BAK")), bookBytes);
            } else {
                QCOMPARE(FileHash(p), bookBytes);
                const QString copy = operation == "copy" ? target : inFolder(back, "SITES.MDB");
                // The older copy, or the new one whole: never a part.
                if (test::ReadFile(copy) != "older copy")
                    QCOMPARE(BookContent(copy), oldContent);
                QVERIFY2(QDir(back).entryList(QDir::Files).filter(".copy").isEmpty(), qPrintable(where));
            }
        }
    }

    void repairSavesWhatCanBeRead()
    {
        QByteArray before;
        const QString path = damagedBook("SITES.MDB", &before);
        const QByteArray damaged = FileHash(path);
        const qint64 sites = 3000 + 20;

        const RepairResult result = RepairBookFile(path, fx->wait);

        QVERIFY(result.wasDamaged);
        QVERIFY(!result.problems.isEmpty());
        QCOMPARE(result.damagedCopy, fx->folder.file("SITES.DAMAGED.MDB"));
        QCOMPARE(FileHash(result.damagedCopy), damaged);
        QVERIFY(CheckBookHealth(path).good());
        QCOMPARE(result.tables.size(), book::BookTables().size());
        for (const TableRescue &t : result.tables) {
            QVERIFY2(!t.lostUnknown, qPrintable(t.table));
            if (t.table != "Records")
                QVERIFY2(t.lost == 0, qPrintable(t.table));
        }
        const TableRescue records = result.tables.at(book::BookTables().indexOf("Records"));
        QCOMPARE(records.saved + records.lost, sites);
        QVERIFY(records.lost > 0 && records.lost < 100); // one page of rows, not the rows behind it
        auto repaired = Database::open(path, Database::Mode::ReadOnly);
        QCOMPARE(repaired->scalar("SELECT count(*) FROM Records").toLongLong(), records.saved);
        // The rows past the damaged page keep their site numbers, the last one included.
        QCOMPARE(repaired->scalar("SELECT max(ID) FROM Records").toLongLong(), sites);
        QVERIFY(result.anyLost());
        QVERIFY(RepairReportLines(result).contains(
            QStringLiteral("Records: %1 rows saved, %2 lost").arg(records.saved).arg(records.lost)));
        // A second damaged copy does not replace the first.
        QCOMPARE(DamagedCopyName(path), fx->folder.file("SITES.DAMAGED2.MDB"));
    }

    // A Book whose Version page is destroyed is repaired into a Book: the
    // template's Version row stands in for the one that cannot be read.
    void repairOfALostVersionRowMakesABook()
    {
        const QString path = sampleAs("SITES.MDB");
        qint64 page = 0, size = 0;
        {
            auto db = Database::open(path);
            page = db->scalar("SELECT rootpage FROM sqlite_schema WHERE name = 'Version'").toLongLong();
            size = db->scalar("PRAGMA page_size").toLongLong();
        }
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadWrite));
        QVERIFY(f.seek((page - 1) * size));
        f.write(QByteArray(int(size), '\xff'));
        f.close();

        const RepairResult result = RepairBookFile(path, fx->wait);
        QVERIFY(result.wasDamaged);
        QVERIFY(CheckBookHealth(path).good());
        QCOMPARE(book::CheckBook(path).kind, book::BookCheck::Kind::Book);
        QCOMPARE(Database::open(path)->scalar("SELECT count(*) FROM Records").toInt(), 20);
    }

    void repairLeavesWholeBookAndNonBooksAlone()
    {
        const QString path = sampleAs("SITES.MDB");
        const QByteArray hash = FileHash(path);
        QVERIFY(!RepairBookFile(path, fx->wait).wasDamaged);
        QCOMPARE(FileHash(path), hash);

        const QString text = fx->folder.file("NOTES.MDB");
        test::WriteFile(text, QByteArray(8192, 'n'));
        QVERIFY_THROWS_EXCEPTION(Error, RepairBookFile(text, fx->wait));
        QCOMPARE(test::ReadFile(text), QByteArray(8192, 'n'));
        QCOMPARE(filesIn(fx->folder.path()), QStringList({"NOTES.MDB", "SITES.MDB", "TEMP.TDB"}));
    }

    // The program holds the Book open with a change not yet committed: the
    // backup is its last committed state, and a second backup replaces the first.
    void backupWhileBookIsOpenInTransaction()
    {
        const QString path = sampleAs("SITES.MDB");
        test::WriteFile(settingsFilePath(), "[DEFAULTS]\nLastDB=x\n");
        Database &open = fx->open(path);
        const qint64 sites = open.scalar("SELECT count(*) FROM Records").toLongLong();
        open.begin();
        open.execute("INSERT INTO Records (Name, Area) VALUES ('Uncommitted', 'Carolinas')");
        const QString back = fx->folder.file("back");

        QVERIFY(BackupBookFile(path, back, fx->wait));
        const QString copy = inFolder(back, "SITES.MDB");
        QCOMPARE(Database::open(copy)->scalar("SELECT count(*) FROM Records").toLongLong(), sites);
        QCOMPARE(test::ReadFile(inFolder(back, kSettingsFileName)), QByteArray("[DEFAULTS]\nLastDB=x\n"));
        QCOMPARE(fx->wait.headlines, QStringList({"Copying Notebook site file. Please wait, it may take a while...",
                                                  "Copying KELPO.INI file. Consider it done..."}));

        open.commit();
        QVERIFY(BackupBookFile(path, back, fx->wait));
        QCOMPARE(Database::open(copy)->scalar("SELECT count(*) FROM Records").toLongLong(), sites + 1);
        QCOMPARE(QDir(back).entryList(QDir::Files), QStringList({"KELPO.INI", "SITES.MDB"}));
    }

    // The copy of a damaged Book fails its check (made on the Book beside
    // the copy): the older backup stays and nothing else is left behind.
    void backupOfADamagedBookKeepsTheOlderCopy()
    {
        const QString path = damagedBook("SITES.MDB");
        const QString back = fx->folder.file("back");
        QDir().mkpath(back);
        test::WriteFile(inFolder(back, "SITES.MDB"), "older copy");
        bool refused = false;
        try {
            BackupBookFile(path, back, fx->wait);
        } catch (const Error &e) {
            refused = e.number() == err::CorruptDatabase && e.text().contains(QLatin1String("did not pass its check"));
        }
        QVERIFY(refused);
        QCOMPARE(test::ReadFile(inFolder(back, "SITES.MDB")), QByteArray("older copy"));
        QCOMPARE(QDir(back).entryList(QDir::Files), QStringList({"SITES.MDB"}));
    }

    void backupCancelledChangesNothing()
    {
        const QString path = sampleAs("SITES.MDB");
        test::AddSites(path, 8000); // more pages than one step copies
        const QString back = fx->folder.file("back");
        QDir().mkpath(back);
        test::WriteFile(inFolder(back, "SITES.MDB"), "older copy");
        fx->wait.cancelAfterLines = 1;
        QVERIFY(!BackupBookFile(path, back, fx->wait));
        QCOMPARE(test::ReadFile(inFolder(back, "SITES.MDB")), QByteArray("older copy"));
        QCOMPARE(QDir(back).entryList(QDir::Files), QStringList({"SITES.MDB"}));
    }

    // ---- The menu flows ----

    void repairFlow_data()
    {
        QTest::addColumn<bool>("bookOpen");
        QTest::addColumn<bool>("damaged");
        QTest::newRow("no Book open: asks for the file, rebuilds it") << false << true;
        QTest::newRow("open Book: checked without asking, reopened") << true << false;
    }
    void repairFlow()
    {
        QFETCH(bool, bookOpen);
        QFETCH(bool, damaged);
        const QString path = damaged ? damagedBook("SITES.MDB") : sampleAs("SITES.MDB");
        BookSession session(fx->context());
        if (bookOpen) {
            QVERIFY(session.OpenBook(path));
        } else {
            fx->prompt.files << path;
        }
        fx->prompt.answers << Prompt::Answer::Yes;
        BookUtilities(fx->context(), session).RepairBook();

        QCOMPARE(fx->prompt.dialogTitles, bookOpen ? QStringList() : QStringList({"Select a Site File to Repair"}));
        QCOMPARE(fx->prompt.shown.first().title, QString("Confirm Repair"));
        QCOMPARE(fx->prompt.shown.first().text,
                 lines({"Do you really want to Repair ", path + "?", "This process will take a while and can't",
                        "be stopped once it is started."}));
        QVERIFY(fx->wait.headlines.contains("Repairing the database.  Please wait, this may take a while."));
        QVERIFY(!fx->wait.visible);
        QCOMPARE(fx->prompt.shown.last().title, QString("Repair Book"));
        if (damaged) {
            QVERIFY(fx->prompt.shown.last().text.contains("SITES.DAMAGED.MDB"));
            QVERIFY(CheckBookHealth(path).good());
        } else {
            QCOMPARE(fx->prompt.shown.last().text, QString("Repair completed successfully."));
        }
        QCOMPARE(session.isOpen(), bookOpen);
        QCOMPARE(session.bookPath(), bookOpen ? path : QString());
    }

    void compressFlow_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("lastTitle");
        QTest::newRow("compressed") << "SITES.MDB"
                                    << "Yes"
                                    << "Compress Book";
        QTest::newRow("not confirmed") << "SITES.MDB"
                                       << "No"
                                       << "Confirm Compress";
        QTest::newRow("not ending in MDB") << "SITES.TXT"
                                           << "Yes"
                                           << "Not A Site File";
    }
    void compressFlow()
    {
        QFETCH(QString, name);
        QFETCH(QString, answer);
        QFETCH(QString, lastTitle);
        const QString path = sampleAs(name);
        const QByteArray hash = FileHash(path);
        BookSession session(fx->context());
        fx->prompt.files << path;
        fx->prompt.answers << (answer == "Yes" ? Prompt::Answer::Yes : Prompt::Answer::No);
        BookUtilities(fx->context(), session).CompressBook();
        QCOMPARE(fx->prompt.dialogTitles, QStringList({"Select Site File to Compress"}));
        QCOMPARE(fx->prompt.shown.first().text,
                 lines({"Do you really want to Compress", path + "?", "This process may take a while and can't be",
                        "stopped once the compression is started."}));
        QCOMPARE(fx->prompt.shown.last().title, lastTitle);
        const bool compressed = lastTitle == "Compress Book";
        QCOMPARE(fx->prompt.shown.last().text, compressed ? QString("Compress completed successfully.")
                                               : lastTitle == "Not A Site File"
                                                   ? QString("You may only Compress site files ending in MDB")
                                                   : fx->prompt.shown.last().text);
        QCOMPARE(QFileInfo::exists(fx->folder.file("SITES.BAK")), compressed);
        if (!compressed)
            QCOMPARE(FileHash(path), hash);
        QVERIFY(!session.isOpen());
    }

    void backupFlow()
    {
        const QString path = sampleAs("SITES.MDB");
        BookSession session(fx->context());
        QVERIFY(session.OpenBook(path));
        fx->prompt.answers << Prompt::Answer::Yes;
        fx->prompt.files << path;
        BookUtilities(fx->context(), session).BackupSiteFile();
        QCOMPARE(fx->prompt.shown.first().title, QString("Backup Data"));
        QCOMPARE(fx->prompt.dialogTitles, QStringList({"Select Site File to Backup"}));
        QCOMPARE(BookContent(inFolder(fx->folder.file("back"), "SITES.MDB")), BookContent(path));
        QVERIFY(session.isOpen());
    }

    void saveAsNames_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("saved");
        QTest::newRow("no extension") << "NEWBOOK"
                                      << "NEWBOOK.MDB";
        QTest::newRow("ending in a period") << "NEWBOOK."
                                            << "NEWBOOK.MDB";
        QTest::newRow("lower case kept") << "newbook.mdb"
                                         << "newbook.mdb";
    }
    void saveAsNames()
    {
        QFETCH(QString, typed);
        QFETCH(QString, saved);
        const QString path = sampleAs("SITES.MDB");
        test::AddSites(path, 10);
        BookSession session(fx->context());
        QVERIFY(session.OpenBook(path));
        fx->prompt.files << fx->folder.file(typed);
        QVERIFY(BookUtilities(fx->context(), session).SaveAs());
        const QString target = fx->folder.file(saved);
        QCOMPARE(fx->prompt.dialogTitles, QStringList({"Save Site File As New Name"}));
        QVERIFY(fx->wait.headlines.contains(" Loading Notebook, please wait... "));
        QCOMPARE(BookContent(target), BookContent(path));
        QCOMPARE(session.bookPath(), target);
        QCOMPARE(fx->settings.lastDB, target);
    }

    void saveAsItselfIsRefused()
    {
        const QString path = sampleAs("SITES.MDB");
        BookSession session(fx->context());
        QVERIFY(session.OpenBook(path));
        fx->prompt.files << fx->folder.file("SITES");
        QVERIFY(BookUtilities(fx->context(), session).SaveAs());
        QCOMPARE(fx->prompt.last().title, QString("Same Source and Destination"));
        QCOMPARE(fx->prompt.last().text, QString("Can't Save file as itself."));
        QCOMPARE(fx->prompt.last().icon, Prompt::Icon::Critical);
        QVERIFY(session.isOpen());
    }

    // Save As into a folder that cannot be written says so before the Book is
    // closed; the Book stays open, nothing is left in the folder.
    void saveAsIntoReadOnlyFolderIsRefused()
    {
        const QString path = sampleAs("SITES.MDB");
        const QString shelf = fx->folder.file("shelf");
        QVERIFY(QDir().mkpath(shelf));
        test::Unwritable unwritable(shelf);
        if (!unwritable.ok())
            QSKIP("this file system lets the test's user write anything");
        BookSession session(fx->context());
        QVERIFY(session.OpenBook(path));
        fx->prompt.files << shelf + "/COPY.MDB";
        QVERIFY(BookUtilities(fx->context(), session).SaveAs());
        QCOMPARE(fx->prompt.last().title, QString("Cannot Write"));
        QVERIFY(fx->prompt.last().text.startsWith("COPY.MDB cannot be made: its folder is read-only."));
        QVERIFY(session.isOpen());
        QCOMPARE(session.bookPath(), path);
        QVERIFY(QDir(shelf).entryList(QDir::Files).isEmpty());
    }

    void systemResources()
    {
        SystemFacts facts;
        ReadMemInfo("MemTotal:        8000000 kB\nMemFree:  100 kB\nMemAvailable:    2000000 kB\n"
                    "SwapTotal:       1000000 kB\nSwapFree:         500000 kB\n",
                    facts);
        QCOMPARE(*facts.totalPhysical, qint64(8000000) * 1024);
        QCOMPARE(*facts.availableVirtual, qint64(2500000) * 1024);
        facts.dotsPerInch = 96;
        QStringList text = SystemResourcesLines(facts);
        QCOMPARE(text.at(0), QString("Total physical memory: 8,192,000,000"));
        QVERIFY(text.contains("Small Fonts"));
        facts.dotsPerInch = 192;
        QVERIFY(SystemResourcesLines(facts).contains("Large Fonts"));

        // No swap reads 0; a figure the system does not give has no line.
        SystemFacts noSwap;
        ReadMemInfo("MemTotal: 8000000 kB\nMemAvailable: 2000000 kB\nSwapTotal: 0 kB\nSwapFree: 0 kB\n", noSwap);
        text = SystemResourcesLines(noSwap);
        QVERIFY(text.contains("Total Paging Space: 0"));
        QVERIFY(text.contains("Available Paging Space: 0"));
        QVERIFY(text.contains("Available Virtual Memory: 2,048,000,000"));
        SystemFacts unknown;
        ReadMemInfo("MemTotal: 8000000 kB\n", unknown);
        text = SystemResourcesLines(unknown);
        QVERIFY(text.filter("Paging").isEmpty());
        QVERIFY(text.filter("Available physical").isEmpty());
        QVERIFY(text.contains("Total physical memory: 8,192,000,000"));

        const QString path = sampleAs("SITES.MDB");
        BookSession session(fx->context());
        QVERIFY(session.OpenBook(path));
        BookUtilities(fx->context(), session).SystemResources(1024, 768, 96);
        QCOMPARE(fx->prompt.last().title, QString("System Resources"));
        const QStringList shown = fx->prompt.last().text.split(kLineBreak);
        for (const char *label : {"Total physical memory: ", "Available Paging Space: ", "Free Disk Space: ",
                                  "Dos Version: ", "Windows Version: ", "SQLite Engine Version 3", "Qt Version 6"})
            QVERIFY2(!shown.filter(QLatin1String(label)).isEmpty(), label);
        QVERIFY(shown.contains("Screen Resolution = 1024x768"));
        QVERIFY(shown.contains("Data File=" + path));
        QVERIFY(!shown.filter("Free Disk Space: ").first().endsWith(": "));
    }

    // ---- kelpo-cli ----

    void cliCheck_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("code");
        QTest::newRow("whole") << "book" << 0;
        QTest::newRow("damaged") << "damaged" << 1;
        QTest::newRow("not a Book") << "text" << 2;
        QTest::newRow("missing") << "missing" << 2;
    }
    void cliCheck()
    {
        QFETCH(QString, kind);
        QFETCH(int, code);
        QString path = fx->folder.file("X.MDB");
        if (kind == "book")
            path = sampleAs("X.MDB");
        else if (kind == "damaged")
            path = damagedBook("X.MDB");
        else if (kind == "text")
            test::WriteFile(path, "plain text");
        const test::CliRun r = test::RunCliCommand({"check", path});
        QCOMPARE(r.code, code);
        if (code == 1)
            QVERIFY(!r.err.isEmpty());
    }

    // A Book whose sites carry a Region and an Area its lists lack: check says
    // which (status 1), repair adds them, and the Book checks whole again.
    void cliListsLackingGroupings()
    {
        const QString path = sampleAs("LISTS.MDB");
        Database::open(path)->execScript(
            "DELETE FROM Area WHERE Area = 'Carolinas'; DELETE FROM Categories WHERE Category = 'Marathon';");
        test::CliRun r = test::RunCliCommand({"check", path});
        QCOMPARE(r.code, 1);
        QVERIFY2(r.err.contains(path + ": 1 Region that sites carry is missing from the Region list: Carolinas\n"),
                 qPrintable(r.err));
        QVERIFY2(r.err.contains(path + ": 1 Area that sites carry is missing from the Area list: Marathon (Florida "
                                       "Keys)\n"),
                 qPrintable(r.err));
        r = test::RunCliCommand({"repair", path});
        QCOMPARE(r.code, 0);
        QCOMPARE(r.out, path + ": added 1 Region to the Region list: Carolinas\n" + path +
                            ": added 1 Area to the Area list: Marathon (Florida Keys)\n");
        r = test::RunCliCommand({"check", path});
        QCOMPARE(r.code, 0);
        QCOMPARE(r.out, path + ": ok\n");
        const auto db = Database::open(path, Database::Mode::ReadOnly);
        QCOMPARE(db->scalar("SELECT count(*) FROM Area WHERE Area = 'Carolinas'").toInt(), 1);
        QCOMPARE(db->scalar("SELECT Area FROM Categories WHERE Category = 'Marathon'").toString(),
                 QString("Florida Keys"));
    }

    void cliRepairCompressBackup()
    {
        const QString path = damagedBook("SITES.MDB");
        test::CliRun r = test::RunCliCommand({"repair", path});
        QCOMPARE(r.code, 1); // rows were lost
        QVERIFY(r.out.contains("Records: "));
        QCOMPARE(test::RunCliCommand({"check", path}).code, 0);
        QCOMPARE(test::RunCliCommand({"repair", path}).code, 0);

        r = test::RunCliCommand({"compress", path});
        QCOMPARE(r.code, 0);
        QVERIFY(QFileInfo::exists(fx->folder.file("SITES.BAK")));
        QCOMPARE(test::RunCliCommand({"compress", fx->folder.file("SITES.BAK")}).code, 2);

        const QString to = fx->folder.file("elsewhere");
        r = test::RunCliCommand({"backup", path, "--to", to});
        QCOMPARE(r.code, 0);
        QCOMPARE(BookContent(inFolder(to, "SITES.MDB")), BookContent(path));
        QCOMPARE(test::RunCliCommand({"backup", path}).code, 0);
        QVERIFY(QFileInfo::exists(inFolder(fx->folder.file("back"), "SITES.MDB")));
        QCOMPARE(test::RunCliCommand({"backup", path, "--to"}).code, 2);
        QCOMPARE(test::RunCliCommand({"check"}).code, 2);
    }
};

QTEST_GUILESS_MAIN(TestBookMaintenance)
#include "tst_book_maintenance.moc"

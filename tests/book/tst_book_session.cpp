// Opening, making, upgrading and closing Books; the Book chosen at start-up.
#include "book/book_file.h"
#include "book/book_session.h"
#include "platform/folders.h"
#include "support/book_fixture.h"
#include "support/write_faults.h"

#include <QCryptographicHash>
#include <QDir>
#include <QSignalSpy>
#include <QtTest>

#include <sys/stat.h>
#include <unistd.h>

using namespace kelpo;

Q_DECLARE_METATYPE(kelpo::Prompt::Answer)

namespace {

QByteArray hashOf(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

// An older Book: the sample Book marked with an earlier schema date, plus a
// site without a name and a site with the same TDs and position as another.
QString makeOlderBook(const test::TempProgramFolder &folder, const QString &name)
{
    const QString path = folder.copyShipped(book::kSampleBook, name);
    auto db = Database::open(path);
    db->execute("UPDATE Version SET Ver = '4/11/98'");
    db->execute("INSERT INTO Records (Area, TD1, TD2, LAT, LON) VALUES ('Carolinas', 1, 2, '3400', '07600')");
    db->execute("INSERT INTO Records (Name, Area, TD1, TD2, LAT, LON) SELECT 'Second U-352', Area, TD1, TD2, LAT, LON "
                "FROM Records WHERE ID = 17");
    return path;
}

// A file of the user's that carries the name "<book>.xxx" beside an older Book.
const QByteArray kUsersNotes = "my own notes, not a Book";

} // namespace

class TestBookSession : public QObject {
    Q_OBJECT
    std::unique_ptr<test::BookFixture> fx;
    test::TempProgramFolder *folder = nullptr;
    test::ScriptedPrompt *prompt = nullptr;
    test::ScriptedWait *waitWindow = nullptr;

    // The user's OLD.xxx is untouched and the upgrade left no work file of its own.
    void checkOnlyTheUsersFilesRemain()
    {
        QCOMPARE(test::ReadFile(folder->file("OLD.xxx")), kUsersNotes);
        QCOMPARE(QDir(folder->path()).entryList({"OLD*"}, QDir::Files), QStringList({"OLD.MDB", "OLD.xxx"}));
    }

  private slots:
    void init()
    {
        fx = std::make_unique<test::BookFixture>();
        folder = &fx->folder;
        prompt = &fx->prompt;
        waitWindow = &fx->wait;
        folder->copyShipped(book::kTemplateFile);
    }
    void cleanup() { fx.reset(); }

    void openAcceptsTitleWithBlanks()
    {
        const QString path = folder->copyShipped(book::kSampleBook, "SITES.MDB");
        Database::open(path)->execute("UPDATE Version SET Title = '  Vovud & EVE '");
        BookSession session(fx->context());
        QVERIFY(session.OpenBook(path));
        QVERIFY(session.book());
        QVERIFY(prompt->shown.isEmpty());
    }

    void openRefusesOtherTitle()
    {
        const QString path = folder->copyShipped(book::kSampleBook, "SITES.MDB");
        Database::open(path)->execute("UPDATE Version SET Title = 'vovud & eve'");
        const QByteArray before = hashOf(path);
        BookSession session(fx->context());
        QVERIFY(!session.OpenBook(path));
        QVERIFY(!session.book());
        QCOMPARE(prompt->last().title, QString("Invalid File Format"));
        QVERIFY(prompt->last().text.startsWith("The file " + path + "\nis not a Kelpo Book file."));
        QCOMPARE(hashOf(path), before);
    }

    void openRefusesNonBookFiles_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("message"); // its lines, %1 the path
        // Whatever the engine's reason, the message names the Book as the user knows it
        // and its lines make whole sentences.
        const QStringList notABook{"The file %1", "is not a Kelpo Book file. See", "the User Manual for additional",
                                   "help; the README's Books section has", "more details."};
        QTest::newRow("text renamed") << QByteArray("Wreck at 2620.5\n").repeated(100) << notABook;
        QTest::newRow("zero bytes") << QByteArray() << notABook;
        QTest::newRow("jet") << QByteArray(4, '\0') + QByteArray("Standard Jet DB") + QByteArray(2048, '\0')
                             << QStringList{"The file %1", "is a Book in the old Jet (.MDB)",
                                            "database format, which this version",
                                            "cannot open yet. The file was not changed."};
    }
    void openRefusesNonBookFiles()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, message);
        const QString path = folder->file("NOTES.MDB");
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        f.close();
        const QStringList filesBefore = QDir(folder->path()).entryList(QDir::Files);
        BookSession session(fx->context());
        prompt->files << path;
        session.FileOpen();
        QVERIFY(!session.isOpen());
        QVERIFY(session.bookPath().isEmpty());
        QCOMPARE(prompt->last().title, QString("Invalid File Format"));
        QCOMPARE(prompt->last().text, message.join('\n').arg(path));
        QCOMPARE(QFileInfo(path).size(), qint64(bytes.size()));
        QCOMPARE(hashOf(path), QCryptographicHash::hash(bytes, QCryptographicHash::Sha256));
        QCOMPARE(QDir(folder->path()).entryList(QDir::Files), filesBefore);
    }

    // A Book whose file or folder this program may not write opens read-only
    // on purpose, without a word and without writing anything beside it (no
    // journal, no copy of the positions); an older one is not offered the upgrade.
    void readOnlyBookOpensReadOnly_data()
    {
        QTest::addColumn<bool>("folderReadOnly");
        QTest::addColumn<bool>("older");
        QTest::newRow("read-only file") << false << false;
        QTest::newRow("read-only folder") << true << false;
        QTest::newRow("older Book, read-only file") << false << true;
    }
    void readOnlyBookOpensReadOnly()
    {
        QFETCH(bool, folderReadOnly);
        QFETCH(bool, older);
        const QString shelf = folder->file("shelf");
        QVERIFY(QDir().mkpath(shelf));
        const QString path = shelf + "/SITES.MDB";
        QVERIFY(QFile::copy(older ? makeOlderBook(*folder, "OLD.MDB") : folder->copyShipped(book::kSampleBook), path));
        const QByteArray before = test::FolderFingerprint(shelf);
        test::Unwritable unwritable(folderReadOnly ? shelf : path);
        if (!unwritable.ok())
            QSKIP("this file system lets the test's user write anything");

        BookSession session(fx->context());
        QVERIFY(session.OpenBook(path));
        QVERIFY(session.readOnly());
        QVERIFY(session.book()->readOnly());
        QVERIFY(prompt->shown.isEmpty());
        QVERIFY(session.book()->scalar("SELECT count(*) FROM Records").toInt() >= 20);
        session.CloseDatabase();
        QCOMPARE(test::FolderFingerprint(shelf), before);
    }

    // A Book another program holds is said to be in use, never "not a Book":
    // Cancel leaves it closed, Retry opens it once the other program is done.
    void lockedBookIsSaidSoAndRetried()
    {
        const QString path = folder->copyShipped(book::kSampleBook, "SITES.MDB");
        auto other = Database::open(path);
        other->execScript("BEGIN EXCLUSIVE");
        BookSession session(fx->context());
        QVERIFY(!session.OpenBook(path));
        QVERIFY(!session.isOpen());
        QCOMPARE(prompt->shown.size(), 1);
        QCOMPARE(prompt->last().title, QString("Book In Use"));
        QVERIFY(
            prompt->last().text.startsWith("SITES.MDB is in use by another program; try again when it has finished."));
        QCOMPARE(prompt->last().buttons, Prompt::Buttons::RetryCancel);

        prompt->clear();
        prompt->onMessage = [&](const test::ScriptedPrompt::Shown &m) {
            if (m.title == QLatin1String("Book In Use")) {
                other->rollback(); // the other program has finished
                prompt->answers.prepend(Prompt::Answer::Retry);
            }
        };
        QVERIFY(session.OpenBook(path));
        QVERIFY(session.isOpen());
        QCOMPARE(prompt->shown.size(), 1);
    }

    // A damaged Book is called damaged and offered the repair; the repaired
    // Book is opened. Without the repair at hand it says where to find it.
    void damagedBookOffersRepair_data()
    {
        QTest::addColumn<QString>("damage");
        QTest::addColumn<bool>("repairAtHand");
        QTest::addColumn<Prompt::Answer>("answer");
        QTest::newRow("damaged page, repaired") << "page" << true << Prompt::Answer::Yes;
        QTest::newRow("damaged page, declined") << "page" << true << Prompt::Answer::No;
        QTest::newRow("damaged page, no repair") << "page" << false << Prompt::Answer::Ok;
        QTest::newRow("missing table, repaired") << "table" << true << Prompt::Answer::Yes;
    }
    void damagedBookOffersRepair()
    {
        QFETCH(QString, damage);
        QFETCH(bool, repairAtHand);
        QFETCH(Prompt::Answer, answer);
        const QString path = folder->copyShipped(book::kSampleBook, "SITES.MDB");
        if (damage == QLatin1String("page")) {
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
        } else {
            test::PlainSql(path, "DROP TABLE Catch");
        }
        BookSession session(fx->context());
        int repairs = 0;
        if (repairAtHand)
            session.setRepairBook([&](const QString &book) {
                ++repairs;
                QFile::remove(book);
                return QFile::copy(folder->file(book::kSampleBook), book);
            });
        folder->copyShipped(book::kSampleBook);
        prompt->answers = {answer};
        const bool opened = session.OpenBook(path);
        QCOMPARE(opened, answer == Prompt::Answer::Yes);
        QCOMPARE(repairs, answer == Prompt::Answer::Yes ? 1 : 0);
        QCOMPARE(prompt->shown.first().title, QString("Damaged Book"));
        QVERIFY(prompt->shown.first().text.startsWith("SITES.MDB is a Kelpo Book, but it is damaged:\n"));
        QVERIFY(prompt->shown.first().text.contains("Utilities > Repair Book"));
        QCOMPARE(prompt->shown.first().buttons, repairAtHand ? Prompt::Buttons::YesNo : Prompt::Buttons::Ok);
        QVERIFY(!prompt->sawTitle("Invalid File Format"));
    }

    void verDecidesUpgradeQuestion_data()
    {
        QTest::addColumn<QString>("ver");
        QTest::addColumn<bool>("asked");
        QTest::newRow("schema date is current") << "4/12/98" << false;
        QTest::newRow("day before is older") << "4/11/98" << true;
        QTest::newRow("later is current") << "1/1/2026" << false;
    }
    void verDecidesUpgradeQuestion()
    {
        QFETCH(QString, ver);
        QFETCH(bool, asked);
        const QString path = folder->copyShipped(book::kSampleBook, "SITES.MDB");
        Database::open(path)->execute("UPDATE Version SET Ver = ?", {ver});
        BookSession session(fx->context());
        QVERIFY(session.OpenBook(path));
        QCOMPARE(prompt->sawTitle("Update Data File"), asked);
    }

    void decliningUpgradeOpensBookUnchanged()
    {
        const QString path = makeOlderBook(*folder, "OLD.MDB");
        const QByteArray before = hashOf(path);
        BookSession session(fx->context());
        prompt->answers << Prompt::Answer::No;
        QVERIFY(session.OpenBook(path));
        QVERIFY(session.book());
        QCOMPARE(session.book()->scalar("SELECT Ver FROM Version").toString(), QString("4/11/98"));
        session.CloseDatabase();
        QCOMPARE(hashOf(path), before);
        QVERIFY(!QDir(inFolder(folder->path(), "back")).exists());
    }

    void upgradeKeepsEveryRowAndBacksUp()
    {
        const QString path = makeOlderBook(*folder, "OLD.MDB");
        test::WriteFile(folder->file("OLD.xxx"), kUsersNotes);
        const QByteArray before = hashOf(path);
        int sites = 0, logs = 0;
        {
            auto old = Database::open(path);
            sites = old->scalar("SELECT count(*) FROM Records").toInt();
            logs = old->scalar("SELECT count(*) FROM Log").toInt();
        }
        BookSession session(fx->context());
        prompt->answers << Prompt::Answer::Yes << Prompt::Answer::Ok;
        QVERIFY(session.OpenBook(path));
        QVERIFY(prompt->sawTitle("Comfirm Load"));
        QCOMPARE(hashOf(inFolder(folder->path(), "back/OLD.MDB")), before);
        checkOnlyTheUsersFilesRemain();

        Database &db = *session.book();
        QCOMPARE(db.scalar("SELECT Ver FROM Version").toString(), QString("4/12/98"));
        QCOMPARE(db.scalar("SELECT count(*) FROM Records").toInt(), sites);
        QCOMPARE(db.scalar("SELECT count(*) FROM Records WHERE Name IS NULL").toInt(), 1);
        QCOMPARE(db.scalar("SELECT Name FROM Records WHERE ID = 17").toString(), QString("U-352"));
        QCOMPARE(db.scalar("SELECT count(*) FROM Log").toInt(), logs);
        QCOMPARE(db.scalar("SELECT Cause FROM Site WHERE ID = 17").toString(), QString("Depth charges"));
        QCOMPARE(db.scalar("SELECT count(*) FROM Log WHERE SiteID = 17").toInt(), 1);
        QCOMPARE(db.scalar("SELECT count(*) FROM UOM WHERE UOM = 'Feet'").toInt(), 1);
        QCOMPARE(db.scalar("SELECT count(*) FROM Area").toInt(), 5);
    }

    void cancellingTheUpgradeLoadKeepsTheOldBook()
    {
        const QString path = makeOlderBook(*folder, "OLD.MDB");
        test::WriteFile(folder->file("OLD.xxx"), kUsersNotes);
        const QByteArray before = hashOf(path);
        BookSession session(fx->context());
        prompt->answers << Prompt::Answer::Yes << Prompt::Answer::Cancel;
        QVERIFY(session.OpenBook(path));
        QCOMPARE(session.book()->scalar("SELECT Ver FROM Version").toString(), QString("4/11/98"));
        session.CloseDatabase();
        QCOMPARE(hashOf(path), before);
        checkOnlyTheUsersFilesRemain();
    }

    void failedUpgradeLeavesTheOldBookWhole()
    {
        const QString path = makeOlderBook(*folder, "OLD.MDB");
        test::WriteFile(folder->file("OLD.xxx"), kUsersNotes);
        const QByteArray before = hashOf(path);
        QFile::remove(folder->file(book::kTemplateFile));
        BookSession session(fx->context());
        prompt->answers << Prompt::Answer::Yes;
        QVERIFY(!session.OpenBook(path));
        QCOMPARE(hashOf(path), before);
        QCOMPARE(hashOf(inFolder(folder->path(), "back/OLD.MDB")), before);
        checkOnlyTheUsersFilesRemain();
    }

    void newBookNames_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("made");
        QTest::newRow("no extension") << "MYBOOK"
                                      << "MYBOOK.MDB";
        QTest::newRow("ends in point") << "MYBOOK."
                                       << "MYBOOK.MDB";
        QTest::newRow("lower-case extension kept") << "mybook.mdb"
                                                   << "mybook.mdb";
        QTest::newRow("other extension kept before .MDB") << "trip.txt"
                                                          << "trip.txt.MDB";
    }
    void newBookNames()
    {
        QFETCH(QString, answer);
        QFETCH(QString, made);
        QCOMPARE(NewBookFileName(folder->file(answer)), folder->file(made));

        BookSession session(fx->context());
        QSignalSpy menus(&session, &BookSession::menusChanged);
        prompt->files << folder->file(answer);
        session.FileNew();
        QVERIFY(session.isOpen());
        QCOMPARE(session.bookPath(), folder->file(made));
        QCOMPARE(prompt->dialogTitles.value(0), QString("Enter File Name of NEW Site File"));
        QCOMPARE(session.book()->scalar("SELECT count(*) FROM Records").toInt(), 0);
        QCOMPARE(fx->settings.lastDB, folder->file(made));
        QCOMPARE(menus.last().at(0).toBool(), true);
        QVERIFY(!waitWindow->visible);
    }

    void newDoesNotSilentlyReplaceABook()
    {
        const QString existing = folder->copyShipped(book::kSampleBook, "MYBOOK.MDB");
        const QByteArray before = hashOf(existing);
        BookSession session(fx->context());
        prompt->files << folder->file("MYBOOK");
        session.FileNew(); // the question is answered No
        QVERIFY(!session.isOpen());
        QCOMPARE(hashOf(existing), before);
    }

    void newWithoutTemplate()
    {
        QFile::remove(folder->file(book::kTemplateFile));
        BookSession session(fx->context());
        prompt->files << folder->file("MYBOOK");
        session.FileNew();
        QCOMPARE(prompt->last().title, QString("Required File Needed"));
        QVERIFY(!session.isOpen());
        QVERIFY(session.bookPath().isEmpty());
        QVERIFY(!QFile::exists(folder->file("MYBOOK.MDB")));
    }

    // File > Open shares the checks of the Book's path: anything but a regular
    // file is refused at once (a FIFO would block the open for ever) and says what it is.
    void openSaysWhatAnOddPathIs_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("says");
        QTest::newRow("FIFO") << "fifo"
                              << " is a FIFO (named pipe), not a Book file";
        QTest::newRow("symbolic link loop") << "loop"
                                            << ": the symbolic links of this path lead round in a loop";
    }
    void openSaysWhatAnOddPathIs()
    {
        QFETCH(QString, kind);
        QFETCH(QString, says);
        const QString path = folder->file("ODD.MDB");
        const QByteArray native = QFile::encodeName(path);
        if (kind == QLatin1String("fifo"))
            QCOMPARE(::mkfifo(native.constData(), 0600), 0);
        else
            QCOMPARE(::symlink("ODD.MDB", native.constData()), 0);
        BookSession session(fx->context());
        prompt->files << path;
        session.FileOpen();
        QVERIFY(!session.isOpen());
        QCOMPARE(prompt->last().text, path + says);
        QCOMPARE(prompt->last().title, QString("Error Code3044"));
    }

    // A Book whose writer was killed in the middle of a change opens at its last committed state.
    void openRollsBackAnUnfinishedChange()
    {
        const QString path = folder->copyShipped(book::kSampleBook, "SITES.MDB");
        const QString left = folder->file("LEFT.MDB");
        {
            auto writer = Database::open(path);
            writer->execute("PRAGMA cache_size = 1");
            writer->execute("BEGIN");
            writer->execute("UPDATE Records SET Notes = zeroblob(20000), Area = 'Moved'");
            QVERIFY(QFile::copy(path, left));
            QVERIFY(QFile::copy(path + "-journal", left + "-journal"));
            writer->execute("ROLLBACK");
        }
        BookSession session(fx->context());
        QVERIFY(session.OpenBook(left));
        QCOMPARE(session.book()->scalar("SELECT count(*) FROM Records WHERE Area = 'Moved'").toInt(), 0);
        QCOMPARE(session.book()->scalar("SELECT count(*) FROM Records").toInt(), 20);
    }

    void openRefusesOtherExtension()
    {
        const QString path = folder->file("NOTES.TXT");
        BookSession session(fx->context());
        prompt->files << path;
        session.FileOpen();
        QCOMPARE(prompt->last().text, " " + path + " must end with MDB");
        QCOMPARE(prompt->last().title, QString("Incorrect File Type"));
        QVERIFY(session.bookPath().isEmpty());
    }

    // The dialog starts in the folder File > Open is given, else in the data folder.
    void cancelledOpenDoesNothing()
    {
        BookSession session(fx->context());
        QSignalSpy menus(&session, &BookSession::menusChanged);
        session.FileOpen();
        session.FileOpen(QStringLiteral("/media/card"));
        QCOMPARE(prompt->dialogFolders, QStringList({dataFolder(), QStringLiteral("/media/card")}));
        QVERIFY(prompt->shown.isEmpty());
        QCOMPARE(menus.count(), 0);
    }

    // First start opens the sample Book; after File > Close a restart opens none.
    void closeThenRestartOpensNothing()
    {
        folder->copyShipped(book::kSampleBook);
        QCOMPARE(ReadSettings(fx->settings, fx->prompt), SettingsResult::Ok);
        {
            BookSession session(fx->context());
            QVERIFY(session.StartupChooseBook());
            QVERIFY(session.isOpen());
            QCOMPARE(session.bookPath(), folder->file(book::kSampleBook));
            QSignalSpy caption(&session, &BookSession::captionChanged);
            session.FileClose();
            QVERIFY(!session.isOpen());
            QCOMPARE(caption.last().at(0).toString(), QString("Loran and GPS Kelpo "));
        }
        fx->settings = Settings{};
        QCOMPARE(ReadSettings(fx->settings, fx->prompt), SettingsResult::Ok);
        BookSession restarted(fx->context());
        QSignalSpy menus(&restarted, &BookSession::menusChanged);
        QVERIFY(restarted.StartupChooseBook());
        QVERIFY(!restarted.isOpen());
        QCOMPARE(menus.last().at(0).toBool(), false);
    }

    void lastBookDeletedOpensNothing()
    {
        const QString path = folder->copyShipped(book::kSampleBook, "TRIP.MDB");
        fx->settings.lastDB = path;
        fx->settings.lastDBPresent = true;
        QFile::remove(path);
        BookSession session(fx->context());
        QVERIFY(session.StartupChooseBook());
        QVERIFY(!session.isOpen());
        QVERIFY(prompt->shown.isEmpty());
    }

    // Failures that reach the start-up itself: the program goes on without a
    // Book after the message the error calls for, or ends.
    void startupFailures_data()
    {
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("goesOn");
        QTest::newRow("3011 not a Book") << 3011 << "Couldn't find object."
                                         << "Error: 3011"
                                         << "Couldn't find object.-This does not appear to be a Kelpo Book." << true;
        QTest::newRow("3420 object gone")
            << 3420 << "Object invalid or no longer set."
            << "Error Code: 3420"
            << "An error occured while opening the database file.\nTry running Utility-Repair on this file." << true;
        QTest::newRow("76 path not found, quietly") << 76 << "Path not found" << QString() << QString() << true;
        QTest::newRow("other ends the program") << 3078 << "no such table: Area"
                                                << "Error in Main Startup - 3078"
                                                << "no such table: Area" << false;
    }
    void startupFailures()
    {
        QFETCH(int, number);
        QFETCH(QString, text);
        QFETCH(QString, title);
        QFETCH(QString, message);
        QFETCH(bool, goesOn);
        folder->copyShipped(book::kSampleBook);
        QCOMPARE(ReadSettings(fx->settings, fx->prompt), SettingsResult::Ok);
        BookSession session(fx->context());
        QVERIFY(session.StartupChooseBook());
        QVERIFY(session.isOpen());
        QSignalSpy menus(&session, &BookSession::menusChanged);
        QSignalSpy unload(&session, &BookSession::unloadNotebook);
        waitWindow->visible = true;

        QCOMPARE(session.StartupFailed(number, text), goesOn);
        QCOMPARE(lastError().number, number);
        if (title.isNull()) {
            QVERIFY(prompt->shown.isEmpty());
        } else {
            QCOMPARE(prompt->shown.size(), 1);
            QCOMPARE(prompt->last().title, title);
            QCOMPARE(prompt->last().text, message);
            QCOMPARE(prompt->beeps, 1);
        }
        if (!goesOn)
            return;
        QVERIFY(!session.isOpen());
        QVERIFY(session.bookPath().isEmpty());
        QCOMPARE(unload.count(), 1);
        QCOMPARE(menus.last().at(0).toBool(), false);
        QVERIFY(!waitWindow->visible);
    }

    void tutorialOfferedOnlyWhenFileExistsAndAllowed()
    {
        const QString path = folder->copyShipped(book::kSampleBook);
        BookSession session(fx->context());
        session.OfferTutorial();
        QCOMPARE(waitWindow->tutorialOffers, 0);
        QFile tutorial(folder->file("KELPOHT.HLP"));
        QVERIFY(tutorial.open(QIODevice::WriteOnly));
        tutorial.close();
        QCOMPARE(ReadSettings(fx->settings, fx->prompt), SettingsResult::Ok);
        waitWindow->tutorial.dontAsk = true;
        session.OfferTutorial();
        QCOMPARE(waitWindow->tutorialOffers, 1);
        QCOMPARE(prompt->last().title, QString("Tutorial Hot Key"));
        QVERIFY(fx->settings.tutorialDontAsk);
        session.OfferTutorial();
        QCOMPARE(waitWindow->tutorialOffers, 1);
        Q_UNUSED(path);
    }
};

QTEST_GUILESS_MAIN(TestBookSession)
#include "tst_book_session.moc"

// Utilities > Import Sites: the questions, the skip rules, the one
// transaction the user keeps or drops, and the log entries that follow their site.
#include "book/book_file.h"
#include "platform/folders.h"
#include "support/book_fixture.h"
#include "utilities/import_sites.h"

#include <QCryptographicHash>
#include <QtTest>

using namespace kelpo;

namespace {

// Gives the SHA-256 of the whole file, so a comparison catches any changed byte and not just
// changed rows; a file that cannot be opened gives an empty array.
QByteArray hashOf(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

} // namespace

// Each test gets a new fixture from init(), so queued answers, shown prompts, wait-window lines
// and files never carry over between tests.
class TestImportSites : public QObject {
    Q_OBJECT
    std::unique_ptr<test::BookFixture> fx;

    // An empty Book made from the template, under the name given.
    QString emptyBook(const QString &name) { return fx->folder.copyShipped(book::kTemplateFile, name); }

    // The source of most cases: two Regions, a wreck with its structure details
    // and two log entries, a site without a name that has a log entry of its
    // own, and a site with TDs only.
    QString sourceBook()
    {
        // The source is built again on every call, so each import reads the same rows whatever an
        // earlier test did.
        const QString path = emptyBook("SOURCE.MDB");
        auto db = Database::open(path);
        // The doubled quotes are SQL escapes, so the stored Region is O'Brien's [Reef]*. Its
        // quotes, brackets and asterisk are what groupingItemsMatchedAsThemselves relies on.
        db->execute("INSERT INTO Area (Area) VALUES ('Florida'), ('O''Brien''s [Reef]*')");
        // Site 10 has a Page blob of the bytes 00 FF 10 that must arrive byte for byte. Site 11
        // has a NULL Name and is never copied. Site 12 has TDs but no position, which the
        // duplicate rules treat apart.
        db->execute("INSERT INTO Records (ID, Name, Area, TD1, TD2, LAT, LON, L1, L2, Notes, Page) VALUES "
                    "(10, 'Spiegel Grove', 'Florida', 13956.5, 43121.2, '2504.00', '8019.00', 'N', 'W', 'Deep', "
                    "x'00FF10'), "
                    "(11, NULL, 'Florida', NULL, NULL, '2500.00', '8000.00', 'N', 'W', NULL, NULL), "
                    "(12, 'Loran hole', 'O''Brien''s [Reef]*', 12345.1, 60000, NULL, NULL, NULL, NULL, NULL, NULL)");
        // Structure details share the ID of their Records row, so they must follow the site to
        // whatever ID it gets in the destination.
        db->execute("INSERT INTO Site (ID, Description, Cause) VALUES (10, 'Landing ship dock', 'Scuttled')");
        // Entries 1 and 2 belong to the wreck and entry 3 to the unnamed site, so a run that
        // copies both named sites leaves exactly one entry behind.
        db->execute("INSERT INTO Log (ID, SiteID, Buddy, Comment) VALUES (1, 10, 'Ann', 'Hull'), "
                    "(2, 10, 'Bob', 'Deck'), (3, 11, 'Cy', 'Nameless')");
        return path;
    }

    // Queues the answer to the keep-or-drop question before the import starts, because the fixture
    // answers each prompt from that queue in order.
    ImportSitesResult importInto(const QString &destination, bool keep = true)
    {
        fx->prompt.answers << (keep ? Prompt::Answer::Ok : Prompt::Answer::Cancel);
        return ImportSites(fx->context()).importFiles(sourceBook(), destination);
    }

  private slots:
    void init()
    {
        fx = std::make_unique<test::BookFixture>();
        EventPump::setDefaultInterval(0);
    }
    void cleanup() { fx.reset(); }

    // The destination already holds FLORIDA in capitals, a site with ID 10 and a log entry with ID
    // 1 and SiteID 10, all clashing with source rows.
    void sitesComeWithTheirDetailsLogAndGroupings()
    {
        const QString dest = emptyBook("DEST.MDB");
        {
            auto db = Database::open(dest);
            db->execute("INSERT INTO Area (Area) VALUES ('FLORIDA')");
            // An entry whose ID and SiteID equal those of a source entry: it
            // belongs to another site and must not keep the source's entry out.
            db->execute("INSERT INTO Records (ID, Name, Area) VALUES (10, 'Other', 'FLORIDA')");
            db->execute("INSERT INTO Log (ID, SiteID, Buddy) VALUES (1, 10, 'Someone')");
        }
        const ImportSitesResult r = importInto(dest);
        QVERIFY(r.committed);
        // The title and text are compared exactly, including the leading space, so any change to
        // the wording fails here.
        QVERIFY(fx->prompt.sawTitle("Comfirm Load"));
        QCOMPARE(fx->prompt.last().text, QString(" Upgrade Records Loaded. Save the load or Cancel?"));
        QCOMPARE(fx->prompt.last().buttons, Prompt::Buttons::OkCancel);
        QVERIFY(fx->wait.headlines.contains("Upgrading Your Database.  Please wait, this may take a while."));
        // Two site records are processed (the wreck and Loran hole) and two log entries, Ann's and
        // Bob's; Cy's entry is not counted.
        QVERIFY(fx->wait.progress.contains("Site Records Processed : 2"));
        QVERIFY(fx->wait.progress.contains("Log Records Processed : 2"));
        // The busy state must be off again once the import returns, whether it was kept or
        // dropped.
        QVERIFY(!fx->prompt.busy);

        auto db = Database::open(dest);
        // Florida is there already (case does not count); the other Region is new.
        QCOMPARE(db->scalar("SELECT count(*) FROM Area").toInt(), 2);
        QCOMPARE(db->scalar("SELECT count(*) FROM Area WHERE Area = 'O''Brien''s [Reef]*'").toInt(), 1);
        const qint64 grove = db->scalar("SELECT ID FROM Records WHERE Name = 'Spiegel Grove'").toLongLong();
        // ID 10 is taken in the destination, so the copied wreck gets a new ID, and every later
        // lookup goes through grove.
        QVERIFY(grove != 10);
        QCOMPARE(db->scalar("SELECT Page FROM Records WHERE ID = ?", {grove}).toByteArray(),
                 QByteArray("\x00\xff\x10", 3));
        QCOMPARE(db->scalar("SELECT Cause FROM Site WHERE ID = ?", {grove}).toString(), QString("Scuttled"));
        QCOMPARE(
            db->scalar("SELECT group_concat(Buddy, ',') FROM (SELECT Buddy FROM Log WHERE SiteID = ? ORDER BY Buddy)",
                       {grove})
                .toString(),
            QString("Ann,Bob"));
        // The unnamed site stays behind with its entry; the other site keeps only its own.
        QCOMPARE(db->scalar("SELECT count(*) FROM Records WHERE Name IS NULL").toInt(), 0);
        // Cy's entry belongs to the unnamed site, which was not copied, so the entry stays in the
        // source.
        QCOMPARE(db->scalar("SELECT count(*) FROM Log WHERE Buddy = 'Cy'").toInt(), 0);
        QCOMPARE(db->scalar("SELECT group_concat(Buddy) FROM Log WHERE SiteID = 10").toString(), QString("Someone"));
        // Counts that one entry, Cy's, as left behind.
        QCOMPARE(r.logEntriesLeftBehind, 1);
        // The added map counts rows per table: 2 Records, the wreck and Loran hole.
        QCOMPARE(r.added.value("Records"), 2);
    }

    // A site the destination refuses (here a name its own index holds already,
    // which is passed over without a word) is left out; the others come with
    // their details and entries, and the refused one's entries stay behind.
    void aRefusedSiteIsSaidAndTheRestCopied()
    {
        // The unique index makes the destination refuse a second Spiegel Grove, while Loran hole
        // can still be inserted.
        const QString dest = emptyBook("DEST.MDB");
        {
            auto db = Database::open(dest);
            db->execute("CREATE UNIQUE INDEX OneName ON Records (Name)");
            db->execute("INSERT INTO Records (Name, Area) VALUES ('Spiegel Grove', 'Elsewhere')");
        }
        const ImportSitesResult r = importInto(dest);
        QVERIFY(r.committed);
        auto db = Database::open(dest);
        // Ordering by Name makes the joined string fixed. The destination's Spiegel Grove keeps
        // its own Region, Elsewhere.
        QCOMPARE(db->scalar("SELECT group_concat(Name || '/' || Area, ',') FROM (SELECT Name, Area FROM Records "
                            "ORDER BY Name)")
                     .toString(),
                 QString("Loran hole/O'Brien's [Reef]*,Spiegel Grove/Elsewhere"));
        // The refused wreck's structure details are not copied, and Loran hole has none, so Site
        // stays empty.
        QCOMPARE(db->scalar("SELECT count(*) FROM Site").toInt(), 0);
        QCOMPARE(db->scalar("SELECT count(*) FROM Log").toInt(), 0);
        QCOMPARE(r.added.value("Records"), 1);
        // Three entries stay behind: Ann's and Bob's with the refused wreck, and Cy's with the
        // unnamed site.
        QCOMPARE(r.logEntriesLeftBehind, 3);
    }

    void cancelLeavesTheDestinationUntouched()
    {
        const QString dest = emptyBook("DEST.MDB");
        // Taken before the import, so a dropped transaction must leave every byte as it was, not
        // merely the same rows.
        const QByteArray before = hashOf(dest);
        const ImportSitesResult r = importInto(dest, false);
        QVERIFY(!r.committed);
        QCOMPARE(hashOf(dest), before);
    }

    void newDestinationAppearsOnlyWhenKept_data()
    {
        QTest::addColumn<bool>("keep");
        QTest::newRow("kept") << true;
        QTest::newRow("cancelled") << false;
    }
    void newDestinationAppearsOnlyWhenKept()
    {
        QFETCH(bool, keep);
        // The destination does not exist yet, and the template is copied under its own name, which
        // is what a new Book is built from.
        const QString dest = fx->folder.file("NEW.MDB");
        fx->folder.copyShipped(book::kTemplateFile);
        const ImportSitesResult r = importInto(dest, keep);
        QCOMPARE(r.committed, keep);
        QCOMPARE(QFileInfo::exists(dest), keep);
        // No work file is left beside it.
        QCOMPARE(QDir(fx->folder.path()).entryList({"NEW*"}, QDir::Files).size(), keep ? 1 : 0);
        QCOMPARE(QDir(fx->folder.path()).entryList({"*.import"}, QDir::Files), QStringList());
        if (keep) {
            // The new file must pass the Book check, not merely open as a database.
            QCOMPARE(book::CheckBook(dest).kind, book::BookCheck::Kind::Book);
            auto db = Database::open(dest);
            // Both named sites arrive; the unnamed one stays behind.
            QCOMPARE(db->scalar("SELECT count(*) FROM Records").toInt(), 2);
            QCOMPARE(db->scalar("SELECT count(*) FROM UOM").toInt(), 6); // the template's own rows
        }
    }

    // No template is copied into the folder here, so importing into a file that does not exist yet
    // has nothing to build from and must stop.
    void missingTemplateIsSaid()
    {
        const QString dest = fx->folder.file("NEW.MDB");
        QVERIFY(!importInto(dest).committed);
        QCOMPARE(fx->prompt.last().title, QString("Required File Needed"));
        // The refusal must come before any file is created at the destination path.
        QVERIFY(!QFileInfo::exists(dest));
    }

    // The duplicate rules of the sites, with "Allow Duplicates" off and on.
    void duplicateSites_data()
    {
        // Each row gives the TD1, TD2, LAT and LON of one destination site, spliced into an
        // INSERT, plus the setting and the source sites expected to arrive in name order.
        QTest::addColumn<QString>("destinationSite");
        QTest::addColumn<bool>("allowDups");
        QTest::addColumn<QStringList>("copied");
        const QStringList all{"Loran hole", "Spiegel Grove"};
        // Loran hole has TDs 12345.1 and 60000 and no position, so matching TDs alone make it a
        // duplicate and only the wreck comes.
        QTest::newRow("same TDs, no position") << "12345.1, 60000, NULL, NULL" << false << QStringList{"Spiegel Grove"};
        QTest::newRow("same TDs, duplicates allowed") << "12345.1, 60000, NULL, NULL" << true << all;
        QTest::newRow("other TDs") << "12345.2, 60000, NULL, NULL" << false << all;
        // The wreck has a position, so it is a duplicate only when TD1, TD2, LAT and LON all
        // match; one changed digit in LAT lets it through.
        QTest::newRow("same TDs and position")
            << "13956.5, 43121.2, '2504.00', '8019.00'" << false << QStringList{"Loran hole"};
        QTest::newRow("same TDs, other position") << "13956.5, 43121.2, '2504.01', '8019.00'" << false << all;
        // The destination's position is data: a pattern in it matches nothing else.
        QTest::newRow("wildcard position") << "13956.5, 43121.2, '25*', '80*'" << false << all;
    }
    void duplicateSites()
    {
        QFETCH(QString, destinationSite);
        QFETCH(bool, allowDups);
        QFETCH(QStringList, copied);
        const QString dest = emptyBook("DEST.MDB");
        // The row's values are pasted into the SQL text, so the quoted positions in the data rows
        // must already be valid SQL literals.
        Database::open(dest)->execute("INSERT INTO Records (Name, Area, TD1, TD2, LAT, LON) VALUES ('Mine', 'X', " +
                                      destinationSite + ")");
        // Read by the import; when on, a duplicate is copied anyway.
        fx->settings.allowDups = allowDups;
        QVERIFY(importInto(dest).committed);
        auto db = Database::open(dest);
        // The destination's own site is excluded and the names are ordered, so the list compares
        // directly with the row's alphabetical list.
        Statement st = db->prepare("SELECT Name FROM Records WHERE Name <> 'Mine' ORDER BY Name");
        QStringList names;
        while (st.step())
            names << st.value(0).toString();
        QCOMPARE(names, copied);
        // A duplicate's log entries stay with it in the source.
        if (!copied.contains("Spiegel Grove"))
            QCOMPARE(db->scalar("SELECT count(*) FROM Log").toInt(), 0);
    }

    // Grouping items are matched as themselves: quotes, wildcards and brackets are plain text.
    void groupingItemsMatchedAsThemselves_data()
    {
        // The present value is inserted next to Florida; the source Region O'Brien's [Reef]* is
        // added only when nothing present equals it, ignoring case.
        QTest::addColumn<QString>("present");
        QTest::addColumn<int>("added");
        QTest::newRow("same, other case") << "o'brien's [reef]*" << 0;
        // O'Brien's Rx would match the source name read as a wildcard pattern, with [Reef] as one
        // letter and * as the rest, so treating it as text still adds the Region.
        QTest::newRow("a name the pattern would match") << "O'Brien's Rx" << 1;
        // Read as a LIKE pattern, this present name would match the source one, since _ and %
        // stand for any characters, so a match by pattern would wrongly skip it.
        QTest::newRow("a name the pattern of the other would match") << "O'Brien's _Reef_%" << 1;
    }
    void groupingItemsMatchedAsThemselves()
    {
        QFETCH(QString, present);
        QFETCH(int, added);
        const QString dest = emptyBook("DEST.MDB");
        // Bound as a parameter, so the quotes in the value need no escaping in the SQL.
        Database::open(dest)->execute("INSERT INTO Area (Area) VALUES ('Florida'), (?)", {present});
        QVERIFY(importInto(dest).committed);
        auto db = Database::open(dest);
        // Two is Florida plus the present value; the source's Florida never adds a row.
        QCOMPARE(db->scalar("SELECT count(*) FROM Area").toInt(), 2 + added);
    }

    void cancelInTheWaitWindowKeepsWhatWasCopied()
    {
        const QString dest = emptyBook("DEST.MDB");
        // The wait window cancels after its first line, which here follows the first Region.
        fx->wait.cancelAfterLines = 1; // after the first Region
        const ImportSitesResult r = importInto(dest);
        QVERIFY(r.cancelled);
        // Cancelling in the wait window still commits what was copied: one Region and no sites.
        QVERIFY(r.committed);
        auto db = Database::open(dest);
        QCOMPARE(db->scalar("SELECT count(*) FROM Area").toInt(), 1);
        QCOMPARE(db->scalar("SELECT count(*) FROM Records").toInt(), 0);
    }

    // The refusals, each leaving every file as it was.
    void refusals_data()
    {
        // Every row must show exactly one prompt, beep once and leave the folder's fingerprint as
        // it was.
        QTest::addColumn<QString>("sourceName");
        QTest::addColumn<QString>("destinationName");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("text");
        QTest::newRow("into itself") << "SOURCE.MDB"
                                     << "SOURCE.MDB"
                                     << "Improper File Selected"
                                     << " Can't upgrade from default import file to itself. ";
        // SOURCE.TXT is a copy of a real source Book, so this refusal depends on the extension
        // alone.
        QTest::newRow("source not MDB or UDB") << "SOURCE.TXT"
                                               << "DEST.MDB"
                                               << "Incorrect File Type"
                                               << "The selected file is not a Site file.";
        // NOTES.MDB holds plain text, so it has the right extension but is not a Book.
        QTest::newRow("source not a Book") << "NOTES.MDB"
                                           << "DEST.MDB"
                                           << "Invalid File Format"
                                           << "not a Book";
        // This message has "site" in lower case, unlike the source's, and texts are compared
        // exactly.
        QTest::newRow("destination not MDB") << "SOURCE.MDB"
                                             << "DEST.TXT"
                                             << "Incorrect File Type"
                                             << "The selected file is not a site file.";
        QTest::newRow("destination not a Book") << "SOURCE.MDB"
                                                << "NOTES.MDB"
                                                << "Incorrect File Type"
                                                << "The selected file is not a Site file.";
    }
    void refusals()
    {
        QFETCH(QString, sourceName);
        QFETCH(QString, destinationName);
        QFETCH(QString, title);
        QFETCH(QString, text);
        // Every file a row can name is made before the fingerprint is taken, so only files the
        // import itself writes could change it.
        QFile::copy(sourceBook(), fx->folder.file("SOURCE.TXT"));
        emptyBook("DEST.MDB");
        QFile::copy(fx->folder.file("DEST.MDB"), fx->folder.file("DEST.TXT"));
        test::WriteFile(fx->folder.file("NOTES.MDB"), "my notes");
        const QByteArray before = test::FolderFingerprint(fx->folder.path());
        // One answer, to dismiss the refusal message.
        fx->prompt.answers << Prompt::Answer::Ok;
        const ImportSitesResult r =
            ImportSites(fx->context()).importFiles(fx->folder.file(sourceName), fx->folder.file(destinationName));
        QVERIFY(!r.committed);
        QCOMPARE(fx->prompt.shown.size(), 1);
        QCOMPARE(fx->prompt.last().title, title);
        // For a file that is not a Book the text comes from NotABookMessage for NOTES.MDB,
        // whichever side it was given as.
        QCOMPARE(fx->prompt.last().text,
                 text == "not a Book" ? book::NotABookMessage(fx->folder.file("NOTES.MDB")) : text);
        QCOMPARE(fx->prompt.beeps, 1);
        QCOMPARE(test::FolderFingerprint(fx->folder.path()), before);
    }

    // The whole command: the two dialogs, their titles and filters' answers.
    void commandAsksForSourceThenDestination()
    {
        const QString source = sourceBook();
        const QString dest = emptyBook("DEST.MDB");
        // Files are handed to the dialogs in order: the first to the source dialog, the second to
        // the destination dialog.
        fx->prompt.files << source << dest;
        fx->prompt.answers << Prompt::Answer::Ok;
        const ImportSitesResult r = ImportSites(fx->context()).run();
        QVERIFY(r.committed);
        // Both dialogs were opened, source first, with exactly these titles.
        QCOMPARE(fx->prompt.dialogTitles, QStringList({"Select Source Site File", "Select a Destination Site File"}));
        QCOMPARE(r.destination, dest);

        // Cancel in the first dialog ends the command with nothing shown.
        fx->prompt.clear();
        fx->prompt.dialogTitles.clear();
        QVERIFY(!ImportSites(fx->context()).run().committed);
        QCOMPARE(fx->prompt.shown.size(), 0);
        // Only the source dialog was opened; the command stopped before the destination dialog.
        QCOMPARE(fx->prompt.dialogTitles.size(), 1);
    }
};

// Runs without a GUI, so every question and file dialog is answered from the fixture's queues.
QTEST_GUILESS_MAIN(TestImportSites)
#include "tst_import_sites.moc"

// The structure and source details of a site: their store and the flows of
// the two windows, on copies of the sample Book through the scripted prompt.
#include "book/details.h"
#include "details/source_details.h"
#include "details/structure_details.h"
#include "support/book_fixture.h"

#include <QtTest>

#include <memory>

using namespace kelpo;
using kelpo::test::BookFixture;
using Answer = Prompt::Answer;
using S = StructureDetails;

namespace {

// The sample Book's wrecks with structure rows, and a site without one.
constexpr qint64 kLiberty = 1;    // Built 1943-05-01, Lost 1976-06-15
constexpr qint64 kBattleship = 4; // Built 1896-06-10, Research
constexpr qint64 kNoDetails = 3;  // Capt'n Bob's Ledge

} // namespace

class TestDetails : public QObject {
    Q_OBJECT

    std::unique_ptr<BookFixture> fx;

    Database &book() { return fx->book(); }
    QVariant stored(qint64 id, const char *column)
    {
        return book().scalar(QStringLiteral("SELECT %1 FROM Site WHERE ID = ?").arg(QLatin1String(column)), {id});
    }
    qint64 rows(qint64 id) { return book().scalar("SELECT count(*) FROM Site WHERE ID = ?", {id}).toLongLong(); }

  private slots:
    void init()
    {
        fx = std::make_unique<BookFixture>();
        fx->openShipped(QStringLiteral("SAMPLE.MDB"));
    }
    void cleanup() { fx.reset(); }

    // ---------------------------------------------------------------- structure details

    // A stored row shows in the boxes: texts, numbers, the dates with their
    // four-digit years, the research flag; nothing is pending.
    void opensStoredRow()
    {
        S details(fx->bookContext());
        QVERIFY(details.open(kBattleship));
        QCOMPARE(details.idText(), QStringLiteral("4"));
        QCOMPARE(details.text(S::Description), QStringLiteral("South Dakota class battleship"));
        QCOMPARE(details.text(S::Cause), QStringLiteral("Target practice"));
        QCOMPARE(details.text(S::Length), QStringLiteral("350"));
        QCOMPARE(details.text(S::Tons), QStringLiteral("10288"));
        QCOMPARE(details.dateText(S::Built), QStringLiteral("06/10/1896"));
        QCOMPARE(details.dateText(S::Salvaged), QString());
        QCOMPARE(details.dateText(S::Lost), QStringLiteral("01/22/1921"));
        QVERIFY(details.research());
        QVERIFY(!details.detailDirty());
        QVERIFY(!details.addMode());
        QVERIFY(details.close());
        QVERIFY(fx->prompt.shown.isEmpty());
    }

    // Dates stored in the older texts of a Book read too; what is no date shows empty.
    void readsOlderDateTexts_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("shown");
        QTest::newRow("iso") << "1943-05-01"
                             << "05/01/1943";
        QTest::newRow("iso with time") << "1943-05-01 00:00:00"
                                       << "05/01/1943";
        QTest::newRow("four-digit year") << "5/1/1943"
                                         << "05/01/1943";
        QTest::newRow("two-digit year") << "5/1/43"
                                        << "05/01/1943";
        QTest::newRow("no date") << "sometime"
                                 << "";
    }
    void readsOlderDateTexts()
    {
        QFETCH(QString, stored);
        QFETCH(QString, shown);
        book().execute("UPDATE Site SET Built = ? WHERE ID = ?", {stored, kLiberty});
        S details(fx->bookContext());
        QVERIFY(details.open(kLiberty));
        QCOMPARE(details.dateText(S::Built), shown);
    }

    // Leaving a date box: a date shows in the boxes' form with its century, a
    // year alone becomes the first of January of it, anything else beeps and
    // stays as typed, for the user to put right.
    void leavingDateBox_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<int>("beeps");
        QTest::newRow("four-digit year") << "1962"
                                         << "01/01/1962" << 0;
        QTest::newRow("two-digit year") << "85"
                                        << "01/01/1985" << 0;
        QTest::newRow("year of this century") << "12"
                                              << "01/01/2012" << 0;
        QTest::newRow("year with blanks") << " 1896 "
                                          << "01/01/1896" << 0;
        QTest::newRow("full date 1896") << "6/10/1896"
                                        << "06/10/1896" << 0;
        QTest::newRow("box form") << "06/10/1896"
                                  << "06/10/1896" << 0;
        QTest::newRow("two-digit date") << "6/10/96"
                                        << "06/10/1996" << 0;
        QTest::newRow("box form without slashes") << "03152003"
                                                  << "03/15/2003" << 0;
        QTest::newRow("words") << "xyz"
                               << "xyz" << 1;
        QTest::newRow("no such day") << "2/30/1990"
                                     << "2/30/1990" << 1;
        QTest::newRow("no such day without slashes") << "02302003"
                                                     << "02302003" << 1;
        QTest::newRow("year and more") << "1962.5"
                                       << "1962.5" << 1;
        QTest::newRow("year nought") << "0000"
                                     << "0000" << 1;
        QTest::newRow("blank") << "   "
                               << "" << 0;
    }
    void leavingDateBox()
    {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(int, beeps);
        S details(fx->bookContext());
        QVERIFY(details.open(kLiberty));
        details.setDateText(S::Salvaged, typed);
        details.leaveDate(S::Salvaged);
        QCOMPARE(details.dateText(S::Salvaged), shown);
        QCOMPARE(fx->prompt.beeps, beeps);
        QVERIFY(details.detailDirty());
    }

    // Add: a site without details starts a new row (AddMode, DetailDirty);
    // Save stores every box, the dates as four-digit ISO dates.
    void addsRow()
    {
        S details(fx->bookContext());
        QVERIFY(details.open(kNoDetails));
        QVERIFY(details.addMode());
        QVERIFY(fx->addMode);
        QVERIFY(details.detailDirty());
        QCOMPARE(details.text(S::Description), QString());

        details.setText(S::Description, "Iron-hulled schooner");
        details.setText(S::Cause, "Wreck");
        details.setText(S::SiteData, "Boiler upright");
        details.setText(S::Length, "123.5");
        details.setText(S::Tons, " 480 ");
        details.setDateText(S::Built, "1896");
        details.leaveDate(S::Built);
        details.setDateText(S::Lost, "3/4/1899");
        details.setResearch(true);
        QVERIFY(details.save());

        QVERIFY(!details.detailDirty());
        QVERIFY(!fx->addMode);
        QCOMPARE(rows(kNoDetails), 1);
        QCOMPARE(stored(kNoDetails, "Description").toString(), QStringLiteral("Iron-hulled schooner"));
        QCOMPARE(stored(kNoDetails, "Cause").toString(), QStringLiteral("Wreck"));
        QCOMPARE(stored(kNoDetails, "SiteData").toString(), QStringLiteral("Boiler upright"));
        QCOMPARE(stored(kNoDetails, "Length").toDouble(), 123.5);
        QCOMPARE(stored(kNoDetails, "Tons").toDouble(), 480.0);
        QCOMPARE(stored(kNoDetails, "Built").toString(), QStringLiteral("1896-01-01"));
        QCOMPARE(stored(kNoDetails, "Salvaged"), QVariant());
        QCOMPARE(stored(kNoDetails, "Lost").toString(), QStringLiteral("1899-03-04"));
        QCOMPARE(stored(kNoDetails, "Research").toInt(), 1);
        QVERIFY(fx->prompt.shown.isEmpty());

        // Opened again, it is the stored row.
        S again(fx->bookContext());
        QVERIFY(again.open(kNoDetails));
        QVERIFY(!again.addMode());
        QCOMPARE(again.dateText(S::Built), QStringLiteral("01/01/1896"));
    }

    // Edit: the changed boxes are stored in the site's one row; an emptied
    // date box and box clear theirs; clearing Need Research stores false.
    void editsRow()
    {
        S details(fx->bookContext());
        QVERIFY(details.open(kBattleship));
        QVERIFY(!details.save()); // nothing changed: nothing to save
        details.setText(S::Cause, "Sunk as a target");
        details.setText(S::SiteData, "");
        details.setDateText(S::Lost, "");
        details.setResearch(false);
        QVERIFY(details.save());
        QCOMPARE(rows(kBattleship), 1);
        QCOMPARE(stored(kBattleship, "Cause").toString(), QStringLiteral("Sunk as a target"));
        QCOMPARE(stored(kBattleship, "SiteData"), QVariant());
        QCOMPARE(stored(kBattleship, "Description").toString(), QStringLiteral("South Dakota class battleship"));
        QCOMPARE(stored(kBattleship, "Built").toString(), QStringLiteral("1896-06-10"));
        QCOMPARE(stored(kBattleship, "Lost"), QVariant());
        QCOMPARE(stored(kBattleship, "Length").toDouble(), 350.0);
        QCOMPARE(stored(kBattleship, "Research").toInt(), 0);
        QCOMPARE(book().scalar("SELECT count(*) FROM Site").toInt(), 4);
    }

    // A date box holding no date, left or not, refuses the whole row as the
    // log refuses an entry: a message, nothing written (the stored date stays),
    // the boxes as typed; Save and Close's Yes alike.
    void invalidDateRefusesRow_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("leave");
        QTest::addColumn<bool>("viaClose");
        QTest::addColumn<QString>("after"); // Salvaged afterwards
        QTest::newRow("February 30, left") << "02/30/2003" << true << false << "2003-03-15";
        QTest::newRow("February 30, not left") << "02/30/2003" << false << false << "2003-03-15";
        QTest::newRow("February 30, close yes") << "02/30/2003" << true << true << "2003-03-15";
        QTest::newRow("month 13") << "13/01/2003" << true << false << "2003-03-15";
        QTest::newRow("words") << "xyz" << true << false << "2003-03-15";
        QTest::newRow("no slashes, no such day") << "02302003" << true << false << "2003-03-15";
        QTest::newRow("no slashes") << "03162003" << true << false << "2003-03-16";
        QTest::newRow("no slashes, not left") << "03162003" << false << true << "2003-03-16";
        QTest::newRow("emptied") << "" << true << false << "";
    }
    void invalidDateRefusesRow()
    {
        QFETCH(QString, typed);
        QFETCH(bool, leave);
        QFETCH(bool, viaClose);
        QFETCH(QString, after);
        book().execute("UPDATE Site SET Salvaged = '2003-03-15' WHERE ID = ?", {kLiberty});
        S details(fx->bookContext());
        QVERIFY(details.open(kLiberty));
        QCOMPARE(details.dateText(S::Salvaged), QStringLiteral("03/15/2003"));
        details.setText(S::Cause, "Typed");
        details.setDateText(S::Salvaged, typed);
        if (leave)
            details.leaveDate(S::Salvaged);
        const bool refused = after == QLatin1String("2003-03-15");
        fx->prompt.answers = {Answer::Yes};
        QCOMPARE(viaClose ? details.close() : details.save(), !refused);
        const QVariant salvaged = stored(kLiberty, "Salvaged");
        QCOMPARE(salvaged.isNull() ? QString() : salvaged.toString(), after);
        if (!refused) {
            QCOMPARE(stored(kLiberty, "Cause").toString(), QStringLiteral("Typed"));
            QVERIFY(!fx->prompt.sawTitle(QStringLiteral("Invalid Date")));
            return;
        }
        QCOMPARE(fx->prompt.last().title, QStringLiteral("Invalid Date"));
        QCOMPARE(fx->prompt.last().icon, Prompt::Icon::Warning);
        QVERIFY(fx->prompt.last().text.contains(QStringLiteral("Salvaged date \"%1\"").arg(typed)));
        QVERIFY(fx->prompt.last().text.endsWith(QStringLiteral("The structure details were not saved.")));
        QCOMPARE(stored(kLiberty, "Cause").toString(), QStringLiteral("Reef program"));
        QVERIFY(details.detailDirty());
        QCOMPARE(details.refusedDate(), int(S::Salvaged));
        QCOMPARE(details.dateText(S::Salvaged), typed);
        QCOMPARE(details.text(S::Cause), QStringLiteral("Typed"));
        // Put right, it saves.
        details.setDateText(S::Salvaged, "3/20/2003");
        QVERIFY(details.save());
        QCOMPARE(stored(kLiberty, "Salvaged").toString(), QStringLiteral("2003-03-20"));
    }

    // Cancel: a stored row is read again; a new row empties its boxes and stays pending.
    void cancels()
    {
        S details(fx->bookContext());
        QVERIFY(details.open(kLiberty));
        details.setText(S::Description, "typed");
        details.setDateText(S::Lost, "1980");
        details.setResearch(true);
        details.cancel();
        QVERIFY(!details.detailDirty());
        QCOMPARE(details.text(S::Description), QStringLiteral("Liberty ship, steel hull"));
        QCOMPARE(details.dateText(S::Lost), QStringLiteral("06/15/1976"));
        QVERIFY(!details.research());

        S fresh(fx->bookContext());
        QVERIFY(fresh.open(kNoDetails));
        fresh.setText(S::Cause, "Storm");
        fresh.setDateText(S::Built, "1901");
        fresh.setResearch(true);
        fresh.cancel();
        QCOMPARE(fresh.text(S::Cause), QString());
        QCOMPARE(fresh.dateText(S::Built), QString());
        QVERIFY(!fresh.research());
        QVERIFY(fresh.detailDirty());
        QVERIFY(fresh.addMode());
        QCOMPARE(rows(kNoDetails), 0);
    }

    // Closing with a pending change asks "Save changes before closing?"
    // (Yes/No/Cancel); Yes stores (an untouched new row too, as an empty row),
    // No keeps the Book as it was, Cancel and Esc keep the window with what
    // was typed. Closing clears AddMode and DetailDirty.
    void pendingChangeQuestion_data()
    {
        QTest::addColumn<qint64>("site");
        QTest::addColumn<bool>("type");
        QTest::addColumn<Answer>("answer");
        QTest::addColumn<bool>("asked");
        QTest::addColumn<QString>("description"); // what the Book holds afterwards; "-" no row
        QTest::newRow("edit, yes") << kLiberty << true << Answer::Yes << true << "Typed";
        QTest::newRow("edit, no") << kLiberty << true << Answer::No << true << "Liberty ship, steel hull";
        QTest::newRow("edit, cancel") << kLiberty << true << Answer::Cancel << true << "Liberty ship, steel hull";
        QTest::newRow("edit, escape") << kLiberty << true << test::ScriptedPrompt::Escape << true
                                      << "Liberty ship, steel hull";
        QTest::newRow("nothing changed") << kLiberty << false << Answer::Yes << false << "Liberty ship, steel hull";
        QTest::newRow("new row typed, yes") << kNoDetails << true << Answer::Yes << true << "Typed";
        QTest::newRow("new row typed, no") << kNoDetails << true << Answer::No << true << "-";
        QTest::newRow("new row typed, escape") << kNoDetails << true << test::ScriptedPrompt::Escape << true << "-";
        QTest::newRow("new row untouched, yes") << kNoDetails << false << Answer::Yes << true << "";
        QTest::newRow("new row untouched, no") << kNoDetails << false << Answer::No << true << "-";
    }
    void pendingChangeQuestion()
    {
        QFETCH(qint64, site);
        QFETCH(bool, type);
        QFETCH(Answer, answer);
        QFETCH(bool, asked);
        QFETCH(QString, description);
        S details(fx->bookContext());
        QVERIFY(details.open(site));
        if (type)
            details.setText(S::Description, "Typed");
        fx->prompt.answers = {answer};
        const bool stays = asked && answer != Answer::Yes && answer != Answer::No;
        QCOMPARE(details.close(), !stays);
        QCOMPARE(fx->prompt.shown.size(), asked ? 1 : 0);
        if (asked) {
            QCOMPARE(fx->prompt.last().text, QStringLiteral("Save changes before closing?"));
            QCOMPARE(fx->prompt.last().title, QStringLiteral("Save Record?"));
            QCOMPARE(fx->prompt.last().icon, Prompt::Icon::Question);
            QCOMPARE(fx->prompt.last().buttons, Prompt::Buttons::YesNoCancel);
            QCOMPARE(fx->prompt.beeps, 1);
        }
        QCOMPARE(details.detailDirty(), stays);
        QCOMPARE(fx->addMode, stays && site == kNoDetails);
        if (stays)
            QCOMPARE(details.text(S::Description), QStringLiteral("Typed"));
        if (description == "-") {
            QCOMPARE(rows(site), 0);
        } else {
            QCOMPARE(rows(site), 1);
            QCOMPARE(stored(site, "Description").toString(), description);
        }
    }

    // A Book that refuses the save keeps the window open with what was typed,
    // after the error report: nothing typed is lost unasked.
    void failedSaveKeepsTyping()
    {
        book().execScript("CREATE TRIGGER Refuse BEFORE UPDATE ON Site BEGIN SELECT RAISE(ABORT, 'refused'); END;");
        S details(fx->bookContext());
        QVERIFY(details.open(kLiberty));
        details.setText(S::Cause, "Typed");
        fx->prompt.answers = {Answer::Yes};
        QVERIFY(!details.close());
        QCOMPARE(fx->prompt.shown.size(), 2); // the question, then the error report
        QVERIFY(details.detailDirty());
        QCOMPARE(details.text(S::Cause), QStringLiteral("Typed"));
        QVERIFY(!details.save());
        QCOMPARE(stored(kLiberty, "Cause").toString(), QStringLiteral("Reef program"));
        fx->prompt.answers = {Answer::No};
        QVERIFY(details.close());
    }

    // No site number: nothing opens, and no other site's row is shown.
    void noSiteNumber()
    {
        S details(fx->bookContext());
        QVERIFY(!details.open(0));
        QVERIFY(!fx->addMode);
    }

    // The store keeps one row per site: a second write changes it.
    void storeKeepsOneRow()
    {
        WriteSiteDetails(book(), kNoDetails, {{"Cause", "Wreck"}});
        WriteSiteDetails(book(), kNoDetails, {{"Tons", 12.0}, {"NoSuchColumn", 1}});
        QCOMPARE(rows(kNoDetails), 1);
        const std::optional<DetailFields> row = ReadSiteDetails(book(), kNoDetails);
        QVERIFY(row);
        QCOMPARE(row->value("Cause").toString(), QStringLiteral("Wreck"));
        QCOMPARE(row->value("Tons").toDouble(), 12.0);
        QVERIFY(!ReadSiteDetails(book(), 9999));
    }

    // ---------------------------------------------------------------- sources

    // The site's Source is matched as itself, case-insensitively: apostrophes,
    // wildcard characters and brackets stand for themselves.
    void sourceMatchedAsItself_data()
    {
        QTest::addColumn<QString>("entry");  // an entry added to the Source table
        QTest::addColumn<QString>("lookup"); // the site's Source
        QTest::addColumn<bool>("found");
        QTest::newRow("same") << "Capt'n Bob's"
                              << "Capt'n Bob's" << true;
        QTest::newRow("other case") << "Capt'n Bob's"
                                    << "CAPT'N BOB'S" << true;
        QTest::newRow("typed apostrophe") << "Capt'n Bob's" << QStringLiteral("Capt\u2018n Bob\u2018s") << true;
        QTest::newRow("star is a star") << "Reef*"
                                        << "Reef*" << true;
        QTest::newRow("star matches no run") << "Reef program"
                                             << "Reef*" << false;
        QTest::newRow("question mark") << "Club survey"
                                       << "Club surve?" << false;
        QTest::newRow("brackets") << "[Old] wrecks"
                                  << "[Old] wrecks" << true;
        QTest::newRow("bracket list") << "O wrecks"
                                      << "[OP] wrecks" << false;
        QTest::newRow("hash") << "Pier 7"
                              << "Pier #" << false;
        QTest::newRow("quote") << "Al's \"Reef\" list"
                               << "al's \"reef\" LIST" << true;
        QTest::newRow("empty") << ""
                               << "" << false;
    }
    void sourceMatchedAsItself()
    {
        QFETCH(QString, entry);
        QFETCH(QString, lookup);
        QFETCH(bool, found);
        AddSource(book(), entry, "555-0100", "Added");
        const std::optional<SourceEntry> e = FindSource(book(), lookup);
        QCOMPARE(e.has_value(), found);
        if (found)
            QCOMPARE(e->name, entry);

        SourceDetails details(fx->bookContext());
        QVERIFY(details.open(lookup));
        QCOMPARE(details.nameText(), found ? entry : QStringLiteral("No Name"));
        QCOMPARE(details.phoneText(), found ? QStringLiteral("555-0100") : QStringLiteral("No Phone"));
        QCOMPARE(details.notesText(), found ? QStringLiteral("Added") : QString());
        QCOMPARE(details.canAdd(), !found && !lookup.isEmpty());
        QCOMPARE(details.canEdit(), found);
    }

    // A site whose Source names no entry offers Add; the entry made has the
    // site's Source as its name and is shown from then on.
    void addsSource()
    {
        SourceDetails details(fx->bookContext());
        QVERIFY(details.open("Capt'n Bob's charts"));
        QVERIFY(details.canAdd());
        details.startAdd();
        QCOMPARE(details.mode(), SourceDetails::Mode::Adding);
        QCOMPARE(details.nameText(), QStringLiteral("Capt'n Bob's charts"));
        details.setPhone("555-0199");
        details.setNotes("Chart book of 1988.\nSecond line.");
        QVERIFY(details.save());
        QCOMPARE(details.mode(), SourceDetails::Mode::Viewing);
        QCOMPARE(details.nameText(), QStringLiteral("Capt'n Bob's charts"));
        QCOMPARE(details.phoneText(), QStringLiteral("555-0199"));
        QVERIFY(!details.canAdd());
        QCOMPARE(book().scalar("SELECT Notes FROM Source WHERE Source = ?", {"Capt'n Bob's charts"}).toString(),
                 QStringLiteral("Chart book of 1988.\nSecond line."));
        QCOMPARE(book().scalar("SELECT count(*) FROM Source").toInt(), 4);
    }

    // Edit changes the phone and notes of the entry shown; an emptied phone
    // is stored as Null; Cancel leaves the entry as it was.
    void editsSource()
    {
        SourceDetails details(fx->bookContext());
        QVERIFY(details.open("club SURVEY"));
        QCOMPARE(details.nameText(), QStringLiteral("Club survey"));
        details.startEdit();
        details.setPhone("");
        details.setNotes("Checked again in 1999.");
        QVERIFY(details.dirty());
        QVERIFY(details.save());
        QCOMPARE(book().scalar("SELECT Phone FROM Source WHERE Source = 'Club survey'"), QVariant());
        QCOMPARE(book().scalar("SELECT Notes FROM Source WHERE Source = 'Club survey'").toString(),
                 QStringLiteral("Checked again in 1999."));

        details.startEdit();
        details.setNotes("Thrown away");
        details.cancel();
        QCOMPARE(details.notesText(), QStringLiteral("Checked again in 1999."));
        QCOMPARE(book().scalar("SELECT count(*) FROM Source").toInt(), 3);
    }

    // Closing while a source is being edited or added asks first; Yes stores it.
    void sourcePendingChangeQuestion_data()
    {
        QTest::addColumn<QString>("site");
        QTest::addColumn<Answer>("answer");
        QTest::addColumn<QString>("notes"); // the entry's notes afterwards; "-" no entry
        QTest::newRow("edit, yes") << "Charter captain" << Answer::Yes << "Typed";
        QTest::newRow("edit, no") << "Charter captain" << Answer::No
                                  << "Numbers shared by a local charter captain; not all checked.";
        QTest::newRow("edit, cancel") << "Charter captain" << Answer::Cancel
                                      << "Numbers shared by a local charter captain; not all checked.";
        QTest::newRow("add, yes") << "Harbor master" << Answer::Yes << "Typed";
        QTest::newRow("add, no") << "Harbor master" << Answer::No << "-";
        QTest::newRow("add, escape") << "Harbor master" << test::ScriptedPrompt::Escape << "-";
    }
    void sourcePendingChangeQuestion()
    {
        QFETCH(QString, site);
        QFETCH(Answer, answer);
        QFETCH(QString, notes);
        SourceDetails details(fx->bookContext());
        QVERIFY(details.open(site));
        if (details.canEdit())
            details.startEdit();
        else
            details.startAdd();
        details.setNotes("Typed");
        fx->prompt.answers = {answer};
        const bool stays = answer != Answer::Yes && answer != Answer::No;
        QCOMPARE(details.close(), !stays);
        QCOMPARE(fx->prompt.shown.size(), 1);
        QCOMPARE(fx->prompt.last().text, QStringLiteral("Save changes before closing?"));
        QCOMPARE(fx->prompt.last().title, QStringLiteral("Save Record?"));
        QCOMPARE(fx->prompt.last().buttons, Prompt::Buttons::YesNoCancel);
        if (stays) {
            QVERIFY(details.dirty());
            QCOMPARE(details.notesText(), QStringLiteral("Typed"));
        }
        const QVariant stored = book().scalar("SELECT Notes FROM Source WHERE Source = ?", {site});
        QCOMPARE(stored.isValid() ? stored.toString() : QStringLiteral("-"), notes);
    }

    // Closing while only viewing asks nothing.
    void sourceViewingClosesQuietly()
    {
        SourceDetails details(fx->bookContext());
        QVERIFY(details.open("Charter captain"));
        details.startEdit();
        QVERIFY(!details.dirty());
        QVERIFY(details.close());
        QVERIFY(fx->prompt.shown.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestDetails)
#include "tst_details.moc"

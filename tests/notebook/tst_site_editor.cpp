#include "notebook/site_editor.h"
#include "platform/like.h"
#include "support/book_fixture.h"
#include "support/fake_site_host.h"

#include <QImage>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

using namespace kelpo;
using kelpo::test::BookFixture;
using kelpo::test::FakeSiteHost;
using kelpo::test::ScriptedPrompt;
using Answer = Prompt::Answer;
using E = SiteEditor;

namespace {

QVariant column(Database &db, qint64 id, const QString &col)
{
    return db.scalar(QStringLiteral("SELECT \"%1\" FROM Records WHERE ID = ?").arg(col), {id});
}

int count(Database &db, const QString &sql, const QVariantList &params = {}) { return db.scalar(sql, params).toInt(); }

} // namespace

class TestSiteEditor : public QObject {
    Q_OBJECT

    std::unique_ptr<BookFixture> fx;
    ScriptedPrompt *prompt = nullptr;
    std::unique_ptr<FakeSiteHost> host;
    std::unique_ptr<SiteEditor> editor;

    Database &db() { return fx->book(); }
    int siteCount() { return count(db(), QStringLiteral("SELECT COUNT(*) FROM Records")); }

    // Shows a tab, positioned on its n-th site (1-based).
    void show(const QString &region, int page = 1)
    {
        host->openTab(region);
        if (page > 0)
            host->pages().moveToPage(page);
        editor->loadCurrent();
    }

    // Starts a new site on the Panhandle tab with its grouping pickers and the given fields.
    void addSite(const QList<QPair<int, QString>> &values)
    {
        show(QStringLiteral("Gulf - Panhandle"));
        editor->add();
        for (const auto &[field, text] : values)
            editor->setText(field, text);
    }

  private slots:
    void init()
    {
        fx = std::make_unique<BookFixture>();
        prompt = &fx->prompt;
        fx->openShipped(QStringLiteral("SAMPLE.MDB"));
        host = std::make_unique<FakeSiteHost>(fx->book());
        editor = std::make_unique<SiteEditor>(fx->bookContext(), *host);
        editor->reloadLists();
    }

    void cleanup()
    {
        editor.reset();
        host.reset();
        fx.reset();
    }

    // Add carries Water Body, Chart, Source, GRI, From and the hemispheres over,
    // presets the pickers from the page and counts the new page.
    void add_carriesOverValuesAndPresetsPickers()
    {
        show(QStringLiteral("Gulf - Panhandle"), 2);
        editor->add();
        QVERIFY(fx->addMode);
        QVERIFY(editor->groupingEdit());
        QVERIFY(!editor->deleteVisible());
        QCOMPARE(editor->pickerText(0), QStringLiteral("Gulf - Panhandle"));
        QCOMPARE(editor->pickerText(1), QStringLiteral("Destin"));
        QCOMPARE(editor->pickerText(3), QStringLiteral("Artificial Reef"));
        QCOMPARE(editor->text(E::WaterBody), QStringLiteral("Gulf of Mexico"));
        QCOMPARE(editor->text(E::Chart), QStringLiteral("11391"));
        QCOMPARE(editor->text(E::GRI), QStringLiteral("7980-W-Y"));
        QCOMPARE(editor->text(E::From), QStringLiteral("East Pass"));
        QCOMPARE(editor->text(E::L1), QStringLiteral("N"));
        QVERIFY(editor->text(E::Name).isEmpty());
        QVERIFY(editor->text(E::TD1).isEmpty());
        QVERIFY(editor->text(E::ID).isEmpty());
        QCOMPARE(host->pages().count(), 7);
        QCOMPARE(host->pages().position(), 7);
        QCOMPARE(editor->savedPosition(), 2);
        QCOMPARE(siteCount(), 20); // nothing is written before Save
    }

    // A tab without sites: the page is blank, so the Region comes from the tab
    // caption and the hemispheres get N and W.
    void add_onEmptyRegionPresetsTabCaption()
    {
        db().execute(QStringLiteral("INSERT INTO Area (Area) VALUES ('Bahamas')"));
        show(QStringLiteral("Bahamas"));
        QVERIFY(editor->text(E::Region).isEmpty());
        editor->add();
        QCOMPARE(editor->pickerText(0), QStringLiteral("Bahamas"));
        QCOMPARE(editor->text(E::L1), QStringLiteral("N"));
        QCOMPARE(editor->text(E::L2), QStringLiteral("W"));
        QCOMPARE(host->pages().count(), 1);
        QCOMPARE(host->pages().position(), 1);

        editor->setText(E::Name, QStringLiteral("Bimini Wall"));
        QVERIFY(editor->save());
        QCOMPARE(host->pages().records().count(), 1);
        const qint64 id = host->pages().currentId();
        QCOMPARE(column(db(), id, "Area").toString(), QStringLiteral("Bahamas"));
        QCOMPARE(editor->text(E::ID), QString::number(id));
        QVERIFY(!prompt->sawTitle(QStringLiteral("Update Record Message"))); // the Region existed
    }

    void save_withoutRegionIsRefused()
    {
        db().execute(QStringLiteral("INSERT INTO Area (Area) VALUES ('Bahamas')"));
        show(QStringLiteral("Bahamas"));
        host->caption.clear();
        editor->add();
        editor->setText(E::Name, QStringLiteral("Nowhere"));
        QVERIFY(!editor->save());
        QCOMPARE(prompt->last().title, QStringLiteral("Index Field Incomplete"));
        QCOMPARE(prompt->last().text, QStringLiteral("Region is a required field and must\nbe completed before "
                                                     "changes can be\nsaved to the Site file."));
        QVERIFY(fx->addMode);
        QCOMPARE(siteCount(), 20);
    }

    void save_duplicateCheck_data()
    {
        QTest::addColumn<bool>("allowDups");
        QTest::addColumn<QString>("td1");
        QTest::addColumn<QString>("td2");
        QTest::addColumn<QString>("lat");
        QTest::addColumn<QString>("lon");
        QTest::addColumn<bool>("asked");
        QTest::addColumn<bool>("answerYes");
        QTest::addColumn<bool>("saved");
        QTest::addColumn<QVariant>("storedTD1"); // invalid: stored as Null
        QTest::addColumn<QVariant>("storedTD2");

        const QVariant none; // not saved
        const QVariant null;
        QTest::newRow("TDs numerically equal, No keeps it pending") << false << "12345.10"
                                                                    << "60000"
                                                                    << ""
                                                                    << "" << true << false << false << none << none;
        QTest::newRow("TDs equal, Yes saves") << false << "12345.10"
                                              << "60000"
                                              << ""
                                              << "" << true << true << true << QVariant(12345.1) << QVariant(60000.0);
        QTest::newRow("no match: TDs rewritten")
            << false << "012345.10"
            << "61000"
            << ""
            << "" << false << false << true << QVariant(12345.1) << QVariant(61000.0);
        QTest::newRow("TD1 0 and no LAT: no check, an empty TD2 stays empty")
            << false << "0"
            << ""
            << ""
            << "3018.270" << false << false << true << QVariant(0.0) << null;
        QTest::newRow("position equal after trimming") << false << ""
                                                       << ""
                                                       << " 3018.270"
                                                       << "08629.880" << true << false << false << none << none;
        QTest::newRow("TDs differ but position equal") << false << "1"
                                                       << "2"
                                                       << "3018.270"
                                                       << "08629.880" << true << false << false << none << none;
        QTest::newRow("wildcards in the position are plain text")
            << false << ""
            << ""
            << "3018.27*"
            << "08629.8?0" << false << false << true << null << null;
        QTest::newRow("a site of another tab is no duplicate")
            << false << "14126.5"
            << "43238.7"
            << ""
            << "" << false << false << true << QVariant(14126.5) << QVariant(43238.7);
        QTest::newRow("Allow Duplicates: no question, TDs as typed")
            << true << "12345.10"
            << ""
            << "3018.270"
            << "08629.880" << false << false << true << QVariant(12345.1) << null;
    }

    void save_duplicateCheck()
    {
        QFETCH(bool, allowDups);
        QFETCH(QString, td1);
        QFETCH(QString, td2);
        QFETCH(QString, lat);
        QFETCH(QString, lon);
        QFETCH(bool, asked);
        QFETCH(bool, answerYes);
        QFETCH(bool, saved);
        QFETCH(QVariant, storedTD1);
        QFETCH(QVariant, storedTD2);

        db().execute(QStringLiteral("INSERT INTO Records (Name, Area, TD1, TD2) VALUES ('Stored', "
                                    "'Gulf - Panhandle', 12345.1, 60000)"));
        addSite({{E::Name, QStringLiteral("New")}, {E::TD1, td1}, {E::TD2, td2}, {E::LAT, lat}, {E::LON, lon}});
        host->dups = allowDups;
        prompt->answers = {answerYes ? Answer::Yes : Answer::No};
        QCOMPARE(editor->save(), saved);

        QCOMPARE(prompt->sawTitle(QStringLiteral("Save Duplicate Site?")), asked);
        if (asked)
            QCOMPARE(prompt->last().text, QStringLiteral("The site already exists in this Book.\nSave it anyway?"));
        if (!saved) {
            QVERIFY(fx->addMode);
            QCOMPARE(siteCount(), 21);
            return;
        }
        QCOMPARE(siteCount(), 22);
        const qint64 id = host->pages().currentId();
        QCOMPARE(column(db(), id, "Name").toString(), QStringLiteral("New"));
        // A blank TD is no value: it is stored as Null, never as 0.
        for (const auto &[name, stored] : {std::pair{"TD1", storedTD1}, std::pair{"TD2", storedTD2}}) {
            QCOMPARE(column(db(), id, name).isNull(), !stored.isValid());
            if (stored.isValid())
                QCOMPARE(column(db(), id, name), stored);
        }
        QCOMPARE(host->pages().position(), host->pages().count());
        QCOMPARE(host->pages().records().position(), host->pages().records().count() - 1);
    }

    void save_emptySiteTypeIsFishDive()
    {
        addSite({{E::Name, QStringLiteral("Spot")}});
        editor->setPickerText(3, QStringLiteral("  "));
        QVERIFY(editor->save());
        QCOMPARE(column(db(), host->pages().currentId(), "SiteType").toString(), QStringLiteral("Fish/Dive"));
        QCOMPARE(editor->text(E::SiteType), QStringLiteral("Fish/Dive"));
    }

    // A new Region is added to the grouping lists and announced once; a second
    // site in it (typed in another case) adds nothing.
    void save_newRegionNoticeOnce()
    {
        addSite({{E::Name, QStringLiteral("First")}});
        editor->setPickerText(0, QStringLiteral("Bahamas "));
        editor->setPickerText(1, QStringLiteral("Bimini"));
        QVERIFY(editor->save());
        QCOMPARE(prompt->shown.size(), 1);
        QCOMPARE(prompt->last().title, QStringLiteral("Update Record Message"));
        QCOMPARE(prompt->last().text, QStringLiteral("A new Region/Tab was created."));
        QCOMPARE(host->regionsCreated, 1);
        QCOMPARE(host->groupingChanges, 1);
        QVERIFY(editor->pickerItems(0).contains(QStringLiteral("Bahamas")));
        QCOMPARE(count(db(), "SELECT COUNT(*) FROM Categories WHERE Category = 'Bimini' AND Area = 'Bahamas'"), 1);
        QCOMPARE(column(db(), host->pages().currentId(), "Area").toString(), QStringLiteral("Bahamas"));

        prompt->clear();
        editor->add();
        editor->setPickerText(0, QStringLiteral("BAHAMAS"));
        QVERIFY(editor->save());
        QVERIFY(prompt->shown.isEmpty());
        QCOMPARE(count(db(), "SELECT COUNT(*) FROM Area WHERE Area LIKE 'bahamas'"), 1);
        QCOMPARE(host->groupingChanges, 1);
        QCOMPARE(host->regionsCreated, 1);
    }

    // The Book refuses the Area row: the save is cancelled as a whole and the
    // new site stays pending.
    void save_duplicateAreaRefused()
    {
        db().execute(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON Categories BEGIN "
                                    "SELECT RAISE(ABORT, 'duplicate Category'); END"));
        addSite({{E::Name, QStringLiteral("Refused")}});
        editor->setPickerText(0, QStringLiteral("Bahamas"));
        editor->setPickerText(1, QStringLiteral("Bimini"));
        QVERIFY(!editor->save());
        QCOMPARE(prompt->last().title, QStringLiteral("Save Action Cancelled"));
        QCOMPARE(prompt->last().icon, Prompt::Icon::Critical);
        QVERIFY(prompt->last().text.startsWith(QStringLiteral("An error, due to a duplicate Area value,\n")));
        QVERIFY(fx->addMode);
        QCOMPARE(host->regionsCreated, 0);
        QCOMPARE(siteCount(), 20);
        QCOMPARE(count(db(), "SELECT COUNT(*) FROM Area WHERE Area = 'Bahamas'"), 0);
        QCOMPARE(host->groupingChanges, 0);
    }

    // The site row fails after the new Region was registered: nothing stays in
    // the Book, the page stays pending, and a later save succeeds.
    void save_failureWritesNothing()
    {
        db().execute(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON Records BEGIN "
                                    "SELECT RAISE(ABORT, 'refused'); END"));
        addSite({{E::Name, QStringLiteral("Later")}});
        editor->setPickerText(0, QStringLiteral("Bahamas"));
        QVERIFY(!editor->save());
        QVERIFY(!prompt->sawTitle(QStringLiteral("Update Record Message")));
        QVERIFY(fx->addMode);
        QCOMPARE(host->regionsCreated, 0);
        QCOMPARE(count(db(), "SELECT COUNT(*) FROM Area WHERE Area = 'Bahamas'"), 0);
        QCOMPARE(siteCount(), 20);
        QCOMPARE(host->pages().records().count(), 6);

        db().execute(QStringLiteral("DROP TRIGGER refuse"));
        prompt->clear();
        QVERIFY(editor->save());
        QCOMPARE(siteCount(), 21);
        QVERIFY(prompt->sawTitle(QStringLiteral("Update Record Message")));
    }

    // A grouping item the Book cannot store for a reason other than a duplicate
    // Area: the error report says so and nothing of the save is written, not
    // even the Region registered before it.
    void save_groupingRegistrationFailureWritesNothing()
    {
        db().execute(
            QStringLiteral("CREATE TRIGGER broken BEFORE INSERT ON SubCat BEGIN SELECT nosuchfunction(1); END"));
        addSite({{E::Name, QStringLiteral("Bimini Wall")}});
        editor->setPickerText(0, QStringLiteral("Bahamas"));
        editor->setPickerText(2, QStringLiteral("Five Stars"));
        QVERIFY(!editor->save());
        QCOMPARE(prompt->last().title, QStringLiteral("Site File Error  3075"));
        QVERIFY(prompt->last().text.contains(QStringLiteral("nosuchfunction")));
        QVERIFY(fx->addMode);
        QVERIFY(editor->pending());
        QCOMPARE(host->regionsCreated, 0);
        QCOMPARE(count(db(), "SELECT COUNT(*) FROM Area WHERE Area = 'Bahamas'"), 0);
        QCOMPARE(siteCount(), 20);
        QCOMPARE(host->groupingChanges, 0);
    }

    // Leaving a page that holds changes asks "Save changes before closing?":
    // Yes saves (a refused save stays), No discards, Cancel stays. A page
    // holding nothing typed is left without a question.
    void leavePage_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<int>("answer"); // -1: no answer queued
        QTest::addColumn<bool>("asked");
        QTest::addColumn<bool>("left");
        QTest::addColumn<bool>("saved");
        const int yes = int(Answer::Yes), no = int(Answer::No), cancel = int(Answer::Cancel);
        QTest::newRow("new site, Yes saves") << "new" << yes << true << true << true;
        QTest::newRow("new site, No discards") << "new" << no << true << true << false;
        QTest::newRow("new site, Cancel stays") << "new" << cancel << true << false << false;
        QTest::newRow("new site nothing typed: no question") << "blank new" << -1 << false << true << false;
        QTest::newRow("edit, Yes saves") << "edit" << yes << true << true << true;
        QTest::newRow("edit, No discards") << "edit" << no << true << true << false;
        QTest::newRow("edit, Cancel stays") << "edit" << cancel << true << false << false;
        QTest::newRow("edit typed back: no question") << "edit typed back" << -1 << false << true << false;
        QTest::newRow("ticked box, Yes saves") << "tick" << yes << true << true << true;
        QTest::newRow("grouping change, Yes saves") << "grouping" << yes << true << true << true;
        QTest::newRow("grouping change, Cancel stays") << "grouping" << cancel << true << false << false;
        QTest::newRow("Yes but the Region is missing: stays") << "no region" << yes << true << false << false;
        QTest::newRow("Yes but the duplicate is declined: stays") << "duplicate" << yes << true << false << false;
    }
    void leavePage()
    {
        QFETCH(QString, page);
        QFETCH(int, answer);
        QFETCH(bool, asked);
        QFETCH(bool, left);
        QFETCH(bool, saved);
        const QString typed = QStringLiteral("Typed");
        auto savedCount = [&] {
            return count(db(), "SELECT COUNT(*) FROM Records WHERE Name = 'Typed' OR (ID = 18 AND "
                               "(Area = 'Florida Keys' OR Fresh <> 0))");
        };
        if (page == "new" || page == "no region" || page == "duplicate") {
            addSite({{E::Name, typed}});
            if (page == "no region")
                editor->setPickerText(0, QString());
        } else if (page == "blank new") {
            addSite({});
        } else {
            show(QStringLiteral("Carolinas"), 2);
            if (page == "edit" || page == "edit typed back")
                editor->setText(E::Name, typed);
            if (page == "edit typed back")
                editor->setText(E::Name, QStringLiteral("Papoose"));
            if (page == "tick")
                editor->setChecked(E::Fresh, true);
            if (page == "grouping") {
                editor->startGroupingEdit();
                editor->setPickerText(0, QStringLiteral("Florida Keys"));
            }
        }
        if (page == "duplicate") { // the TDs of site 1 on the same tab
            editor->setText(E::TD2, column(db(), 1, "TD2").toString());
            editor->setText(E::TD1, column(db(), 1, "TD1").toString());
        }
        QVERIFY(editor->pending());
        const int viewBefore = page.contains("new") ? 6 : 4;
        if (answer >= 0)
            prompt->answers << Answer(answer);
        if (page == "duplicate")
            prompt->answers << Answer::No; // "Save Duplicate Site?"

        QCOMPARE(editor->leavePage(), left);
        QCOMPARE(prompt->sawTitle(QStringLiteral("Save Record?")), asked);
        if (asked) {
            const auto &q = prompt->shown.first();
            QCOMPARE(q.text, QStringLiteral("Save changes before closing?"));
            QCOMPARE(q.icon, Prompt::Icon::Question);
            QCOMPARE(q.buttons, Prompt::Buttons::YesNoCancel);
            QVERIFY(prompt->beeps >= 1);
        }
        QCOMPARE(editor->pending(), !left);
        QCOMPARE(savedCount(), saved ? 1 : 0);
        if (!left) {
            // Everything typed is still on the page.
            QCOMPARE(page == "grouping" ? editor->pickerText(0) : editor->text(E::Name),
                     page == "grouping" ? QStringLiteral("Florida Keys") : typed);
        } else if (!saved) {
            QVERIFY(editor->text(E::Name) != typed);
            QCOMPARE(host->pages().count(), viewBefore);
        }
    }

    void save_failedEditStaysDirty()
    {
        db().execute(QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE ON Records BEGIN "
                                    "SELECT RAISE(ABORT, 'refused'); END"));
        show(QStringLiteral("Gulf - Panhandle"));
        editor->setText(E::Name, QStringLiteral("Renamed"));
        QVERIFY(editor->recordDirty());
        QVERIFY(!editor->save());
        QVERIFY(editor->recordDirty());
        QCOMPARE(column(db(), 1, "Name").toString(), QStringLiteral("Liberty Ship Thomas Heyward"));
    }

    // Apostrophes, quotes, wildcard characters and accented letters are stored
    // and shown as typed in every text field, groupings included; empty boxes are Null.
    void awkwardTextRoundTrip()
    {
        const QString awkward = QStringLiteral("Capt'n \"Bob's\" 100% [x]* é ñ ?#");
        const QList<int> textFields = {E::Notes,     E::Name,   E::LAT,  E::LON, E::GRI, E::Chart,
                                       E::WaterBody, E::Source, E::From, E::L1,  E::L2};
        // A position text starts with its number; what follows it is kept as typed.
        auto typed = [&](int f) {
            return (f == E::LAT || f == E::LON ? QStringLiteral("26 ") : QString()) + awkward + QString::number(f);
        };
        addSite({});
        for (int f : textFields)
            editor->setText(f, typed(f));
        for (int p = 0; p < 4; ++p)
            editor->setPickerText(p, awkward + QStringLiteral("g") + QString::number(p));
        host->dups = true;
        QVERIFY(editor->save());
        const qint64 id = host->pages().currentId();

        editor->loadCurrent();
        for (int f : textFields) {
            QCOMPARE(editor->text(f), typed(f));
            QCOMPARE(column(db(), id, E::column(f)).toString(), typed(f));
        }
        for (int p = 0; p < 4; ++p)
            QCOMPARE(editor->text(p), awkward + QStringLiteral("g") + QString::number(p));
        QCOMPARE(count(db(), "SELECT COUNT(*) FROM Area WHERE Area = ?", {awkward + "g0"}), 1);
        QCOMPARE(count(db(), "SELECT COUNT(*) FROM Categories WHERE Category = ?", {awkward + "g1"}), 1);
        QVERIFY(column(db(), id, "TD1").isNull()); // duplicates allowed: no rewrite, the empty box stays Null

        // Editing an existing site: the changed field only; clearing a box stores Null.
        editor->setText(E::Name, awkward);
        editor->setText(E::Chart, QString());
        QVERIFY(editor->save());
        QCOMPARE(column(db(), id, "Name").toString(), awkward);
        QVERIFY(column(db(), id, "Chart").isNull());
        QCOMPARE(column(db(), id, "Notes").toString(), awkward + QString::number(E::Notes));
    }

    // TD1, TD2, Depth and Distance are number columns, LAT and LON hold
    // positions: a text they cannot hold is refused with its message, the page
    // stays pending with the text as typed and the focus goes to the field.
    void save_refusesValuesTheBookCannotHold_data()
    {
        QTest::addColumn<int>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("firstLine");
        const QString number = QStringLiteral("Number Input Error");
        QTest::newRow("Depth in words") << int(E::Depth) << "forty feet" << number
                                        << "Depth takes a number only, written with";
        QTest::newRow("Distance with its unit")
            << int(E::Distance) << "12 nm" << number << "Distance takes a number only, written with";
        QTest::newRow("TD1 of 29 nines") << int(E::TD1) << QString(29, u'9') << number
                                         << "TD1 holds numbers of at most 15 digits.";
        QTest::newRow("TD2 with two periods")
            << int(E::TD2) << "1.2.3" << number << "TD2 takes a number only, written with";
        QTest::newRow("LAT without a number") << int(E::LAT) << "abc"
                                              << "Lat/Lon Input Error"
                                              << "Invalid data format. Use";
        QTest::newRow("LON with the hemisphere first") << int(E::LON) << "W8156.5"
                                                       << "Lat/Lon Input Error"
                                                       << "Invalid data format. Use";
        QTest::newRow("LAT with 75 minutes") << int(E::LAT) << "95 75.000"
                                             << "Lat/Lon Input Error"
                                             << "The minutes of a position are below 60,";
        QTest::newRow("LAT beyond 90 degrees") << int(E::LAT) << "9130.5"
                                               << "Lat/Lon Input Error"
                                               << "A latitude lies between 0 and 90 degrees:";
        QTest::newRow("LON beyond 180 degrees") << int(E::LON) << "200 59.9"
                                                << "Lat/Lon Input Error"
                                                << "A longitude lies between 0 and 180 degrees:";
        QTest::newRow("LAT in degrees, minutes and seconds") << int(E::LAT) << "25 8 32"
                                                             << "Lat/Lon Input Error"
                                                             << "Invalid data format. Use";
    }
    void save_refusesValuesTheBookCannotHold()
    {
        QFETCH(int, field);
        QFETCH(QString, text);
        QFETCH(QString, title);
        QFETCH(QString, firstLine);
        show(QStringLiteral("Carolinas"));
        const QVariant before = column(db(), 17, E::column(field));
        QSignalSpy focus(editor.get(), &SiteEditor::focusRequested);
        editor->setText(field, text);
        QVERIFY(!editor->save());
        QVERIFY(editor->recordDirty());
        QCOMPARE(editor->text(field), text);
        QCOMPARE(prompt->last().title, title);
        QCOMPARE(prompt->last().text.section(kLineBreak, 0, 0), firstLine);
        QCOMPARE(focus.size(), 1);
        QCOMPARE(focus.last().at(0).toInt(), field);
        QCOMPARE(column(db(), 17, E::column(field)), before);

        // Leaving the field refuses it too; the save the same click makes does not say it twice.
        prompt->clear();
        QVERIFY(!editor->leaveField(field, text));
        QVERIFY(!editor->save());
        QCOMPARE(prompt->shown.size(), 1);
        QCOMPARE(focus.size(), 2);

        // A new site is checked the same way.
        editor->cancel();
        prompt->clear();
        editor->add();
        editor->setText(field, text);
        QVERIFY(!editor->save());
        QVERIFY(fx->addMode);
        QCOMPARE(prompt->last().title, title);
        QCOMPARE(siteCount(), 20);
    }

    // Numbers are stored as numbers, whatever blanks or leading zeros they were typed with.
    void save_storesNumbers()
    {
        show(QStringLiteral("Carolinas"));
        editor->setText(E::Depth, QStringLiteral(" 40 "));
        editor->setText(E::Distance, QStringLiteral("-2.50"));
        editor->setText(E::TD1, QStringLiteral("027012.10"));
        editor->setText(E::LAT, QStringLiteral("34 21.930N"));
        QVERIFY(editor->save());
        QCOMPARE(count(db(), "SELECT count(*) FROM Records WHERE ID = 17 AND typeof(Depth) = 'real' AND Depth = 40 "
                             "AND Distance = -2.5 AND TD1 = 27012.1 AND LAT = '34 21.930N'"),
                 1);
    }

    void editThenCancelReloads()
    {
        show(QStringLiteral("Carolinas"), 2);
        editor->setText(E::Name, QStringLiteral("Changed"));
        editor->setChecked(E::Fresh, true);
        QVERIFY(editor->pending());
        editor->cancel();
        QVERIFY(!editor->pending());
        QCOMPARE(editor->text(E::Name), QStringLiteral("Papoose"));
        QVERIFY(!editor->checked(E::Fresh));
        QCOMPARE(column(db(), 18, "Name").toString(), QStringLiteral("Papoose"));
    }

    void addThenCancelReturnsToSavedPage()
    {
        show(QStringLiteral("Carolinas"), 3);
        editor->add();
        editor->setText(E::Name, QStringLiteral("Discarded"));
        editor->cancel();
        QVERIFY(!fx->addMode);
        QVERIFY(!editor->groupingEdit());
        QCOMPARE(host->pages().count(), 4);
        QCOMPARE(host->pages().position(), 3);
        QCOMPARE(editor->text(E::Name), QStringLiteral("Diamond Shoals Spot"));
        QCOMPARE(siteCount(), 20);

        // Delete while adding acts as Cancel.
        editor->add();
        editor->deleteSite();
        QVERIFY(!fx->addMode);
        QCOMPARE(host->pages().count(), 4);
        QCOMPARE(siteCount(), 20);
    }

    void delete_byPosition_data()
    {
        QTest::addColumn<int>("page");
        QTest::addColumn<int>("deletedId");
        QTest::addColumn<int>("shownId");
        QTest::addColumn<int>("position");
        QTest::addColumn<QString>("question");

        QTest::newRow("middle shows the next site") << 2 << 18 << 19 << 2 << "Delete site 18, Papoose?";
        QTest::newRow("first shows the new first")
            << 1 << 17 << 18 << 1 << "Delete site 17, U-352, with its log entry?";
        QTest::newRow("last shows the first") << 4 << 20 << 17 << 1 << "Delete site 20, Hatteras Unnamed Hang?";
    }

    void delete_byPosition()
    {
        QFETCH(int, page);
        QFETCH(int, deletedId);
        QFETCH(int, shownId);
        QFETCH(int, position);
        QFETCH(QString, question);

        show(QStringLiteral("Carolinas"), page);
        prompt->answers = {Answer::Yes};
        editor->deleteSite();
        QCOMPARE(prompt->last().title, QStringLiteral("Delete Record"));
        QCOMPARE(prompt->last().text, question);
        QCOMPARE(prompt->last().buttons, Prompt::Buttons::YesNoDefaultNo);
        QVERIFY(!column(db(), deletedId, "ID").isValid());
        QCOMPARE(host->pages().count(), 3);
        QCOMPARE(host->pages().position(), position);
        QCOMPARE(host->pages().currentId(), qint64(shownId));
        QCOMPARE(editor->text(E::ID), QString::number(shownId));
        QCOMPARE(host->tocReturns, 0);
    }

    void delete_onlySiteReturnsToToc()
    {
        db().execute(QStringLiteral("INSERT INTO Records (Name, Area) VALUES ('Alone', 'Lonely')"));
        show(QStringLiteral("Lonely"));
        prompt->answers = {Answer::Yes};
        editor->deleteSite();
        QCOMPARE(host->tocReturns, 1);
        QCOMPARE(host->pages().count(), 0);
        QCOMPARE(siteCount(), 20);
    }

    // The question names the site and what goes with it; Enter (no answer given) keeps it.
    void delete_answeredNoKeepsSite()
    {
        for (int i = 0; i < 4; ++i)
            db().execute(QStringLiteral("INSERT INTO Log (SiteID, Buddy) VALUES (18, 'Ann')"));
        show(QStringLiteral("Carolinas"), 2);
        editor->deleteSite();
        QCOMPARE(prompt->last().text, QStringLiteral("Delete site 18, Papoose, with its 4 log entries?"));
        QCOMPARE(prompt->last().buttons, Prompt::Buttons::YesNoDefaultNo);
        QCOMPARE(siteCount(), 20);
        QCOMPARE(host->pages().count(), 4);
        QCOMPARE(host->pages().currentId(), qint64(18));
    }

    void keys_data()
    {
        QTest::addColumn<int>("field");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("action");
        QTest::addColumn<QString>("insert");
        QTest::addColumn<int>("beeps");

        const int accept = E::KeyVerdict::Accept, reject = E::KeyVerdict::Reject, next = E::KeyVerdict::MoveNext;
        QTest::newRow("Name apostrophe") << int(E::Name) << int(Qt::Key_Apostrophe) << "'" << reject << "" << 1;
        QTest::newRow("Name #") << int(E::Name) << int(Qt::Key_NumberSign) << "#" << reject << "" << 1;
        QTest::newRow("Name letter") << int(E::Name) << int(Qt::Key_A) << "a" << accept << "" << 0;
        QTest::newRow("Name Enter") << int(E::Name) << int(Qt::Key_Return) << "\r" << next << "" << 0;
        QTest::newRow("TD1 digit") << int(E::TD1) << int(Qt::Key_5) << "5" << accept << "" << 0;
        QTest::newRow("TD2 period") << int(E::TD2) << int(Qt::Key_Period) << "." << accept << "" << 0;
        QTest::newRow("TD1 letter") << int(E::TD1) << int(Qt::Key_A) << "a" << reject << "" << 1;
        QTest::newRow("TD1 minus") << int(E::TD1) << int(Qt::Key_Minus) << "-" << reject << "" << 1;
        QTest::newRow("LAT anything") << int(E::LAT) << int(Qt::Key_N) << "N" << accept << "" << 0;
        QTest::newRow("L1 upper-cased") << int(E::L1) << int(Qt::Key_S) << "s" << accept << "S" << 0;
        QTest::newRow("Notes keeps Enter") << int(E::Notes) << int(Qt::Key_Return) << "\r" << accept << "" << 0;
        QTest::newRow("Depth Enter") << int(E::Depth) << int(Qt::Key_Enter) << "\r" << next << "" << 0;
        QTest::newRow("Region Enter") << int(E::Region) << int(Qt::Key_Return) << "\r" << next << "" << 0;
    }

    void keys()
    {
        QFETCH(int, field);
        QFETCH(int, key);
        QFETCH(QString, text);
        QFETCH(int, action);
        QFETCH(QString, insert);
        QFETCH(int, beeps);

        show(QStringLiteral("Gulf - Panhandle"));
        const E::KeyVerdict v = editor->keyPress(field, key, text);
        QCOMPARE(int(v.action), action);
        QCOMPARE(v.text, insert);
        QCOMPARE(prompt->beeps, beeps);
        QVERIFY(prompt->shown.isEmpty());
        QVERIFY(!editor->pending()); // judging a key changes nothing
    }

    // Typing in a grouping field asks before a grouping edit starts; the pickers
    // then carry the change to the stored site.
    void groupingChange()
    {
        show(QStringLiteral("Carolinas"), 2);
        prompt->answers = {Answer::No};
        QCOMPARE(editor->keyPress(E::Area, Qt::Key_X, "x").action, E::KeyVerdict::Reject);
        QCOMPARE(prompt->last().title, QStringLiteral("Change Region, Area, Rating, or Type?"));
        QVERIFY(!editor->pending());

        prompt->answers = {Answer::Yes};
        editor->clickGroupingField(E::Region);
        QCOMPARE(prompt->last().title, QStringLiteral("Change Region, Area, Site Type or Type?"));
        QVERIFY(editor->groupingEdit());
        QVERIFY(editor->recordDirty());
        QVERIFY(fx->addMode);
        QCOMPARE(editor->pickerText(0), QStringLiteral("Carolinas"));

        editor->choosePickerItem(0, QStringLiteral("Florida Keys"));
        QCOMPARE(editor->text(E::Region), QStringLiteral("Florida Keys"));
        editor->setPickerText(2, QString());
        QVERIFY(editor->save());
        QCOMPARE(column(db(), 18, "Area").toString(), QStringLiteral("Florida Keys"));
        QVERIFY(column(db(), 18, "SubCat").isNull());
        QVERIFY(!fx->addMode);
        QVERIFY(!editor->pending());
        QCOMPARE(host->pages().count(), 4);
        QCOMPARE(siteCount(), 20);
    }

    // The Area picker of a new site or a grouping change lists the Areas of the
    // Region in the Region picker, whether picked or typed.
    void areaPickerFollowsRegion()
    {
        show(QStringLiteral("Carolinas"));
        QSignalSpy changed(editor.get(), &SiteEditor::areaListChanged);
        editor->add();
        QCOMPARE(editor->pickerItems(E::Area), (QStringList{"Cape Hatteras", "Morehead City"}));
        editor->choosePickerItem(E::Region, QStringLiteral("Florida Keys"));
        QCOMPARE(editor->pickerItems(E::Area), (QStringList{"Key Largo", "Key West", "Marathon"}));
        editor->setPickerText(E::Region, QStringLiteral("gulf - panhandle"));
        QCOMPARE(editor->pickerItems(E::Area), (QStringList{"Destin", "Panama City", "Pensacola"}));
        editor->setPickerText(E::Region, QStringLiteral("A New Region"));
        QVERIFY(editor->pickerItems(E::Area).isEmpty());
        QCOMPARE(changed.size(), 4);
        editor->cancel();
        show(QStringLiteral("Florida Keys"));
        editor->startGroupingEdit();
        QCOMPARE(editor->pickerItems(E::Area), (QStringList{"Key Largo", "Key West", "Marathon"}));
    }

    void positionCheckOnLeaving_data()
    {
        QTest::addColumn<int>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("LAT two periods") << int(E::LAT) << "12 34.1.2" << false;
        QTest::newRow("LAT one period") << int(E::LAT) << "12 34.123" << true;
        QTest::newRow("LON two periods") << int(E::LON) << "81.56.5" << false;
        QTest::newRow("Name is not checked") << int(E::Name) << "1.2.3" << true;
    }

    void positionCheckOnLeaving()
    {
        QFETCH(int, field);
        QFETCH(QString, text);
        QFETCH(bool, accepted);
        QCOMPARE(editor->leaveField(field, text), accepted);
        QCOMPARE(prompt->beeps, accepted ? 0 : 1);
        if (!accepted) {
            QCOMPARE(prompt->last().title, QStringLiteral("Lat/Lon Input Error"));
            QCOMPARE(prompt->last().icon, Prompt::Icon::Information);
        }
    }

    void unitPick()
    {
        show(QStringLiteral("Carolinas"));
        QCOMPARE(editor->unitText(E::DepthUnit), QStringLiteral("Feet"));
        editor->pickUnit(E::DepthUnit, QString());
        QVERIFY(!editor->pending());
        editor->pickUnit(E::DepthUnit, QStringLiteral("Meters"));
        QVERIFY(editor->recordDirty());
        QVERIFY(editor->save());
        QCOMPARE(column(db(), 17, "DepthType").toString(), QStringLiteral("Meters"));
        QCOMPARE(editor->text(E::DepthType), QStringLiteral("Meters"));
    }

    void symbols()
    {
        // A dropped symbol is stored as PNG with its number.
        show(QStringLiteral("Carolinas"));
        QImage picture(16, 16, QImage::Format_RGB32);
        picture.fill(Qt::red);
        editor->dropSymbol(1, 7, picture);
        QVERIFY(editor->recordDirty());
        QVERIFY(editor->save());
        QCOMPARE(column(db(), 17, "Sym2").toInt(), 7);
        QVERIFY(column(db(), 17, "Symbol2").toByteArray().startsWith("\x89PNG"));

        // A site naming symbol 5 without its picture gets the program folder's symbol5.bmp.
        QImage bmp(8, 8, QImage::Format_RGB32);
        bmp.fill(Qt::blue);
        QVERIFY(bmp.save(fx->folder.file(QStringLiteral("symbol5.bmp")), "BMP"));
        db().execute(QStringLiteral("UPDATE Records SET Sym1 = 5, Symbol1 = NULL WHERE ID = 3"));
        show(QStringLiteral("Gulf - Panhandle"), 3);
        QVERIFY(!editor->pending());
        const QByteArray stored = column(db(), 3, "Symbol1").toByteArray();
        QVERIFY(stored.startsWith("\x89PNG"));
        QCOMPARE(QImage::fromData(stored).pixelColor(0, 0), QColor(Qt::blue));
        QCOMPARE(editor->symbolPicture(0), stored);
    }
};

QTEST_GUILESS_MAIN(TestSiteEditor)
#include "tst_site_editor.moc"

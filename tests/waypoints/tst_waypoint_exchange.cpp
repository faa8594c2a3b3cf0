// The waypoint commands with the scripted prompt and wait window on a copy of
// the sample Book: the exports' checks, prompts, files and messages, and the
// imports' file checks, counters, Cancel and messages.
#include "book/book_file.h"
#include "book/sites.h"
#include "platform/folders.h"
#include "platform/settings.h"
#include "support/book_fixture.h"
#include "waypoints/waypoint_exchange.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace kelpo;

namespace {

// The Carolinas tab of the sample Book: sites 17 to 20, site 20 without a position.
NotebookTab carolinas() { return {true, QStringLiteral("Carolinas"), {17, 18, 19, 20}}; }

QStringList fileLines(const QString &path)
{
    QString text = QString::fromLatin1(test::ReadFile(path));
    if (text.endsWith("\r\n"))
        text.chop(2);
    return text.split("\r\n");
}

qint64 importSites(Database &db)
{
    return db.scalar("SELECT count(*) FROM Records WHERE Area = 'Import'").toLongLong();
}

struct Exchange {
    test::BookFixture fx;
    ExchangeMemory memory;
    std::unique_ptr<WaypointExchange> exchange;
    Exchange()
    {
        fx.folder.copyShipped(book::kTemplateFile);
        fx.openShipped(book::kSampleBook);
        exchange = std::make_unique<WaypointExchange>(fx.context(), fx.book(), memory);
    }
    WaypointExchange *operator->() { return exchange.get(); }
    QString file(const QString &name) const { return fx.folder.file(name); }
    // The answer to the next save dialog: the file in the test's folder.
    QString saveAs(const QString &name)
    {
        fx.prompt.files << file(name);
        return file(name);
    }
};

} // namespace

class TestWaypointExchange : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() { EventPump::setDefaultInterval(0); }
    void cleanupTestCase() { EventPump::setDefaultInterval(50); }

    // Every export needs a site page; the route command says "route".
    void notOnSitePage_data()
    {
        QTest::addColumn<int>("command"); // 0 PCX5 waypoints, 1 GPX waypoints, 2 the list's check for a route
        QTest::addColumn<QString>("second");
        QTest::newRow("PCX5 waypoints") << 0 << "attempting to export waypoints.";
        QTest::newRow("GPX waypoints") << 1 << "attempting to export waypoints.";
        QTest::newRow("route") << 2 << "attempting to export route.";
    }
    void notOnSitePage()
    {
        QFETCH(int, command);
        QFETCH(QString, second);
        Exchange x;
        const NotebookTab toc{false, {}, {}};
        const QString written = command == 0   ? x->ExportPcxWaypoints(toc)
                                : command == 1 ? x->ExportGpxWaypoints(toc)
                                               : QString(x->checkSitePage(toc, true) ? "checked" : "");
        QVERIFY(written.isEmpty());
        QCOMPARE(x.fx.prompt.shown.size(), 1);
        QCOMPARE(x.fx.prompt.last().title, QString("Not on A Site Page"));
        QCOMPARE(x.fx.prompt.last().text, "You must be on a Site Page before\n" + second);
        QCOMPARE(x.fx.prompt.last().icon, Prompt::Icon::Information);
        QCOMPARE(x.fx.prompt.beeps, 1);
        QVERIFY(x.fx.prompt.dialogTitles.isEmpty());
        QVERIFY(x.fx.wait.headlines.isEmpty());
    }

    // The version prompt: asked only while none is stored; the answer is
    // stored with its "PCX"; an empty answer stops before any file exists.
    void versionPrompt_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QStringList>("answers");
        QTest::addColumn<QString>("line3"); // empty: nothing written
        QTest::newRow("default answer") << "" << QStringList{"5 2.09"} << "I  PCX5 2.09";
        QTest::newRow("6 1.00") << "" << QStringList{" 6 1.00 "} << "I  PCX6 1.00";
        QTest::newRow("cancelled") << "" << QStringList{} << "";
        QTest::newRow("stored, not asked") << "PCX5 2.12" << QStringList{} << "I  PCX5 2.12";
        QTest::newRow("stored FAILED asks") << "FAILED " << QStringList{"5 2.09"} << "I  PCX5 2.09";
    }
    void versionPrompt()
    {
        QFETCH(QString, stored);
        QFETCH(QStringList, answers);
        QFETCH(QString, line3);
        Exchange x;
        if (!stored.isEmpty())
            SavePCX(stored);
        x.fx.prompt.inputs = answers;
        x.saveAs("Carolina.WPT");
        const QString path = x->ExportPcxWaypoints(carolinas());
        QCOMPARE(x.fx.prompt.dialogTitles.contains("Verion Number Required"), !stored.startsWith("PCX"));
        if (line3.isEmpty()) {
            QVERIFY(path.isEmpty());
            QCOMPARE(x.fx.prompt.last().text, QString("Can't Proceed without vital data."));
            QCOMPARE(x.fx.prompt.dialogTitles, QStringList{"Version Number Required"});
            QVERIFY(!QFile::exists(x.file("Carolina.WPT")));
            QVERIFY(x.fx.wait.headlines.isEmpty());
            QCOMPARE(LoadPcxVersion(), QString());
            return;
        }
        QCOMPARE(path, x.file("Carolina.WPT"));
        QCOMPARE(fileLines(path).at(2), line3);
        QCOMPARE(LoadPcxVersion(), line3.mid(3));
        // Later exports reuse it without asking; track files keep PCX5 2.09.
        x.fx.prompt.dialogTitles.clear();
        x.saveAs("Carolina.TRK");
        const QString track = x->ExportPcxTrack("Carolinas", {17, 18});
        QCOMPARE(fileLines(track).at(2), QString("I  PCX5 2.09"));
        QCOMPARE(x.fx.prompt.dialogTitles, QStringList{"Export Track as PCX5"});
    }

    // The waypoint file of a tab: every site with a position in the tab's
    // order, the wait window's lines, and the message naming the path.
    void waypointFile()
    {
        Exchange x;
        SavePCX("PCX5 2.09");
        x.saveAs("Carolina.WPT");
        const QString path = x->ExportPcxWaypoints({true, "Carolinas", {19, 17, 18, 20}});
        QCOMPARE(path, x.file("Carolina.WPT"));
        const QStringList lines = fileLines(path);
        QCOMPARE(lines.size(), 14);
        QVERIFY(lines[10].startsWith("H  IDNT"));
        QVERIFY(lines[11].startsWith("W  001WPT N3505.4000  W07520.1000"));
        QCOMPARE(lines[11].mid(60, 16), QString("DIAMOND SHOALS S"));
        QVERIFY(lines[12].startsWith("W  002WPT N3421.9300  W07646.2100"));
        QVERIFY(lines[13].startsWith("W  003WPT N3408.3000  W07638.7600"));
        QCOMPARE(x.fx.wait.headlines, QStringList{"Exporting waypoints data.  Please Wait, This may take a while."});
        QCOMPARE(x.fx.wait.progress.last(), QString("Records Processed: 4"));
        QVERIFY(!x.fx.wait.visible);
        QCOMPARE(x.fx.prompt.last().text, "Export Waypoint file created at\n" + QDir::toNativeSeparators(path) +
                                              "\n1 site without a readable position was left out.");
        QVERIFY(x.fx.prompt.busyShown > 0);

        // A second export of the tab replaces the file; an empty tab writes the header alone.
        x.saveAs("Carolina.WPT");
        QCOMPARE(x->ExportPcxWaypoints({true, "Carolinas", {}}), path);
        QCOMPARE(fileLines(path).size(), 11);
        QCOMPARE(x.fx.prompt.last().text, "Export Waypoint file created at\n" + QDir::toNativeSeparators(path));
    }

    // Track and route files hold the list's sites in the list's order; a site
    // gone from the Book is passed over. The route asks its number and name.
    void listFiles_data()
    {
        QTest::addColumn<bool>("route");
        QTest::addColumn<QStringList>("answers");
        QTest::addColumn<QString>("routeLine"); // empty: nothing written (route)
        QTest::addColumn<QString>("message");
        QTest::newRow("track") << false << QStringList{} << ""
                               << "Export Track file created at";
        QTest::newRow("route 19, 16 characters")
            << true << QStringList{"19", "Reef Run, Long N"} << "R  19 Reef Run, Long N"
            << "Export Route file created at";
        QTest::newRow("route 3") << true << QStringList{"3", "Reef Run"} << "R  03 Reef Run"
                                 << "Export Route file created at";
        QTest::newRow("route number cancelled") << true << QStringList{} << ""
                                                << "Can't Proceed without vital data.";
        QTest::newRow("route name cancelled") << true << QStringList{"3"} << ""
                                              << "Can't Proceed without vital data.";
    }
    void listFiles()
    {
        QFETCH(bool, route);
        QFETCH(QStringList, answers);
        QFETCH(QString, routeLine);
        QFETCH(QString, message);
        Exchange x;
        SavePCX("PCX5 2.09");
        x.fx.prompt.inputs = answers;
        x.saveAs(route ? "Carolina.RTE" : "Carolina.TRK");
        const std::vector<qint64> ids{18, 999, 17, 19};
        const QString path = route ? x->ExportPcxRoute("Carolinas", ids) : x->ExportPcxTrack("Carolinas", ids);
        QVERIFY(x.fx.prompt.last().text.startsWith(message));
        if (route && routeLine.isEmpty()) {
            QVERIFY(path.isEmpty());
            QVERIFY(!QFile::exists(x.file("Carolina.RTE")));
            return;
        }
        QCOMPARE(path, x.file(route ? "Carolina.RTE" : "Carolina.TRK"));
        QStringList lines = fileLines(path);
        if (route) {
            QCOMPARE(x.fx.prompt.dialogTitles, QStringList({"Route Number", "Route Name", "Export Route as PCX5"}));
            QCOMPARE(lines[10], routeLine);
            QCOMPARE(lines.size(), 16);
            QVERIFY(lines[13].startsWith("W  18     N3408.3000"));
            QVERIFY(lines[14].startsWith("W  17     N3421.9300"));
            QVERIFY(lines[15].startsWith("W  19     N3505.4000"));
        } else {
            QCOMPARE(lines.size(), 14);
            QVERIFY(lines[11].startsWith("T  N3408.3000  W07638.7600"));
            QVERIFY(lines[12].startsWith("T  N3421.9300"));
            QVERIFY(lines[13].startsWith("T  N3505.4000"));
        }
    }

    // Every PCX5 export asks where to write with a save dialog: it starts in
    // the user's documents folder (else home), then in the folder used last,
    // with the tab's name trimmed; the kind's extension is added to a name
    // without one; Cancel writes nothing; a file that cannot be written is
    // reported as a failure.
    void pcxSaveDialog()
    {
        Exchange x;
        SavePCX("PCX5 2.09");
        const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        const QString start = QFileInfo(documents).isDir() ? documents : QDir::homePath();
        QTemporaryDir out;
        x.fx.prompt.files << out.filePath("keys");
        const QString path = x->ExportPcxWaypoints({true, "Florida Keys", {17, 18}});
        QCOMPARE(path, out.filePath("keys.WPT"));
        QCOMPARE(x.fx.prompt.dialogTitles, QStringList{"Export Waypoints as PCX5"});
        QCOMPARE(x.fx.prompt.dialogFolders, QStringList{start + "/Florida.WPT"});
        QCOMPARE(fileLines(path).size(), 13);
        QVERIFY(x.fx.prompt.last().text.contains(QDir::toNativeSeparators(path)));
        QVERIFY(!QFile::exists(x.file("Florida .WPT")) && !QFile::exists(x.file("Florida.WPT")));

        // The next dialog starts where the last file went; so does an import's.
        x.fx.prompt.files << out.filePath("run.trk");
        QCOMPARE(x->ExportPcxTrack("Florida Keys", {17, 18}), out.filePath("run.trk"));
        QCOMPARE(x.fx.prompt.dialogFolders.last(), out.path() + "/Florida.TRK");
        x.fx.prompt.files << out.filePath("run.trk");
        QVERIFY(x->ImportPcxTrack().ran);
        QCOMPARE(x.fx.prompt.dialogFolders.last(), out.path());

        // Cancel: nothing written, nothing said.
        x.fx.prompt.clear();
        QVERIFY(x->ExportPcxWaypoints(carolinas()).isEmpty());
        QVERIFY(x.fx.prompt.shown.isEmpty());
        QVERIFY(!QFile::exists(out.filePath("Carolina.WPT")));

        // A folder where the file should be: nothing claims it was created.
        QVERIFY(QDir(out.path()).mkdir("Carolina.TRK"));
        x.fx.prompt.files << out.filePath("Carolina.TRK");
        QVERIFY(x->ExportPcxTrack("Carolinas", {17, 18}).isEmpty());
        QCOMPARE(x.fx.prompt.shown.size(), 1);
        QCOMPARE(x.fx.prompt.last().title, QString("Export Failed"));
        QCOMPARE(x.fx.prompt.last().icon, Prompt::Icon::Critical);
        QVERIFY(x.fx.prompt.last().text.contains(out.filePath("Carolina.TRK")));
        QVERIFY(!x.fx.wait.visible);
    }

    // The route prompts hold what they say: a number from 0 to 19 and a name
    // of up to 16 characters, asked again (with what was typed) until they do.
    void routePrompts()
    {
        Exchange x;
        SavePCX("PCX5 2.09");
        x.fx.prompt.inputs = QStringList{"25", "7", "Twenty six characters long", "Reef Run"};
        x.saveAs("Carolina.RTE");
        const QString path = x->ExportPcxRoute("Carolinas", {17, 18});
        QCOMPARE(path, x.file("Carolina.RTE"));
        QCOMPARE(x.fx.prompt.inputTexts,
                 (QStringList{"Enter route number (0-19):", "Enter route number (0-19):",
                              "Enter route Name (up to 16 characters):", "Enter route Name (up to 16 characters):"}));
        QCOMPARE(x.fx.prompt.inputDefaults, (QStringList{"0", "25", "Carolinas", "Twenty six characters long"}));
        QCOMPARE(x.fx.prompt.shown.size(), 3);
        QCOMPARE(x.fx.prompt.shown[0].text, QString("The route number must be a whole number from 0 to 19."));
        QCOMPARE(x.fx.prompt.shown[0].title, QString("Route Number"));
        QCOMPARE(x.fx.prompt.shown[1].text,
                 QString("The route name can hold at most 16 characters; \"Twenty six characters long\" has 26."));
        QCOMPARE(x.fx.prompt.shown[1].icon, Prompt::Icon::Warning);
        QCOMPARE(fileLines(path).at(10), QString("R  07 Reef Run"));
    }

    // A file written by each export is read back into "Import" by the import of
    // its kind, with the dialog's title and filter, the counter and the message.
    void importBack_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<QString>("headline");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("area");
        QTest::newRow("waypoints") << int(PcxKind::Waypoint) << "Select a Waypoint file to Import"
                                   << "Importing waypoint data.  Please wait, this may take a while."
                                   << "Loaded 3 waypoints into Import tab!"
                                   << "Waypoint";
        QTest::newRow("track") << int(PcxKind::Track) << "Select a Track file to Import"
                               << "Importing track data.  Please Wait, This may take a while."
                               << "Loaded 3 waypoints in track to Import tab!"
                               << "Track";
        QTest::newRow("route") << int(PcxKind::Route) << "Select a Route file to Import"
                               << "Importing route data.  Please Wait, This may take a while."
                               << "Loaded 3 waypoints in route to Import tab!"
                               << "Reef Run";
    }
    void importBack()
    {
        QFETCH(int, kind);
        QFETCH(QString, dialog);
        QFETCH(QString, headline);
        QFETCH(QString, message);
        QFETCH(QString, area);
        Exchange x;
        SavePCX("PCX5 2.09");
        x.fx.prompt.inputs = QStringList{"3", "Reef Run"};
        x.saveAs("Carolina.pcx");
        const std::vector<qint64> ids{17, 18, 19, 20};
        const QString path = kind == int(PcxKind::Waypoint) ? x->ExportPcxWaypoints(carolinas())
                             : kind == int(PcxKind::Track)  ? x->ExportPcxTrack("Carolinas", ids)
                                                            : x->ExportPcxRoute("Carolinas", ids);
        QVERIFY(!path.isEmpty());
        x.fx.prompt.clear();
        x.fx.prompt.dialogTitles.clear();
        x.fx.wait.headlines.clear();
        x.fx.wait.progress.clear();

        int messagesWhenShown = -1;
        ImportOutcome told;
        x->onImported = [&](const ImportOutcome &o) {
            messagesWhenShown = int(x.fx.prompt.shown.size());
            told = o;
        };
        x.fx.prompt.files << path;
        const ImportOutcome outcome = kind == int(PcxKind::Waypoint) ? x->ImportPcxWaypoints()
                                      : kind == int(PcxKind::Track)  ? x->ImportPcxTrack()
                                                                     : x->ImportPcxRoute();
        QCOMPARE(x.fx.prompt.dialogTitles, QStringList{dialog});
        QCOMPARE(x.fx.prompt.dialogFolders.last(), x.fx.folder.path()); // where the export went
        QVERIFY(outcome.ran);
        QCOMPARE(outcome.added, 3);
        QVERIFY(outcome.groupingsAdded);
        QCOMPARE(told.added, 3);
        QCOMPARE(messagesWhenShown, 0); // the notebook shows them before the message
        QCOMPARE(x.fx.wait.headlines, QStringList{headline});
        QVERIFY(x.fx.wait.progress.contains("Records Processed: 3"));
        QCOMPARE(x.fx.wait.progress.last(), QString("Cleaning up..."));
        QVERIFY(!x.fx.wait.visible);
        QCOMPARE(x.fx.prompt.last().text, message);
        QCOMPARE(importSites(x.fx.book()), 3);
        QCOMPARE(x.fx.book()
                     .scalar("SELECT count(*) FROM Records WHERE Area = 'Import' AND Category = ?", {area})
                     .toLongLong(),
                 3);

        // The same file again: three more sites, no new groupings.
        x.fx.prompt.files << path;
        const ImportOutcome again = kind == int(PcxKind::Waypoint) ? x->ImportPcxWaypoints()
                                    : kind == int(PcxKind::Track)  ? x->ImportPcxTrack()
                                                                   : x->ImportPcxRoute();
        QCOMPARE(again.added, 3);
        QVERIFY(!again.groupingsAdded);
        QCOMPARE(importSites(x.fx.book()), 6);
        // The notebook is still refreshed: the groupings added earlier in this
        // run may not be in its lists yet. A run that added none refreshes nothing.
        QVERIFY(outcome.refreshNotebook);
        QVERIFY(again.refreshNotebook);
        ExchangeMemory fresh;
        WaypointExchange later(x.fx.context(), x.fx.book(), fresh);
        x.fx.prompt.files << path;
        const ImportOutcome third = kind == int(PcxKind::Waypoint) ? later.ImportPcxWaypoints()
                                    : kind == int(PcxKind::Track)  ? later.ImportPcxTrack()
                                                                   : later.ImportPcxRoute();
        QCOMPARE(third.added, 3);
        QVERIFY(!third.refreshNotebook);
    }

    // Files the import refuses add nothing: another extension, a file that is
    // not a PCX5 file of the documented layout, a cancelled dialog.
    void importRefused_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("title"); // empty: nothing shown
        QTest::newRow("cancelled dialog") << "" << QByteArray() << "";
        QTest::newRow("not PCX5") << "sites.WPT" << QByteArray("Waypoints of the Keys\r\n") << "Exiting Procedure";
        QTest::newRow("all files, GPX") << "sites.gpx" << QByteArray("<gpx/>") << "Exiting Procedure";
        QTest::newRow("header only") << "empty.WPT" << QByteArray("\r\nH  SOFTWARE NAME & VERSION\r\nI  PCX5 2.09\r\n")
                                     << "";
        QTest::newRow("bad position") << "bad.WPT"
                                      << QByteArray("W  001WPT X2620.5000  W08156.5000  05-Jan-98 14:05:00 -9999 "
                                                    "A\r\n")
                                      << "Exiting Procedure";
    }
    void importRefused()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, title);
        Exchange x;
        if (!name.isEmpty()) {
            test::WriteFile(x.file(name), bytes);
            x.fx.prompt.files << x.file(name);
        }
        const ImportOutcome outcome = x->ImportPcxWaypoints();
        QVERIFY(!outcome.ran);
        QCOMPARE(importSites(x.fx.book()), 0);
        QCOMPARE(x.fx.book().scalar("SELECT count(*) FROM Area WHERE Area = 'Import'").toInt(), 0);
        QVERIFY(!x.fx.wait.visible);
        if (title.isEmpty() && name.isEmpty()) {
            QVERIFY(x.fx.prompt.shown.isEmpty());
            return;
        }
        if (title.isEmpty()) { // a file without waypoint lines says so
            QCOMPARE(x.fx.prompt.shown.size(), 1);
            QVERIFY2(x.fx.prompt.last().text.contains("holds no waypoint lines"), qPrintable(x.fx.prompt.last().text));
            QCOMPARE(x.fx.prompt.last().icon, Prompt::Icon::Information);
            return;
        }
        QCOMPARE(x.fx.prompt.last().title, title);
        QCOMPARE(x.fx.prompt.last().icon, Prompt::Icon::Critical);
        if (name != "bad.WPT")
            QCOMPARE(x.fx.prompt.last().text,
                     "Required File not provided.\n" + name + " is not a PCX5 waypoint, track or route file.");
        else
            QVERIFY(x.fx.prompt.last().text.contains(name));
    }

    // A PCX5 file is read by what it holds, whatever its name and whichever
    // command chose it; a file of several kinds asks which to import, with
    // their counts, the command's kind marked.
    void importByContent_data()
    {
        QTest::addColumn<QString>("fixture");
        QTest::addColumn<int>("command");
        QTest::addColumn<QList<int>>("answer"); // the kinds picked; empty: no question asked
        QTest::addColumn<QStringList>("areas");
        QTest::addColumn<QString>("message");
        const QStringList three{"Waypoint", "Waypoint", "Waypoint"};
        QTest::newRow("waypoints named .pcx, chosen as a track")
            << "idents.wpt" << int(PcxKind::Track) << QList<int>{} << three << "Loaded  3 waypoints into Import tab!";
        QTest::newRow("UTF-16") << "utf16.wpt" << int(PcxKind::Waypoint) << QList<int>{} << three
                                << "Loaded  3 waypoints into Import tab!";
        QTest::newRow("a track chosen as waypoints")
            << "dms.trk" << int(PcxKind::Waypoint) << QList<int>{} << QStringList{"Track", "Track", "Track"}
            << "Loaded  3 waypoints in track to Import tab!";
        QTest::newRow("several kinds, the route") << "mixed.pcx" << int(PcxKind::Route) << QList<int>{1}
                                                  << QStringList{"OUT AND BACK", "OUT AND BACK", "OUT AND BACK"}
                                                  << "Loaded  3 waypoints in route to Import tab!";
        QTest::newRow("several kinds, all")
            << "mixed.pcx" << int(PcxKind::Waypoint) << QList<int>{0, 1, 2}
            << QStringList{"Waypoint", "Waypoint", "OUT AND BACK", "OUT AND BACK", "OUT AND BACK",
                           "Track",    "Track",    "Track",        "Track"}
            << "Loaded  9 waypoints into Import tab!";
        QTest::newRow("several kinds, cancelled")
            << "mixed.pcx" << int(PcxKind::Waypoint) << QList<int>{-1} << QStringList{} << "";
    }
    void importByContent()
    {
        QFETCH(QString, fixture);
        QFETCH(int, command);
        QFETCH(QList<int>, answer);
        QFETCH(QStringList, areas);
        QFETCH(QString, message);
        Exchange x;
        const QString path = x.file("mm.pcx");
        QVERIFY(QFile::copy(QStringLiteral(KELPO_SOURCE_DIR "/tests/waypoints/pcx5/") + fixture, path));
        x.fx.prompt.files << path;
        if (!answer.isEmpty())
            x.fx.prompt.chooseAnswers << (answer == QList<int>{-1} ? std::nullopt : std::optional(answer));
        const ImportOutcome outcome = command == int(PcxKind::Waypoint) ? x->ImportPcxWaypoints()
                                      : command == int(PcxKind::Track)  ? x->ImportPcxTrack()
                                                                        : x->ImportPcxRoute();
        QCOMPARE(x.fx.prompt.choices.size(), answer.isEmpty() ? 0 : 1);
        if (!answer.isEmpty()) {
            const auto &choice = x.fx.prompt.choices.first();
            QCOMPARE(choice.items, (QStringList{"Waypoints (2)", "Routes (1, 3 points)", "Track points (4)"}));
            QCOMPARE(choice.chosen, QList<int>{command == int(PcxKind::Route) ? 1 : 0});
            QVERIFY(choice.several);
            QVERIFY(choice.text.startsWith("mm.pcx holds more than one kind of point."));
        }
        QStringList seen;
        Statement st = x.fx.book().prepare("SELECT Category FROM Records WHERE Area = 'Import' ORDER BY ID");
        while (st.step())
            seen << st.value(0).toString();
        QCOMPARE(seen, areas);
        QCOMPARE(outcome.added, qint64(areas.size()));
        if (message.isEmpty())
            QVERIFY(x.fx.prompt.shown.isEmpty());
        else
            QCOMPARE(x.fx.prompt.last().text, message);
    }

    // Cancel in the wait window part-way: nothing is added, and the user is told.
    void importCancelled()
    {
        Exchange x;
        SavePCX("PCX5 2.09");
        x.saveAs("Carolina.WPT");
        const QString path = x->ExportPcxWaypoints(carolinas());
        x.fx.prompt.clear();
        x.fx.wait.progress.clear();
        x.fx.wait.cancelAfterLines = 2;
        x.fx.prompt.files << path;
        bool told = false;
        x->onImported = [&](const ImportOutcome &) { told = true; };
        const ImportOutcome outcome = x->ImportPcxWaypoints();
        QVERIFY(outcome.cancelled);
        QCOMPARE(outcome.added, 0);
        QVERIFY(!told);
        QCOMPARE(importSites(x.fx.book()), 0);
        QCOMPARE(x.fx.book().scalar("SELECT count(*) FROM Area WHERE Area = 'Import'").toInt(), 0);
        QCOMPARE(x.fx.prompt.last().text, QString("Import cancelled: nothing was added to the Book."));
        QVERIFY(!x.fx.wait.visible);
        QVERIFY(!x.fx.wait.cancelToken().requested());
    }

    // GPX exports ask for the file, starting in the folder used last (else the
    // home folder) with the caption's name; the route asks its name.
    void gpxExports()
    {
        Exchange x;
        QTemporaryDir out;
        x.fx.prompt.files << out.filePath("carolinas"); // no extension: .gpx is added
        const QString path = x->ExportGpxWaypoints(carolinas());
        QCOMPARE(path, out.filePath("carolinas.gpx"));
        const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        const QString start = QFileInfo(documents).isDir() ? documents : QDir::homePath();
        QCOMPARE(x.fx.prompt.dialogFolders, QStringList{start + "/Carolinas.gpx"});
        const QByteArray gpx = test::ReadFile(path);
        QCOMPARE(gpx.count("<wpt "), 3);
        QVERIFY(x.fx.prompt.last().text.startsWith("Export GPX Waypoint file created at\n"));

        x.fx.prompt.inputs << "Hatteras run";
        x.fx.prompt.files << out.filePath("run.gpx");
        QCOMPARE(x->ExportGpxList(GpxList::Route, "Carolinas", {19, 17}), out.filePath("run.gpx"));
        QCOMPARE(x.fx.prompt.dialogFolders.last(), out.path() + "/Carolinas.gpx");
        const QByteArray route = test::ReadFile(out.filePath("run.gpx"));
        QVERIFY(route.contains("<name>Hatteras run</name>"));
        QVERIFY(route.indexOf("Diamond Shoals Spot") < route.indexOf("U-352"));

        // An empty route name stops; a cancelled save dialog writes nothing.
        x.fx.prompt.clear();
        QVERIFY(x->ExportGpxList(GpxList::Route, "Carolinas", {19, 17}).isEmpty());
        QCOMPARE(x.fx.prompt.last().text, QString("Can't Proceed without vital data."));
        x.fx.prompt.clear();
        QVERIFY(x->ExportGpxList(GpxList::Track, "Carolinas", {19, 17}).isEmpty());
        QVERIFY(x.fx.prompt.shown.isEmpty());
    }

    // A GPX file of waypoints and a route comes back into "Import"; a file
    // that is not GPX is refused; Cancel adds nothing.
    void gpxImport()
    {
        Exchange x;
        QTemporaryDir out;
        x.fx.prompt.files << out.filePath("wpts.gpx");
        QVERIFY(!x->ExportGpxWaypoints(carolinas()).isEmpty());
        x.fx.prompt.inputs << "Hatteras run";
        x.fx.prompt.files << out.filePath("run.gpx");
        QVERIFY(!x->ExportGpxList(GpxList::Route, "Carolinas", {19, 17}).isEmpty());
        x.fx.prompt.clear();
        x.fx.prompt.dialogFolders.clear();

        x.fx.prompt.files << out.filePath("wpts.gpx");
        ImportOutcome outcome = x->ImportGpx();
        QCOMPARE(x.fx.prompt.dialogFolders, QStringList{out.path()}); // the folder used last
        QVERIFY(outcome.ran);
        QCOMPARE(outcome.added, 3);
        QVERIFY(outcome.groupingsAdded);
        QCOMPARE(x.fx.prompt.last().text, QString("Loaded 3 waypoints into Import tab!"));
        x.fx.prompt.files << out.filePath("run.gpx");
        outcome = x->ImportGpx();
        QCOMPARE(outcome.added, 2);
        QCOMPARE(x.fx.book()
                     .scalar("SELECT count(*) FROM Records WHERE Area = 'Import' AND Category = 'Hatteras run'")
                     .toInt(),
                 2);
        QCOMPARE(importSites(x.fx.book()), 5);

        // Cancel part-way.
        x.fx.wait.cancelAfterLines = x.fx.wait.progress.size() + 1;
        x.fx.prompt.files << out.filePath("wpts.gpx");
        outcome = x->ImportGpx();
        QVERIFY(outcome.cancelled);
        QCOMPARE(importSites(x.fx.book()), 5);
        QCOMPARE(x.fx.prompt.last().text, QString("Import cancelled: nothing was added to the Book."));
        x.fx.wait.cancelAfterLines = -1;

        // A GPX file without points says so and adds nothing.
        test::WriteFile(out.filePath("none.gpx"), "<?xml version=\"1.0\"?>\n<gpx version=\"1.1\" creator=\"x\" "
                                                  "xmlns=\"http://www.topografix.com/GPX/1/1\"></gpx>\n");
        x.fx.prompt.files << out.filePath("none.gpx");
        QVERIFY(!x->ImportGpx().ran);
        QVERIFY2(x.fx.prompt.last().text.contains("holds no waypoints"), qPrintable(x.fx.prompt.last().text));
        QCOMPARE(importSites(x.fx.book()), 5);

        // A PCX5 file chosen through "All Files".
        SavePCX("PCX5 2.09");
        x.fx.prompt.files << out.filePath("c.WPT") << out.filePath("c.WPT");
        QVERIFY(!x->ExportPcxWaypoints(carolinas()).isEmpty());
        outcome = x->ImportGpx();
        QVERIFY(!outcome.ran);
        QCOMPARE(x.fx.prompt.last().text, QString("Required File not provided.\nc.WPT is not a GPX file."));
        QCOMPARE(x.fx.prompt.last().title, QString("Exiting Procedure"));
        QCOMPARE(importSites(x.fx.book()), 5);
    }

    // A GPX file of several kinds, or of tracks, asks what to import with the
    // counts (waypoints and routes marked); each track becomes an Area of its
    // own; nameless points are named by their description before their time.
    void gpxChoice()
    {
        Exchange x;
        const QString path = x.file("run.gpx");
        test::WriteFile(path, "<?xml version=\"1.0\"?>\n<gpx version=\"1.1\" creator=\"watch\" "
                              "xmlns=\"http://www.topografix.com/GPX/1/1\">\n"
                              "<wpt lat=\"25\" lon=\"-80\"><desc>Car park\nnear the ramp</desc></wpt>\n"
                              "<rte><name>Out</name><rtept lat=\"25\" lon=\"-80\"/><rtept lat=\"25.1\" "
                              "lon=\"-80\"><name>Turn</name></rtept></rte>\n"
                              "<trk><name>Morning</name><trkseg><trkpt lat=\"25\" lon=\"-80\">"
                              "<time>2024-05-01T12:00:00Z</time></trkpt><trkpt lat=\"25.01\" lon=\"-80\"/></trkseg>"
                              "</trk>\n<trk><trkseg><trkpt lat=\"25\" lon=\"-80.1\"/></trkseg></trk>\n"
                              "<trk><name>Morning</name><trkseg><trkpt lat=\"25\" lon=\"-80.2\"/>"
                              "<trkpt lat=\"25\" lon=\"-80.3\"/></trkseg></trk>\n</gpx>\n");
        auto areas = [&] {
            QStringList seen;
            Statement st =
                x.fx.book().prepare("SELECT Category || ':' || coalesce(Name, '') FROM Records WHERE Area = 'Import' "
                                    "ORDER BY ID");
            while (st.step())
                seen << st.value(0).toString();
            return seen;
        };

        // The default answer: waypoints and routes.
        x.fx.prompt.files << path;
        x.fx.prompt.chooseAnswers << QList<int>{0, 1};
        ImportOutcome outcome = x->ImportGpx();
        QCOMPARE(x.fx.prompt.choices.size(), 1);
        QCOMPARE(x.fx.prompt.choices[0].items, (QStringList{"Waypoints (1)", "Routes (1, 2 points)",
                                                            "Tracks (3, 5 points; each track an Area of its own)"}));
        QCOMPARE(x.fx.prompt.choices[0].chosen, (QList<int>{0, 1}));
        QCOMPARE(outcome.added, qint64(3));
        QCOMPARE(areas(), (QStringList{"Waypoint:Car park", "Out:", "Out:Turn"}));

        // The tracks alone: one Area each.
        x.fx.book().execute("DELETE FROM Records WHERE Area = 'Import'");
        x.fx.prompt.files << path;
        x.fx.prompt.chooseAnswers << QList<int>{2};
        outcome = x->ImportGpx();
        QCOMPARE(outcome.added, qint64(5));
        const QString at = QLocale::c().toString(QDateTime(QDate(2024, 5, 1), QTime(12, 0), Qt::UTC).toLocalTime(),
                                                 "dd-MMM-yy HH:mm:ss");
        QCOMPARE(areas(), (QStringList{"Morning:" + at, "Morning:", "Track:", "Morning 2:", "Morning 2:"}));
        QCOMPARE(x.fx.prompt.last().text, QString("Loaded  5 waypoints into Import tab!"));

        // Cancel: nothing.
        x.fx.prompt.files << path;
        outcome = x->ImportGpx();
        QVERIFY(!outcome.ran);
        QCOMPARE(importSites(x.fx.book()), 5);

        // A file of one track asks too, the track marked.
        test::WriteFile(x.file("one.gpx"), "<gpx version=\"1.1\" creator=\"watch\" "
                                           "xmlns=\"http://www.topografix.com/GPX/1/1\"><trk><trkseg>"
                                           "<trkpt lat=\"25\" lon=\"-80\"/></trkseg></trk></gpx>");
        x.fx.prompt.files << x.file("one.gpx");
        x.fx.prompt.chooseAnswers << QList<int>{0};
        QCOMPARE(x->ImportGpx().added, qint64(1));
        QCOMPARE(x.fx.prompt.choices.last().items, QStringList{"Tracks (1, 1 points; each track an Area of its own)"});
        QCOMPARE(x.fx.prompt.choices.last().chosen, QList<int>{0});
    }

    // A text longer than Kelpo keeps is cut, and the message says so.
    void gpxLongTexts()
    {
        Exchange x;
        const QString path = x.file("long.gpx");
        test::WriteFile(path, "<gpx version=\"1.1\" creator=\"x\" xmlns=\"http://www.topografix.com/GPX/1/1\">"
                              "<wpt lat=\"25\" lon=\"-80\"><name>" +
                                  QByteArray(5 << 20, 'n') + "</name><desc>" + QByteArray(100000, 'd') +
                                  "</desc></wpt></gpx>");
        x.fx.prompt.files << path;
        QCOMPARE(x->ImportGpx().added, qint64(1));
        QCOMPARE(x.fx.prompt.last().text, QString("Loaded  1 waypoints into Import tab!\n2 texts longer than Kelpo "
                                                  "keeps were cut (names to 80 characters, notes to 65,535)."));
        QCOMPARE(x.fx.book().scalar("SELECT length(Name) FROM Records WHERE Area = 'Import'").toInt(), 80);
        const QString notes = x.fx.book().scalar("SELECT Notes FROM Records WHERE Area = 'Import'").toString();
        QCOMPARE(notes.size(), 65535);
        QVERIFY(notes.contains("\r\nImported waypoint on "));
    }

    // The names of the files: the caption made safe, inside the folder.
    void gpxFileNames_data()
    {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("name");
        QTest::newRow("plain") << "Florida Keys"
                               << "Florida Keys.gpx";
        QTest::newRow("path") << "../../x"
                              << "_.._.._x.gpx";
        QTest::newRow("separators") << "a/b\\c:d"
                                    << "a_b_c_d.gpx";
        QTest::newRow("empty") << ""
                               << "_.gpx";
    }
    void gpxFileNames()
    {
        QFETCH(QString, caption);
        QFETCH(QString, name);
        QCOMPARE(WaypointExchange::gpxFileName(caption), name);
    }
};

QTEST_MAIN(TestWaypointExchange)
#include "tst_waypoint_exchange.moc"

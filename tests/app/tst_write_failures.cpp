// Every window that writes to the Book, against every way a write can fail
// that the user can act on: a read-only Book or folder, a Book locked by
// another program, a full disk, a disk that reports an error. The failure is
// said in plain words naming the Book, nothing of the change is in the Book,
// what was typed is still there, the program goes on (the scripted prompt
// fails the test when the error report ends it), and where the failure can
// pass, Retry stores the change.
#include "book/book_session.h"
#include "details/source_details.h"
#include "details/structure_details.h"
#include "logbook/log_controller.h"
#include "notebook/grouping_maintenance.h"
#include "notebook/site_editor.h"
#include "sketch/sketch_pad.h"
#include "support/book_fixture.h"
#include "support/fake_site_host.h"
#include "support/temp_book.h"
#include "support/write_faults.h"
#include "utilities/book_utilities.h"
#include "utilities/import_sites.h"
#include "waypoints/waypoint_exchange.h"

#include <QFile>
#include <QtTest>

#include <functional>
#include <memory>

using namespace kelpo;
using kelpo::test::BookFixture;
using kelpo::test::FakeSiteHost;
using kelpo::test::ScriptedPrompt;
using kelpo::test::WriteFaults;
using Answer = Prompt::Answer;

Q_DECLARE_METATYPE(kelpo::WriteFailure)

namespace {

const QString kTyped = QStringLiteral("Typed while the Book could not be written");

// One window's write, as the user makes it, and what the test looks at afterwards.
struct Window {
    std::function<void()> write;                   // the click that writes (answers its own questions)
    std::function<bool()> kept;                    // what was typed is still on the window, still to be saved
    std::function<bool()> stored;                  // the change is in the Book
    std::function<int()> ended = [] { return 0; }; // the window asked to end the program
};

int count(Database &db, const QString &sql, const QVariantList &params = {}) { return db.scalar(sql, params).toInt(); }

Window siteEditor(BookFixture &fx, const QString &what)
{
    auto host = std::make_shared<FakeSiteHost>(fx.book());
    auto editor = std::make_shared<SiteEditor>(fx.bookContext(), *host);
    auto ended = std::make_shared<int>(0);
    QObject::connect(editor.get(), &SiteEditor::endProgram, [ended] { ++*ended; });
    editor->reloadLists();
    host->openTab(QStringLiteral("Gulf - Panhandle"));
    editor->loadCurrent();
    Window w;
    // The page's notebook lives as long as the window's lambdas.
    w.ended = [ended, host] { return *ended; };
    Database &db = fx.book();
    if (what == QLatin1String("save")) {
        editor->setText(SiteEditor::Notes, kTyped);
        w.write = [editor] { editor->save(); };
        w.kept = [editor] { return editor->pending() && editor->text(SiteEditor::Notes) == kTyped; };
        w.stored = [&db] {
            return count(db, QStringLiteral("SELECT count(*) FROM Records WHERE Notes = ?"), {kTyped});
        };
    } else if (what == QLatin1String("add")) {
        editor->add();
        editor->setText(SiteEditor::Name, kTyped);
        w.write = [editor] { editor->save(); };
        w.kept = [editor] {
            return editor->pending() && editor->addMode() && editor->text(SiteEditor::Name) == kTyped;
        };
        w.stored = [&db] { return count(db, QStringLiteral("SELECT count(*) FROM Records WHERE Name = ?"), {kTyped}); };
    } else {
        ScriptedPrompt &prompt = fx.prompt;
        w.write = [editor, &prompt] {
            prompt.answers.append(Answer::Yes); // "Do you really want to delete this record?"
            editor->deleteSite();
        };
        w.kept = [host] { return host->pages().currentId() == 1; };
        w.stored = [&db] { return count(db, QStringLiteral("SELECT count(*) FROM Records WHERE ID = 1")) == 0; };
    }
    return w;
}

Window logBook(BookFixture &fx, const QString &what)
{
    auto log = std::make_shared<LogController>(fx.bookContext(), 4);
    log->open(fx.folder.copyShipped(QStringLiteral("log.dat")));
    Database &db = fx.book();
    if (what == QLatin1String("delete")) {
        ScriptedPrompt &prompt = fx.prompt;
        return {[log, &prompt] {
                    prompt.answers.append(Answer::Yes); // "Delete the log entry of ...?"
                    log->deleteEntry();
                },
                [log] { return log->count() == 1; },
                [&db] { return count(db, QStringLiteral("SELECT count(*) FROM Log WHERE SiteID = 4")) == 0; }};
    }
    log->setText(LogController::Notes, kTyped);
    const QString column = LogController::column(LogController::Notes);
    return {[log] { log->save(); }, [log] { return log->pending() && log->text(LogController::Notes) == kTyped; },
            [&db, column] {
                return count(db, QStringLiteral("SELECT count(*) FROM Log WHERE \"%1\" = ?").arg(column), {kTyped});
            }};
}

Window structureDetails(BookFixture &fx)
{
    auto details = std::make_shared<StructureDetails>(fx.bookContext());
    details->open(1);
    details->setText(StructureDetails::Description, kTyped);
    Database &db = fx.book();
    return {[details] { details->save(); },
            [details] { return details->detailDirty() && details->text(StructureDetails::Description) == kTyped; },
            [&db] { return count(db, QStringLiteral("SELECT count(*) FROM Site WHERE Description = ?"), {kTyped}); }};
}

Window sourceDetails(BookFixture &fx)
{
    auto details = std::make_shared<SourceDetails>(fx.bookContext());
    details->open(QStringLiteral("Club survey"));
    details->startEdit();
    details->setPhone(QStringLiteral("555-9999"));
    Database &db = fx.book();
    return {[details] { details->save(); },
            [details] { return details->dirty() && details->phoneText() == QLatin1String("555-9999"); },
            [&db] { return count(db, QStringLiteral("SELECT count(*) FROM Source WHERE Phone = '555-9999'")); }};
}

Window sketchPad(BookFixture &fx)
{
    auto pad = std::make_shared<SketchPad>(fx.bookContext(), 1);
    pad->open();
    pad->model().clear();
    pad->model().setModified(true);
    Database &db = fx.book();
    return {
        [pad] { pad->save(); }, [pad] { return pad->model().modified(); },
        [&db] { return count(db, QStringLiteral("SELECT count(*) FROM Records WHERE ID = 1 AND Page IS NOT NULL")); }};
}

Window page9(BookFixture &fx, const QString &what)
{
    auto gm = std::make_shared<GroupingMaintenance>(fx.bookContext());
    auto ended = std::make_shared<int>(0);
    QObject::connect(gm.get(), &GroupingMaintenance::endProgram, [ended] { ++*ended; });
    Database &db = fx.book();
    ScriptedPrompt &prompt = fx.prompt;
    Window w;
    w.ended = [ended] { return *ended; };
    if (what == QLatin1String("add")) {
        gm->items[GroupingMaintenance::Region] = QStringLiteral("Bahamas");
        w.write = [gm] { gm->addPressed(); };
        w.kept = [gm] { return gm->items[GroupingMaintenance::Region] == QLatin1String("Bahamas"); };
        w.stored = [&db] { return count(db, QStringLiteral("SELECT count(*) FROM Area WHERE Area = 'Bahamas'")); };
    } else {
        // Modify: the Region of every Panhandle site becomes "Panhandle".
        gm->modifyPressed();
        gm->items[GroupingMaintenance::Region] = QStringLiteral("Gulf - Panhandle");
        gm->modifyPressed(); // Pick
        gm->items[GroupingMaintenance::Region] = QStringLiteral("Panhandle");
        w.write = [gm, &prompt] {
            prompt.answers.append(Answer::Yes); // "Do you wish to contine?"
            prompt.answers.append(Answer::Ok);  // "Save the changes now or Cancel?"
            gm->addPressed();                   // Go
        };
        w.kept = [gm] {
            return gm->modifyMode() && gm->addIsGo() &&
                   gm->items[GroupingMaintenance::Region] == QLatin1String("Panhandle");
        };
        w.stored = [&db] { return count(db, QStringLiteral("SELECT count(*) FROM Records WHERE Area = 'Panhandle'")); };
    }
    return w;
}

Window waypointImport(BookFixture &fx)
{
    const QString gpx = fx.folder.file(QStringLiteral("reefs.gpx"));
    test::WriteFile(gpx, "<?xml version=\"1.0\"?>\n<gpx version=\"1.1\" creator=\"test\" "
                         "xmlns=\"http://www.topografix.com/GPX/1/1\">\n"
                         "  <wpt lat=\"26.341666667\" lon=\"-81.941666667\"><name>Blue Hole</name></wpt>\n"
                         "</gpx>\n");
    auto memory = std::make_shared<ExchangeMemory>();
    auto exchange = std::make_shared<WaypointExchange>(fx.context(), fx.book(), *memory);
    Database &db = fx.book();
    ScriptedPrompt &prompt = fx.prompt;
    return {[exchange, memory, gpx, &prompt] {
                prompt.files.append(gpx);
                exchange->ImportGpx();
            },
            [] { return true; },
            [&db] { return count(db, QStringLiteral("SELECT count(*) FROM Records WHERE Name = 'Blue Hole'")); }};
}

Window importSites(BookFixture &fx)
{
    const QString from = fx.folder.copyShipped(QStringLiteral("TEMP.TDB"), QStringLiteral("FROM.MDB"));
    test::PlainSql(from, "INSERT INTO Area (Area) VALUES ('Bahamas');"
                         "INSERT INTO Records (Name, Area, SiteType, LAT, L1, LON, L2) "
                         "VALUES ('Blue Hole', 'Bahamas', 'dive', '2420.000', 'N', '07700.000', 'W');");
    Database &db = fx.book();
    const QString to = fx.bookPath();
    const Context context = fx.context();
    ScriptedPrompt &prompt = fx.prompt;
    return {[context, from, to, &prompt] {
                prompt.answers.append(Answer::Ok); // "Upgrade Records Loaded. Save the load or Cancel?"
                ImportSites(context).importFiles(from, to);
            },
            [] { return true; },
            [&db] { return count(db, QStringLiteral("SELECT count(*) FROM Records WHERE Name = 'Blue Hole'")); }};
}

Window compress(BookFixture &fx)
{
    auto session = std::make_shared<BookSession>(fx.context());
    const QString book = fx.bookPath();
    const QString backup = book.left(book.size() - 3) + QStringLiteral("BAK");
    const Context context = fx.context();
    ScriptedPrompt &prompt = fx.prompt;
    return {[session, context, book, &prompt] {
                prompt.files.append(book);
                prompt.answers.append(Answer::Yes); // "Do you really want to Compress ...?"
                BookUtilities(context, *session).CompressBook();
            },
            [] { return true; }, [backup] { return QFile::exists(backup); }};
}

Window window(BookFixture &fx, const QString &name)
{
    if (name.startsWith(QLatin1String("site page ")))
        return siteEditor(fx, name.mid(10));
    if (name.startsWith(QLatin1String("log ")))
        return logBook(fx, name.mid(4));
    if (name == QLatin1String("structure details"))
        return structureDetails(fx);
    if (name == QLatin1String("source details"))
        return sourceDetails(fx);
    if (name == QLatin1String("sketch pad"))
        return sketchPad(fx);
    if (name.startsWith(QLatin1String("page 9 ")))
        return page9(fx, name.mid(7));
    if (name == QLatin1String("waypoint import"))
        return waypointImport(fx);
    if (name == QLatin1String("import sites"))
        return importSites(fx);
    return compress(fx);
}

bool isWriteFailure(const ScriptedPrompt::Shown &m)
{
    static const QStringList titles{QStringLiteral("Cannot Write"), QStringLiteral("Book In Use"),
                                    QStringLiteral("Disk Full"), QStringLiteral("Disk Error")};
    return titles.contains(m.title);
}

QString firstLine(WriteFailure kind)
{
    switch (kind) {
    case WriteFailure::ReadOnly:
        return QStringLiteral("SAMPLE.MDB cannot be written: it is read-only.");
    case WriteFailure::Locked:
        return QStringLiteral("SAMPLE.MDB is in use by another program; try again when it has finished.");
    case WriteFailure::DiskFull:
        return QStringLiteral("SAMPLE.MDB cannot be written: the disk is full.");
    default:
        return QStringLiteral("SAMPLE.MDB could not be read or written: the disk reported an error (");
    }
}

} // namespace

class TestWriteFailures : public QObject {
    Q_OBJECT

  private slots:
    void failedWrite_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<WriteFailure>("kind");
        const QStringList windows{
            QStringLiteral("site page save"), QStringLiteral("site page add"),   QStringLiteral("site page delete"),
            QStringLiteral("log save"),       QStringLiteral("log delete"),      QStringLiteral("structure details"),
            QStringLiteral("source details"), QStringLiteral("sketch pad"),      QStringLiteral("page 9 add"),
            QStringLiteral("page 9 modify"),  QStringLiteral("waypoint import"), QStringLiteral("import sites"),
            QStringLiteral("compress")};
        for (const QString &w : windows)
            for (WriteFailure kind :
                 {WriteFailure::ReadOnly, WriteFailure::Locked, WriteFailure::DiskFull, WriteFailure::DiskError}) {
                // Import Sites and Compress open the Book themselves and wait
                // for a lock as long as the engine's timeout; the lock of the
                // notebook's own connection is covered by the windows above.
                if (kind == WriteFailure::Locked && (w == QLatin1String("import sites") || w == "compress"))
                    continue;
                QTest::addRow("%s, %s", qPrintable(w), qPrintable(test::WriteFailureName(kind))) << w << kind;
            }
    }

    void failedWrite()
    {
        QFETCH(QString, window);
        QFETCH(WriteFailure, kind);

        BookFixture fx;
        fx.openShipped(QStringLiteral("SAMPLE.MDB"));
        WriteFaults faults;
        WriteFaults::reopenBook(fx);
        const Window w = ::window(fx, window);
        ScriptedPrompt &prompt = fx.prompt;
        const bool canRetry = kind != WriteFailure::ReadOnly;

        // The write fails; the user answers Cancel where Retry is offered.
        prompt.clear();
        int failures = 0;
        prompt.onMessage = [&](const ScriptedPrompt::Shown &m) {
            if (!isWriteFailure(m))
                return;
            ++failures;
            if (m.buttons == Prompt::Buttons::RetryCancel)
                prompt.answers.prepend(Answer::Cancel);
        };
        faults.start(fx, kind);
        w.write();
        faults.lift();
        prompt.answers.clear();
        QCOMPARE(failures, 1);
        const auto shown = std::find_if(prompt.shown.cbegin(), prompt.shown.cend(), isWriteFailure);
        QVERIFY(shown->text.startsWith(firstLine(kind)));
        QCOMPARE(shown->buttons, canRetry ? Prompt::Buttons::RetryCancel : Prompt::Buttons::Ok);
        QVERIFY(prompt.programEnded.isEmpty());
        QCOMPARE(w.ended(), 0);
        QVERIFY2(!w.stored(), "a failed write changed the Book");
        QVERIFY2(w.kept(), "what was typed is gone");

        if (!canRetry)
            return;
        // Retry, once the other program has finished or the disk has room again, stores it.
        prompt.clear();
        failures = 0;
        prompt.onMessage = [&](const ScriptedPrompt::Shown &m) {
            if (!isWriteFailure(m))
                return;
            ++failures;
            faults.lift();
            prompt.answers.prepend(Answer::Retry);
        };
        faults.start(fx, kind);
        w.write();
        faults.lift();
        QCOMPARE(failures, 1);
        QVERIFY(prompt.programEnded.isEmpty());
        QCOMPARE(w.ended(), 0);
        QVERIFY2(w.stored(), "Retry did not store the change");
    }
};

QTEST_GUILESS_MAIN(TestWriteFailures)
#include "tst_write_failures.moc"

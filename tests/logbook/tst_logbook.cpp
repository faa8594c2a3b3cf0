#include "book/log.h"
#include "book/sites.h"
#include "logbook/log_controller.h"
#include "logbook/log_dat.h"
#include "support/book_fixture.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QtTest>

#include <memory>

using namespace kelpo;
using kelpo::test::BookFixture;
using kelpo::test::PlainSql;
using kelpo::test::ScriptedPrompt;
using Answer = Prompt::Answer;
using L = LogController;

namespace {

QVariant logColumn(Database &db, qint64 id, const QString &col)
{
    return db.scalar(QStringLiteral("SELECT \"%1\" FROM Log WHERE ID = ?").arg(col), {id});
}

constexpr int kNotAsked = -100;

int count(Database &db, const QString &sql, const QVariantList &params = {}) { return db.scalar(sql, params).toInt(); }

QByteArray imageBytes(const char *format)
{
    QImage image(24, 16, QImage::Format_RGB32);
    image.fill(QColor(20, 120, 200));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

} // namespace

class TestLogbook : public QObject {
    Q_OBJECT

    std::unique_ptr<BookFixture> fx;
    ScriptedPrompt *prompt = nullptr;
    std::unique_ptr<LogController> log;

    Database &db() { return fx->book(); }
    int entries(qint64 site)
    {
        return count(db(), QStringLiteral("SELECT COUNT(*) FROM Log WHERE SiteID = ?"), {site});
    }

    // Opens the log of a sample site with the shipped log.dat.
    LogController &openLog(qint64 site)
    {
        log = std::make_unique<LogController>(fx->bookContext(), site);
        log->open(fx->folder.copyShipped(kLogDatName));
        return *log;
    }

    // Sets the date and the start, end and bottom boxes of the entry shown.
    void setWhen(int month, const QString &day, const QString &year, const QStringList &times)
    {
        log->setMonth(month);
        log->setBox(L::Day, day);
        log->setYear(year);
        for (int b = 0; b < times.size(); ++b)
            log->setBox(L::StartHour + b, times[b]);
    }

  private slots:
    void init()
    {
        fx = std::make_unique<BookFixture>();
        prompt = &fx->prompt;
        fx->openShipped(QStringLiteral("SAMPLE.MDB"));
    }

    void cleanup()
    {
        log.reset();
        fx.reset();
    }

    // ---------------------------------------------------------------- opening and showing

    // A site with entries shows its first one with the date and times in their
    // boxes, numbers in plain decimal, the catch picture of its kind and nothing pending.
    void open_showsFirstEntry()
    {
        LogController &l = openLog(1);
        QCOMPARE(l.count(), 1);
        QCOMPARE(l.position(), 0);
        QVERIFY(!l.pending());
        QVERIFY(l.cancelEnabled());
        QCOMPARE(l.siteId(), qint64(1));
        QCOMPARE(l.text(L::Buddy), QStringLiteral("Mike R."));
        QCOMPARE(l.text(L::Catch), QStringLiteral("Amberjack"));
        QCOMPARE(l.text(L::Visibility), QStringLiteral("60 ft"));
        QCOMPARE(l.text(L::Qty), QStringLiteral("3"));
        QCOMPARE(l.text(L::Barometer), QStringLiteral("30.02"));
        QCOMPARE(l.month(), 6);
        QCOMPARE(l.box(L::Day), QStringLiteral("14"));
        QCOMPARE(l.year(), QStringLiteral("1997"));
        const QStringList times{"08", "30", "09", "05", "00", "25"};
        for (int b = 0; b < 6; ++b)
            QCOMPARE(l.box(L::StartHour + b), times[b]);
        QVERIFY(l.catchItems().contains(QStringLiteral("Amberjack")));
        QVERIFY(!l.pickerItems(LogPickerItems::Moon).isEmpty());
        QVERIFY(prompt->shown.isEmpty());
    }

    // A site without entries starts a new one at once: dated today, start and
    // end at the current time, Cancel disabled until the first save.
    void open_siteWithoutEntriesStartsNewEntry()
    {
        const QDate today = QDate::currentDate();
        LogController &l = openLog(2);
        QVERIFY(l.addMode());
        QVERIFY(fx->addMode);
        QVERIFY(!l.cancelEnabled());
        QVERIFY(l.logId().isNull());
        QCOMPARE(l.month(), today.month());
        QCOMPARE(l.box(L::Day).toInt(), today.day());
        QCOMPARE(l.year(), QString::number(today.year()));
        QCOMPARE(l.box(L::StartHour), l.box(L::EndHour));
        QCOMPARE(l.box(L::StartMinute), l.box(L::EndMinute));
        QVERIFY(l.box(L::BottomHour).isEmpty());

        l.cancel(); // disabled: the new entry stays
        QVERIFY(l.addMode());
        l.setText(L::Buddy, QStringLiteral("Ann T."));
        QVERIFY(l.save());
        QCOMPARE(entries(2), 1);
        const qint64 id = l.logId().toLongLong();
        QCOMPARE(logColumn(db(), id, QStringLiteral("Date")).toString(), today.toString(Qt::ISODate));
        QCOMPARE(logColumn(db(), id, QStringLiteral("Buddy")).toString(), QStringLiteral("Ann T."));
        QVERIFY(logColumn(db(), id, QStringLiteral("BottomTime")).isNull());
        QVERIFY(l.cancelEnabled());
        QVERIFY(!l.pending());
    }

    // Dates and times other tools wrote keep reading; an entry without a bottom
    // time shows empty bottom boxes, not the ones of the entry shown before.
    void show_olderFormsAndMissingBottomTime()
    {
        PlainSql(fx->bookPath(), "INSERT INTO Log (SiteID, Date, StartTime, EndTime) "
                                 "VALUES (1, '6/14/98', '1899-12-30 07:05:00', '8:15 PM')");
        fx->open(fx->bookPath());
        LogController &l = openLog(1);
        QCOMPARE(l.box(L::BottomHour), QStringLiteral("00"));
        l.move(L::Move::Next);
        QCOMPARE(l.position(), 1);
        QCOMPARE(l.month(), 6);
        QCOMPARE(l.year(), QStringLiteral("1998"));
        QCOMPARE(l.box(L::StartHour), QStringLiteral("07"));
        QCOMPARE(l.box(L::EndHour), QStringLiteral("20"));
        QVERIFY(l.box(L::BottomHour).isEmpty());
        QVERIFY(l.box(L::BottomMinute).isEmpty());
        // Saving an edit writes them in the Book's own forms.
        l.setText(L::Tackle, QStringLiteral("Spear"));
        QVERIFY(l.save());
        const qint64 id = l.logId().toLongLong();
        QCOMPARE(logColumn(db(), id, QStringLiteral("Date")).toString(), QStringLiteral("1998-06-14"));
        QCOMPARE(logColumn(db(), id, QStringLiteral("StartTime")).toString(), QStringLiteral("07:05"));
        QCOMPARE(logColumn(db(), id, QStringLiteral("EndTime")).toString(), QStringLiteral("20:15"));
        QVERIFY(logColumn(db(), id, QStringLiteral("BottomTime")).isNull());
    }

    // Entries of a site that is no longer in the Book (removed by another
    // tool, its entries left behind) are never shown, whatever site takes its number.
    void deletedSite_entriesNeverShown()
    {
        PlainSql(fx->bookPath(), "DELETE FROM Records WHERE ID = 17");
        fx->open(fx->bookPath());
        QVERIFY(LogEntryIds(db(), 17).empty());
        QCOMPARE(entries(17), 1);
        LogController &l = openLog(17);
        QCOMPARE(l.count(), 0);
        QVERIFY(l.addMode());
        QVERIFY(l.text(L::Buddy).isEmpty());
    }

    // ---------------------------------------------------------------- storing

    // What the date and time boxes store, or the message that refuses the
    // whole entry (nothing written, the entry still pending as typed).
    void store_dateAndTimeColumns_data()
    {
        QTest::addColumn<int>("month");
        QTest::addColumn<QString>("day");
        QTest::addColumn<QString>("year");
        QTest::addColumn<QStringList>("times");  // start h, m, end h, m, bottom h, m
        QTest::addColumn<QStringList>("stored"); // Date, StartTime, EndTime, BottomTime ("" for Null)
        QTest::addColumn<QString>("refusal");    // the message's title; "" when stored

        const QStringList t{"08", "30", "09", "15", "00", "40"};
        QTest::newRow("four-digit year") << 3 << "7"
                                         << "1995" << t << QStringList{"1995-03-07", "08:30", "09:15", "00:40"} << "";
        QTest::newRow("older trip, two-digit year")
            << 12 << "31"
            << "98" << t << QStringList{"1998-12-31", "08:30", "09:15", "00:40"} << "";
        QTest::newRow("two-digit year of this century")
            << 1 << "05"
            << "05" << t << QStringList{"2005-01-05", "08:30", "09:15", "00:40"} << "";
        QTest::newRow("one-digit minute") << 6 << "1"
                                          << "2001" << QStringList{"8", "5", "10", "0", "1", "7"}
                                          << QStringList{"2001-06-01", "08:05", "10:00", "01:07"} << "";
        QTest::newRow("bottom time the whole dive") << 6 << "1"
                                                    << "2001" << QStringList{"8", "00", "8", "55", "0", "55"}
                                                    << QStringList{"2001-06-01", "08:00", "08:55", "00:55"} << "";
        QTest::newRow("no bottom time") << 6 << "1"
                                        << "2001" << QStringList{"8", "5", "9", "0", "", ""}
                                        << QStringList{"2001-06-01", "08:05", "09:00", ""} << "";
        QTest::newRow("end at the start") << 6 << "1"
                                          << "2001" << QStringList{"10", "00", "10", "00", "", ""}
                                          << QStringList{"2001-06-01", "10:00", "10:00", ""} << "";
        QTest::newRow("February 30") << 2 << "30"
                                     << "2001" << t << QStringList() << "Invalid Date";
        QTest::newRow("three-digit year") << 2 << "3"
                                          << "199" << t << QStringList() << "Invalid Date";
        QTest::newRow("empty day") << 2 << ""
                                   << "2001" << t << QStringList() << "Invalid Date";
        QTest::newRow("start 25:70") << 6 << "1"
                                     << "2001" << QStringList{"25", "70", "26", "00", "", ""} << QStringList()
                                     << "Invalid Start Time";
        QTest::newRow("end minute missing")
            << 6 << "1"
            << "2001" << QStringList{"8", "00", "9", "", "", ""} << QStringList() << "Invalid End Time";
        QTest::newRow("end before start")
            << 6 << "1"
            << "2001" << QStringList{"10", "00", "9", "30", "", ""} << QStringList() << "Invalid End Time";
        QTest::newRow("bottom hour without minute")
            << 6 << "1"
            << "2001" << QStringList{"8", "00", "9", "00", "5", ""} << QStringList() << "Invalid Bottom Time";
        QTest::newRow("bottom 0:99") << 6 << "1"
                                     << "2001" << QStringList{"8", "00", "9", "00", "0", "99"} << QStringList()
                                     << "Invalid Bottom Time";
        QTest::newRow("bottom 1:30 in a 55-minute dive")
            << 6 << "1"
            << "2001" << QStringList{"8", "00", "8", "55", "1", "30"} << QStringList() << "Invalid Bottom Time";
        QTest::newRow("bottom time with start and end alike")
            << 6 << "1"
            << "2001" << QStringList{"8", "00", "8", "00", "0", "20"} << QStringList() << "Invalid Bottom Time";
    }

    void store_dateAndTimeColumns()
    {
        QFETCH(int, month);
        QFETCH(QString, day);
        QFETCH(QString, year);
        QFETCH(QStringList, times);
        QFETCH(QStringList, stored);
        QFETCH(QString, refusal);

        openLog(4);
        const qint64 id = log->logId().toLongLong();
        const LogFields before = ReadLogEntry(db(), id);
        setWhen(month, day, year, times);
        QVERIFY(log->logDirty());
        const bool saved = log->save();
        QCOMPARE(saved, refusal.isEmpty());
        if (!saved) {
            QCOMPARE(prompt->last().title, refusal);
            QVERIFY(prompt->last().text.contains(QStringLiteral("not saved")));
            if (QByteArray(QTest::currentDataTag()).startsWith("bottom 1:30"))
                QVERIFY2(prompt->last().text.startsWith(QStringLiteral(
                             "The Bottom Time (1:30) is longer than the dive (0:55, from 08:00 to 08:55).")),
                         qPrintable(prompt->last().text));
            QCOMPARE(prompt->beeps, 1);
            QCOMPARE(ReadLogEntry(db(), id), before);
            QVERIFY(log->logDirty());
            QCOMPARE(log->box(L::Day), day);
            return;
        }
        QVERIFY(prompt->shown.isEmpty());
        const QStringList columns{"Date", "StartTime", "EndTime", "BottomTime"};
        for (int c = 0; c < 4; ++c) {
            const QVariant v = logColumn(db(), id, columns[c]);
            QCOMPARE(v.isNull() ? QString() : v.toString(), stored[c]);
        }
        QVERIFY(!log->pending());
    }

    // Number boxes store numbers; a text that is none refuses the entry.
    void store_numberBoxes_data()
    {
        QTest::addColumn<int>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QVariant>("stored"); // invalid when refused

        QTest::newRow("quantity") << int(L::Qty) << "12" << QVariant(12.0);
        QTest::newRow("empty quantity is Null") << int(L::Qty) << "" << QVariant(QVariant::fromValue(nullptr));
        QTest::newRow("negative air temperature") << int(L::AirTemp) << "-4.5" << QVariant(-4.5);
        QTest::newRow("quantity 'lots'") << int(L::Qty) << "lots" << QVariant();
        QTest::newRow("negative quantity") << int(L::Qty) << "-2" << QVariant();
        QTest::newRow("barometer 30,02") << int(L::Barometer) << "30,02" << QVariant();
    }

    void store_numberBoxes()
    {
        QFETCH(int, field);
        QFETCH(QString, typed);
        QFETCH(QVariant, stored);

        openLog(1);
        const qint64 id = log->logId().toLongLong();
        log->setText(field, typed);
        const QVariant before = logColumn(db(), id, L::column(field));
        const bool saved = log->save();
        QCOMPARE(saved, stored.isValid());
        const QVariant now = logColumn(db(), id, L::column(field));
        if (!saved) {
            QCOMPARE(prompt->last().title, QStringLiteral("Entry Not Saved"));
            QVERIFY(prompt->last().text.startsWith(QStringLiteral("The %1 must be a number.").arg(L::tooltip(field))));
            QCOMPARE(now, before);
        } else if (stored.typeId() == QMetaType::Nullptr) {
            QVERIFY(now.isNull());
        } else {
            QCOMPARE(now.toDouble(), stored.toDouble());
        }
    }

    // ---------------------------------------------------------------- Add, Cancel, moves

    // Save on a shown entry starts a new one that repeats its conditions, people
    // and times but not what was caught; saving it adds it after the others.
    void add_keepsConditionsButNotCatch()
    {
        LogController &l = openLog(1);
        l.addOrSave();
        QVERIFY(l.addMode());
        QVERIFY(!l.logDirty());
        QVERIFY(l.logId().isNull());
        for (int f : {L::Buddy, L::DiveMaster, L::Visibility, L::WindDir, L::WindSpeed, L::Seas, L::WaterTemp, L::Skies,
                      L::AirTemp, L::Moon, L::Tide, L::BarometerDir, L::Barometer})
            QVERIFY2(!l.text(f).isEmpty(), qPrintable(L::column(f)));
        for (int f : {L::Qty, L::Catch, L::Tackle, L::Notes, L::RepetitiveGroup})
            QVERIFY2(l.text(f).isEmpty(), qPrintable(L::column(f)));
        QCOMPARE(l.year(), QStringLiteral("1997"));
        QCOMPARE(l.box(L::BottomMinute), QStringLiteral("25"));
        QVERIFY(l.catchImage().isNull());

        l.addOrSave();
        QVERIFY(!l.pending());
        QCOMPARE(entries(1), 2);
        QCOMPARE(l.count(), 2);
        QCOMPARE(l.position(), 1);
        const qint64 id = l.logId().toLongLong();
        QCOMPARE(logColumn(db(), id, QStringLiteral("SiteID")).toLongLong(), qint64(1));
        QCOMPARE(logColumn(db(), id, QStringLiteral("Date")).toString(), QStringLiteral("1997-06-14"));
        QCOMPARE(logColumn(db(), id, QStringLiteral("Visability")).toString(), QStringLiteral("60 ft"));
        QVERIFY(logColumn(db(), id, QStringLiteral("Catch")).isNull());
    }

    // Cancel drops an edit or a new entry and shows the entry shown before.
    void cancel_returnsToShownEntry_data()
    {
        QTest::addColumn<bool>("adding");
        QTest::newRow("edit") << false;
        QTest::newRow("new entry") << true;
    }

    void cancel_returnsToShownEntry()
    {
        QFETCH(bool, adding);
        LogController &l = openLog(1);
        if (adding)
            l.addOrSave();
        l.setText(L::Buddy, QStringLiteral("Somebody else"));
        l.spin(7, true);
        QVERIFY(l.pending());
        l.cancel();
        QVERIFY(!l.pending());
        QVERIFY(!fx->addMode);
        QCOMPARE(l.position(), 0);
        QCOMPARE(l.text(L::Buddy), QStringLiteral("Mike R."));
        QCOMPARE(l.text(L::Qty), QStringLiteral("3"));
        QCOMPARE(entries(1), 1);
        QCOMPARE(logColumn(db(), 1, QStringLiteral("Buddy")).toString(), QStringLiteral("Mike R."));
    }

    // First, prior, next and last; a move from a changed entry asks first and
    // stays when the entry cannot be stored; an untouched new entry is dropped.
    void moves_browseAndStore()
    {
        for (const char *buddy : {"B", "C"})
            PlainSql(fx->bookPath(), QByteArray("INSERT INTO Log (SiteID, Buddy, Date, StartTime, EndTime) VALUES "
                                                "(1, '") +
                                         buddy + "', '2001-01-01', '08:00', '09:00')");
        fx->open(fx->bookPath());
        LogController &l = openLog(1);
        QCOMPARE(l.count(), 3);
        l.move(L::Move::Last);
        QCOMPARE(l.text(L::Buddy), QStringLiteral("C"));
        l.move(L::Move::Next);
        QCOMPARE(l.position(), 2);
        l.move(L::Move::Prior);
        QCOMPARE(l.text(L::Buddy), QStringLiteral("B"));
        l.move(L::Move::First);
        QCOMPARE(l.text(L::Buddy), QStringLiteral("Mike R."));
        l.move(L::Move::Prior);
        QCOMPARE(l.position(), 0);
        QVERIFY(prompt->shown.isEmpty());

        // One that cannot be stored keeps the window on it.
        l.setBox(L::EndHour, QStringLiteral("07"));
        prompt->answers = {Answer::Yes};
        l.move(L::Move::Last);
        QCOMPARE(prompt->last().title, QStringLiteral("Invalid End Time"));
        QCOMPARE(l.position(), 0);
        QVERIFY(l.logDirty());
        l.cancel();

        // An untouched new entry goes unasked; Prior from it shows the last entry.
        prompt->clear();
        l.addOrSave();
        l.move(L::Move::Prior);
        QVERIFY(!l.pending());
        QCOMPARE(l.position(), 2);
        QCOMPARE(entries(1), 3);
        QVERIFY(prompt->shown.isEmpty());
    }

    // Every way off a changed entry asks as Close does: Yes stores it, No
    // drops the change (or the new entry), Cancel and Esc stay on it as typed.
    void moves_askAboutChanges_data()
    {
        QTest::addColumn<bool>("adding");
        QTest::addColumn<Answer>("answer");
        QTest::addColumn<int>("position"); // where the log is afterwards; -1 still on the new entry
        QTest::addColumn<int>("entriesAfter");
        QTest::addColumn<QString>("tackleStored"); // the first entry's Tackle

        QTest::newRow("edit, yes") << false << Answer::Yes << 1 << 2 << "Jig";
        QTest::newRow("edit, no") << false << Answer::No << 1 << 2 << "";
        QTest::newRow("edit, cancel") << false << Answer::Cancel << 0 << 2 << "";
        QTest::newRow("edit, esc") << false << test::ScriptedPrompt::Escape << 0 << 2 << "";
        QTest::newRow("new entry, yes") << true << Answer::Yes << 2 << 3 << "";
        QTest::newRow("new entry, no") << true << Answer::No << 1 << 2 << "";
        QTest::newRow("new entry, esc") << true << test::ScriptedPrompt::Escape << -1 << 2 << "";
    }
    void moves_askAboutChanges()
    {
        QFETCH(bool, adding);
        QFETCH(Answer, answer);
        QFETCH(int, position);
        QFETCH(int, entriesAfter);
        QFETCH(QString, tackleStored);
        PlainSql(fx->bookPath(), "UPDATE Log SET Tackle = NULL WHERE ID = 1; INSERT INTO Log (SiteID, Buddy, Date, "
                                 "StartTime, EndTime) VALUES (1, 'B', '2001-01-01', '08:00', '09:00')");
        fx->open(fx->bookPath());
        LogController &l = openLog(1);
        if (adding)
            l.addOrSave(); // dated and timed as the first entry, so it comes second once stored
        l.setText(L::Tackle, QStringLiteral("Jig"));
        prompt->answers = {answer};
        l.move(L::Move::Next);
        QCOMPARE(prompt->shown.size(), 1);
        QCOMPARE(prompt->last().title, QStringLiteral("Save Record?"));
        QCOMPARE(prompt->last().text, QStringLiteral("Save changes before moving to another entry?"));
        QCOMPARE(prompt->last().buttons, Prompt::Buttons::YesNoCancel);
        QCOMPARE(l.position(), position);
        QCOMPARE(entries(1), entriesAfter);
        const QVariant tackle = logColumn(db(), 1, QStringLiteral("Tackle"));
        QCOMPARE(tackle.isNull() ? QString() : tackle.toString(), tackleStored);
        const bool stays = answer != Answer::Yes && answer != Answer::No;
        QCOMPARE(l.pending(), stays);
        QCOMPARE(fx->addMode, stays && adding);
        if (stays)
            QCOMPARE(l.text(L::Tackle), QStringLiteral("Jig"));
    }

    // The entries come in date order, whatever order they were added in and
    // whatever form their dates are stored in; undated entries come last. A
    // date changed or a new entry saved takes its place.
    void entriesInDateOrder()
    {
        PlainSql(fx->bookPath(), "INSERT INTO Log (SiteID, Buddy, Date, StartTime, EndTime) VALUES "
                                 "(1, 'undated', NULL, '07:00', '23:00'),"
                                 "(1, 'afternoon', '1995-03-02', '14:00', '23:00'),"
                                 "(1, 'older text', '3/2/95', '1899-12-30 09:00:00', '23:00'),"
                                 "(1, 'last year', '2001-01-01', '08:00', '23:00');");
        fx->open(fx->bookPath());
        LogController &l = openLog(1);
        QStringList buddies;
        for (int i = 0; i < l.count(); ++i) {
            l.move(i == 0 ? L::Move::First : L::Move::Next);
            buddies << l.text(L::Buddy);
        }
        QCOMPARE(buddies, (QStringList{"older text", "afternoon", "Mike R.", "last year", "undated"}));

        // The entry of 2001 moved back to 1990 comes first, and the log stays on it.
        l.move(L::Move::Prior);
        QCOMPARE(l.text(L::Buddy), QStringLiteral("last year"));
        l.setYear(QStringLiteral("1990"));
        QVERIFY(l.save());
        QCOMPARE(l.position(), 0);
        QCOMPARE(l.text(L::Buddy), QStringLiteral("last year"));
        // A new entry of 1996 goes between 1995 and 1997.
        l.addOrSave();
        l.setYear(QStringLiteral("1996"));
        l.setText(L::Buddy, QStringLiteral("new"));
        QVERIFY(l.save());
        QCOMPARE(l.position(), 3);
        QCOMPARE(l.text(L::Buddy), QStringLiteral("new"));
    }

    // Delete asks, naming the entry by its stored date, with No as the
    // default; Yes removes it and shows the next one (the one before when it
    // was the last); deleting the only entry starts a new one.
    void delete_asksAndRemoves_data()
    {
        QTest::addColumn<Answer>("answer");
        QTest::addColumn<bool>("deleted");
        QTest::newRow("yes") << Answer::Yes << true;
        QTest::newRow("no") << Answer::No << false;
        QTest::newRow("esc") << test::ScriptedPrompt::Escape << false;
    }
    void delete_asksAndRemoves()
    {
        QFETCH(Answer, answer);
        QFETCH(bool, deleted);
        PlainSql(fx->bookPath(), "INSERT INTO Log (SiteID, Buddy, Date, StartTime, EndTime) VALUES "
                                 "(1, 'B', '2001-01-01', '08:00', '09:00'), (1, 'C', NULL, '08:00', '09:00')");
        fx->open(fx->bookPath());
        LogController &l = openLog(1);
        QVERIFY(l.canDelete());
        l.setBox(L::Day, QStringLiteral("20")); // the stored date is the one named
        prompt->answers = {answer};
        l.deleteEntry();
        QCOMPARE(prompt->shown.size(), 1);
        QCOMPARE(prompt->last().title, QStringLiteral("Delete Entry"));
        QVERIFY2(prompt->last().text.startsWith(QStringLiteral("Delete the log entry of June 14, 1997?")),
                 qPrintable(prompt->last().text));
        QCOMPARE(prompt->last().buttons, Prompt::Buttons::YesNo);
        QCOMPARE(prompt->last().defaultAnswer, std::optional<Answer>(Answer::No));
        QCOMPARE(prompt->beeps, 1);
        QCOMPARE(entries(1), deleted ? 2 : 3);
        QCOMPARE(count(db(), QStringLiteral("SELECT COUNT(*) FROM Log WHERE ID = 1")), deleted ? 0 : 1);
        if (!deleted) {
            QCOMPARE(l.box(L::Day), QStringLiteral("20")); // still as typed
            return;
        }
        QVERIFY(!l.pending());
        QCOMPARE(l.count(), 2);
        QCOMPARE(l.position(), 0);
        QCOMPARE(l.text(L::Buddy), QStringLiteral("B"));

        // The last one, undated: named so; the one before is shown.
        l.move(L::Move::Last);
        prompt->answers = {Answer::Yes};
        l.deleteEntry();
        QCOMPARE(prompt->last().text.section(QLatin1Char('\n'), 0, 0),
                 QStringLiteral("Delete this log entry (it has no date)?"));
        QCOMPARE(l.text(L::Buddy), QStringLiteral("B"));
        // The only one: a new entry is ready, with nothing stored to cancel to.
        prompt->answers = {Answer::Yes};
        l.deleteEntry();
        QCOMPARE(entries(1), 0);
        QVERIFY(l.addMode());
        QVERIFY(!l.cancelEnabled());
        QVERIFY(!l.canDelete());
        const int asked = prompt->shown.size();
        l.deleteEntry(); // a new entry has nothing stored to delete
        QCOMPARE(prompt->shown.size(), asked);
    }

    // ---------------------------------------------------------------- Close

    void close_pendingChanges_data()
    {
        QTest::addColumn<bool>("adding");
        QTest::addColumn<QString>("endHour");
        QTest::addColumn<int>("answer"); // kNotAsked: no question
        QTest::addColumn<bool>("closes");
        QTest::addColumn<int>("entriesAfter");
        QTest::addColumn<QString>("buddyStored");

        QTest::newRow("edit, Yes saves") << false << "09" << int(Answer::Yes) << true << 1 << "Jo";
        QTest::newRow("edit, No drops") << false << "09" << int(Answer::No) << true << 1 << "Mike R.";
        QTest::newRow("edit, Cancel stays") << false << "09" << int(Answer::Cancel) << false << 1 << "Mike R.";
        QTest::newRow("edit, Esc stays") << false << "09" << int(test::ScriptedPrompt::Escape) << false << 1
                                         << "Mike R.";
        QTest::newRow("new entry, Esc stays")
            << true << "09" << int(test::ScriptedPrompt::Escape) << false << 1 << "Mike R.";
        QTest::newRow("edit, Yes but end before start stays")
            << false << "07" << int(Answer::Yes) << false << 1 << "Mike R.";
        QTest::newRow("new entry, Yes adds it") << true << "09" << int(Answer::Yes) << true << 2 << "Mike R.";
        QTest::newRow("new entry, No drops it") << true << "09" << int(Answer::No) << true << 1 << "Mike R.";
        QTest::newRow("untouched new entry closes unasked") << true << "" << kNotAsked << true << 1 << "Mike R.";
    }

    void close_pendingChanges()
    {
        QFETCH(bool, adding);
        QFETCH(QString, endHour);
        QFETCH(int, answer);
        QFETCH(bool, closes);
        QFETCH(int, entriesAfter);
        QFETCH(QString, buddyStored);

        LogController &l = openLog(1);
        if (adding)
            l.addOrSave();
        if (!endHour.isEmpty()) {
            if (!adding)
                l.setText(L::Buddy, QStringLiteral("Jo"));
            l.setText(L::Tackle, QStringLiteral("Jig"));
            l.setBox(L::EndHour, endHour);
        }
        if (answer != kNotAsked)
            prompt->answers << Answer(answer);
        QCOMPARE(l.close(), closes);
        const bool asked = prompt->sawTitle(QStringLiteral("Save Record?"));
        QCOMPARE(asked, answer != kNotAsked);
        if (asked) {
            QCOMPARE(prompt->shown.first().text, QStringLiteral("Save changes before closing?"));
            QCOMPARE(prompt->shown.first().icon, Prompt::Icon::Question);
        }
        QCOMPARE(l.pending(), !closes);
        QCOMPARE(fx->addMode, !closes && adding);
        QCOMPARE(entries(1), entriesAfter);
        QCOMPARE(logColumn(db(), 1, QStringLiteral("Buddy")).toString(), buddyStored);
        if (!closes) {
            QCOMPARE(l.box(L::EndHour), endHour); // nothing typed is lost
            l.cancel();
        }
    }

    // ---------------------------------------------------------------- pickers and spins

    // A pick starts an edit, except while an entry is being shown (the pickers
    // then only follow their boxes).
    void pickers_startEditOnlyWhenChosen()
    {
        LogController &l = openLog(1);
        connect(&l, &LogController::fieldsChanged, &l, [&l] {
            if (l.showing())
                l.pickCondition(LogPickerItems::Tide, QStringLiteral("Slack"));
        });
        l.move(L::Move::First);
        QVERIFY(!l.pending());
        QCOMPARE(l.text(L::Tide), QStringLiteral("Incoming"));

        l.pickCondition(LogPickerItems::Tide, QStringLiteral("Outgoing"));
        QVERIFY(l.logDirty());
        QCOMPARE(l.text(L::Tide), QStringLiteral("Outgoing"));
        l.chooseCatch(QStringLiteral("Cobia"));
        QCOMPARE(l.text(L::Catch), QStringLiteral("Cobia"));
        QVERIFY(l.save());
        QCOMPARE(logColumn(db(), 1, QStringLiteral("Tide")).toString(), QStringLiteral("Outgoing"));
        QCOMPARE(logColumn(db(), 1, QStringLiteral("Catch")).toString(), QStringLiteral("Cobia"));
    }

    void spin_limits_data()
    {
        QTest::addColumn<int>("spin");
        QTest::addColumn<QString>("from");
        QTest::addColumn<bool>("up");
        QTest::addColumn<QString>("to");

        QTest::newRow("day down from 1") << 0 << "01" << false << "31";
        QTest::newRow("day up from 31") << 0 << "31" << true << "01";
        QTest::newRow("day up") << 0 << "14" << true << "15";
        QTest::newRow("start hour up from 23") << 1 << "23" << true << "00";
        QTest::newRow("start hour down from 0") << 1 << "00" << false << "23";
        QTest::newRow("start minute up from 59") << 2 << "59" << true << "00";
        QTest::newRow("end minute down from 0") << 4 << "0" << false << "59";
        QTest::newRow("bottom hours down from 0") << 5 << "" << false << "11";
        QTest::newRow("bottom hours up from 23") << 5 << "23" << true << "00";
        QTest::newRow("quantity down from 0") << 7 << "0" << false << "99";
        QTest::newRow("quantity up from 99") << 7 << "99" << true << "0";
        QTest::newRow("wind speed down from 1") << 8 << "1" << false << "0";
        QTest::newRow("wind speed up from 198") << 8 << "198" << true << "0";
        QTest::newRow("water temperature down from 1") << 9 << "1" << false << "65";
        QTest::newRow("water temperature up from 119") << 9 << "119" << true << "65";
        QTest::newRow("air temperature down from 1") << 10 << "1" << false << "90";
        QTest::newRow("air temperature up from 134") << 10 << "134" << true << "35";
        QTest::newRow("barometer down from 701") << 11 << "701" << false << "1400";
        QTest::newRow("barometer up from 1599") << 11 << "1599" << true << "700";
        QTest::newRow("barometer up") << 11 << "1013.5" << true << "1014.5";
    }

    void spin_limits()
    {
        QFETCH(int, spin);
        QFETCH(QString, from);
        QFETCH(bool, up);
        QFETCH(QString, to);

        static const int targets[L::kSpinCount] = {L::Day,       L::StartHour,  L::StartMinute, L::EndHour,
                                                   L::EndMinute, L::BottomHour, L::BottomMinute};
        static const int fields[] = {L::Qty, L::WindSpeed, L::WaterTemp, L::AirTemp, L::Barometer};
        LogController &l = openLog(1);
        const bool box = spin < L::kBoxCount;
        l.spin(spin, up); // a spin starts an edit
        QVERIFY(l.logDirty());
        if (box)
            l.setBox(targets[spin], from);
        else
            l.setText(fields[spin - L::kBoxCount], from);
        l.spin(spin, up);
        QCOMPARE(box ? l.box(targets[spin]) : l.text(fields[spin - L::kBoxCount]), to);
        QVERIFY(l.logDirty());
        l.cancel();
    }

    // ---------------------------------------------------------------- catch kinds and pictures

    // A typed catch the Catch table lacks joins it once on save (compared as
    // itself, whatever it holds) and appears in the picker.
    void catch_typedKindAddedOnce()
    {
        LogController &l = openLog(1);
        const QString kind = QStringLiteral("Jack's [crevalle]*");
        const int kinds = count(db(), QStringLiteral("SELECT COUNT(*) FROM Catch"));
        l.setText(L::Catch, QStringLiteral(" ") + kind);
        QVERIFY(l.save());
        QCOMPARE(count(db(), QStringLiteral("SELECT COUNT(*) FROM Catch")), kinds + 1);
        QCOMPARE(count(db(), QStringLiteral("SELECT COUNT(*) FROM Catch WHERE Catch = ?"), {kind}), 1);
        QVERIFY(l.catchItems().contains(kind));

        l.addOrSave();
        l.setText(L::Catch, QStringLiteral("JACK'S [CREVALLE]*"));
        QVERIFY(l.save());
        l.addOrSave();
        l.setText(L::Catch, QStringLiteral("Amberjack"));
        QVERIFY(l.save());
        QCOMPARE(count(db(), QStringLiteral("SELECT COUNT(*) FROM Catch")), kinds + 1);
    }

    // Import Image: BMP, PNG and JPEG files are stored as PNG for the catch
    // kind; other files, a cancelled dialog or no catch change nothing.
    void catch_importImage_data()
    {
        QTest::addColumn<QString>("catchKind");
        QTest::addColumn<QByteArray>("file"); // empty: the dialog is cancelled
        QTest::addColumn<QString>("message"); // the start of the message shown; "" for none
        QTest::addColumn<bool>("stored");

        QTest::newRow("bmp") << "Amberjack" << imageBytes("BMP") << "" << true;
        QTest::newRow("png") << "Amberjack" << imageBytes("PNG") << "" << true;
        QTest::newRow("jpeg") << "Amberjack" << imageBytes("JPEG") << "" << true;
        QTest::newRow("kind typed, not yet listed") << "Tarpon" << imageBytes("PNG") << "" << true;
        QTest::newRow("not a picture") << "Amberjack" << QByteArray("GIF89a is no picture here") << "The file" << false;
        QTest::newRow("cancelled") << "Amberjack" << QByteArray() << "" << false;
        QTest::newRow("no catch") << "" << imageBytes("PNG") << "Select a Catch from the list first." << false;
    }

    void catch_importImage()
    {
        QFETCH(QString, catchKind);
        QFETCH(QByteArray, file);
        QFETCH(QString, message);
        QFETCH(bool, stored);

        LogController &l = openLog(1);
        l.chooseCatch(catchKind);
        if (!file.isEmpty()) {
            const QString path = fx->folder.file(QStringLiteral("catch.img"));
            kelpo::test::WriteFile(path, file);
            prompt->files << path;
        }
        l.importImage();
        if (message.isEmpty())
            QVERIFY(prompt->shown.isEmpty());
        else
            QVERIFY2(prompt->last().text.startsWith(message), qPrintable(prompt->last().text));
        const QByteArray picture = CatchPicture(db(), catchKind);
        QCOMPARE(!picture.isEmpty(), stored);
        if (stored) {
            QVERIFY(picture.startsWith("\x89PNG"));
            QCOMPARE(QImage::fromData(picture).size(), QSize(24, 16));
            QCOMPARE(l.catchImage().size(), QSize(24, 16));
            QVERIFY(l.catchItems().contains(catchKind));
            QCOMPARE(prompt->dialogTitles.value(0), QStringLiteral("Select an Image file to Import"));
        }
    }

    // A picture another program stored in another format still shows.
    void catch_pictureInOtherFormatShows()
    {
        db().execute(QStringLiteral("UPDATE Catch SET Picture = ? WHERE Catch = 'Amberjack'"), {imageBytes("BMP")});
        LogController &l = openLog(1);
        QCOMPARE(l.catchImage().size(), QSize(24, 16));
        l.leaveCatchPicker(QString());
        QVERIFY(l.catchImage().isNull());
    }

    // A camera photo is stored scaled down to at most 1024 pixels as JPEG, a
    // see-through picture as PNG; either way far smaller than the file.
    void catch_importedPictureStoredSmall_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("seeThrough");
        QTest::addColumn<QSize>("stored");
        QTest::addColumn<QByteArray>("format");
        QTest::newRow("photo 2400x1600") << QSize(2400, 1600) << false << QSize(1024, 682) << QByteArray("jpeg");
        QTest::newRow("upright photo 900x1800") << QSize(900, 1800) << false << QSize(512, 1024) << QByteArray("jpeg");
        QTest::newRow("see-through 2000x500") << QSize(2000, 500) << true << QSize(1024, 256) << QByteArray("png");
        QTest::newRow("small photo kept its size") << QSize(640, 480) << false << QSize(640, 480) << QByteArray("jpeg");
    }
    void catch_importedPictureStoredSmall()
    {
        QFETCH(QSize, size);
        QFETCH(bool, seeThrough);
        QFETCH(QSize, stored);
        QFETCH(QByteArray, format);
        // A picture with the fine detail of a photo: noise over a gradient.
        QImage picture(size, seeThrough ? QImage::Format_ARGB32 : QImage::Format_RGB32);
        quint32 seed = 7;
        for (int y = 0; y < picture.height(); ++y) {
            auto *line = reinterpret_cast<QRgb *>(picture.scanLine(y));
            for (int x = 0; x < picture.width(); ++x) {
                seed = seed * 1664525u + 1013904223u;
                const int noise = int(seed >> 27);
                line[x] = qRgba((x * 255 / size.width() + noise) & 0xFF, (y * 255 / size.height()) & 0xFF,
                                (128 + noise) & 0xFF, seeThrough ? (x % 256) : 255);
            }
        }
        QByteArray file;
        QBuffer buffer(&file);
        buffer.open(QIODevice::WriteOnly);
        QVERIFY(picture.save(&buffer, seeThrough ? "PNG" : "JPEG", 95));
        const QString path = fx->folder.file(QStringLiteral("photo.img"));
        kelpo::test::WriteFile(path, file);

        LogController &l = openLog(1);
        l.chooseCatch(QStringLiteral("Amberjack"));
        prompt->files << path;
        l.importImage();
        QVERIFY(prompt->shown.isEmpty());
        QByteArray kept = CatchPicture(db(), QStringLiteral("Amberjack"));
        QBuffer keptBuffer(&kept);
        QCOMPARE(QImageReader(&keptBuffer).format(), format);
        const QImage back = QImage::fromData(kept);
        QCOMPARE(back.size(), stored);
        QCOMPARE(back.hasAlphaChannel(), seeThrough);
        QCOMPARE(l.catchImage().size(), stored);
        if (size.width() > 1024 || size.height() > 1024)
            QVERIFY2(kept.size() * 2 < file.size(),
                     qPrintable(QStringLiteral("%1 of %2 bytes").arg(kept.size()).arg(file.size())));
        // A picture stored full size by an earlier version still shows.
        db().execute(QStringLiteral("UPDATE Catch SET Picture = ? WHERE Catch = 'Amberjack'"), {file});
        LogController again(fx->bookContext(), 1);
        again.open(fx->folder.copyShipped(kLogDatName));
        QCOMPARE(again.catchImage().size(), size);
    }

    // ---------------------------------------------------------------- log.dat

    void logDat_records_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("picker");
        QTest::addColumn<QStringList>("items");

        QTest::newRow("plain") << QByteArray("Visibility,60 ft\nVisibility,80 ft\n") << int(LogPickerItems::Visibility)
                               << QStringList{"60 ft", "80 ft"};
        QTest::newRow("quoted with comma and quote")
            << QByteArray("Seas,\"Flat, glassy\"\r\nSeas,\"\"\"Big\"\" swell\"\r\n") << int(LogPickerItems::Seas)
            << QStringList{"Flat, glassy", "\"Big\" swell"};
        QTest::newRow("blanks around unquoted fields")
            << QByteArray("  Wind ,  SE  \n") << int(LogPickerItems::Wind) << QStringList{"SE"};
        QTest::newRow("category in any case")
            << QByteArray("MOON,Full\n") << int(LogPickerItems::Moon) << QStringList{"Full"};
        QTest::newRow("other categories, blank and short records ignored")
            << QByteArray("Category,Item\n\nTide\nTide,\nWeather,Rain\nTide,Slack,extra\n") << int(LogPickerItems::Tide)
            << QStringList{"Slack"};
        QTest::newRow("byte order mark") << QByteArray("\xEF\xBB\xBFSky,Clear\n") << int(LogPickerItems::Sky)
                                         << QStringList{"Clear"};
        QTest::newRow("Latin-1 file") << QByteArray("Barometer,Fallend \xFC\x62\x65r Nacht\n")
                                      << int(LogPickerItems::Barometer) << QStringList{"Fallend über Nacht"};
    }

    void logDat_records()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, picker);
        QFETCH(QStringList, items);
        const LogPickerItems read = ParseLogDat(bytes);
        QCOMPARE(read.items[size_t(picker)], items);
        QVERIFY(read.problem.isEmpty());
    }

    // The shipped file fills every picker; a missing or unreadable one leaves
    // them empty with one notice, and the window still works.
    void logDat_shippedAndMissing()
    {
        const LogPickerItems shipped = ReadLogDat(fx->folder.copyShipped(kLogDatName));
        for (int p = 0; p < LogPickerItems::kPickerCount; ++p)
            QVERIFY2(!shipped.items[size_t(p)].isEmpty(), qPrintable(LogPickerItems::category(p)));
        QVERIFY(shipped.items[LogPickerItems::Seas].contains(QStringLiteral("Flat, glassy")));

        for (const QString &path : {fx->folder.file(QStringLiteral("none.dat")), fx->folder.path()}) {
            prompt->clear();
            log = std::make_unique<LogController>(fx->bookContext(), 1);
            log->open(path);
            QCOMPARE(prompt->shown.size(), 1);
            QVERIFY(prompt->last().text.contains(path));
            for (int p = 0; p < LogPickerItems::kPickerCount; ++p)
                QVERIFY(log->pickerItems(p).isEmpty());
            QCOMPARE(log->text(L::Buddy), QStringLiteral("Mike R."));
        }
    }
};

QTEST_GUILESS_MAIN(TestLogbook)
#include "tst_logbook.moc"

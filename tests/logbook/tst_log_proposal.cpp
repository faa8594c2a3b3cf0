// The Moon and the Tide the log proposes for an entry: offered only while
// their box is empty and the date and start time are real, in the words of
// the log.dat pickers, never written over what was typed.
#include "book/log.h"
#include "logbook/log_controller.h"
#include "logbook/log_dat.h"
#include "support/book_fixture.h"

#include <QtTest>

#include <memory>

using namespace kelpo;
using kelpo::test::BookFixture;
using L = LogController;

class TestLogProposal : public QObject {
    Q_OBJECT

    std::unique_ptr<BookFixture> fx;
    std::unique_ptr<LogController> log;
    QList<QPair<QDate, QTime>> asked;

    // The log of a sample site without entries (a new entry is started), with
    // an almanac that says Waxing Gibbous and a tide rising before 10:00, high
    // from 10:00 to 10:59 and falling after.
    LogController &openLog(const QString &logDat)
    {
        log = std::make_unique<LogController>(fx->bookContext(), 11);
        log->setConditionsSource([this](const QDate &d, const QTime &t) {
            asked << qMakePair(d, t);
            const QString tide = t.hour() < 10   ? QStringLiteral("Rising")
                                 : t.hour() < 11 ? QStringLiteral("High")
                                                 : QStringLiteral("Falling");
            return L::Conditions{QStringLiteral("Waxing Gibbous"), tide};
        });
        log->open(logDat);
        return *log;
    }
    void setStart(const QString &hour, const QString &minute)
    {
        log->setBox(L::StartHour, hour);
        log->setBox(L::StartMinute, minute);
    }

  private slots:
    void init()
    {
        fx = std::make_unique<BookFixture>();
        fx->openShipped(QStringLiteral("SAMPLE.MDB"));
        asked.clear();
    }
    void cleanup()
    {
        log.reset();
        fx.reset();
    }

    void proposedInThePickersWords_data()
    {
        QTest::addColumn<QString>("hour");
        QTest::addColumn<QString>("tide");
        QTest::newRow("rising") << "08"
                                << "Incoming";
        QTest::newRow("high") << "10"
                              << "High slack";
        QTest::newRow("falling") << "14"
                                 << "Outgoing";
    }
    void proposedInThePickersWords()
    {
        QFETCH(QString, hour);
        QFETCH(QString, tide);
        LogController &l = openLog(fx->folder.copyShipped(kLogDatName));
        QVERIFY(l.addMode());
        l.setMonth(8);
        l.setBox(L::Day, QStringLiteral("15"));
        l.setYear(QStringLiteral("2026"));
        setStart(hour, QStringLiteral("30"));
        QCOMPARE(l.proposal(L::Moon), QStringLiteral("Waxing Gibbous"));
        QCOMPARE(l.proposal(L::Tide), tide);
        QCOMPARE(asked.last(), qMakePair(QDate(2026, 8, 15), QTime(hour.toInt(), 30)));
        // Only the Moon and the Tide are proposed, and nothing is written until accepted.
        QCOMPARE(l.proposal(L::Skies), QString());
        QCOMPARE(l.text(L::Moon), QString());
        QCOMPARE(l.text(L::Tide), QString());
    }

    void typedTextIsNeverReplaced()
    {
        LogController &l = openLog(fx->folder.copyShipped(kLogDatName));
        l.setMonth(8);
        l.setBox(L::Day, QStringLiteral("15"));
        l.setYear(QStringLiteral("2026"));
        setStart(QStringLiteral("08"), QStringLiteral("00"));
        l.setText(L::Moon, QStringLiteral("Full"));
        QCOMPARE(l.proposal(L::Moon), QString());
        QVERIFY(!l.acceptProposal(L::Moon));
        QCOMPARE(l.text(L::Moon), QStringLiteral("Full"));
        // Blanks are no text: the proposal comes back once the box is emptied.
        l.setText(L::Moon, QStringLiteral("  "));
        QCOMPARE(l.proposal(L::Moon), QStringLiteral("Waxing Gibbous"));
        // Accepting writes it as typing would; it is stored with the entry.
        QVERIFY(l.acceptProposal(L::Tide));
        QCOMPARE(l.text(L::Tide), QStringLiteral("Incoming"));
        QCOMPARE(l.proposal(L::Tide), QString());
        l.setText(L::Moon, QString());
        QVERIFY(l.acceptProposal(L::Moon));
        setStart(QStringLiteral("08"), QStringLiteral("00"));
        l.setBox(L::EndHour, QStringLiteral("09"));
        l.setBox(L::EndMinute, QStringLiteral("00"));
        QVERIFY(l.save());
        const QVariant id = fx->book().scalar(QStringLiteral("SELECT MAX(ID) FROM Log WHERE SiteID = 11"));
        QCOMPARE(fx->book().scalar(QStringLiteral("SELECT Moon FROM Log WHERE ID = ?"), {id}).toString(),
                 QStringLiteral("Waxing Gibbous"));
        QCOMPARE(fx->book().scalar(QStringLiteral("SELECT Tide FROM Log WHERE ID = ?"), {id}).toString(),
                 QStringLiteral("Incoming"));
    }

    void noProposalWithoutARealDayAndTime_data()
    {
        QTest::addColumn<QString>("day");
        QTest::addColumn<QString>("year");
        QTest::addColumn<QString>("hour");
        QTest::addColumn<QString>("minute");
        QTest::newRow("February 30") << "30"
                                     << "2026"
                                     << "08"
                                     << "00";
        QTest::newRow("no day") << ""
                                << "2026"
                                << "08"
                                << "00";
        QTest::newRow("three-digit year") << "15"
                                          << "202"
                                          << "08"
                                          << "00";
        QTest::newRow("hour 25") << "15"
                                 << "2026"
                                 << "25"
                                 << "00";
        QTest::newRow("no minute") << "15"
                                   << "2026"
                                   << "08"
                                   << "";
    }
    void noProposalWithoutARealDayAndTime()
    {
        QFETCH(QString, day);
        QFETCH(QString, year);
        QFETCH(QString, hour);
        QFETCH(QString, minute);
        LogController &l = openLog(fx->folder.copyShipped(kLogDatName));
        l.setMonth(2);
        l.setBox(L::Day, day);
        l.setYear(year);
        setStart(hour, minute);
        asked.clear();
        QCOMPARE(l.proposal(L::Moon), QString());
        QCOMPARE(l.proposal(L::Tide), QString());
        QVERIFY(asked.isEmpty());
    }

    // A two-digit year is read as the entry stores it.
    void twoDigitYear()
    {
        LogController &l = openLog(fx->folder.copyShipped(kLogDatName));
        l.setMonth(6);
        l.setBox(L::Day, QStringLiteral("14"));
        l.setYear(QStringLiteral("97"));
        setStart(QStringLiteral("07"), QStringLiteral("15"));
        QVERIFY(!l.proposal(L::Moon).isEmpty());
        QCOMPARE(asked.last(), qMakePair(QDate(1997, 6, 14), QTime(7, 15)));
    }

    // Without log.dat's items the plain words are proposed; without an
    // almanac (a site without a position) nothing is.
    void plainWordsAndNoSource()
    {
        LogController &l = openLog(fx->folder.file(QStringLiteral("missing-log.dat")));
        l.setMonth(8);
        l.setBox(L::Day, QStringLiteral("15"));
        l.setYear(QStringLiteral("2026"));
        setStart(QStringLiteral("10"), QStringLiteral("10"));
        QCOMPARE(l.proposal(L::Tide), QStringLiteral("High"));
        QCOMPARE(l.proposal(L::Moon), QStringLiteral("Waxing Gibbous"));
        l.setConditionsSource({});
        QCOMPARE(l.proposal(L::Moon), QString());
        QVERIFY(!l.acceptProposal(L::Tide));
    }
};

QTEST_GUILESS_MAIN(TestLogProposal)
#include "tst_log_proposal.moc"

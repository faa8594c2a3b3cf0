// Dates and times as a Book keeps them: what older Books and other tools
// stored keeps reading, what Kelpo writes has four-digit years, and typed
// times that are no time of day are refused.
#include "book/book_dates.h"

#include <QtTest>

using namespace kelpo;

class TestBookDates : public QObject {
    Q_OBJECT

  private slots:
    void readDate_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<QDate>("date");
        QTest::newRow("iso") << QVariant("1997-06-14") << QDate(1997, 6, 14);
        QTest::newRow("iso with time") << QVariant("1896-06-10 00:00:00") << QDate(1896, 6, 10);
        QTest::newRow("iso T") << QVariant("2043-01-02T12:00:00") << QDate(2043, 1, 2);
        QTest::newRow("four-digit US") << QVariant("6/14/1997") << QDate(1997, 6, 14);
        QTest::newRow("two-digit US, last century") << QVariant("06/14/97") << QDate(1997, 6, 14);
        QTest::newRow("two-digit US, this century") << QVariant("1/2/05") << QDate(2005, 1, 2);
        QTest::newRow("US with time") << QVariant("12/31/1999 11:59:00 PM") << QDate(1999, 12, 31);
        QTest::newRow("QDate value") << QVariant(QDate(1921, 1, 22)) << QDate(1921, 1, 22);
        QTest::newRow("null") << QVariant() << QDate();
        QTest::newRow("empty") << QVariant("  ") << QDate();
        QTest::newRow("no such day") << QVariant("1997-02-30") << QDate();
        QTest::newRow("words") << QVariant("last summer") << QDate();
        QTest::newRow("three-digit year") << QVariant("1/2/997") << QDate();
    }
    void readDate()
    {
        QFETCH(QVariant, stored);
        QFETCH(QDate, date);
        QCOMPARE(ReadBookDate(stored), date);
    }

    void dateValueRoundTrips_data()
    {
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QString>("text");
        QTest::newRow("1896") << QDate(1896, 6, 10) << "1896-06-10";
        QTest::newRow("1995") << QDate(1995, 12, 1) << "1995-12-01";
        QTest::newRow("2041") << QDate(2041, 3, 4) << "2041-03-04";
        QTest::newRow("year 812") << QDate(812, 3, 4) << "0812-03-04";
    }
    void dateValueRoundTrips()
    {
        QFETCH(QDate, date);
        QFETCH(QString, text);
        const QVariant value = BookDateValue(date);
        QCOMPARE(value.toString(), text);
        QCOMPARE(ReadBookDate(value), date);
        QVERIFY(BookDateValue(QDate()).isNull());
    }

    void readTime_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<QTime>("time");
        QTest::newRow("HH:mm") << QVariant("08:30") << QTime(8, 30);
        QTest::newRow("h:mm") << QVariant("8:05") << QTime(8, 5);
        QTest::newRow("seconds") << QVariant("23:59:59") << QTime(23, 59, 59);
        QTest::newRow("PM") << QVariant("1:15 PM") << QTime(13, 15);
        QTest::newRow("12 AM") << QVariant("12:10 AM") << QTime(0, 10);
        QTest::newRow("12 PM") << QVariant("12:10 PM") << QTime(12, 10);
        QTest::newRow("date and time") << QVariant("1899-12-30 08:30:00") << QTime(8, 30);
        QTest::newRow("date T time") << QVariant("1899-12-30T17:45:00") << QTime(17, 45);
        QTest::newRow("US date and time") << QVariant("12/30/1899 5:45:00 PM") << QTime(17, 45);
        QTest::newRow("QTime value") << QVariant(QTime(6, 0)) << QTime(6, 0);
        QTest::newRow("null") << QVariant() << QTime();
        QTest::newRow("impossible") << QVariant("25:70") << QTime();
        QTest::newRow("13 PM") << QVariant("13:00 PM") << QTime();
        QTest::newRow("date alone") << QVariant("1997-06-14") << QTime();
    }
    void readTime()
    {
        QFETCH(QVariant, stored);
        QFETCH(QTime, time);
        QCOMPARE(ReadBookTime(stored), time);
        if (time.isValid())
            QCOMPARE(ReadBookTime(BookTimeValue(time)), QTime(time.hour(), time.minute()));
    }

    void typedTime_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QTime>("time"); // invalid: refused
        QTest::newRow("8:30") << "8:30" << QTime(8, 30);
        QTest::newRow("08:30") << " 08:30 " << QTime(8, 30);
        QTest::newRow("0830") << "0830" << QTime(8, 30);
        QTest::newRow("830") << "830" << QTime(8, 30);
        QTest::newRow("2359") << "2359" << QTime(23, 59);
        QTest::newRow("8:30 pm") << "8:30 pm" << QTime(20, 30);
        QTest::newRow("25:70") << "25:70" << QTime();
        QTest::newRow("24:00") << "24:00" << QTime();
        QTest::newRow("2460") << "2460" << QTime();
        QTest::newRow("0:00 PM") << "0:00 PM" << QTime();
        QTest::newRow("letters") << "noon" << QTime();
        QTest::newRow("empty") << "" << QTime();
    }
    void typedTime()
    {
        QFETCH(QString, typed);
        QFETCH(QTime, time);
        const std::optional<QTime> read = ParseTypedTime(typed);
        QCOMPARE(read.has_value(), time.isValid());
        if (read)
            QCOMPARE(*read, time);
    }
};

QTEST_GUILESS_MAIN(TestBookDates)
#include "tst_book_dates.moc"

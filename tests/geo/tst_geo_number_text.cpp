#include "geo/arc_minutes.h"
#include "geo/number_text.h"
#include "geo/position.h"

#include <QTest>

using namespace kelpo::geo;

class TestGeoNumberText : public QObject {
    Q_OBJECT

  private slots:
    void numberText_data();
    void numberText();
    void signedNumberText_data();
    void signedNumberText();
    void formatTD_data();
    void formatTD();
    void formatPositionColumn_data();
    void formatPositionColumn();
    void startsWithNumber_data();
    void startsWithNumber();
    void numberEntry_data();
    void numberEntry();
};

void TestGeoNumberText::numberText_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("expected");

    QTest::newRow("2620.5 + 2 minutes") << AddArcMinutes(u"2620.5", 2) << "2622.5";
    QTest::newRow("2620.3 + 2 minutes") << AddArcMinutes(u"2620.3", 2) << "2622.3";
    QTest::newRow("total minutes of 2620.3") << TotalMinutes(2620.3) << "1580.3";
    QTest::newRow("typed 012345.10") << PositionValue(u"012345.10") << "12345.1";
    QTest::newRow("whole number") << 5.0 << "5";
    QTest::newRow("zero") << 0.0 << "0";
    QTest::newRow("negative zero") << -0.0 << "0";
    QTest::newRow("negative fraction") << -0.25 << "-0.25";
    QTest::newRow("binary sum shown in full") << 0.1 + 0.2 << "0.30000000000000004";
    QTest::newRow("large, no exponent") << 1e21 << "1000000000000000000000";
    QTest::newRow("small, no exponent") << 1e-7 << "0.0000001";
}

void TestGeoNumberText::numberText()
{
    QFETCH(double, value);
    QFETCH(QString, expected);
    QCOMPARE(NumberText(value), expected);
    QVERIFY(PositionValue(NumberText(value)) == value); // reads back as the same value
}

void TestGeoNumberText::signedNumberText_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("expected");

    QTest::newRow("5") << 5.0 << " 5";
    QTest::newRow("0") << 0.0 << " 0";
    QTest::newRow("-0") << -0.0 << " 0";
    QTest::newRow("-5") << -5.0 << "-5";
    QTest::newRow("2.5") << 2.5 << " 2.5";
    QTest::newRow("-2622.5") << -2622.5 << "-2622.5";
}

void TestGeoNumberText::signedNumberText()
{
    QFETCH(double, value);
    QFETCH(QString, expected);
    QCOMPARE(SignedNumberText(value), expected);
}

void TestGeoNumberText::formatTD_data()
{
    QTest::addColumn<double>("td");
    QTest::addColumn<QString>("expected");

    QTest::newRow("12345.78") << 12345.78 << " 012345.78";
    QTest::newRow("9876.125") << 9876.125 << " 009876.125";
    QTest::newRow("12345.4567 rounds") << 12345.4567 << " 012345.457";
    QTest::newRow("one decimal padded") << 12345.1 << " 012345.10";
    QTest::newRow("whole number") << 5.0 << " 000005.00";
    QTest::newRow("zero") << 0.0 << " 000000.00";
    QTest::newRow("third decimal zero dropped") << 12345.120 << " 012345.12";
    QTest::newRow("decimal half rounds up") << 9876.1255 << " 009876.126";
    QTest::newRow("below half rounds down") << 9876.12549 << " 009876.125";
    QTest::newRow("tiny half") << 0.0005 << " 000000.001";
    QTest::newRow("rounding carries into whole digits") << 999999.9996 << " 1000000.00";
    QTest::newRow("more than six whole digits") << 1234567.5 << " 1234567.50";
    QTest::newRow("negative") << -12.5 << " -000012.50";
    QTest::newRow("negative rounding to zero") << -0.0001 << " 000000.00";
}

void TestGeoNumberText::formatTD()
{
    QFETCH(double, td);
    QFETCH(QString, expected);
    QCOMPARE(FormatTD(td), expected);
}

void TestGeoNumberText::formatPositionColumn_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");

    QTest::newRow("short") << "2620.5"
                           << "     2620.5";
    QTest::newRow("with blank") << "26 20.5"
                                << "    26 20.5";
    QTest::newRow("empty") << "" << QString(11, u' ');
    QTest::newRow("ten characters") << "08156.2500"
                                    << " 08156.2500";
    QTest::newRow("longer shown whole") << "08156.25000"
                                        << " 08156.25000";
}

void TestGeoNumberText::formatPositionColumn()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(FormatPositionColumn(text), expected);
}

void TestGeoNumberText::startsWithNumber_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("number");
    QTest::newRow("zero") << "0" << true;
    QTest::newRow("blanks and fraction") << " 0.5" << true;
    QTest::newRow("point first") << ".5" << true;
    QTest::newRow("sign and unit") << "-3 ft" << true;
    QTest::newRow("wildcards") << "*reef*" << false;
    QTest::newRow("word") << "xyzzy" << false;
    QTest::newRow("hemisphere first") << "N2620.5" << false;
    QTest::newRow("sign alone") << "-" << false;
    QTest::newRow("point alone") << "." << false;
    QTest::newRow("empty") << "" << false;
}

void TestGeoNumberText::startsWithNumber()
{
    QFETCH(QString, text);
    QFETCH(bool, number);
    QCOMPARE(StartsWithNumber(text), number);
}

void TestGeoNumberText::numberEntry_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("signAllowed");
    QTest::addColumn<int>("verdict");
    const int ok = int(NumberEntry::Ok), notNumber = int(NumberEntry::NotANumber),
              tooLong = int(NumberEntry::TooManyDigits);
    QTest::newRow("empty") << "" << false << ok;
    QTest::newRow("TD") << "12345.78" << false << ok;
    QTest::newRow("blanks around") << " 40 " << true << ok;
    QTest::newRow("point first") << ".5" << false << ok;
    QTest::newRow("words") << "forty feet" << true << notNumber;
    QTest::newRow("number with unit") << "40 ft" << true << notNumber;
    QTest::newRow("two periods") << "1.2.3" << false << notNumber;
    QTest::newRow("point alone") << "." << false << notNumber;
    QTest::newRow("sign where none is taken") << "-12" << false << notNumber;
    QTest::newRow("negative depth") << "-12" << true << ok;
    QTest::newRow("fifteen digits") << "123456789.012345" << false << ok;
    QTest::newRow("zeros do not count") << "000123456789.012345000" << false << ok;
    QTest::newRow("sixteen digits") << "1234567890.123456" << false << tooLong;
    QTest::newRow("29 nines") << QString(29, u'9') << true << tooLong;
}

void TestGeoNumberText::numberEntry()
{
    QFETCH(QString, text);
    QFETCH(bool, signAllowed);
    QFETCH(int, verdict);
    QCOMPARE(int(CheckNumberEntry(text, signAllowed)), verdict);
}

QTEST_GUILESS_MAIN(TestGeoNumberText)
#include "tst_geo_number_text.moc"

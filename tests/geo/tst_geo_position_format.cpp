#include "geo/arc_minutes.h"
#include "geo/position.h"
#include "geo/position_format.h"
#include "platform/number_text.h"

#include <QTest>

using namespace kelpo;
using namespace kelpo::geo;

class TestGeoPositionFormat : public QObject {
    Q_OBJECT

  private slots:
    void arithmeticPrintsExactly_data();
    void arithmeticPrintsExactly();
    void formatTD_data();
    void formatTD();
    void formatPositionColumn_data();
    void formatPositionColumn();
};

// The whole-minute arithmetic works on exact decimals, so its results print as
// the decimal they stand for.
void TestGeoPositionFormat::arithmeticPrintsExactly_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("expected");

    QTest::newRow("2620.5 + 2 minutes") << AddArcMinutes(u"2620.5", 2) << "2622.5";
    QTest::newRow("2620.3 + 2 minutes") << AddArcMinutes(u"2620.3", 2) << "2622.3";
    QTest::newRow("total minutes of 2620.3") << TotalMinutes(2620.3) << "1580.3";
}

void TestGeoPositionFormat::arithmeticPrintsExactly()
{
    QFETCH(double, value);
    QFETCH(QString, expected);
    QCOMPARE(NumberText(value), expected);
    QVERIFY(PositionValue(NumberText(value)) == value); // reads back as the same value
}

void TestGeoPositionFormat::formatTD_data()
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

void TestGeoPositionFormat::formatTD()
{
    QFETCH(double, td);
    QFETCH(QString, expected);
    QCOMPARE(FormatTD(td), expected);
}

void TestGeoPositionFormat::formatPositionColumn_data()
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

void TestGeoPositionFormat::formatPositionColumn()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(FormatPositionColumn(text), expected);
}

QTEST_GUILESS_MAIN(TestGeoPositionFormat)
#include "tst_geo_position_format.moc"

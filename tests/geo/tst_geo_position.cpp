#include "geo/position.h"
#include "geo/position_check.h"
#include "support/exact.h"

#include <QTest>

using namespace kelpo::geo;

class TestGeoPosition : public QObject {
    Q_OBJECT

  private slots:
    void parts_data();
    void parts();
    void roundHalfEven_data();
    void roundHalfEven();
    void checkPositionText_data();
    void checkPositionText();
};

void TestGeoPosition::parts_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<double>("degrees");
    QTest::addColumn<double>("minutes");
    QTest::addColumn<double>("total");

    QTest::newRow("2620.5") << 2620.5 << 26.0 << 20.5 << 1580.5;
    QTest::newRow("8156.25") << 8156.25 << 81.0 << 56.25 << 4916.25;
    // Binary arithmetic would give 1580.3000000000002 here.
    QTest::newRow("2620.3 exact") << 2620.3 << 26.0 << 20.3 << 1580.3;
    QTest::newRow("whole degree") << 2600.0 << 26.0 << 0.0 << 1560.0;
    QTest::newRow("zero") << 0.0 << 0.0 << 0.0 << 0.0;
    QTest::newRow("minutes of 60 or more kept") << 2690.0 << 26.0 << 90.0 << 1650.0;
    QTest::newRow("negative rounds degrees down") << -2620.5 << -27.0 << 79.5 << -1540.5;
}

void TestGeoPosition::parts()
{
    QFETCH(double, value);
    QFETCH(double, degrees);
    QFETCH(double, minutes);
    QFETCH(double, total);
    KELPO_COMPARE_EXACT(DegreesPart(value), degrees);
    KELPO_COMPARE_EXACT(MinutesPart(value), minutes);
    KELPO_COMPARE_EXACT(TotalMinutes(value), total);
}

void TestGeoPosition::roundHalfEven_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<double>("expected");

    QTest::newRow("2.5") << 2.5 << 2.0;
    QTest::newRow("3.5") << 3.5 << 4.0;
    QTest::newRow("0.5") << 0.5 << 0.0;
    QTest::newRow("0.4") << 0.4 << 0.0;
    QTest::newRow("2.51") << 2.51 << 3.0;
    QTest::newRow("2620.5 position") << 2620.5 << 2620.0;
    QTest::newRow("2621.5 position") << 2621.5 << 2622.0;
    QTest::newRow("2620.49") << 2620.49 << 2620.0;
    QTest::newRow("-2.5") << -2.5 << -2.0;
    QTest::newRow("-3.5") << -3.5 << -4.0;
}

void TestGeoPosition::roundHalfEven()
{
    QFETCH(double, value);
    QFETCH(double, expected);
    KELPO_COMPARE_EXACT(RoundHalfEven(value), expected);
    KELPO_COMPARE_EXACT(WholeMinutePosition(value), expected);
}

void TestGeoPosition::checkPositionText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("latitude");
    QTest::addColumn<int>("longitude");
    const int ok = int(PositionProblem::None), format = int(PositionProblem::Format),
              minutes = int(PositionProblem::Minutes), range = int(PositionProblem::OutOfRange);

    QTest::newRow("empty") << "" << ok << ok;
    QTest::newRow("blanks") << "   " << ok << ok;
    QTest::newRow("ddmm.mmm") << "2620.500" << ok << ok;
    QTest::newRow("dd mm.mmm") << "26 20.5" << ok << ok;
    QTest::newRow("dd mm") << "26 20" << ok << ok;
    QTest::newRow("leading zero") << "08156.5" << ok << ok;
    QTest::newRow("hemisphere letter after") << "34 21.930N" << ok << ok;
    QTest::newRow("minutes 59.999") << "2659.999" << ok << ok;
    QTest::newRow("90 degrees") << "9000" << ok << ok;
    QTest::newRow("180 degrees") << "18000.000" << range << ok;
    QTest::newRow("a fraction beyond 90") << "9000.001" << range << ok;
    QTest::newRow("beyond 180") << "18000.5" << range << range;
    QTest::newRow("200 99.9") << "200 99.9" << minutes << minutes;
    QTest::newRow("95 75.000") << "95 75.000" << minutes << minutes;
    QTest::newRow("minutes 60") << "2660" << minutes << minutes;
    QTest::newRow("9999.9") << "9999.9" << minutes << minutes;
    QTest::newRow("minutes fine, degrees beyond") << "9530" << range << ok;
    QTest::newRow("negative") << "-2620.5" << range << range;
    QTest::newRow("degrees minutes seconds") << "25 8 32" << format << format;
    QTest::newRow("one-digit minutes apart") << "26 5.5" << format << format;
    QTest::newRow("fraction on the degrees") << "26.5 20" << format << format;
    QTest::newRow("no number") << "abc" << format << format;
    QTest::newRow("hemisphere first") << "N2620.5" << format << format;
    QTest::newRow("two periods") << "12 34.1.2" << format << format;
}

void TestGeoPosition::checkPositionText()
{
    QFETCH(QString, text);
    QFETCH(int, latitude);
    QFETCH(int, longitude);
    QCOMPARE(int(CheckPositionText(text, Axis::Latitude)), latitude);
    QCOMPARE(int(CheckPositionText(text, Axis::Longitude)), longitude);
}

QTEST_GUILESS_MAIN(TestGeoPosition)
#include "tst_geo_position.moc"

#include "geo/position.h"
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

QTEST_GUILESS_MAIN(TestGeoPosition)
#include "tst_geo_position.moc"

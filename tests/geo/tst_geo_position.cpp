#include "exact.h"
#include "geo/position.h"

#include <QTest>
#include <cmath>

using namespace kelpo::geo;

class TestGeoPosition : public QObject {
    Q_OBJECT

  private slots:
    void positionValue_data();
    void positionValue();
    void positionValueNeverNegativeZero();
    void parts_data();
    void parts();
    void roundHalfEven_data();
    void roundHalfEven();
};

void TestGeoPosition::positionValue_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("expected");

    QTest::newRow("blank between degrees and minutes") << "26 20.5" << 2620.5;
    QTest::newRow("run together") << "2620.5" << 2620.5;
    QTest::newRow("trailing zeros") << "2620.500" << 2620.5;
    QTest::newRow("leading zero longitude") << "08156.25" << 8156.25;
    QTest::newRow("hemisphere after") << "2620.5N" << 2620.5;
    QTest::newRow("hemisphere before") << "N2620.5" << 0.0;
    QTest::newRow("second period ends the number") << "12.34.5" << 12.34;
    QTest::newRow("empty") << "" << 0.0;
    QTest::newRow("blanks only") << "   " << 0.0;
    QTest::newRow("tab and line feed are blanks") << "26\t20\n.5" << 2620.5;
    QTest::newRow("carriage return ends the number") << "26\r20.5" << 26.0;
    QTest::newRow("minus sign") << "-12.5" << -12.5;
    QTest::newRow("plus sign") << "+7" << 7.0;
    QTest::newRow("blanks around the sign") << " - 1 2" << -12.0;
    QTest::newRow("two signs") << "+-5" << 0.0;
    QTest::newRow("sign after digits ends the number") << "12-3" << 12.0;
    QTest::newRow("point first") << ".5" << 0.5;
    QTest::newRow("point last") << "5." << 5.0;
    QTest::newRow("point alone") << "." << 0.0;
    QTest::newRow("sign alone") << "-" << 0.0;
    QTest::newRow("no exponent") << "1e5" << 1.0;
    QTest::newRow("long zero padding") << QString(80, u'0') + "2620.5" << 2620.5;
    QTest::newRow("long fraction") << "2620.5" + QString(500, u'0') + "1" << 2620.5;
    QTest::newRow("non-ASCII digit ends the number") << QString::fromUtf8("26\xef\xbc\x92") << 26.0;
}

// Both readings, the one the program calls and the one behind the Book's val(),
// give the same value for every text.
void TestGeoPosition::positionValue()
{
    QFETCH(QString, text);
    QFETCH(double, expected);
    KELPO_COMPARE_EXACT(PositionValue(QStringView(text)), expected);
    const QByteArray utf8 = text.toUtf8();
    KELPO_COMPARE_EXACT(PositionValue(std::string_view(utf8.constData(), size_t(utf8.size()))), expected);
}

void TestGeoPosition::positionValueNeverNegativeZero()
{
    for (const char *text : {"-0", "-0.000", "- 0"})
        QVERIFY2(!std::signbit(PositionValue(std::string_view(text))), text);
}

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

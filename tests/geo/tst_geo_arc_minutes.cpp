#include "geo/arc_minutes.h"
#include "geo/position.h"
#include "platform/error.h"
#include "platform/number_text.h"
#include "support/exact.h"

#include <QTest>

using namespace kelpo;
using namespace kelpo::geo;

class TestGeoArcMinutes : public QObject {
    Q_OBJECT

  private slots:
    void moveMinutes_data();
    void moveMinutes();
    void addThenSubtractReturnsTheValue();
    void rangeMinutes_data();
    void rangeMinutes();
    void rangeMinutesOverflow_data();
    void rangeMinutesOverflow();
};

void TestGeoArcMinutes::moveMinutes_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("n"); // negative: subtract
    QTest::addColumn<double>("expected");

    QTest::newRow("2620.5 + 2") << "2620.5" << 2 << 2622.5;
    QTest::newRow("2659 + 2 carries a degree") << "2659" << 2 << 2701.0;
    QTest::newRow("2601 - 2 borrows a degree") << "2601" << -2 << 2559.0;
    QTest::newRow("8157.5 - 60") << "8157.5" << -60 << 8057.5;
    QTest::newRow("2650.25 + 15") << "2650.25" << 15 << 2705.25;
    QTest::newRow("2650.5 + 45") << "2650.5" << 45 << 2735.5;
    QTest::newRow("2610 - 45") << "2610" << -45 << 2525.0;
    QTest::newRow("2620 + 60 is one degree") << "2620" << 60 << 2720.0;
    QTest::newRow("2620 - 60 is one degree") << "2620" << -60 << 2520.0;
    QTest::newRow("2659.5 + 2") << "2659.5" << 2 << 2701.5;
    QTest::newRow("2659.5 - 2") << "2659.5" << -2 << 2657.5;
    QTest::newRow("text with a blank") << "26 20.5" << 2 << 2622.5;
    QTest::newRow("zero minutes") << "2620.5" << 0 << 2620.5;
    QTest::newRow("2620.3 + 2 stays decimal") << "2620.3" << 2 << 2622.3;
    QTest::newRow("2659.3 + 2 stays decimal") << "2659.3" << 2 << 2701.3;
    QTest::newRow("4059.7 + 1 across a binary power") << "4059.7" << 1 << 4100.7;
    QTest::newRow("minutes of 60 or more in the text carry") << "2690" << 0 << 2730.0;
    QTest::newRow("empty text") << "" << 5 << 5.0;
    QTest::newRow("largest range up") << "2620.5" << 32767 << 57227.5;
    QTest::newRow("largest range down") << "2620.5" << -32767 << -51986.5;
}

void TestGeoArcMinutes::moveMinutes()
{
    QFETCH(QString, text);
    QFETCH(int, n);
    QFETCH(double, expected);
    const double moved = n >= 0 ? AddArcMinutes(text, std::int16_t(n)) : SubtractArcMinutes(text, std::int16_t(-n));
    KELPO_COMPARE_EXACT(moved, expected);
}

// For every position with minutes below 60: the moved value keeps its minutes in
// 0 up to below 60 and no more decimals than the text had, and moving it back
// (through its printed text) returns the value read from the text.
void TestGeoArcMinutes::addThenSubtractReturnsTheValue()
{
    const QStringList minuteTexts = {"00", "00.5", "00.25", "05.125", "12.3", "20.5", "33.333", "59", "59.9", "59.999"};
    const int ranges[] = {0, 1, 2, 15, 45, 59, 60, 61, 119, 600, 32767};
    for (int degrees = 0; degrees <= 180; degrees += 7) {
        for (const QString &minutes : minuteTexts) {
            const QString text = QString::number(degrees) + minutes;
            const qsizetype point = minutes.indexOf(u'.');
            const qsizetype decimals = point < 0 ? 0 : minutes.size() - point - 1;
            for (int n : ranges) {
                const QByteArray where = (text + " by " + QString::number(n)).toUtf8();
                for (double moved : {AddArcMinutes(text, std::int16_t(n)), SubtractArcMinutes(text, std::int16_t(n))}) {
                    const double m = MinutesPart(moved);
                    QVERIFY2(m >= 0 && m < 60, where.constData());
                    const QString printed = NumberText(moved);
                    const qsizetype p = printed.indexOf(u'.');
                    QVERIFY2((p < 0 ? 0 : printed.size() - p - 1) <= decimals,
                             (where + " printed " + printed.toUtf8()).constData());
                }
                const double back =
                    SubtractArcMinutes(NumberText(AddArcMinutes(text, std::int16_t(n))), std::int16_t(n));
                QVERIFY2(back == PositionValue(text), where.constData());
                const double forth =
                    AddArcMinutes(NumberText(SubtractArcMinutes(text, std::int16_t(n))), std::int16_t(n));
                QVERIFY2(forth == PositionValue(text), where.constData());
            }
        }
    }
}

void TestGeoArcMinutes::rangeMinutes_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("expected");

    QTest::newRow("2") << "2" << 2;
    QTest::newRow("2.5 to even") << "2.5" << 2;
    QTest::newRow("3.5 to even") << "3.5" << 4;
    QTest::newRow("0.4 to zero") << "0.4" << 0;
    QTest::newRow("empty") << "" << 0;
    QTest::newRow("words") << "five" << 0;
    QTest::newRow("with unit") << "5nm" << 5;
    QTest::newRow("negative") << "-5" << -5;
    QTest::newRow("16-bit top") << "32767" << 32767;
    QTest::newRow("16-bit bottom") << "-32768" << -32768;
    QTest::newRow("32766.5 to even") << "32766.5" << 32766;
}

void TestGeoArcMinutes::rangeMinutes()
{
    QFETCH(QString, text);
    QFETCH(int, expected);
    QCOMPARE(int(RangeMinutes(text)), expected);
}

void TestGeoArcMinutes::rangeMinutesOverflow_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("32767.5 rounds to 32768") << "32767.5";
    QTest::newRow("40000") << "40000";
    QTest::newRow("-32769") << "-32769";
}

void TestGeoArcMinutes::rangeMinutesOverflow()
{
    QFETCH(QString, text);
    try {
        RangeMinutes(text);
        QFAIL("no error raised");
    } catch (const kelpo::Error &e) {
        QCOMPARE(e.number(), kelpo::err::Overflow);
        QCOMPARE(e.text(), QString("Overflow"));
    }
}

QTEST_GUILESS_MAIN(TestGeoArcMinutes)
#include "tst_geo_arc_minutes.moc"

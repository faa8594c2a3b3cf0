#include "platform/number_text.h"
#include "support/exact.h"

#include <QTest>
#include <cmath>

using namespace kelpo;

class TestNumberText : public QObject {
    Q_OBJECT

  private slots:
    void numericValue_data();
    void numericValue();
    void numericValueNeverNegativeZero();
    void numberText_data();
    void numberText();
    void signedNumberText_data();
    void signedNumberText();
    void startsWithNumber_data();
    void startsWithNumber();
    void numberEntry_data();
    void numberEntry();
};

void TestNumberText::numericValue_data()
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
void TestNumberText::numericValue()
{
    QFETCH(QString, text);
    QFETCH(double, expected);
    KELPO_COMPARE_EXACT(NumericValue(QStringView(text)), expected);
    const QByteArray utf8 = text.toUtf8();
    KELPO_COMPARE_EXACT(NumericValue(std::string_view(utf8.constData(), size_t(utf8.size()))), expected);
}

void TestNumberText::numericValueNeverNegativeZero()
{
    for (const char *text : {"-0", "-0.000", "- 0"})
        QVERIFY2(!std::signbit(NumericValue(std::string_view(text))), text);
}

void TestNumberText::numberText_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("expected");

    QTest::newRow("typed 012345.10") << NumericValue(u"012345.10") << "12345.1";
    QTest::newRow("whole number") << 5.0 << "5";
    QTest::newRow("zero") << 0.0 << "0";
    QTest::newRow("negative zero") << -0.0 << "0";
    QTest::newRow("negative fraction") << -0.25 << "-0.25";
    QTest::newRow("binary sum shown in full") << 0.1 + 0.2 << "0.30000000000000004";
    QTest::newRow("large, no exponent") << 1e21 << "1000000000000000000000";
    QTest::newRow("site number") << 12345678.0 << "12345678";
    QTest::newRow("whole minutes, negative") << -8200.0 << "-8200";
    QTest::newRow("largest whole number by digits") << 999999999999999.0 << "999999999999999";
    QTest::newRow("first past it") << 1e15 << "1000000000000000";
    QTest::newRow("small, no exponent") << 1e-7 << "0.0000001";
}

void TestNumberText::numberText()
{
    QFETCH(double, value);
    QFETCH(QString, expected);
    QCOMPARE(NumberText(value), expected);
    QVERIFY(NumericValue(NumberText(value)) == value); // reads back as the same value
}

void TestNumberText::signedNumberText_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("expected");

    QTest::newRow("5") << 5.0 << " 5";
    QTest::newRow("0") << 0.0 << " 0";
    QTest::newRow("-0") << -0.0 << " 0";
    QTest::newRow("-5") << -5.0 << "-5";
    QTest::newRow("2.5") << 2.5 << " 2.5";
    QTest::newRow("-2622.5") << -2622.5 << "-2622.5";
    QTest::newRow("-8200") << -8200.0 << "-8200";
    QTest::newRow("1e15") << 1e15 << " 1000000000000000";
}

void TestNumberText::signedNumberText()
{
    QFETCH(double, value);
    QFETCH(QString, expected);
    QCOMPARE(SignedNumberText(value), expected);
}

void TestNumberText::startsWithNumber_data()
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

void TestNumberText::startsWithNumber()
{
    QFETCH(QString, text);
    QFETCH(bool, number);
    QCOMPARE(StartsWithNumber(text), number);
}

void TestNumberText::numberEntry_data()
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

void TestNumberText::numberEntry()
{
    QFETCH(QString, text);
    QFETCH(bool, signAllowed);
    QFETCH(int, verdict);
    QCOMPARE(int(CheckNumberEntry(text, signAllowed)), verdict);
}

QTEST_GUILESS_MAIN(TestNumberText)
#include "tst_number_text.moc"

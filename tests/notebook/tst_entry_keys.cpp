#include "notebook/entry_keys.h"
#include "support/scripted_prompt.h"

#include <QTest>

using namespace kelpo;

class TestEntryKeys : public QObject {
    Q_OBJECT

  private slots:
    void filterKey_data();
    void filterKey();
    void searchCoordBoxes();
    void acceptsText_data();
    void acceptsText();
    void checkPositionText_data();
    void checkPositionText();
    void refusedTextIsShownWithBeep();
};

void TestEntryKeys::filterKey_data()
{
    QTest::addColumn<int>("box");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("action");
    QTest::addColumn<QString>("insert");

    const int td = int(EntryBox::SiteTD), pos = int(EntryBox::SitePosition), hemi = int(EntryBox::SiteHemisphere),
              coord = int(EntryBox::SearchCoord), last = int(EntryBox::SearchCoordLast),
              range = int(EntryBox::SearchRange);
    const int accept = int(KeyAction::Accept), reject = int(KeyAction::Reject), next = int(KeyAction::MoveNext),
              run = int(KeyAction::RunSearch);

    QTest::newRow("TD digit") << td << int(Qt::Key_5) << "5" << accept << "";
    QTest::newRow("TD period") << td << int(Qt::Key_Period) << "." << accept << "";
    QTest::newRow("TD backspace") << td << int(Qt::Key_Backspace) << "\b" << accept << "";
    QTest::newRow("TD letter") << td << int(Qt::Key_A) << "a" << reject << "";
    QTest::newRow("TD minus") << td << int(Qt::Key_Minus) << "-" << reject << "";
    QTest::newRow("TD blank") << td << int(Qt::Key_Space) << " " << reject << "";
    QTest::newRow("TD comma") << td << int(Qt::Key_Comma) << "," << reject << "";
    QTest::newRow("TD Ctrl+V") << td << int(Qt::Key_V) << "\x16" << reject << "";
    QTest::newRow("TD arrow is no typing") << td << int(Qt::Key_Left) << "" << accept << "";
    QTest::newRow("TD Enter") << td << int(Qt::Key_Return) << "\r" << next << "";
    QTest::newRow("TD keypad Enter") << td << int(Qt::Key_Enter) << "\r" << next << "";

    QTest::newRow("position letter") << pos << int(Qt::Key_N) << "N" << accept << "";
    QTest::newRow("position blank") << pos << int(Qt::Key_Space) << " " << accept << "";
    QTest::newRow("position minus") << pos << int(Qt::Key_Minus) << "-" << accept << "";
    QTest::newRow("position Enter") << pos << int(Qt::Key_Return) << "\r" << next << "";

    QTest::newRow("hemisphere s upper-cased") << hemi << int(Qt::Key_S) << "s" << accept << "S";
    QTest::newRow("hemisphere w upper-cased") << hemi << int(Qt::Key_W) << "w" << accept << "W";
    QTest::newRow("hemisphere N as typed") << hemi << int(Qt::Key_N) << "N" << accept << "";
    QTest::newRow("hemisphere digit") << hemi << int(Qt::Key_1) << "1" << accept << "";
    QTest::newRow("hemisphere Enter") << hemi << int(Qt::Key_Return) << "\r" << next << "";

    QTest::newRow("coordinate digit") << coord << int(Qt::Key_7) << "7" << accept << "";
    QTest::newRow("coordinate period") << coord << int(Qt::Key_Period) << "." << accept << "";
    QTest::newRow("coordinate backspace") << coord << int(Qt::Key_Backspace) << "\b" << accept << "";
    QTest::newRow("coordinate minus") << coord << int(Qt::Key_Minus) << "-" << reject << "";
    QTest::newRow("coordinate letter") << coord << int(Qt::Key_N) << "N" << reject << "";
    QTest::newRow("coordinate blank") << coord << int(Qt::Key_Space) << " " << reject << "";
    QTest::newRow("coordinate Enter") << coord << int(Qt::Key_Return) << "\r" << next << "";
    // Tab and Shift+Tab leave the box; they are no refused typing.
    QTest::newRow("coordinate Tab") << coord << int(Qt::Key_Tab) << "\t" << accept << "";
    QTest::newRow("last coordinate Shift+Tab") << last << int(Qt::Key_Backtab) << "\t" << accept << "";
    QTest::newRow("TD Tab") << td << int(Qt::Key_Tab) << "\t" << accept << "";
    QTest::newRow("last coordinate letter") << last << int(Qt::Key_X) << "x" << reject << "";
    QTest::newRow("last coordinate digit") << last << int(Qt::Key_2) << "2" << accept << "";
    QTest::newRow("last coordinate Enter searches") << last << int(Qt::Key_Return) << "\r" << run << "";

    QTest::newRow("range letter") << range << int(Qt::Key_X) << "x" << accept << "";
    QTest::newRow("range minus") << range << int(Qt::Key_Minus) << "-" << accept << "";
    QTest::newRow("range Enter searches") << range << int(Qt::Key_Enter) << "\r" << run << "";
}

void TestEntryKeys::filterKey()
{
    QFETCH(int, box);
    QFETCH(int, key);
    QFETCH(QString, text);
    QFETCH(int, action);
    QFETCH(QString, insert);
    const KeyDecision d = kelpo::filterKey(EntryBox(box), key, text);
    QCOMPARE(int(d.action), action);
    QCOMPARE(d.text, insert);
}

void TestEntryKeys::searchCoordBoxes()
{
    for (int i = 0; i <= 9; ++i)
        QCOMPARE(searchCoordBox(i), i == 3 ? EntryBox::SearchCoordLast : EntryBox::SearchCoord);
}

void TestEntryKeys::acceptsText_data()
{
    QTest::addColumn<int>("box");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("accepted");

    QTest::newRow("coordinate digits and period") << int(EntryBox::SearchCoord) << "2620.5" << true;
    QTest::newRow("coordinate with blank") << int(EntryBox::SearchCoord) << "26 20.5" << false;
    QTest::newRow("coordinate negative") << int(EntryBox::SearchCoordLast) << "-1" << false;
    QTest::newRow("TD") << int(EntryBox::SiteTD) << "12345.78" << true;
    QTest::newRow("TD with letter") << int(EntryBox::SiteTD) << "12345x" << false;
    QTest::newRow("position anything") << int(EntryBox::SitePosition) << "26 20.5N" << true;
}

void TestEntryKeys::acceptsText()
{
    QFETCH(int, box);
    QFETCH(QString, text);
    QFETCH(bool, accepted);
    QCOMPARE(kelpo::acceptsText(EntryBox(box), text), accepted);
}

void TestEntryKeys::checkPositionText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("axis");
    QTest::addColumn<QStringList>("refusal");

    const QStringList none;
    const QStringList format{"Invalid data format. Use", "one of these formats:", "1234.123 or 12 34.123"};
    const QStringList minutes{"The minutes of a position are below 60,",
                              "written with two digits before the period:", "2605.5 or 26 05.5"};
    const QStringList latitude{"A latitude lies between 0 and 90 degrees:", "degrees and minutes, such as",
                               "2620.5 or 26 20.5"};
    const QStringList longitude{"A longitude lies between 0 and 180 degrees:", "degrees and minutes, such as",
                                "08156.5 or 81 56.5"};
    const int lat = int(kelpo::geo::Axis::Latitude), lon = int(kelpo::geo::Axis::Longitude);

    QTest::newRow("12 34.1.2") << "12 34.1.2" << lat << format;
    QTest::newRow("12.34.5") << "12.34.5" << lat << format;
    QTest::newRow("two periods together") << "2620..5" << lat << format;
    QTest::newRow("12 34.123") << "12 34.123" << lat << none;
    QTest::newRow("1234.123") << "1234.123" << lat << none;
    QTest::newRow("no period") << "2620" << lat << none;
    QTest::newRow("empty") << "" << lat << none;
    QTest::newRow("letters after the number") << "26 20.5N" << lat << none;
    QTest::newRow("no number") << "abc" << lat << format;
    QTest::newRow("letters before the number") << "abc 26 20.5N" << lat << format;
    QTest::newRow("hemisphere first") << "N2620.5" << lat << format;
    QTest::newRow("degrees minutes seconds") << "25 8 32" << lat << format;
    QTest::newRow("minutes of 75") << "95 75.000" << lat << minutes;
    QTest::newRow("latitude beyond 90") << "9530" << lat << latitude;
    QTest::newRow("longitude of 95 degrees") << "9530" << lon << none;
    QTest::newRow("longitude beyond 180") << "18130.5" << lon << longitude;
}

void TestEntryKeys::checkPositionText()
{
    QFETCH(QString, text);
    QFETCH(int, axis);
    QFETCH(QStringList, refusal);
    const PositionTextCheck check = kelpo::checkPositionText(text, kelpo::geo::Axis(axis));
    QCOMPARE(check.refused, !refusal.isEmpty());
    if (check.refused) {
        QCOMPARE(check.title, QString("Lat/Lon Input Error"));
        QCOMPARE(check.lines, refusal);
        QCOMPARE(check.icon, kelpo::Prompt::Icon::Information);
    }
}

void TestEntryKeys::refusedTextIsShownWithBeep()
{
    kelpo::test::ScriptedPrompt prompt;
    QVERIFY(!refusePositionText(u"12 34.123", kelpo::geo::Axis::Latitude, prompt));
    QCOMPARE(prompt.beeps, 0);
    QVERIFY(prompt.shown.isEmpty());

    QVERIFY(refusePositionText(u"12 34.1.2", kelpo::geo::Axis::Latitude, prompt));
    QCOMPARE(prompt.beeps, 1);
    QCOMPARE(prompt.shown.size(), 1);
    QCOMPARE(prompt.last().title, QString("Lat/Lon Input Error"));
    QCOMPARE(prompt.last().text,
             kelpo::lines({"Invalid data format. Use", "one of these formats:", "1234.123 or 12 34.123"}));
    QCOMPARE(prompt.last().icon, kelpo::Prompt::Icon::Information);
    QCOMPARE(prompt.last().buttons, kelpo::Prompt::Buttons::Ok);
}

QTEST_GUILESS_MAIN(TestEntryKeys)
#include "tst_entry_keys.moc"

// The site page's Calculate action, its questions and refusals, and the ASF
// remembered in the settings file.
#include "convert/asf_settings.h"
#include "platform/ini_file.h"
#include "platform/settings.h"
#include "convert/site_calculation.h"
#include "support/book_fixture.h"

#include <QTest>

using namespace kelpo;
using namespace kelpo::convert;
using kelpo::test::BookFixture;
using kelpo::test::ScriptedPrompt;
using Answer = Prompt::Answer;

namespace {

const ChainTable &shippedTable()
{
    static const ChainTable::Read read = ChainTable::load(QStringLiteral(KELPO_PROGRAM_DIR "/loran_chains.csv"));
    if (!read.table)
        qFatal("%s", qPrintable(read.message));
    return *read.table;
}

const GeoPoint kSite{43.25, -68.5}; // the Gulf of Maine, within 9960-W-X

Tds tdsAt(const GeoPoint &p, const Asf &asf = {})
{
    return Converter::make(shippedTable(), *ReadGri(u"9960-W-X").pair, asf).converter->tds(p);
}

SiteLocation withTds(const QString &gri = QStringLiteral("9960-W-X"))
{
    const Tds t = tdsAt(kSite);
    SiteLocation s;
    s.td1 = TdText(t.td1);
    s.td2 = TdText(t.td2);
    s.gri = gri;
    return s;
}

SiteLocation withPosition()
{
    const PositionTexts p = BookTexts(kSite);
    SiteLocation s;
    s.lat = p.lat;
    s.l1 = p.l1;
    s.lon = p.lon;
    s.l2 = p.l2;
    return s;
}

} // namespace

class TestSiteCalculation : public QObject {
    Q_OBJECT
  private slots:
    void positionFromTds();
    void tdsFromPosition();
    void bothForms_data();
    void bothForms();
    void refusals_data();
    void refusals();
    void asfRemembered();
};

void TestSiteCalculation::positionFromTds()
{
    ScriptedPrompt prompt;
    const Calculated c = CalculateSite(withTds(), shippedTable(), {}, prompt);
    QCOMPARE(c.kind, Calculated::Position);
    QVERIFY2(prompt.shown.isEmpty(), qPrintable(prompt.last().text));
    // TDs of two decimals put the position within a few metres of the site.
    const auto back = BookPoint(c.position.lat, c.position.l1, c.position.lon, c.position.l2);
    QVERIFY(back);
    QVERIFY2(Distance(*back, kSite) < 30, qPrintable(c.position.line()));
    QCOMPARE(c.position.l1, QString("N"));
    QCOMPARE(c.position.l2, QString("W"));
}

void TestSiteCalculation::tdsFromPosition()
{
    // No GRI on the page: the user names the chain and pair, and the GRI field takes it.
    ScriptedPrompt prompt;
    prompt.inputs << QStringLiteral("9960 w x");
    const Calculated c = CalculateSite(withPosition(), shippedTable(), {}, prompt);
    QCOMPARE(c.kind, Calculated::Tds);
    QCOMPARE(c.gri, QString("9960-W-X"));
    const Tds t = tdsAt(*BookPoint(withPosition().lat, "N", withPosition().lon, "W"));
    QCOMPARE(c.td1, TdText(t.td1));
    QCOMPARE(c.td2, TdText(t.td2));

    // A cancelled question calculates nothing.
    ScriptedPrompt cancelled;
    QCOMPARE(CalculateSite(withPosition(), shippedTable(), {}, cancelled).kind, Calculated::Nothing);
}

void TestSiteCalculation::bothForms_data()
{
    QTest::addColumn<bool>("calc");
    QTest::addColumn<bool>("tdCalc");
    QTest::addColumn<QList<Answer>>("answers");
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("questions");
    // A calculated form is replaced without a question; an observed one only when the user says so.
    QTest::newRow("position calculated") << true << false << QList<Answer>{} << int(Calculated::Position) << 0;
    QTest::newRow("TDs calculated") << false << true << QList<Answer>{} << int(Calculated::Tds) << 0;
    QTest::newRow("observed, replace position")
        << false << false << QList<Answer>{Answer::Yes} << int(Calculated::Position) << 1;
    QTest::newRow("observed, replace TDs")
        << false << false << QList<Answer>{Answer::No, Answer::Yes} << int(Calculated::Tds) << 2;
    QTest::newRow("observed, keep both") << false << false << QList<Answer>{Answer::No, Answer::No}
                                         << int(Calculated::Nothing) << 2;
    QTest::newRow("observed, cancel") << true << true << QList<Answer>{Answer::Cancel} << int(Calculated::Nothing) << 1;
}

void TestSiteCalculation::bothForms()
{
    QFETCH(bool, calc);
    QFETCH(bool, tdCalc);
    QFETCH(QList<Answer>, answers);
    QFETCH(int, kind);
    QFETCH(int, questions);
    SiteLocation s = withTds();
    const SiteLocation p = withPosition();
    s.lat = p.lat;
    s.l1 = p.l1;
    s.lon = p.lon;
    s.l2 = p.l2;
    s.calc = calc;
    s.tdCalc = tdCalc;
    ScriptedPrompt prompt;
    prompt.answers = answers;
    QCOMPARE(int(CalculateSite(s, shippedTable(), {}, prompt).kind), kind);
    QCOMPARE(prompt.shown.size(), questions);
    for (const auto &shown : prompt.shown)
        QCOMPARE(shown.icon, Prompt::Icon::Question);
}

void TestSiteCalculation::refusals_data()
{
    QTest::addColumn<QString>("td1");
    QTest::addColumn<QString>("gri");
    QTest::addColumn<QString>("lat");
    QTest::addColumn<QString>("says");
    const QString td1 = withTds().td1;
    QTest::newRow("nothing to calculate from") << ""
                                               << ""
                                               << ""
                                               << "Enter TD1, TD2";
    QTest::newRow("no GRI") << td1 << ""
                            << ""
                            << "enter all three";
    QTest::newRow("unknown chain") << td1 << "1234-W-X"
                                   << ""
                                   << "1234";
    QTest::newRow("TD not a number") << "12x"
                                     << "9960-W-X"
                                     << ""
                                     << "enter all three";
    QTest::newRow("TDs of another chain") << td1 << "7980-W-X"
                                          << ""
                                          << "coverage";
    QTest::newRow("position not one") << ""
                                      << "9960-W-X"
                                      << "9999"
                                      << "is not a position";
}

void TestSiteCalculation::refusals()
{
    QFETCH(QString, td1);
    QFETCH(QString, gri);
    QFETCH(QString, lat);
    QFETCH(QString, says);
    SiteLocation s = td1.isEmpty() ? SiteLocation{} : withTds(gri);
    s.td1 = td1;
    if (!lat.isEmpty()) {
        s = withPosition();
        s.lat = lat;
        s.gri = gri;
    }
    ScriptedPrompt prompt;
    QCOMPARE(CalculateSite(s, shippedTable(), {}, prompt).kind, Calculated::Nothing);
    QCOMPARE(prompt.last().title, kCalculateTitle);
    QVERIFY2(prompt.last().text.contains(says), qPrintable(prompt.last().text));
}

void TestSiteCalculation::asfRemembered()
{
    BookFixture fixture; // KELPO.INI in a folder of the test's own
    const Pair pair = *ReadGri(u"9960-W-X").pair;
    QCOMPARE(ReadAsf(pair).secondary1, 0.0);
    SaveAsf(pair, {0.4, -1.25});
    SaveAsf(*ReadGri(u"9960-Y-Z").pair, {2, 3}); // other secondaries keep their own
    const Asf asf = ReadAsf(pair);
    QCOMPARE(asf.secondary1, 0.4);
    QCOMPARE(asf.secondary2, -1.25);
    // A secondary's factor is one setting, whatever the pair or the Region.
    const Asf shared = ReadAsf(*ReadGri(u"9960-W-Y").pair);
    QCOMPARE(shared.secondary1, 0.4);
    QCOMPARE(shared.secondary2, 2.0);
    QCOMPARE(IniFile(settingsFilePath()).read("ASF", "9960W", QString()), QString("0.4"));

    // The Calculate action converts with the pair's factors: TDs that carry
    // the ASF give the site's own position back.
    const Tds t = tdsAt(kSite, asf);
    SiteLocation s;
    s.td1 = TdText(t.td1);
    s.td2 = TdText(t.td2);
    s.gri = QStringLiteral("9960-W-X");
    ScriptedPrompt prompt;
    const Calculated c = CalculateSite(s, shippedTable(), {}, prompt, [](const Pair &p) { return ReadAsf(p); });
    QCOMPARE(c.kind, Calculated::Position);
    QVERIFY(Distance(*BookPoint(c.position.lat, c.position.l1, c.position.lon, c.position.l2), kSite) < 30);
}

QTEST_GUILESS_MAIN(TestSiteCalculation)
#include "tst_site_calculation.moc"

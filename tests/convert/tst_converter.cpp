// The converter window's flows on a site of a Book, the tab conversion's
// preview rows, and the window itself on the offscreen platform.
#include "book/td_sites.h"
#include "convert/converter_window.h"
#include "convert/site_calculation.h"
#include "convert/tab_conversion_window.h"
#include "convert/td_conversion.h"
#include "support/book_fixture.h"

#include <QHeaderView>
#include <QLabel>
#include <QScreen>
#include <QScrollBar>
#include <QTableWidget>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace kelpo;
using namespace kelpo::convert;
using kelpo::test::BookFixture;
using Answer = Prompt::Answer;

namespace {

const ChainTable &shippedTable()
{
    static const ChainTable::Read read = ChainTable::load(QStringLiteral(KELPO_PROGRAM_DIR "/loran_chains.csv"));
    if (!read.table)
        qFatal("%s", qPrintable(read.message));
    return *read.table;
}

// Site 1 of the sample Book (7980-W-Y, off Destin) as TDs only: its position
// becomes the TDs there, and the position is cleared.
GeoPoint tdsOnly(Database &db)
{
    const SiteFix f = *ReadSiteFix(db, 1);
    const GeoPoint p = *BookPoint(f.lat, f.l1, f.lon, f.l2);
    const Tds t = Converter::make(shippedTable(), *ReadGri(u"7980-W-Y").pair).converter->tds(p);
    db.execute(QStringLiteral("UPDATE Records SET TD1 = ?, TD2 = ?, LAT = NULL, LON = NULL, Calc = 0 WHERE ID = 1"),
               {t.td1, t.td2});
    return p;
}

} // namespace

class TestConverter : public QObject {
    Q_OBJECT
  private slots:
    void storesPosition();
    void storeAsksBeforeReplacing_data();
    void storeAsksBeforeReplacing();
    void storeKeepsTdsAndPositionTogether_data();
    void storeKeepsTdsAndPositionTogether();
    void refusesBadInput_data();
    void refusesBadInput();
    void tabPreview();
    void window();
};

void TestConverter::storesPosition()
{
    BookFixture f;
    Database &db = f.openShipped(QStringLiteral("SAMPLE.MDB"));
    const GeoPoint site = tdsOnly(db);
    ConverterController c(f.prompt, shippedTable(), &db, 1);
    QVERIFY(c.hasSite());
    QCOMPARE(c.gri, QString("7980-W-Y"));
    QVERIFY(c.lat.isEmpty());
    QVERIFY(!c.canSave());
    QVERIFY2(c.toPosition(), qPrintable(c.result));
    QVERIFY(c.saveToSite());
    QVERIFY(f.prompt.shown.isEmpty()); // nothing observed was replaced: no question
    const SiteFix stored = *ReadSiteFix(db, 1);
    QVERIFY(stored.calc);
    QVERIFY(!stored.tdCalc);
    QVERIFY(Distance(*BookPoint(stored.lat, stored.l1, stored.lon, stored.l2), site) < 30);
    QVERIFY(c.siteChanged());
    QVERIFY(!c.canSave()); // stored once
}

void TestConverter::storeAsksBeforeReplacing_data()
{
    QTest::addColumn<bool>("calculated");
    QTest::addColumn<QList<Answer>>("answers");
    QTest::addColumn<bool>("stored");
    QTest::newRow("observed, kept") << false << QList<Answer>{Answer::No} << false;
    QTest::newRow("observed, replaced") << false << QList<Answer>{Answer::Yes} << true;
    QTest::newRow("calculated, replaced without a question") << true << QList<Answer>{} << true;
}

void TestConverter::storeAsksBeforeReplacing()
{
    QFETCH(bool, calculated);
    QFETCH(QList<Answer>, answers);
    QFETCH(bool, stored);
    BookFixture f;
    Database &db = f.openShipped(QStringLiteral("SAMPLE.MDB"));
    db.execute(QStringLiteral("UPDATE Records SET TDCalc = ? WHERE ID = 1"), {calculated ? 1 : 0});
    const SiteFix before = *ReadSiteFix(db, 1);
    ConverterController c(f.prompt, shippedTable(), &db, 1);
    c.td1.clear();
    c.td2.clear();
    QVERIFY2(c.toTds(), qPrintable(c.result));
    f.prompt.answers = answers;
    QCOMPARE(c.saveToSite(), stored);
    QCOMPARE(f.prompt.shown.size(), answers.size());
    const SiteFix after = *ReadSiteFix(db, 1);
    QCOMPARE(after.tdCalc, stored || calculated);
    if (stored)
        QCOMPARE(after.td1.toDouble(), c.td1.toDouble());
    else
        QCOMPARE(after.td1, before.td1);
}

// Store in Site writes what the conversion started from as well as what it
// gave: TDs typed over the site's own give the position, and both are stored
// (the position marked calculated, the typed TDs as observed); the reverse
// for a typed position. An observed value is replaced only after Yes.
void TestConverter::storeKeepsTdsAndPositionTogether_data()
{
    QTest::addColumn<bool>("fromTds");
    QTest::addColumn<bool>("storedCalculated");
    QTest::addColumn<QList<Answer>>("answers");
    QTest::addColumn<bool>("stored");
    QTest::newRow("typed TDs over observed ones, Yes") << true << false << QList<Answer>{Answer::Yes} << true;
    QTest::newRow("typed TDs over observed ones, No") << true << false << QList<Answer>{Answer::No} << false;
    QTest::newRow("typed TDs over calculated ones") << true << true << QList<Answer>{} << true;
    QTest::newRow("typed position over an observed one") << false << false << QList<Answer>{Answer::Yes} << true;
}

void TestConverter::storeKeepsTdsAndPositionTogether()
{
    QFETCH(bool, fromTds);
    QFETCH(bool, storedCalculated);
    QFETCH(QList<Answer>, answers);
    QFETCH(bool, stored);
    BookFixture f;
    Database &db = f.openShipped(QStringLiteral("SAMPLE.MDB"));
    if (fromTds) {
        tdsOnly(db);
        db.execute(QStringLiteral("UPDATE Records SET TDCalc = ? WHERE ID = 1"), {storedCalculated ? 1 : 0});
    }
    const SiteFix before = *ReadSiteFix(db, 1);
    ConverterController c(f.prompt, shippedTable(), &db, 1);
    if (fromTds) {
        c.td1 = TdText(before.td1.toDouble() + 3.4); // as 13971.6 became 13975.0
        QVERIFY2(c.toPosition(), qPrintable(c.result));
    } else {
        const GeoPoint p = *BookPoint(before.lat, before.l1, before.lon, before.l2);
        const PositionTexts moved = BookTexts({p.lat + 0.01, p.lon});
        c.lat = moved.lat + ' ' + moved.l1;
        c.lon = moved.lon + ' ' + moved.l2;
        QVERIFY2(c.toTds(), qPrintable(c.result));
    }
    f.prompt.answers = answers;
    QCOMPARE(c.saveToSite(), stored);
    QCOMPARE(f.prompt.shown.size(), answers.size());
    const SiteFix after = *ReadSiteFix(db, 1);
    if (!stored) {
        QCOMPARE(after.td1, before.td1);
        QVERIFY(after.lat.isNull());
        return;
    }
    // The site's TDs are those the window shows and its position converts to them.
    QVERIFY(std::fabs(after.td1.toDouble() - c.td1.toDouble()) < 0.006);
    QVERIFY(std::fabs(after.td2.toDouble() - c.td2.toDouble()) < 0.006);
    const GeoPoint p = *BookPoint(after.lat, after.l1, after.lon, after.l2);
    const Tds back = Converter::make(shippedTable(), *ReadGri(after.gri.toString()).pair).converter->tds(p);
    QVERIFY(std::fabs(back.td1 - after.td1.toDouble()) < 0.01);
    QVERIFY(std::fabs(back.td2 - after.td2.toDouble()) < 0.01);
    QCOMPARE(after.calc, fromTds);    // the position was calculated from the TDs
    QCOMPARE(after.tdCalc, !fromTds); // or the TDs from the position
}

void TestConverter::refusesBadInput_data()
{
    QTest::addColumn<QString>("gri");
    QTest::addColumn<QString>("td1");
    QTest::addColumn<QString>("near");
    QTest::addColumn<QString>("asf");
    QTest::addColumn<QString>("says");
    QTest::newRow("not a chain") << "1234-W-X"
                                 << "13709.9"
                                 << ""
                                 << ""
                                 << "1234";
    QTest::newRow("TD not a number") << "7980-W-Y"
                                     << "13x"
                                     << ""
                                     << ""
                                     << "numbers";
    QTest::newRow("near not a position") << "7980-W-Y"
                                         << "13709.9"
                                         << "30 N"
                                         << ""
                                         << "not a position";
    QTest::newRow("ASF not a number") << "7980-W-Y"
                                      << "13709.9"
                                      << ""
                                      << "abc"
                                      << "microseconds";
}

void TestConverter::refusesBadInput()
{
    QFETCH(QString, gri);
    QFETCH(QString, td1);
    QFETCH(QString, near);
    QFETCH(QString, asf);
    QFETCH(QString, says);
    BookFixture f;
    Database &db = f.openShipped(QStringLiteral("SAMPLE.MDB"));
    tdsOnly(db);
    ConverterController c(f.prompt, shippedTable(), &db, 1);
    c.gri = gri;
    c.td1 = td1;
    c.near = near;
    c.asf1 = asf;
    QVERIFY(!c.toPosition());
    QVERIFY2(c.result.contains(says), qPrintable(c.result));
    QVERIFY(!c.canSave());
    QVERIFY(!c.saveToSite());
    QVERIFY(ReadSiteFix(db, 1)->lat.isNull());
}

void TestConverter::tabPreview()
{
    SiteConversion done;
    done.name = QStringLiteral("Reef");
    done.gri = QStringLiteral("7980-W-Y");
    done.td1 = 13709.9;
    done.td2 = 47114.5;
    done.position = GeoPoint{30.3, -86.5};
    done.texts = BookTexts(*done.position);
    done.fromOthers = 1.26;
    QCOMPARE(PreviewRow(done), QStringList({"Reef", "7980-W-Y", "13709.90", "47114.50", done.texts.line(), "1.3", ""}));
    SiteConversion refused = done;
    refused.position.reset();
    refused.fromOthers.reset();
    refused.message = QStringLiteral("outside coverage");
    QCOMPARE(PreviewRow(refused).mid(4), QStringList({"", "", "outside coverage"}));
    QCOMPARE(ConvertedSitesText(1), QString("1 site was given a calculated Lat/Lon."));
    QCOMPARE(ConversionPreviewText(1, 1), QString("The site with TDs and no Lat/Lon gets a calculated Lat/Lon (Calc "
                                                  "set). Check the distances from the tab's other sites before you "
                                                  "convert."));
    QVERIFY(ConversionPreviewText(1, 3).startsWith("1 of the 3 sites with TDs and no Lat/Lon gets a calculated"));
    QVERIFY(ConversionPreviewText(2, 3).startsWith("2 of the 3 sites with TDs and no Lat/Lon get a calculated"));
    QCOMPARE(ConvertedSitesText(3), QString("3 sites were given a calculated Lat/Lon."));

    // Every column shows, the distances whole; a long reason wraps instead.
    done.name = QStringLiteral("Liberty Ship Thomas Heyward");
    refused.name = QStringLiteral("Hatteras Unnamed Hang");
    refused.message = QStringLiteral("Hatteras Unnamed Hang lies outside the coverage of 9960-X-Y: its TDs would "
                                     "not give a usable fix.");
    TabConversionWindow window(QStringLiteral("Gulf - Panhandle"), {done, refused});
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    auto *table = window.findChild<QTableWidget *>("lstPreview");
    QVERIFY(table);
    QCOMPARE(table->horizontalScrollBar()->maximum(), 0);
    QVERIFY(window.width() <= window.screen()->availableGeometry().width());
    QHeaderView *header = table->horizontalHeader();
    QVERIFY(header->sectionViewportPosition(5) + header->sectionSize(5) <= table->viewport()->width());
    QVERIFY(header->sectionSize(5) >= header->sectionSizeHint(5));
}

void TestConverter::window()
{
    BookFixture f;
    Database &db = f.openShipped(QStringLiteral("SAMPLE.MDB"));
    tdsOnly(db);
    ConverterController c(f.prompt, shippedTable(), &db, 1);
    ConverterWindow w(c);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    auto *store = w.findChild<QPushButton *>("btnStore");
    QVERIFY(store->isVisible());
    QVERIFY(!store->isEnabled());
    w.findChild<QPushButton *>("btnToLatLon")->click();
    const QString lat = w.findChild<QLineEdit *>("txtLat")->text();
    QVERIFY2(lat.endsWith(" N") && lat.startsWith("30"), qPrintable(lat));
    QVERIFY(store->isEnabled());
    store->click();
    QVERIFY(ReadSiteFix(db, 1)->calc);
    QVERIFY(w.findChild<QLabel *>("lblResult")->text().startsWith("Stored in"));

    // A GRI the table does not know: the result line says so in the window.
    w.findChild<QLineEdit *>("txtGRI")->setText(QStringLiteral("9999-W-X"));
    w.findChild<QPushButton *>("btnToTDs")->click();
    QVERIFY(w.findChild<QLabel *>("lblResult")->text().contains("9999"));
    QVERIFY(!store->isEnabled());
}

QTEST_MAIN(TestConverter)
#include "tst_converter.moc"

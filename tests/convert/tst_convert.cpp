#include "convert/loran.h"
#include "convert/position_text.h"

#include <QFile>
#include <QTest>

#include <cmath>

using namespace kelpo::convert;

Q_DECLARE_METATYPE(Outcome)

namespace {

const ChainTable &shippedTable()
{
    static const ChainTable::Read read = ChainTable::load(QStringLiteral(KELPO_PROGRAM_DIR "/loran_chains.csv"));
    if (!read.table)
        qFatal("%s", qPrintable(read.message));
    return *read.table;
}

Converter converter(const QString &gri, const Asf &asf = {}, const Coverage &coverage = {})
{
    const PairRead pair = ReadGri(gri);
    if (!pair.pair)
        qFatal("%s", qPrintable(pair.message));
    Converter::Made made = Converter::make(shippedTable(), *pair.pair, asf, coverage);
    if (!made.converter)
        qFatal("%s", qPrintable(made.message));
    return *made.converter;
}

// The Gulf of Maine, where the published points of chain 9960 lie.
const GeoPoint kGulfOfMaine{43.0, -68.0};

} // namespace

class TestConvert : public QObject {
    Q_OBJECT

  private slots:
    void chainTable_data();
    void chainTable();
    void emissionDelays_data();
    void emissionDelays();
    void roundTrips_data();
    void roundTrips();
    void publishedPoints_data();
    void publishedPoints();
    void griTexts_data();
    void griTexts();
    void badInput_data();
    void badInput();
    void twoSolutions();
    void tooClose();
    void additionalSecondaryFactors();
    void bookTexts_data();
    void bookTexts();
    void coordinates_data();
    void coordinates();
};

void TestConvert::chainTable_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("message"); // empty: read

    const QByteArray head = "# comment\ngri,chain,role,station,latitude,longitude,coding_delay_us,emission_delay_us\n";
    const QByteArray master = "9960,Northeast US,M,Seneca NY,42 42 50.716 N,76 49 33.308 W,0,0\n";
    const QByteArray w = "9960,Northeast US,W,Caribou ME,46 48 27.305 N,67 55 37.159 W,11000,13797.20\n";
    const QByteArray x = "9960,Northeast US,X,Nantucket MA,41.25334611,-69.97737111,25000,26969.93\n";
    QTest::newRow("read, decimal degrees too") << head + master + w + x << QString();
    QTest::newRow("secondary before master")
        << head + w + master + x << "Line 3 of the chain table: chain 9960 must start with its master (M).";
    QTest::newRow("too few fields") << head + master + "9960,Northeast US,W,Caribou ME\n" + x
                                    << "Line 4 of the chain table: 8 fields expected, 4 found.";
    QTest::newRow("61 minutes") << head + master + "9960,N,W,Caribou ME,46 61 27.305 N,67 55 37.159 W,11000,13797.2\n" +
                                       x
                                << "Line 4 of the chain table: the position of Caribou ME cannot be read.";
    QTest::newRow("longitude letter on a latitude")
        << head + master + "9960,N,W,Caribou ME,46 48 27.305 W,67 55 37.159 W,11000,13797.2\n" + x
        << "Line 4 of the chain table: the position of Caribou ME cannot be read.";
    QTest::newRow("station twice") << head + master + w + w
                                   << "Line 5 of the chain table: chain 9960 has a second station W.";
    QTest::newRow("one secondary only") << head + master + w
                                        << "Chain 9960 of the chain table has fewer than two secondaries.";
    QTest::newRow("empty") << head << "The chain table holds no chain.";
}

void TestConvert::chainTable()
{
    QFETCH(QByteArray, text);
    QFETCH(QString, message);
    const ChainTable::Read read = ChainTable::parse(text);
    QCOMPARE(read.message, message);
    QCOMPARE(read.table.has_value(), message.isEmpty());
    if (read.table) {
        const Chain *chain = read.table->chain(9960);
        QVERIFY(chain);
        QCOMPARE(chain->secondaryLetters(), QStringLiteral("W, X"));
        QCOMPARE(chain->station(QLatin1Char('X'))->position.lon, -69.97737111);
        QVERIFY(std::fabs(chain->station(QLatin1Char('W'))->position.lat - 46.80758472) < 1e-8);
    }
}

void TestConvert::emissionDelays_data()
{
    QTest::addColumn<int>("gri");
    QTest::addColumn<QChar>("role");
    QTest::addColumn<double>("published");

    QTest::newRow("9960 W Caribou") << 9960 << QChar('W') << 13797.20;
    QTest::newRow("9960 X Nantucket") << 9960 << QChar('X') << 26969.93;
    QTest::newRow("9960 Y Carolina Beach") << 9960 << QChar('Y') << 42221.64;
    QTest::newRow("9960 Z Dana") << 9960 << QChar('Z') << 57162.06;
    QTest::newRow("7980 X Raymondville") << 7980 << QChar('X') << 27443.38;
    QTest::newRow("7980 Y Jupiter") << 7980 << QChar('Y') << 45201.88;
    QTest::newRow("7980 Z Carolina Beach") << 7980 << QChar('Z') << 61542.72;
}

void TestConvert::emissionDelays()
{
    QFETCH(int, gri);
    QFETCH(QChar, role);
    QFETCH(double, published);
    const Chain *chain = shippedTable().chain(gri);
    QVERIFY(chain);
    const double computed = ComputedEmissionDelay(*chain, *chain->station(role));
    QVERIFY2(std::fabs(computed - published) <= 0.01, qPrintable(QString::number(computed, 'f', 4)));

    // The delays the converter uses are the shipped ones: for every station of
    // every chain they agree with the positions to the table's 0.01 us.
    for (const Chain &c : shippedTable().chains())
        for (const Station &s : c.stations)
            if (s.role != QLatin1Char('M'))
                QVERIFY2(std::fabs(ComputedEmissionDelay(c, s) - s.emissionDelay) <= 0.005 + 1e-9,
                         qPrintable(QStringLiteral("%1 %2").arg(c.gri).arg(s.role)));
}

void TestConvert::roundTrips_data()
{
    QTest::addColumn<QString>("gri");
    for (const Chain &c : shippedTable().chains())
        for (std::size_t i = 1; i < c.stations.size(); ++i)
            for (std::size_t j = i + 1; j < c.stations.size(); ++j) {
                const QString gri = GriText(Pair{c.gri, c.stations[i].role, c.stations[j].role});
                QTest::newRow(qPrintable(gri)) << gri;
            }
}

// Every point of a one-degree grid over the pair's coverage: its TDs give it
// back within 0.1 m, and those TDs again within 0.001 us.
void TestConvert::roundTrips()
{
    QFETCH(QString, gri);
    const Converter c = converter(gri);
    const GeoPoint master = c.chain().master().position;
    int tried = 0;
    for (double lat = std::floor(master.lat) - 22; lat <= master.lat + 22; lat += 1)
        for (double lon = std::floor(master.lon) - 30; lon <= master.lon + 30; lon += 1) {
            const GeoPoint p{lat + 0.25, lon + 0.75};
            if (!c.inCoverage(p))
                continue;
            ++tried;
            const Tds tds = c.tds(p);
            const PositionResult back = c.position(tds, {p});
            const QString at = QStringLiteral("%1 %2: ").arg(p.lat).arg(p.lon);
            QVERIFY2(back.ok(), qPrintable(at + back.message));
            QVERIFY2(Distance(*back.position, p) <= 0.1, qPrintable(at + QString::number(Distance(*back.position, p))));
            const Tds again = c.tds(*back.position);
            QVERIFY2(std::fabs(again.td1 - tds.td1) <= 0.001 && std::fabs(again.td2 - tds.td2) <= 0.001,
                     qPrintable(at));
        }
    QVERIFY2(tried >= 20, qPrintable(QStringLiteral("only %1 grid points in coverage").arg(tried)));
}

void TestConvert::publishedPoints_data()
{
    QTest::addColumn<QString>("gri");
    QTest::addColumn<double>("td1");
    QTest::addColumn<double>("td2");
    QTest::addColumn<double>("lat");
    QTest::addColumn<double>("lon");
    QTest::addColumn<bool>("glitch");

    // The published list's entries whose TDs are 5 to 6 us off their positions.
    const QStringList glitches{"9960-W-X 13660 25530", "9960-W-Y 13340 44465", "9960-W-Y 13190 44000"};
    QFile file(QStringLiteral(KELPO_SOURCE_DIR "/tests/convert/converter_points.csv"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    for (const QString &line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))) {
        const QStringList f = line.split(QLatin1Char(','));
        if (f.size() != 7 || f.at(0) == QLatin1String("gri") || line.startsWith(QLatin1Char('#')))
            continue;
        const QString gri = QStringLiteral("%1-%2-%3").arg(f.at(0), f.at(1), f.at(2));
        const QString name = QStringLiteral("%1 %2 %3").arg(gri).arg(f.at(3).toDouble()).arg(f.at(4).toDouble());
        QTest::newRow(qPrintable(name)) << gri << f.at(3).toDouble() << f.at(4).toDouble() << f.at(5).toDouble()
                                        << f.at(6).toDouble() << glitches.contains(name);
    }
}

// The published points were rounded: their TDs are up to about 0.6 us off
// the model, which is up to 0.08 nautical miles in the Gulf of Maine.
void TestConvert::publishedPoints()
{
    QFETCH(QString, gri);
    QFETCH(double, td1);
    QFETCH(double, td2);
    QFETCH(double, lat);
    QFETCH(double, lon);
    QFETCH(bool, glitch);
    const Converter c = converter(gri);
    const GeoPoint published{lat, lon};
    const PositionResult result = c.position({td1, td2}, {kGulfOfMaine});
    QVERIFY2(result.ok(), qPrintable(result.message));
    const double miles = Distance(*result.position, published) / kMetresPerNauticalMile;
    const Tds model = c.tds(published);
    const double tdMiss = std::max(std::fabs(model.td1 - td1), std::fabs(model.td2 - td2));
    if (glitch) {
        QVERIFY2(tdMiss > 4 && miles > 0.5, qPrintable(QString::number(tdMiss)));
    } else {
        QVERIFY2(miles <= 0.1, qPrintable(QString::number(miles, 'f', 3)));
        QVERIFY2(tdMiss <= 0.65, qPrintable(QString::number(tdMiss, 'f', 3)));
    }
}

void TestConvert::griTexts_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("read"); // the pair as the Book writes it, or the message

    QTest::newRow("Book form") << "7980-W-X"
                               << "7980-W-X";
    QTest::newRow("blanks, lower case") << " 9960 w y "
                                        << "9960-W-Y";
    QTest::newRow("slashes") << "9960/X/Y"
                             << "9960-X-Y";
    QTest::newRow("run together") << "7980WZ"
                                  << "7980-W-Z";
    QTest::newRow("one secondary")
        << "7980-W"
        << "\"7980-W\" does not name a Loran chain and two secondaries: write the GRI and the secondaries as 7980-W-X.";
    QTest::newRow("empty")
        << ""
        << "\"\" does not name a Loran chain and two secondaries: write the GRI and the secondaries as 7980-W-X.";
    QTest::newRow("twice") << "7980-W-W"
                           << "\"7980-W-W\" names the secondary W twice: the two TDs need two different secondaries.";
}

void TestConvert::griTexts()
{
    QFETCH(QString, text);
    QFETCH(QString, read);
    const PairRead r = ReadGri(text);
    QCOMPARE(r.pair ? GriText(*r.pair) : r.message, read);
}

void TestConvert::badInput_data()
{
    QTest::addColumn<QString>("gri");
    QTest::addColumn<double>("td1");
    QTest::addColumn<double>("td2");
    QTest::addColumn<Outcome>("outcome");
    QTest::addColumn<QString>("message");

    QTest::newRow("not a chain") << "1234-W-X" << 13000.0 << 26000.0 << Outcome::OutsideCoverage
                                 << "The chain table knows no Loran chain with the GRI 1234.";
    QTest::newRow("no such secondary")
        << "7980-W-V" << 13000.0 << 26000.0 << Outcome::OutsideCoverage
        << "Chain 7980 (Southeast US) has no secondary V; its secondaries are W, X, Y, Z.";
    QTest::newRow("the master as a secondary")
        << "9960-M-X" << 13000.0 << 26000.0 << Outcome::OutsideCoverage
        << "Chain 9960 (Northeast US) has no secondary M; its secondaries are W, X, Y, Z.";
    QTest::newRow("TD1 beyond the baseline")
        << "9960-W-X" << 16700.0 << 25500.0 << Outcome::OutsideCoverage
        << "TD1 16700.00 and TD2 25500.00 (9960-W-X) lie outside the coverage of chain 9960: a TD of secondary W lies "
           "between 11000.00 and 16594.40.";
    QTest::newRow("TD2 below the coding delay")
        << "9960-W-X" << 13500.0 << 24000.0 << Outcome::OutsideCoverage
        << "TD1 13500.00 and TD2 24000.00 (9960-W-X) lie outside the coverage of chain 9960: a TD of secondary X lies "
           "between 25000.00 and 28939.86.";
    // The TDs of a position far out in the Atlantic (35 N, 45 W).
    QTest::newRow("position beyond coverage")
        << "9960-W-X" << 11954.80 << 25017.95 << Outcome::OutsideCoverage
        << "TD1 11954.80 and TD2 25017.95 (9960-W-X) give no position within the coverage of chain 9960.";
    QTest::newRow("not numbers") << "9960-W-X" << qQNaN() << 25500.0 << Outcome::OutsideCoverage
                                 << "The TDs are not numbers.";
}

void TestConvert::badInput()
{
    QFETCH(QString, gri);
    QFETCH(double, td1);
    QFETCH(double, td2);
    QFETCH(Outcome, outcome);
    QFETCH(QString, message);
    const PairRead pair = ReadGri(gri);
    QVERIFY(pair.pair);
    const Converter::Made made = Converter::make(shippedTable(), *pair.pair);
    if (!made.converter) {
        QCOMPARE(made.message, message);
        return;
    }
    const PositionResult result = made.converter->position({td1, td2}, {kGulfOfMaine});
    QCOMPARE(result.outcome, outcome);
    QCOMPARE(result.message, message);
    QVERIFY(!result.position);
}

// TDs that two positions of the coverage fit: the hint chooses, and a hint
// about as far from both, or none, is said to be ambiguous.
void TestConvert::twoSolutions()
{
    const Converter c = converter(QStringLiteral("9960-W-X"));
    const Tds tds{13650, 25100};
    const PositionResult none = c.position(tds);
    QCOMPARE(none.outcome, Outcome::Ambiguous);
    QVERIFY(!none.position);
    QCOMPARE(none.candidates.size(), std::size_t(2));
    QVERIFY2(none.message.startsWith(QStringLiteral("TD1 13650.00 and TD2 25100.00 (9960-W-X) fit two positions, ")) &&
                 none.message.endsWith(QStringLiteral("; give a position near the site to choose one.")),
             qPrintable(none.message));

    // Cape Cod Bay and the open Atlantic far to the south-east.
    const GeoPoint capeCod{41.65, -69.35};
    const PositionResult near = c.position(tds, {capeCod});
    QVERIFY(near.ok());
    QVERIFY(Distance(*near.position, capeCod) < 1000);
    const GeoPoint offshore = near.candidates.at(1);
    QVERIFY(Distance(offshore, capeCod) > 100 * kMetresPerNauticalMile);
    QVERIFY(Distance(*c.position(tds, {offshore}).position, offshore) < 1);

    // Halfway between them.
    const GeoPoint between{(capeCod.lat + offshore.lat) / 2, (capeCod.lon + offshore.lon) / 2};
    const PositionResult middle = c.position(tds, {between});
    QCOMPARE(middle.outcome, Outcome::Ambiguous);
    QVERIFY(middle.message.endsWith(QStringLiteral("; neither is clearly nearer the position given.")));
}

// Where the lines of position touch, two solutions lie so close that the TDs
// cannot tell them apart, and just beyond, TDs fit no position at all. Such
// places lie outside coverage (the fix spreads over kilometres there); a
// converter told to take any position still refuses them.
void TestConvert::tooClose()
{
    const Coverage anywhere{1e9, INFINITY};
    const Converter loose = converter(QStringLiteral("9960-W-X"), {}, anywhere);
    const GeoPoint labrador{54, -64.5};
    const Tds tds = loose.tds(labrador);
    const PositionResult result = loose.position(tds, {labrador});
    QCOMPARE(result.outcome, Outcome::TooClose);
    QVERIFY(!result.position);
    QVERIFY2(result.message.endsWith(QStringLiteral(" nautical miles apart, too close to tell apart.")),
             qPrintable(result.message));
    QCOMPARE(converter(QStringLiteral("9960-W-X")).position(tds).outcome, Outcome::OutsideCoverage);

    // The same TDs rounded to receiver figures lie beyond the fold.
    const PositionResult beyond = loose.position({11422.05, 26726.99}, {labrador});
    QCOMPARE(beyond.outcome, Outcome::NoConvergence);
    QCOMPARE(beyond.message, QStringLiteral("TD1 11422.05 and TD2 26726.99 (9960-W-X) could not be turned into a "
                                            "position: the calculation did not settle."));
}

void TestConvert::additionalSecondaryFactors()
{
    const Asf asf{1.5, -0.75};
    const Converter plain = converter(QStringLiteral("7980-W-Y"));
    const Converter corrected = converter(QStringLiteral("7980-W-Y"), asf);
    const GeoPoint destin{30.2, -86.6};
    const Tds a = plain.tds(destin), b = corrected.tds(destin);
    QVERIFY(std::fabs(b.td1 - a.td1 - 1.5) < 1e-9);
    QVERIFY(std::fabs(b.td2 - a.td2 + 0.75) < 1e-9);
    // The corrected converter reads the observed TDs back to the same place;
    // the plain one puts them elsewhere.
    const GeoPoint panhandle{30.4, -86.5};
    QVERIFY(Distance(*corrected.position(b, {panhandle}).position, destin) < 0.1);
    QVERIFY(Distance(*plain.position(b, {panhandle}).position, destin) > 100);
}

void TestConvert::bookTexts_data()
{
    QTest::addColumn<double>("lat");
    QTest::addColumn<double>("lon");
    QTest::addColumn<QString>("line");

    QTest::newRow("Gulf of Maine") << 44.2513888 << -67.4230555 << "4415.0833 N 06725.3833 W";
    QTest::newRow("south and east, small degrees") << -5.5 << 7.25 << "0530.0000 S 00715.0000 E";
    QTest::newRow("minutes round up into a degree") << 29.9999999 << -80.9999999 << "3000.0000 N 08100.0000 W";
    QTest::newRow("a zero that was negative") << -0.0000001 << -0.0000001 << "0000.0000 N 00000.0000 E";
}

void TestConvert::bookTexts()
{
    QFETCH(double, lat);
    QFETCH(double, lon);
    QFETCH(QString, line);
    const PositionTexts texts = BookTexts({lat, lon});
    QCOMPARE(texts.line(), line);
    // The Book reads its own texts back within the rounding (1/10000 minute).
    const auto back = BookPoint(texts.lat, texts.l1, texts.lon, texts.l2);
    if (lat != 0 && std::fabs(lat) > 1e-3) {
        QVERIFY(back);
        QVERIFY(std::fabs(back->lat - lat) < 1e-6 && std::fabs(back->lon - lon) < 1e-6);
    }
}

void TestConvert::coordinates_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("latitude");
    QTest::addColumn<double>("degrees");
    QTest::addColumn<QString>("message");

    QTest::newRow("ddmm.mmm H") << "4415.0833 N" << true << 44 + 15.0833 / 60 << QString();
    QTest::newRow("dddmm.mmm H, no blank") << "06725.3833W" << false << -(67 + 25.3833 / 60) << QString();
    QTest::newRow("blank after the degrees, small letter") << "44 15.5 s" << true << -(44 + 15.5 / 60) << QString();
    QTest::newRow("whole minutes") << "4400 N" << true << 44.0 << QString();
    QTest::newRow("no letter") << "4415.0833" << true << 0.0
                               << "The latitude \"4415.0833\" is not degrees and minutes with a hemisphere letter; "
                                  "write it as 4415.0833 N.";
    QTest::newRow("letter of the other axis") << "4415 W" << true << 0.0
                                              << "The latitude \"4415 W\" needs the hemisphere letter N or S; write "
                                                 "it as 4415.0833 N.";
    QTest::newRow("60 minutes") << "06760 W" << false << 0.0
                                << "The longitude \"06760 W\" has 60 minutes or more; write it as 06725.3833 W.";
    QTest::newRow("beyond 90") << "9100 N" << true << 0.0
                               << "The latitude \"9100 N\" is beyond 90 degrees; write it as 4415.0833 N.";
    QTest::newRow("two periods") << "44.15.5 N" << true << 0.0
                                 << "The latitude \"44.15.5 N\" is not degrees and minutes with a hemisphere letter; "
                                    "write it as 4415.0833 N.";
}

void TestConvert::coordinates()
{
    QFETCH(QString, text);
    QFETCH(bool, latitude);
    QFETCH(double, degrees);
    QFETCH(QString, message);
    const CoordinateRead read = ReadCoordinate(text, latitude);
    QCOMPARE(read.message, message);
    if (message.isEmpty())
        QVERIFY(read.degrees && std::fabs(*read.degrees - degrees) < 1e-12);
}

QTEST_GUILESS_MAIN(TestConvert)
#include "tst_convert.moc"

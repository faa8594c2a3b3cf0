#include "book/book_file.h"
#include "book/sites.h"
#include "platform/error.h"
#include "platform/number_text.h"
#include "support/temp_book.h"
#include "waypoints/pcx5_import.h"
#include "waypoints/pcx5_reader.h"
#include "waypoints/pcx5_writer.h"
#include "waypoints/gpx_writer.h"
#include "waypoints/waypoint_format.h"

#include <QDir>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

using namespace kelpo;

namespace {

const QDateTime kNow(QDate(1998, 1, 5), QTime(14, 5, 37));

PcxSite site(QVariant l1, QVariant lat, QVariant l2, QVariant lon, QVariant name, QVariant sym = QVariant(),
             qint64 id = 12)
{
    return PcxSite{id, l1, lat, l2, lon, name, sym};
}

} // namespace

class TestPcx5 : public QObject {
    Q_OBJECT

  private slots:
    // The version prompt's answer becomes the stored version; only the
    // waypoint file writes it, track and route files always say PCX5 2.09.
    void versionAnswer_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("version");
        QTest::newRow("default") << "5 2.09"
                                 << "PCX5 2.09";
        QTest::newRow("6 1.00") << " 6 1.00 "
                                << "PCX6 1.00";
        QTest::newRow("empty") << ""
                               << "";
        QTest::newRow("blank") << "   "
                               << "";
    }
    void versionAnswer()
    {
        QFETCH(QString, answer);
        QFETCH(QString, version);
        QCOMPARE(PcxVersionFromAnswer(answer), version);
        if (version.isEmpty())
            return;
        QCOMPARE(PcxHeader(PcxKind::Waypoint, version).at(2), "I  " + version);
        QCOMPARE(PcxHeader(PcxKind::Track, version).at(2), QStringLiteral("I  PCX5 2.09"));
        QCOMPARE(PcxHeader(PcxKind::Route, version, "R  00 x").at(2), QStringLiteral("I  PCX5 2.09"));
    }

    void storedVersion_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("version");
        QTest::newRow("absent") << ""
                                << "";
        QTest::newRow("FAILED") << "FAILED "
                                << "";
        QTest::newRow("stored") << "PCX6 1.00"
                                << "PCX6 1.00";
        QTest::newRow("NUL") << QString("PCX5 2.09") + QChar(0) + "junk"
                             << "PCX5 2.09";
    }
    void storedVersion()
    {
        QFETCH(QString, stored);
        QFETCH(QString, version);
        QCOMPARE(PcxVersionFromStored(stored), version);
    }

    // The header blocks, line by line, with the words of the fixed lines at their columns.
    void header()
    {
        const QStringList wpt = PcxHeader(PcxKind::Waypoint, "PCX5 2.09");
        const QStringList trk = PcxHeader(PcxKind::Track, "PCX6 1.00");
        const QStringList rte = PcxHeader(PcxKind::Route, "PCX6 1.00", "R  03 Reef Run");
        QCOMPARE(wpt.size(), 11);
        QCOMPARE(trk.size(), 11);
        QCOMPARE(rte.size(), 13);
        for (const QStringList &h : {wpt, trk, rte}) {
            QCOMPARE(h[0], QString());
            QCOMPARE(h[1], QStringLiteral("H  SOFTWARE NAME & VERSION"));
            QCOMPARE(h[3], QString());
            QCOMPARE(h[4], QStringLiteral("H  R DATUM                IDX DA            DF            DX            DY"
                                          "            DZ"));
            QCOMPARE(h[4].size(), 88);
            QCOMPARE(h[5].size(), 99);
            QCOMPARE(h[6], QString());
            QCOMPARE(h[7], QStringLiteral("H  COORDINATE SYSTEM"));
            QCOMPARE(h[8], QStringLiteral("U  LAT LON DM"));
            QCOMPARE(h[9], QString());
        }
        QCOMPARE(wpt[5], QStringLiteral("M    WGS84                102 +0.000000e+00 +0.000000e+00 +0.000000e+00 "
                                        "+0.000000e+00 +0.000000e+00"));
        QCOMPARE(trk[5], QStringLiteral("M  G WGS 84               121 +0.000000e+00 +0.000000e+00 +0.000000e+00 "
                                        "+0.000000e+00 +0.000000e+00"));
        QCOMPARE(rte[5], trk[5]);
        const QString wptHeading = wpt[10];
        QCOMPARE(wptHeading.size(), 129);
        for (auto [word, column] : {std::pair{"IDNT", 3},
                                    {"LATITUDE", 10},
                                    {"LONGITUDE", 22},
                                    {"DATE", 35},
                                    {"TIME", 45},
                                    {"ALT", 54},
                                    {"DESCRIPTION", 60},
                                    {"PROXIMITY", 101},
                                    {"SYMBOL", 115},
                                    {";waypts", 122}})
            QCOMPARE(wptHeading.indexOf(QLatin1String(word)), column);
        QCOMPARE(trk[10], QStringLiteral("H  LATITUDE    LONGITUDE    DATE      TIME     ALT    ;track"));
        QCOMPARE(rte[10], QStringLiteral("R  03 Reef Run"));
        QCOMPARE(rte[11], QString());
        QCOMPARE(rte[12], wptHeading);
    }

    // Hemisphere letters, numeric values of the position texts and the rounding to four decimals.
    void coordinates_data()
    {
        QTest::addColumn<QVariant>("l1");
        QTest::addColumn<QVariant>("lat");
        QTest::addColumn<QVariant>("l2");
        QTest::addColumn<QVariant>("lon");
        QTest::addColumn<QString>("latitude");
        QTest::addColumn<QString>("longitude");
        QTest::newRow("empty hemispheres")
            << QVariant("") << QVariant("2620.5") << QVariant("") << QVariant("8156.5") << "N2620.5000"
            << "W08156.5000";
        QTest::newRow("null hemispheres")
            << QVariant() << QVariant("2620.5") << QVariant() << QVariant("8156.5") << "N2620.5000"
            << "W08156.5000";
        QTest::newRow("S and E") << QVariant(" S ") << QVariant("2620.5") << QVariant("E") << QVariant("8156.5")
                                 << "S2620.5000"
                                 << "E08156.5000";
        QTest::newRow("blanks inside") << QVariant("N") << QVariant(" 26 20.5 ") << QVariant("W") << QVariant("81 56.5")
                                       << "N2620.5000"
                                       << "W08156.5000";
        QTest::newRow("33.5") << QVariant("N") << QVariant("33.5") << QVariant("W") << QVariant("0") << "N0033.5000"
                              << "W00000.0000";
        QTest::newRow("rounded up") << QVariant("N") << QVariant("2620.12345") << QVariant("W")
                                    << QVariant("8156.99996") << "N2620.1235"
                                    << "W08157.0000";
        QTest::newRow("rounded down") << QVariant("N") << QVariant("2620.123449") << QVariant("W")
                                      << QVariant("12000.00004") << "N2620.1234"
                                      << "W12000.0000";
        QTest::newRow("lower-case letters")
            << QVariant("s") << QVariant("2620.5") << QVariant(" e ") << QVariant("8156.5") << "S2620.5000"
            << "E08156.5000";
        QTest::newRow("letters of another kind")
            << QVariant("X") << QVariant("2620.5") << QVariant("NW") << QVariant("8156.5") << "N2620.5000"
            << "E08156.5000";
    }
    void coordinates()
    {
        QFETCH(QVariant, l1);
        QFETCH(QVariant, lat);
        QFETCH(QVariant, l2);
        QFETCH(QVariant, lon);
        QFETCH(QString, latitude);
        QFETCH(QString, longitude);
        const PcxSite s = site(l1, lat, l2, lon, "Blue Hole", 7);
        const QString w = PcxWaypointLine(PcxWaypointIdent(1), s, kNow);
        QCOMPARE(w.mid(10, 10), latitude);
        QCOMPARE(w.mid(22, 11), longitude);
        const QString t = PcxTrackLine(s, kNow);
        QCOMPARE(t.mid(3, 10), latitude);
        QCOMPARE(t.mid(15, 11), longitude);
    }

    // Values a column cannot hold keep their sign and digits rather than being cut.
    void coordinateText_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<int>("digits");
        QTest::addColumn<QString>("text");
        QTest::newRow("negative") << "-2620.5" << 4 << "N-2620.5000";
        QTest::newRow("negative, rounded to zero") << "-0.00004" << 5 << "N00000.0000";
        QTest::newRow("wider than the column") << "123456.00005" << 4 << "N123456.0001";
        QTest::newRow("many decimals") << "8156.123456789012345678" << 5 << "N08156.1235";
    }
    void coordinateText()
    {
        QFETCH(QString, value);
        QFETCH(int, digits);
        QFETCH(QString, text);
        QCOMPARE(PcxCoordinate(QVariant(), value, 'N', digits), text);
    }

    // Every column of the W and T lines.
    void lineColumns()
    {
        const PcxSite s = site("", "2620.5", "", "8156.5", "Blue Hole", 7);
        const QString w = PcxWaypointLine(PcxWaypointIdent(1), s, kNow);
        QCOMPARE(w, QStringLiteral("W  001WPT N2620.5000  W08156.5000  05-Jan-98 14:05:00 -9999 BLUE HOLE       ") +
                        QString(24, ' ') + " 0.0000e+00" + QString(7, ' ') + " 7");
        QCOMPARE(w.size(), 120);
        QCOMPARE(PcxTrackLine(s, kNow), QStringLiteral("T  N2620.5000  W08156.5000  05-Jan-98 14:05:00 -9999 "));
        // The route file names its points by site ID; a missing symbol writes 1.
        const QString r = PcxWaypointLine(PcxRouteIdent(12), site("S", "1", "E", "2", QVariant(), QVariant()), kNow);
        QCOMPARE(r.left(10), QStringLiteral("W  12     "));
        QCOMPARE(r.mid(60, 16), QString(16, ' '));
        QCOMPARE(r.right(2), QStringLiteral(" 1"));
        QCOMPARE(r.size(), 120);
    }

    // The description: upper case, cut or padded to 16 characters.
    void names_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("description");
        QTest::newRow("16 characters") << "Sixteen chars ok"
                                       << "SIXTEEN CHARS OK";
        QTest::newRow("longer") << "Blue Hole Reef North"
                                << "BLUE HOLE REEF N";
        QTest::newRow("3 characters") << "Bay"
                                      << "BAY             ";
        // Control characters would break the line or its columns.
        QTest::newRow("tab and line ends") << "Reef\tNorth\r\nEnd"
                                           << "REEF NORTH  END ";
        QTest::newRow("Latin-1 kept") << QString::fromUtf8("Épave") << QString::fromUtf8("ÉPAVE           ");
        // Other scripts in Latin letters rather than "?".
        QTest::newRow("Cyrillic") << QString::fromUtf8("Морская звезда") << "MORSKAA ZVEZDA  ";
        QTest::newRow("Greek") << QString::fromUtf8("Ναυάγιο Ζηνοβία") << "NAUAGIO ZENOBIA ";
        QTest::newRow("Arabic") << QString::fromUtf8("الشعاب") << "ALSH'AB         ";
        QTest::newRow("Latin-1 beside Cyrillic")
            << QString::fromUtf8("Café Море") << QString::fromUtf8("CAFÉ MORE       ");
    }
    void names()
    {
        QFETCH(QString, name);
        QFETCH(QString, description);
        const QString w = PcxWaypointLine(PcxWaypointIdent(1), site("N", "1", "W", "1", name, 3), kNow);
        QCOMPARE(w.mid(60, 16), description);
        QCOMPARE(w.mid(76, 24), QString(24, ' '));
        QCOMPARE(w.mid(100, 11), QStringLiteral(" 0.0000e+00"));
        QCOMPARE(w.size(), 120);
        for (const QChar c : w)
            QVERIFY(c.unicode() >= 0x20 && c.unicode() < 0x100);
    }

    // The symbol column holds Kelpo's symbols 0 to 19; anything else is
    // written as 1, never a value a receiver reads as another symbol or one
    // that moves the column.
    void symbols_data()
    {
        QTest::addColumn<QVariant>("sym1");
        QTest::addColumn<QString>("column");
        QTest::newRow("7") << QVariant(7) << " 7";
        QTest::newRow("19") << QVariant(19) << "19";
        QTest::newRow("0") << QVariant(0) << " 0";
        QTest::newRow("null") << QVariant() << " 1";
        QTest::newRow("20") << QVariant(20) << " 1";
        QTest::newRow("125") << QVariant(125) << " 1";
        QTest::newRow("negative") << QVariant(-3) << " 1";
        QTest::newRow("text") << QVariant("ab") << " 1";
        QTest::newRow("blank text") << QVariant(" ") << " 1";
    }
    void symbols()
    {
        QFETCH(QVariant, sym1);
        QFETCH(QString, column);
        const QString w = PcxWaypointLine(PcxWaypointIdent(1), site("N", "1", "W", "1", "x", sym1), kNow);
        QCOMPARE(w.size(), 120);
        QCOMPARE(w.right(2), column);
    }

    // The identifiers of the waypoint file's counter and the route file's
    // site IDs keep to their six columns at every size.
    void identifiers_data()
    {
        QTest::addColumn<bool>("route");
        QTest::addColumn<qint64>("number");
        QTest::addColumn<QString>("ident");
        QTest::newRow("1") << false << qint64(1) << "001WPT";
        QTest::newRow("12") << false << qint64(12) << "012WPT";
        QTest::newRow("999") << false << qint64(999) << "999WPT";
        QTest::newRow("1000") << false << qint64(1000) << "1000WP";
        QTest::newRow("40000") << false << qint64(40000) << "40000W";
        QTest::newRow("100000") << false << qint64(100000) << "100000";
        QTest::newRow("999999") << false << qint64(999999) << "999999";
        QTest::newRow("1000000") << false << qint64(1000000) << "Z0LFLS";
        QTest::newRow("60466175") << false << qint64(60466175) << "ZZZZZZ";
        QTest::newRow("site 12") << true << qint64(12) << "12    ";
        QTest::newRow("site 999999") << true << qint64(999999) << "999999";
        QTest::newRow("site 1000000") << true << qint64(1000000) << "Z0LFLS";
    }
    void identifiers()
    {
        QFETCH(bool, route);
        QFETCH(qint64, number);
        QFETCH(QString, ident);
        QCOMPARE(route ? PcxRouteIdent(number) : PcxWaypointIdent(number), ident);
        const QString w = PcxWaypointLine(ident, site("N", "1", "W", "1", "x", 1), kNow);
        QCOMPARE(w.mid(10, 10), QStringLiteral("N0001.0000"));
        QCOMPARE(w.size(), 120);
    }
    // A big tab: every line keeps its columns, every identifier is unique
    // (across each change of form too).
    void manySites()
    {
        QSet<QString> numbers;
        for (const auto &[from, to] : {std::pair<qint64, qint64>{1, 1100},
                                       {9900, 10100},
                                       {99900, 100100},
                                       {999900, 1000100},
                                       {60466000, 60466175}})
            for (qint64 n = from; n <= to; ++n) {
                const QString ident = PcxWaypointIdent(n);
                QCOMPARE(ident.size(), 6);
                numbers.insert(ident);
            }
        QCOMPARE(numbers.size(), 1100 + 201 * 3 + 176);

        const qint64 count = 12000;
        std::vector<PcxSite> sites(size_t(count), site("N", "1", "W", "1", "x", 1));
        const QStringList lines = PcxFileLines(PcxKind::Waypoint, sites, "PCX5 2.09", QString(), kNow);
        QCOMPARE(lines.size(), 11 + count);
        QSet<QString> idents;
        for (qsizetype i = 11; i < lines.size(); ++i) {
            QCOMPARE(lines[i].size(), 120);
            QCOMPARE(lines[i].mid(9, 11), QStringLiteral(" N0001.0000"));
            idents.insert(lines[i].mid(3, 6));
        }
        QCOMPARE(idents.size(), count);
        QVERIFY(lines[11 + 9999].startsWith("W  10000W "));
        // A file this big reads back whole, each line by its columns.
        const PcxReadResult back = ReadPcxText(lines.join("\r\n").toLatin1(), PcxKind::Waypoint, "K.WPT");
        QVERIFY2(back.ok(), qPrintable(back.error));
        QCOMPARE(qint64(back.points.size()), count);
        QCOMPARE(back.points.back().ident, QStringLiteral("12000W"));
        QCOMPARE(back.points.back().name, QStringLiteral("X"));
    }

    // Sites without a readable position are left out and take no number
    // (they would put false points on the receiver); columns never move.
    void sitesWithoutPosition()
    {
        const std::vector<PcxSite> sites{site("N", QVariant(), "W", "1", "a"), site("N", "1", "W", "1", "b"),
                                         site("N", "1", "W", QVariant(), "c"), site("N", "abc", "W", "1", "d"),
                                         site("N", "1", "W", "-1", "e"),       site("N", "9500", "W", "1", "f"),
                                         site("N", "2660", "W", "1", "g"),     site("N", "1", "W", "18100", "h"),
                                         site("N", "", "W", "1", "i"),         site("N", "2", "W", "2", QVariant())};
        qint64 skipped = -1;
        const QStringList lines = PcxFileLines(PcxKind::Waypoint, sites, "PCX5 2.09", QString(), kNow, &skipped);
        QCOMPARE(skipped, qint64(8));
        QCOMPARE(lines.size(), 13);
        for (const PcxSite &s : sites)
            QCOMPARE(PcxHasPosition(s), s.name == "b" || s.name.isNull());
        QVERIFY(lines[11].startsWith("W  001WPT N0001.0000"));
        QVERIFY(lines[12].startsWith("W  002WPT N0002.0000"));
        QCOMPARE(lines[12].mid(60, 16), QString(16, ' '));
        QCOMPARE(lines[12].size(), 120);
        // An empty tab gives the header alone.
        QCOMPARE(PcxFileLines(PcxKind::Waypoint, {}, "PCX5 2.09", QString(), kNow),
                 PcxHeader(PcxKind::Waypoint, "PCX5 2.09"));
    }

    void routeLine_data()
    {
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("line");
        QTest::newRow("3 Reef Run") << "3"
                                    << "Reef Run"
                                    << "R  03 Reef Run";
        QTest::newRow("7") << "7"
                           << "x"
                           << "R  07 x";
        QTest::newRow("19") << "19"
                            << "x"
                            << "R  19 x";
        QTest::newRow("16 characters") << "0"
                                       << "Sixteen chars ok"
                                       << "R  00 Sixteen chars ok";
        QTest::newRow("tab in the name") << "1"
                                         << "a\tb"
                                         << "R  01 a b";
    }
    void routeLine()
    {
        QFETCH(QString, number);
        QFETCH(QString, name);
        QFETCH(QString, line);
        QCOMPARE(PcxRouteLine(number, name), line);
        QCOMPARE(PcxRouteNumberFault(number), QString());
        QCOMPARE(PcxRouteNameFault(name), QString());
    }

    // What the route prompts refuse: a number outside 0-19 or not a whole
    // number, a name longer than the 16 characters the route line holds.
    void routeAnswersRefused_data()
    {
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("fault");
        const QString number = "The route number must be a whole number from 0 to 19.";
        QTest::newRow("25") << "25"
                            << "x" << number;
        QTest::newRow("20") << "20"
                            << "x" << number;
        QTest::newRow("negative") << "-1"
                                  << "x" << number;
        QTest::newRow("fraction") << "2.5"
                                  << "x" << number;
        QTest::newRow("not a number") << "abc"
                                      << "x" << number;
        QTest::newRow("17 characters")
            << "0"
            << "Seventeen chars!!"
            << "The route name can hold at most 16 characters; \"Seventeen chars!!\" has 17.";
    }
    void routeAnswersRefused()
    {
        QFETCH(QString, number);
        QFETCH(QString, name);
        QFETCH(QString, fault);
        QCOMPARE(PcxRouteNumberFault(number) + PcxRouteNameFault(name), fault);
    }

    // File names: 8 characters of the caption, made safe to stay in the export folder.
    void fileNames_data()
    {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("file");
        QTest::newRow("Florida Keys") << "Florida Keys" << int(PcxKind::Waypoint) << "Florida.WPT";
        QTest::newRow("leading blank") << " Gulf Coast" << int(PcxKind::Track) << "Gulf Co.TRK";
        QTest::newRow("short") << "Bahamas" << int(PcxKind::Track) << "Bahamas.TRK";
        QTest::newRow("route") << "Gulf" << int(PcxKind::Route) << "Gulf.RTE";
        QTest::newRow("../../x") << "../../x" << int(PcxKind::Waypoint) << ".._.._x.WPT";
        QTest::newRow("a/b") << "a/b" << int(PcxKind::Waypoint) << "a_b.WPT";
        QTest::newRow("refused characters") << "a\\:*?\"<>|" << int(PcxKind::Waypoint) << "a_______.WPT";
        QTest::newRow("control") << QString("a\tb") + QChar(0) << int(PcxKind::Waypoint) << "a_b_.WPT";
        QTest::newRow("empty") << "" << int(PcxKind::Waypoint) << "_.WPT";
    }
    void fileNames()
    {
        QFETCH(QString, caption);
        QFETCH(int, kind);
        QFETCH(QString, file);
        const QString name = PcxFileName(caption, PcxKind(kind));
        QCOMPARE(name, file);
        QTemporaryDir dir;
        const QString path = dir.filePath(name);
        QCOMPARE(QFileInfo(path).absolutePath(), QDir(dir.path()).absolutePath());
        QCOMPARE(WritePcxFile(path, {"a"}), QString());
        QCOMPARE(test::ReadFile(path), QByteArray("a\r\n"));
    }

    // Writing: CR LF line ends, Latin-1, an existing file replaced, a failure reported.
    void writeFile()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("Keys.WPT");
        test::WriteFile(path, "old contents that are longer");
        QCOMPARE(WritePcxFile(path, {"", QString("Caf") + QChar(0xe9), QString(QChar(0x4e00))}), QString());
        QCOMPARE(test::ReadFile(path), QByteArray("\r\nCaf\xe9\r\n?\r\n"));
        const QString error = WritePcxFile(dir.filePath("no/such/folder/x.WPT"), {"a"});
        QVERIFY(error.contains("no/such/folder/x.WPT"));
    }

    // The column cuts of the documented layout, without the blanks that pad
    // them to their columns.
    void readCuts()
    {
        const QByteArray wpt = "H  x\r\nW  001WPT N2620.5000  W08156.5000  05-Jan-98 14:05:00 -9999 BLUE HOLE       " +
                               QByteArray(24, ' ') + " 0.0000e+00" + QByteArray(7, ' ') + " 7\r\nw  lower case\r\n";
        PcxReadResult r = ReadPcxText(wpt, PcxKind::Waypoint, "K.WPT");
        QVERIFY2(r.ok(), qPrintable(r.error));
        QCOMPARE(r.points.size(), size_t(1));
        const PcxPoint &p = r.points[0];
        QCOMPARE(p.line, qint64(2));
        QCOMPARE(p.l1, QStringLiteral("N"));
        QCOMPARE(p.lat, QStringLiteral("2620.5000"));
        QCOMPARE(p.l2, QStringLiteral("W"));
        QCOMPARE(p.lon, QStringLiteral("08156.5000"));
        QCOMPARE(p.name, QStringLiteral("BLUE HOLE"));
        QCOMPARE(p.ident, QStringLiteral("001WPT"));
        QCOMPARE(p.source, QStringLiteral("001WPT"));
        QCOMPARE(p.sym1, QVariant(7));
        QCOMPARE(p.category, QStringLiteral("Waypoint"));

        r = ReadPcxText("T  S2620.5000  E08156.5000  05-Jan-98 14:05:00 -9999 \nt  N1.0  W1.0\n", PcxKind::Track,
                        "K.TRK");
        QVERIFY2(r.ok(), qPrintable(r.error));
        QCOMPARE(r.points.size(), size_t(1));
        QCOMPARE(r.points[0].l1, QStringLiteral("S"));
        QCOMPARE(r.points[0].lat, QStringLiteral("2620.5000"));
        QCOMPARE(r.points[0].l2, QStringLiteral("E"));
        QCOMPARE(r.points[0].lon, QStringLiteral("08156.5000"));
        QCOMPARE(r.points[0].name, QStringLiteral("05-Jan-98 14:05:00"));
        QCOMPARE(r.points[0].sym1, QVariant());
        QCOMPARE(r.points[0].category, QStringLiteral("Track"));

        // A short line is cut to what it holds, a point without a description
        // is named by its identifier; a symbol that is no number stays empty.
        r = ReadPcxText("W  001WPT N2620.5000  W08156.5", PcxKind::Waypoint, "K.WPT");
        QVERIFY2(r.ok(), qPrintable(r.error));
        QCOMPARE(r.points[0].lon, QStringLiteral("08156.5"));
        QCOMPARE(r.points[0].name, QStringLiteral("001WPT"));
        // Blanks inside a piece are passed over as the Book reads a position and kept.
        r = ReadPcxText("W  001WPT N26 20.500  W 8156.5    05-Jan-98", PcxKind::Waypoint, "K.WPT");
        QVERIFY2(r.ok(), qPrintable(r.error));
        QCOMPARE(r.points[0].lat, QStringLiteral("26 20.500"));
        QCOMPARE(r.points[0].lon, QStringLiteral("8156.5"));
        r = ReadPcxText("W  001WPT N2620.5000  W08156.5000 xy", PcxKind::Waypoint, "K.WPT");
        QVERIFY2(r.ok(), qPrintable(r.error));
        QCOMPARE(r.points[0].lon, QStringLiteral("08156.5000"));
        QCOMPARE(r.points[0].sym1, QVariant());
        // Neither description nor identifier: never a blank name.
        r = ReadPcxText("W         N2620.5000  W08156.5000\nT  N2620.5000  W08156.5000\n", PcxKind::Waypoint, "K.WPT");
        QCOMPARE(r.points[0].name, QStringLiteral("Waypoint 1"));
        r = ReadPcxText("W         N2620.5000  W08156.5000\nT  N2620.5000  W08156.5000\n", PcxKind::Track, "K.TRK");
        QCOMPARE(r.points[0].name, QStringLiteral("Track point 1"));
    }

    // Route names from the R lines; points before any R line have none.
    void readRoutes()
    {
        const QByteArray w = "W  12     N0001.0000  W00001.0000  05-Jan-98 14:05:00 -9999 A" + QByteArray(15, ' ') +
                             QByteArray(24, ' ') + " 0.0000e+00" + QByteArray(7, ' ') + "xy";
        const QByteArray file = w + "\rR  03 Reef Run\r" + w + "\rR  04 Second Route Name Long\r" + w + "\r";
        const PcxReadResult r = ReadPcxText(file, PcxKind::Route, "K.RTE");
        QVERIFY2(r.ok(), qPrintable(r.error));
        QCOMPARE(r.points.size(), size_t(3));
        QCOMPARE(r.points[0].category, QString());
        QCOMPARE(r.points[1].category, QStringLiteral("Reef Run"));
        QCOMPARE(r.points[2].category, QStringLiteral("Second Route Name L"));
        QCOMPARE(r.routeNames, QStringList({"Reef Run", "Second Route Name L"}));
        QCOMPARE(r.points[2].line, qint64(5));
        QCOMPARE(r.points[0].name, QStringLiteral("A"));
        QCOMPARE(r.points[0].sym1, QVariant(0));
        QCOMPARE(r.points[0].source, QString());
        QCOMPARE(r.points[0].ident, QStringLiteral("12"));
    }

    // Files written by other programs by the documented layout: names from
    // the description, else the whole identifier (never blanks); no piece
    // keeps the blanks of its column; a UTF-16 file is read as its text.
    void readForeignFiles_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QStringList>("points"); // "L1 LAT|L2 LON|Name|ident|Sym1|Source|Area"
        const QStringList idents{"N 2500.6600|W 08022.3800|MOLASSES REEF|GCEBB|13|GCEBB|Waypoint",
                                 "N 2501.0000|W 08023.0000|SPIEGEL GROVE  NORTH|GCE12|1|GCE12|Waypoint",
                                 "S 0100.5000|E 00200.2500|BUOY7|BUOY7|6|BUOY7|Waypoint"};
        QTest::newRow("route points named by their identifiers")
            << "nameless.rte" << int(PcxKind::Route)
            << QStringList{"N 2500.6600|W 08022.5600|GATE6|GATE6|18||GATE RUN",
                           "N 2501.0000|W 08023.0000|49B|49B|18||GATE RUN",
                           "N 2502.5000|W 08024.0000|MOLASSES REEF|GCEBB|13||GATE RUN"};
        QTest::newRow("whole identifiers, trimmed descriptions") << "idents.wpt" << int(PcxKind::Waypoint) << idents;
        QTest::newRow("UTF-16") << "utf16.wpt" << int(PcxKind::Waypoint) << idents;
    }
    void readForeignFiles()
    {
        QFETCH(QString, file);
        QFETCH(int, kind);
        QFETCH(QStringList, points);
        const PcxReadResult r =
            ReadPcxFile(QStringLiteral(KELPO_SOURCE_DIR "/tests/waypoints/pcx5/") + file, PcxKind(kind));
        QVERIFY2(r.ok(), qPrintable(r.error));
        QStringList seen;
        for (const PcxPoint &p : r.points)
            seen << QStringList{p.l1 + ' ' + p.lat, p.l2 + ' ' + p.lon, p.name,    p.ident,
                                p.sym1.toString(),  p.source,           p.category}
                        .join('|');
        QCOMPARE(seen, points);
    }

    // A file is told by its lines: waypoints (W before any R), routes (R and
    // the W after it), track points (T); a file of several kinds is read in
    // the parts chosen.
    void fileKinds_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QList<int>>("kinds");
        QTest::addColumn<QList<qint64>>("counts"); // waypoints, routes, route points, track points
        QTest::newRow("waypoints") << "idents.wpt" << QList<int>{int(PcxKind::Waypoint)} << QList<qint64>{3, 0, 0, 0};
        QTest::newRow("route") << "nameless.rte" << QList<int>{int(PcxKind::Route)} << QList<qint64>{0, 1, 3, 0};
        QTest::newRow("track") << "dms.trk" << QList<int>{int(PcxKind::Track)} << QList<qint64>{0, 0, 0, 3};
        QTest::newRow("UTF-16") << "utf16.wpt" << QList<int>{int(PcxKind::Waypoint)} << QList<qint64>{3, 0, 0, 0};
        QTest::newRow("every kind") << "mixed.pcx"
                                    << QList<int>{int(PcxKind::Waypoint), int(PcxKind::Route), int(PcxKind::Track)}
                                    << QList<qint64>{2, 1, 3, 4};
    }
    void fileKinds()
    {
        QFETCH(QString, file);
        QFETCH(QList<int>, kinds);
        QFETCH(QList<qint64>, counts);
        const QByteArray bytes = test::ReadFile(QStringLiteral(KELPO_SOURCE_DIR "/tests/waypoints/pcx5/") + file);
        QCOMPARE(DetectWaypointFormat(bytes), WaypointFormat::Pcx5);
        const PcxContent c = ScanPcxText(bytes);
        QList<int> seen;
        for (PcxKind k : c.kinds())
            seen << int(k);
        QCOMPARE(seen, kinds);
        QCOMPARE((QList<qint64>{c.waypoints, c.routes, c.routePoints, c.trackPoints}), counts);
    }
    void readParts()
    {
        const QByteArray bytes = test::ReadFile(QStringLiteral(KELPO_SOURCE_DIR "/tests/waypoints/pcx5/mixed.pcx"));
        auto names = [&](const QList<PcxKind> &parts) {
            const PcxReadResult r = ReadPcxParts(bytes, parts, "mixed.pcx");
            QStringList seen;
            for (const PcxPoint &p : r.points)
                seen << QStringLiteral("%1:%2:%3").arg(int(p.kind)).arg(p.name, p.category);
            return seen;
        };
        QCOMPARE(names({PcxKind::Waypoint}), (QStringList{"0:LIBERTY SHIP:Waypoint", "0:REEF2:Waypoint"}));
        QCOMPARE(names({PcxKind::Route}),
                 (QStringList{"2:R1:OUT AND BACK", "2:R2:OUT AND BACK", "2:TURN:OUT AND BACK"}));
        QCOMPARE(
            names({PcxKind::Track, PcxKind::Waypoint}),
            (QStringList{"0:LIBERTY SHIP:Waypoint", "0:REEF2:Waypoint", "1:05-JAN-98 14:05:00:Track",
                         "1:05-JAN-98 14:06:00:Track", "1:05-JAN-98 14:07:00:Track", "1:05-JAN-98 14:08:00:Track"}));
    }

    // Other programs' dialects, told by the U line and the layout, read by
    // their fields; positions become the Book's texts.
    void readDialects_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QStringList>("points"); // "L1 LAT|L2 LON|Name|Sym1|Source|Area @line"
        QTest::addColumn<QStringList>("routeNames");
        QTest::newRow("decimal degrees") << "deg.wpt" << int(PcxKind::Waypoint)
                                         << QStringList{"N 4559.938|W 07307.407|Harbour Buoy 12|18|BUOY12|Waypoint @12",
                                                        "S 1230.000|E 13000.000|Reef|7|REEF|Waypoint @13",
                                                        "N 0000.000|W 18000.000|NODESC|<null>|NODESC|Waypoint @14"}
                                         << QStringList{};
        QTest::newRow("degrees minutes seconds")
            << "dms.trk" << int(PcxKind::Track)
            << QStringList{"N 4559.937|W 07307.407|05-JAN-98 14:05:00|<null>||Track @7",
                           "N 2620.500|W 08156.500|05-JAN-98 14:06:00|<null>||Track @8",
                           "S 3345.123|E 15112.900|05-JAN-98 14:07:00|<null>||Track @9"}
            << QStringList{};
        QTest::newRow("tab-separated route")
            << "tabs.rte" << int(PcxKind::Route)
            << QStringList{"N 2620.5000|W 08156.5000|Blue Hole|7||Reef Run @5",
                           "N 2621.2500|W 08157.0000|A02|0||Reef Run @6", "S 0100.0000|E 00200.0000|B01|0||Home @8"}
            << QStringList{"Reef Run", "Home"};
        QTest::newRow("another program's columns")
            << "spaced.wpt" << int(PcxKind::Waypoint)
            << QStringList{"N 2620.50000|W 08156.50000|Liberty Ship|9|WRECK1|Waypoint @5",
                           "N 3018.270|W 08629.880|Short Ident|<null>|A|Waypoint @6"}
            << QStringList{};
    }
    void readDialects()
    {
        QFETCH(QString, file);
        QFETCH(int, kind);
        QFETCH(QStringList, points);
        QFETCH(QStringList, routeNames);
        const PcxReadResult r =
            ReadPcxFile(QStringLiteral(KELPO_SOURCE_DIR "/tests/waypoints/pcx5/") + file, PcxKind(kind));
        QVERIFY2(r.ok(), qPrintable(r.error));
        QStringList seen;
        for (const PcxPoint &p : r.points)
            seen << QStringLiteral("%1 %2|%3 %4|%5|%6|%7|%8 @%9")
                        .arg(p.l1, p.lat, p.l2, p.lon, p.name, p.sym1.isNull() ? "<null>" : p.sym1.toString(), p.source,
                             p.category)
                        .arg(p.line);
        QCOMPARE(seen, points);
        QCOMPARE(r.routeNames, routeNames);
        QVERIFY(r.nothingToImport.isEmpty());
    }

    // A file without point lines of the kind read says so.
    void nothingToImport_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("message");
        const QByteArray headers = PcxHeader(PcxKind::Waypoint, "PCX5 2.09").join("\r\n").toLatin1();
        const QByteArray w = "\r\nW  001WPT N2620.5000  W08156.5000  05-Jan-98 14:05:00 -9999 A\r\n";
        QTest::newRow("empty file") << QByteArray() << int(PcxKind::Waypoint)
                                    << "K.WPT holds no waypoint lines Kelpo can read.";
        QTest::newRow("only headers") << headers << int(PcxKind::Route) << "K.WPT holds no route lines Kelpo can read.";
        QTest::newRow("waypoints read as a track")
            << headers + w << int(PcxKind::Track)
            << "K.WPT holds no track lines Kelpo can read; its lines are waypoints: import it as waypoints or a route.";
        QTest::newRow("track read as waypoints")
            << QByteArray("T  N2620.5000  W08156.5000  05-Jan-98 14:05:00 -9999 \n") << int(PcxKind::Waypoint)
            << "K.WPT holds no waypoint lines Kelpo can read; its lines are track points: import it as a track.";
        QTest::newRow("lower-case lines") << QByteArray("w  001WPT N2620.5000  W08156.5000\n") << int(PcxKind::Waypoint)
                                          << "K.WPT holds no waypoint lines Kelpo can read.";
    }
    void nothingToImport()
    {
        QFETCH(QByteArray, text);
        QFETCH(int, kind);
        QFETCH(QString, message);
        const PcxReadResult r = ReadPcxText(text, PcxKind(kind), "K.WPT");
        QVERIFY2(r.ok(), qPrintable(r.error));
        QVERIFY(r.points.empty());
        QCOMPARE(r.nothingToImport, message);
    }

    // Bad point lines are refused whole, naming the file and the line.
    void readErrors_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("error");
        const QByteArray ok = "W  001WPT N2620.5000  W08156.5000  05-Jan-98 14:05:00 -9999 A\r\n";
        QTest::newRow("only the letter") << ok + "W\r\n"
                                         << "K.WPT, line 2: the latitude hemisphere";
        QTest::newRow("truncated") << ok + ok + "W  001WPT N26"
                                   << "K.WPT, line 3: the longitude hemisphere";
        QTest::newRow("garbage") << QByteArray("W\x01\xff\xfe garbage \x00\x02 more", 20)
                                 << "K.WPT, line 1: the latitude hemisphere";
        QTest::newRow("lat 95") << QByteArray("W  001WPT N9500.0000  W08156.5000")
                                << "the latitude \"9500.0000\" is out";
        QTest::newRow("lon 200") << QByteArray("\nW  001WPT N2620.5000  W20000.0000")
                                 << "K.WPT, line 2: the longitude \"20000.0000\" is out";
        QTest::newRow("minutes 60") << QByteArray("W  001WPT N2660.0000  W08156.5000") << "is out of range";
        QTest::newRow("NaN") << QByteArray("W  001WPT NNaN        W08156.5000")
                             << "the latitude \"NaN\" is not a number";
        QTest::newRow("long line") << QByteArray("W  001WPT N2620.5000  W") + QByteArray(10 << 20, 'x')
                                   << "the longitude \"xxxxxxxxxxx\" is not a number";
        const QByteArray deg = "U  LAT LON DEG\r\n";
        QTest::newRow("degrees: lat 95") << deg + "W  X N95.0 W1.0"
                                         << "K.WPT, line 2: the latitude \"N95.0\" is out of range";
        QTest::newRow("degrees: lon 200") << deg + "W  X N1.0 E200"
                                          << "K.WPT, line 2: the longitude \"E200\" is out";
        QTest::newRow("degrees: NaN") << deg + "W  X NaN W1.0"
                                      << "K.WPT, line 2: the latitude \"NaN\" is not a number";
        QTest::newRow("degrees: only the letter") << deg + "W\r\n"
                                                  << "K.WPT, line 2: the line holds no latitude";
        QTest::newRow("degrees: truncated") << deg + "W  X N45.99"
                                            << "K.WPT, line 2: the line holds no longitude";
        QTest::newRow("degrees: long line") << deg + "W  X N" + QByteArray(10 << 20, '9') + " W1"
                                            << "K.WPT, line 2: the latitude \"N" + QString(39, '9') + "\" is out";
        QTest::newRow("words: long number") << "W  001WPT N" + QByteArray(10 << 20, '9') + " W1"
                                            << "K.WPT, line 1: the latitude \"9999999999\" is out";
        QTest::newRow("seconds of 60") << QByteArray("U  LAT LON DMS\nW  X N45 59 60 W1")
                                       << "K.WPT, line 2: the latitude";
        QTest::newRow("tabs: garbage") << QByteArray("W\t\x01\xff\t\x02\t\x03")
                                       << "K.WPT, line 1: the latitude hemisphere";
        QTest::newRow("other coordinate system")
            << QByteArray("H  COORDINATE SYSTEM\nU  UTM UPS\nW  001WPT N2620.5000  W08156.5000")
            << "K.WPT, line 2: the coordinate system \"UTM UPS\" is not one Kelpo reads";
    }
    void readErrors()
    {
        QFETCH(QByteArray, text);
        QFETCH(QString, error);
        const PcxReadResult r = ReadPcxText(text, PcxKind::Waypoint, "K.WPT");
        QVERIFY(!r.ok());
        QVERIFY2(r.error.contains(error), qPrintable(r.error));
        QVERIFY(r.points.empty());
    }

    // Written, then read back: the same positions, names and symbols.
    // Names with tabs, line ends or other scripts, symbols out of range and
    // site numbers past six digits come back too.
    void roundTrip()
    {
        const std::vector<PcxSite> sites{site("", "2620.5", "", "8156.5", "Blue Hole", 7, 3),
                                         site("S", "3345.1234", "E", "15112.9", "Sydney Heads Wreck Dive", 12, 40),
                                         site("N", "0", "W", "0", "x", QVariant(), 41),
                                         site("N", "1", "W", "1", "Reef\tNorth\r\nEnd", 44, 1234567),
                                         site("N", "2", "W", "2", QString::fromUtf8("Морская звезда"), 3, 42)};
        const QStringList names{"BLUE HOLE", "SYDNEY HEADS WRE", "X", "REEF NORTH  END", "MORSKAA ZVEZDA"};
        QTemporaryDir dir;
        for (PcxKind kind : {PcxKind::Waypoint, PcxKind::Track, PcxKind::Route}) {
            const QString path = dir.filePath(PcxFileName("Keys", kind));
            QCOMPARE(WritePcxFile(path, PcxFileLines(kind, sites, "PCX5 2.09", PcxRouteLine("3", "Reef Run"), kNow)),
                     QString());
            const PcxReadResult r = ReadPcxFile(path, kind);
            QVERIFY2(r.ok(), qPrintable(r.error));
            QCOMPARE(r.points.size(), sites.size());
            for (size_t i = 0; i < sites.size(); ++i) {
                const PcxSite &s = sites[i];
                const PcxPoint &p = r.points[i];
                QCOMPARE(p.l1 + p.lat.trimmed(), PcxCoordinate(s.l1, s.lat, 'N', 4));
                QCOMPARE(p.l2 + p.lon.trimmed(), PcxCoordinate(s.l2, s.lon, 'W', 5));
                QCOMPARE(NumericValue(p.lat), NumericValue(s.lat.toString()));
                if (kind == PcxKind::Track)
                    continue;
                QCOMPARE(p.name, names[i]);
                QCOMPARE(p.sym1.toInt(), s.sym1.isNull() || s.sym1.toInt() > 19 ? 1 : s.sym1.toInt());
                if (kind == PcxKind::Route)
                    QCOMPARE(p.category, QStringLiteral("Reef Run"));
            }
        }
    }

    // The store gives the fields of a Region's sites in tab order.
    void sitesFromBook()
    {
        test::TempProgramFolder folder;
        const QString path = folder.copyShipped(book::kTemplateFile, "T.MDB");
        test::PlainSql(path, "INSERT INTO Records (ID, Name, Area, L1, LAT, L2, LON, Sym1) VALUES "
                             "(5, 'B', 'Keys', 'N', '2620.5', 'W', '8156.5', 7),"
                             "(3, 'A', 'Keys', NULL, NULL, '', '1', NULL),"
                             "(4, 'C', 'Other', 'N', '1', 'W', '1', 1);");
        auto db = Database::open(path, Database::Mode::ReadOnly);
        const std::vector<PcxSite> sites = ReadPcxSites(*db, Selection::Region("Keys"));
        QCOMPARE(sites.size(), size_t(2));
        QCOMPARE(sites[0].id, qint64(3));
        QVERIFY(sites[0].lat.isNull());
        QVERIFY(!PcxHasPosition(sites[0]));
        QCOMPARE(sites[1].id, qint64(5));
        QCOMPARE(PcxWaypointLine(PcxWaypointIdent(1), sites[1], kNow).left(33),
                 QStringLiteral("W  001WPT N2620.5000  W08156.5000"));
        QCOMPARE(sites[1].sym1.toInt(), 7);
    }

    // Sites by ID come in the list's order, with the fields both exports read;
    // IDs the Book lacks are passed over, one listed twice comes twice.
    void sitesByIds_data()
    {
        QTest::addColumn<QList<qint64>>("ids");
        QTest::addColumn<QList<qint64>>("expected");
        QTest::newRow("list order") << QList<qint64>{5, 3, 4} << QList<qint64>{5, 3, 4};
        QTest::newRow("unknown passed over") << QList<qint64>{9, 3, 0, -1, 5} << QList<qint64>{3, 5};
        QTest::newRow("listed twice") << QList<qint64>{4, 3, 4} << QList<qint64>{4, 3, 4};
        QTest::newRow("none") << QList<qint64>{} << QList<qint64>{};
        QList<qint64> many;
        for (qint64 id = 40000; id > 0; --id)
            many << id;
        QTest::newRow("more than a statement binds") << many << QList<qint64>{5, 4, 3};
        // A list in ID order (a Region tab's) is read by another statement.
        QTest::newRow("ascending") << QList<qint64>{3, 4, 5} << QList<qint64>{3, 4, 5};
        QTest::newRow("ascending, unknown passed over") << QList<qint64>{-1, 0, 3, 5, 9} << QList<qint64>{3, 5};
        QTest::newRow("ascending then repeated") << QList<qint64>{3, 4, 4, 5} << QList<qint64>{3, 4, 4, 5};
        QList<qint64> rising;
        for (qint64 id = 1; id <= 40000; ++id)
            rising << id;
        QTest::newRow("ascending, more than a statement binds") << rising << QList<qint64>{3, 4, 5};
    }
    void sitesByIds()
    {
        QFETCH(QList<qint64>, ids);
        QFETCH(QList<qint64>, expected);
        test::TempProgramFolder folder;
        const QString path = folder.copyShipped(book::kTemplateFile, "T.MDB");
        test::PlainSql(path, "INSERT INTO Records (ID, Name, Area, L1, LAT, L2, LON, Sym1, Notes) VALUES "
                             "(5, 'B', 'Keys', 'N', '2620.5', 'W', '8156.5', 7, 'n5'),"
                             "(3, 'A', 'Keys', NULL, NULL, '', '1', NULL, NULL),"
                             "(4, 'C', 'Other', 'S', '1', 'E', '2', 1, 'n4');");
        auto db = Database::open(path, Database::Mode::ReadOnly);
        const std::vector<qint64> list(ids.begin(), ids.end());
        const std::vector<PcxSite> pcx = ReadPcxSites(*db, list);
        const std::vector<GpxSite> gpx = ReadGpxSites(*db, list);
        QList<qint64> pcxIds, gpxIds;
        for (const PcxSite &s : pcx)
            pcxIds << s.id;
        for (const GpxSite &s : gpx)
            gpxIds << s.id;
        QCOMPARE(pcxIds, expected);
        QCOMPARE(gpxIds, expected);
        for (size_t i = 0; i < pcx.size(); ++i) {
            const SiteFields f = ReadSite(*db, pcx[i].id);
            QCOMPARE(pcx[i].lat, f.value("LAT"));
            QCOMPARE(pcx[i].l2, f.value("L2"));
            QCOMPARE(pcx[i].name, f.value("Name"));
            QCOMPARE(pcx[i].sym1, f.value("Sym1"));
            QCOMPARE(gpx[i].lon, f.value("LON"));
            QCOMPARE(gpx[i].notes, f.value("Notes"));
            QCOMPARE(gpx[i].region, f.value("Area"));
        }
    }

    // Files told by their content.
    void detectFormat_data()
    {
        QTest::addColumn<QByteArray>("head");
        QTest::addColumn<int>("format");
        const int pcx = int(WaypointFormat::Pcx5), gpx = int(WaypointFormat::Gpx),
                  unknown = int(WaypointFormat::Unknown);
        const QByteArray root = "<gpx version=\"1.1\" xmlns=\"http://www.topografix.com/GPX/1/1\">";
        QTest::newRow("gpx") << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" + root +
                                    "<wpt lat=\"1\" lon=\"2\"/></gpx>"
                             << gpx;
        QTest::newRow("gpx after bom and blanks") << "\xEF\xBB\xBF \r\n\t" + root << gpx;
        QTest::newRow("gpx after comment and doctype")
            << "<?xml version=\"1.0\"?>\n<!-- from a plotter -->\n<!DOCTYPE gpx>\n" + root << gpx;
        QTest::newRow("gpx cut mid-document") << root + "<wpt lat=\"26.3" << gpx;
        QString utf16Text = QString::fromLatin1("<?xml version=\"1.0\" encoding=\"UTF-16\"?>" + root);
        QByteArray utf16("\xFF\xFE");
        utf16.append(reinterpret_cast<const char *>(utf16Text.utf16()), utf16Text.size() * 2);
        QTest::newRow("gpx in UTF-16") << utf16 << gpx;
        QTest::newRow("other xml") << QByteArray("<kml xmlns=\"http://www.opengis.net/kml/2.2\"/>") << unknown;
        QTest::newRow("pcx5 waypoint file")
            << PcxFileLines(PcxKind::Waypoint, {}, "PCX5 2.09", QString(), kNow).join("\r\n").toLatin1() << pcx;
        QTest::newRow("pcx5 track line, LF") << QByteArray("T  N2620.5000  W08156.5000\n") << pcx;
        QTest::newRow("tab-separated") << QByteArray("H\tIDNT\tLATITUDE\r\nW\tA\tN26.1\r\n") << pcx;
        QTest::newRow("route line first, CR") << QByteArray("\r\rR  03 Reef Run\r") << pcx;
        QTest::newRow("only a letter") << QByteArray("W") << pcx;
        QTest::newRow("lower-case letter") << QByteArray("w  001WPT N2620.5000") << unknown;
        QTest::newRow("word") << QByteArray("Waypoints of the Keys\n") << unknown;
        QTest::newRow("empty") << QByteArray() << unknown;
        QTest::newRow("binary") << QByteArray("W \x00\x01\xff\xfe", 6) << unknown;
    }
    void detectFormat()
    {
        QFETCH(QByteArray, head);
        QFETCH(int, format);
        QCOMPARE(int(DetectWaypointFormat(head)), format);
    }

    // The import: one site of the Import Region per point, groupings made sure of, one transaction.
    void importIntoBook()
    {
        test::TempProgramFolder folder;
        const QString path = folder.copyShipped(book::kTemplateFile, "T.MDB");
        auto db = Database::open(path);
        const QByteArray w = "W  001WPT N2620.5000  W08156.5000  05-Jan-98 14:05:00 -9999 BLUE HOLE" +
                             QByteArray(31, ' ') + " 0.0000e+00" + QByteArray(7, ' ') + " 7";
        PcxReadResult r = ReadPcxText(w, PcxKind::Waypoint, "K.WPT");
        QVERIFY(r.ok());
        PcxImportResult added = ImportPcxPoints(*db, r.points, kNow);
        QCOMPARE(added.added, qint64(1));
        QVERIFY(added.groupingsAdded);
        const qint64 id = db->scalar(QStringLiteral("SELECT max(ID) FROM Records")).toLongLong();
        const SiteFields f = ReadSite(*db, id);
        QCOMPARE(f.value("Area").toString(), QStringLiteral("Import"));
        QCOMPARE(f.value("Category").toString(), QStringLiteral("Waypoint"));
        QCOMPARE(f.value("SiteType").toString(), QStringLiteral("Import"));
        QCOMPARE(f.value("L1").toString(), QStringLiteral("N"));
        QCOMPARE(f.value("LAT").toString(), QStringLiteral("2620.5000"));
        QCOMPARE(f.value("LON").toString(), QStringLiteral("08156.5000"));
        QCOMPARE(f.value("Name").toString(), QStringLiteral("BLUE HOLE"));
        QCOMPARE(f.value("Sym1").toInt(), 7);
        QCOMPARE(f.value("Source").toString(), QStringLiteral("001WPT"));
        QCOMPARE(f.value("Notes").toString(),
                 QStringLiteral("Imported waypoint on 1/5/1998 2:05:37 PM, identifier 001WPT"));
        // A second import finds the groupings there.
        QVERIFY(!ImportPcxPoints(*db, r.points, kNow).groupingsAdded);

        // Route names become Areas of the Import Region.
        const QByteArray rw = "W  12     N0001.0000  W00001.0000  05-Jan-98 14:05:00 -9999 A";
        r = ReadPcxText(rw + "\nR  03 Reef Run\n" + rw + "\n", PcxKind::Route, "K.RTE");
        QVERIFY(r.ok());
        added = ImportPcxPoints(*db, r.points, kNow);
        QCOMPARE(added.added, qint64(2));
        QCOMPARE(db->scalar(QStringLiteral("SELECT count(*) FROM Categories WHERE Area = 'Import' AND "
                                           "Category = 'Reef Run'"))
                     .toInt(),
                 1);
        QCOMPARE(db->scalar(QStringLiteral("SELECT count(*) FROM Records WHERE Category = 'Reef Run'")).toInt(), 1);

        // A failure part-way adds nothing: no site, no grouping.
        const qint64 before = db->scalar(QStringLiteral("SELECT count(*) FROM Records")).toLongLong();
        db.reset();
        test::PlainSql(path, "CREATE TRIGGER refuse BEFORE INSERT ON Records WHEN substr(NEW.Name, 1, 1) = 'B' "
                             "BEGIN SELECT RAISE(ABORT, 'refused'); END;");
        db = Database::open(path);
        r = ReadPcxText(rw + "\nR  04 Other\n" + rw + "\n" + w + "\n", PcxKind::Route, "K.RTE");
        QVERIFY(r.ok());
        QVERIFY_THROWS_EXCEPTION(Error, ImportPcxPoints(*db, r.points, kNow));
        QCOMPARE(db->scalar(QStringLiteral("SELECT count(*) FROM Records")).toLongLong(), before);
        QCOMPARE(db->scalar(QStringLiteral("SELECT count(*) FROM Categories WHERE Category = 'Other'")).toInt(), 0);
    }

    // Another program's route file in the Book: every site named, no field
    // padded, each identifier kept whole in the Notes.
    void importForeignRoute()
    {
        test::TempProgramFolder folder;
        const QString path = folder.copyShipped(book::kTemplateFile, "T.MDB");
        auto db = Database::open(path);
        const PcxReadResult r =
            ReadPcxFile(QStringLiteral(KELPO_SOURCE_DIR "/tests/waypoints/pcx5/nameless.rte"), PcxKind::Route);
        QVERIFY2(r.ok(), qPrintable(r.error));
        QCOMPARE(ImportPcxPoints(*db, r.points, kNow).added, qint64(3));
        Statement st = db->prepare(QStringLiteral("SELECT Name, LAT, LON, Category, Source, Notes FROM Records "
                                                  "WHERE Area = 'Import' ORDER BY ID"));
        QStringList seen;
        while (st.step())
            seen << QStringList{st.value(0).toString(), st.value(1).toString(), st.value(2).toString(),
                                st.value(3).toString(), st.value(4).toString(), st.value(5).toString()}
                        .join('|');
        const QString on = "Imported Route on 1/5/1998 2:05:37 PM, identifier ";
        QCOMPARE(seen, (QStringList{"GATE6|2500.6600|08022.5600|GATE RUN|Import|" + on + "GATE6",
                                    "49B|2501.0000|08023.0000|GATE RUN|Import|" + on + "49B",
                                    "MOLASSES REEF|2502.5000|08024.0000|GATE RUN|Import|" + on + "GCEBB"}));
    }
};

QTEST_GUILESS_MAIN(TestPcx5)
#include "tst_pcx5.moc"

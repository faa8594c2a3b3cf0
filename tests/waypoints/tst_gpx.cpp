#include "book/book_file.h"
#include "book/position_index.h"
#include "book/sites.h"
#include "platform/error.h"
#include "support/temp_book.h"
#include "waypoints/garmin_symbols.h"
#include "waypoints/gpx_import.h"
#include "waypoints/gpx_reader.h"
#include "waypoints/gpx_writer.h"

#include <QLocale>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <clocale>
#include <cmath>

using namespace kelpo;

namespace {

const QDateTime kNow(QDate(1998, 1, 5), QTime(14, 5, 37), Qt::UTC);

GpxSite reef(qint64 id, const QString &name, const QString &lat, const QString &lon)
{
    GpxSite s;
    s.id = id;
    s.l1 = "N";
    s.lat = lat;
    s.l2 = "W";
    s.lon = lon;
    s.name = name;
    s.notes = "Hull broken in three <sections> & \"bow\"";
    s.sym1 = 9;
    s.siteType = "Wreck";
    s.region = "Gulf - Panhandle";
    s.area = "Destin";
    s.rating = "Excellent";
    s.td1 = 13128.4;
    s.td2 = 47012.7;
    s.gri = "7980-W-Y";
    s.depth = 98;
    s.depthType = "Feet";
    return s;
}

std::vector<GpxSite> sampleSites()
{
    std::vector<GpxSite> sites{reef(1, "Liberty Ship", "3018.270", "08629.880"),
                               reef(2, QString::fromUtf8("Épave Nord"), "2620.5", " 81 56.5 "),
                               reef(3, "South East", "0000.001", "17959.999")};
    sites[2].l1 = "S";
    sites[2].l2 = "E";
    sites[2].rating = QVariant();
    sites[2].notes = "";
    sites[2].td1 = sites[2].td2 = sites[2].gri = QVariant();
    return sites;
}

QStringList fieldTexts(const GpxSite &s)
{
    QStringList t;
    for (const QVariant *v : {&s.l1, &s.lat, &s.l2, &s.lon, &s.name, &s.notes, &s.sym1, &s.siteType, &s.region, &s.area,
                              &s.rating, &s.td1, &s.td2, &s.gri, &s.depth, &s.depthType})
        t << (v->isNull() ? QStringLiteral("<null>") : v->toString());
    return t;
}

// Runs a tool; fails the test when it does not end well.
void run(const QString &program, const QStringList &args)
{
    QProcess p;
    p.start(program, args);
    QVERIFY2(p.waitForFinished(60000), qPrintable(program));
    QVERIFY2(p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0,
             qPrintable(program + ": " + QString::fromLocal8Bit(p.readAllStandardError())));
}

} // namespace

class TestGpx : public QObject {
    Q_OBJECT

  private slots:
    // Book texts to degrees and back.
    void conversion_data()
    {
        QTest::addColumn<QVariant>("hemisphere");
        QTest::addColumn<QVariant>("text");
        QTest::addColumn<bool>("latitude");
        QTest::addColumn<double>("degrees");
        QTest::addColumn<QString>("back"); // letter + text written for the degrees
        QTest::newRow("N") << QVariant("N") << QVariant("3018.270") << true << 30.3045 << "N3018.270";
        QTest::newRow("W") << QVariant("W") << QVariant("08629.880") << false << -86.498 << "W08629.880";
        QTest::newRow("S") << QVariant(" s ") << QVariant("3000.600") << true << -30.01 << "S3000.600";
        QTest::newRow("E") << QVariant("E") << QVariant("00030.000") << false << 0.5 << "E00030.000";
        QTest::newRow("empty lat letter")
            << QVariant("") << QVariant("2620.5") << true << 26.341666666666665 << "N2620.500";
        QTest::newRow("null lon letter") << QVariant() << QVariant(" 81 56.5 ") << false << -81.94166666666666
                                         << "W08156.500";
        QTest::newRow("33.5") << QVariant("N") << QVariant("33.5") << true << 33.5 / 60 << "N0033.500";
        QTest::newRow("pole") << QVariant("N") << QVariant("9000") << true << 90.0 << "N9000.000";
        QTest::newRow("180") << QVariant("W") << QVariant("18000.000") << false << -180.0 << "W18000.000";
        QTest::newRow("zero") << QVariant("S") << QVariant("0") << true << 0.0 << "N0000.000";
        QTest::newRow("minutes 60") << QVariant("N") << QVariant("2660.000") << true << qQNaN() << "";
        QTest::newRow("lat 91") << QVariant("N") << QVariant("9100") << true << qQNaN() << "";
        QTest::newRow("lat 90 and a bit") << QVariant("N") << QVariant("9000.001") << true << qQNaN() << "";
        QTest::newRow("lon 181") << QVariant("E") << QVariant("18100") << false << qQNaN() << "";
        QTest::newRow("negative") << QVariant("N") << QVariant("-2620") << true << qQNaN() << "";
        QTest::newRow("not a number") << QVariant("N") << QVariant("abc") << true << qQNaN() << "";
        QTest::newRow("nan") << QVariant("N") << QVariant("nan") << true << qQNaN() << "";
        QTest::newRow("empty") << QVariant("N") << QVariant("") << true << qQNaN() << "";
        QTest::newRow("null") << QVariant("N") << QVariant() << true << qQNaN() << "";
    }
    void conversion()
    {
        QFETCH(QVariant, hemisphere);
        QFETCH(QVariant, text);
        QFETCH(bool, latitude);
        QFETCH(double, degrees);
        QFETCH(QString, back);
        const std::optional<double> d = GpxDegrees(hemisphere, text, latitude);
        if (std::isnan(degrees)) {
            QVERIFY(!d);
            return;
        }
        QVERIFY(d);
        QVERIFY2(std::fabs(*d - degrees) < 1e-12, qPrintable(QString::number(*d, 'g', 17)));
        const BookPosition p = BookPositionFromDegrees(GpxDegreesText(*d).toDouble(), latitude);
        QCOMPARE(p.hemisphere + p.text, back);
    }

    // Every Book text of the written form comes back the same through the
    // degrees as a file writes them, at both ends of the ranges and between.
    void everyMinuteRoundTrips()
    {
        for (bool latitude : {true, false}) {
            const QList<int> degrees = latitude ? QList<int>{0, 1, 45, 89} : QList<int>{0, 9, 100, 179};
            for (int d : degrees)
                for (int units = 0; units < 60000; ++units) {
                    const QString text = QStringLiteral("%1%2.%3")
                                             .arg(d, latitude ? 2 : 3, 10, QLatin1Char('0'))
                                             .arg(units / 1000, 2, 10, QLatin1Char('0'))
                                             .arg(units % 1000, 3, 10, QLatin1Char('0'));
                    for (const char *letter : {"N", "S", "E", "W"}) {
                        if ((QByteArray("NS").contains(letter)) != latitude || (d == 0 && units == 0))
                            continue;
                        const auto deg = GpxDegrees(QString(letter), text, latitude);
                        QVERIFY(deg);
                        const BookPosition p = BookPositionFromDegrees(GpxDegreesText(*deg).toDouble(), latitude);
                        if (p.text != text || p.hemisphere != QLatin1String(letter))
                            QFAIL(qPrintable(QString(letter) + text + " came back as " + p.hemisphere + p.text));
                    }
                }
        }
    }

    // The written documents are valid GPX 1.1 (checked by xmllint when present).
    void schemaValid_data()
    {
        QTest::addColumn<int>("kind");
        QTest::newRow("waypoints") << 0;
        QTest::newRow("track") << 1;
        QTest::newRow("route") << 2;
    }
    void schemaValid()
    {
        QFETCH(int, kind);
        std::vector<GpxSite> sites = sampleSites();
        sites.push_back(reef(4, "No position", "", "08629.880"));
        sites.back().lat = QVariant();
        qint64 skipped = -1;
        const QByteArray doc = kind == 0 ? GpxWaypointDocument(sites, kNow, &skipped)
                                         : GpxListDocument(kind == 1 ? GpxList::Track : GpxList::Route,
                                                           "Reef <Run> & back", sites, kNow, &skipped);
        QCOMPARE(skipped, qint64(1));
        QVERIFY(doc.contains("xsi:schemaLocation=\"http://www.topografix.com/GPX/1/1 "));
        QVERIFY(doc.contains("<time>1998-01-05T14:05:37Z</time>"));
        const char *element = kind == 0 ? "<wpt " : kind == 1 ? "<trkpt " : "<rtept ";
        QCOMPARE(doc.count(element), qsizetype(3));
        QVERIFY(doc.contains("lat=\"30.304500000\" lon=\"-86.498000000\""));
        if (kind == 1)
            QVERIFY(doc.contains("<trk>") && doc.contains("<trkseg>"));
        if (kind != 0)
            QVERIFY(doc.contains("<name>Reef &lt;Run&gt; &amp; back</name>"));

        QTemporaryDir dir;
        const QString path = dir.filePath("k.gpx");
        QCOMPARE(WriteGpxFile(path, doc), QString());
        QCOMPARE(test::ReadFile(path), doc);
        if (QStandardPaths::findExecutable("xmllint").isEmpty())
            QSKIP("xmllint is not installed");
        run("xmllint", {"--noout", "--schema", QStringLiteral(KELPO_SOURCE_DIR "/tests/waypoints/gpx/gpx.xsd"), path});
    }

    // Texts holding markup characters, characters XML 1.0 cannot hold and an
    // unpaired surrogate still make a well-formed document: the markup as
    // entities, the characters left out, the surrogate as U+FFFD.
    void unusualCharacters()
    {
        GpxSite site = reef(1, "Reef", "3018.270", "08629.880");
        QString notes = QStringLiteral("a") + QChar(0x01) + "b" + QChar(0x1f) + "<&>\"'\tc";
        notes += QChar(0xFFFE);
        notes += QChar(0xD800);
        notes += QStringLiteral("d");
        site.notes = notes;
        site.name = QString::fromUtf8("Wrack \xF0\x9F\x90\x9F \xC3\xA9");
        const QByteArray doc = GpxWaypointDocument({site}, kNow);
        const QString replaced = QString(QChar(0xFFFD));
        QVERIFY(doc.contains("<desc>ab&lt;&amp;&gt;&quot;'\tc" + replaced.toUtf8() + "d</desc>"));
        const GpxReadResult r = ReadGpxBytes(doc, "k.gpx");
        QVERIFY2(r.ok(), qPrintable(r.error));
        QCOMPARE(r.points.size(), size_t(1));
        QCOMPARE(r.points[0].site.name.toString(), site.name.toString());
        QCOMPARE(r.points[0].site.notes.toString(), "ab<&>\"'\tc" + replaced + "d");

        QTemporaryDir dir;
        const QString path = dir.filePath("k.gpx");
        QCOMPARE(WriteGpxFile(path, doc), QString());
        if (QStandardPaths::findExecutable("xmllint").isEmpty())
            QSKIP("xmllint is not installed");
        run("xmllint", {"--noout", "--schema", QStringLiteral(KELPO_SOURCE_DIR "/tests/waypoints/gpx/gpx.xsd"), path});
    }

    // The program runs under the user's locale; a decimal comma must never
    // reach the degrees of a file.
    void degreesIgnoreLocale()
    {
        const QByteArray before = std::setlocale(LC_NUMERIC, nullptr);
        auto useComma = [] {
            for (const char *name : {"de_DE.UTF-8", "de_DE.utf8"})
                if (std::setlocale(LC_NUMERIC, name) && *std::localeconv()->decimal_point == ',')
                    return true;
            return false;
        };
        // Machines without a German locale get one made for this test.
        QTemporaryDir locales;
        bool comma = useComma();
        if (!comma &&
            QProcess::execute("localedef", {"-i", "de_DE", "-f", "UTF-8", locales.filePath("de_DE.UTF-8")}) == 0) {
            qputenv("LOCPATH", QFile::encodeName(locales.path()));
            comma = useComma();
        }
        const QByteArray doc = GpxWaypointDocument(sampleSites(), kNow);
        std::setlocale(LC_NUMERIC, before.constData());
        qunsetenv("LOCPATH");
        if (!comma)
            QSKIP("no locale with a decimal comma is installed");
        QVERIFY(doc.contains("lat=\"30.304500000\" lon=\"-86.498000000\""));
    }

    // A file that cannot be written is a failure naming the path.
    void writeFailure()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("missing/k.gpx");
        const QString error = WriteGpxFile(path, GpxWaypointDocument({}, kNow));
        QVERIFY(error.startsWith("Cannot create " + path));
    }

    // Kelpo to Kelpo loses nothing: every field, nulls and the position texts
    // as stored; the document written again from the points is the same.
    void roundTrip_data()
    {
        QTest::addColumn<int>("kind");
        QTest::newRow("waypoints") << 0;
        QTest::newRow("track") << 1;
        QTest::newRow("route") << 2;
    }
    void roundTrip()
    {
        QFETCH(int, kind);
        const std::vector<GpxSite> sites = sampleSites();
        auto write = [&](const std::vector<GpxSite> &s) {
            return kind == 0 ? GpxWaypointDocument(s, kNow)
                             : GpxListDocument(kind == 1 ? GpxList::Track : GpxList::Route, "Reef Run", s, kNow);
        };
        const QByteArray doc = write(sites);
        const GpxReadResult r = ReadGpxBytes(doc, "k.gpx");
        QVERIFY2(r.ok(), qPrintable(r.error));
        QCOMPARE(r.points.size(), sites.size());
        std::vector<GpxSite> back;
        for (size_t i = 0; i < sites.size(); ++i) {
            const GpxPoint &p = r.points[i];
            QVERIFY(p.restored);
            QCOMPARE(p.category, kind == 0 ? "Waypoint" : "Reef Run");
            QCOMPARE(p.time, kNow);
            QCOMPARE(fieldTexts(p.site), fieldTexts(sites[i]));
            const PcxPoint pcx = p.pcxPoint();
            QCOMPARE(pcx.lat, sites[i].lat.toString());
            QCOMPARE(pcx.category, p.category);
            back.push_back(p.site);
        }
        QCOMPARE(r.routeNames, kind == 2 ? QStringList{"Reef Run"} : QStringList{});
        QCOMPARE(write(back), doc);

        // Without the extension the positions come back in the written form.
        QByteArray plain = doc;
        plain.replace(kKelpoGpxNamespace, "urn:other");
        const GpxReadResult p = ReadGpxBytes(plain, "k.gpx");
        QVERIFY2(p.ok(), qPrintable(p.error));
        QVERIFY(!p.points[1].restored);
        QCOMPARE(p.points[1].site.lat.toString(), QStringLiteral("2620.500"));
        QCOMPARE(p.points[1].site.lon.toString(), QStringLiteral("08156.500"));
        QCOMPARE(p.points[1].site.name.toString(), QString::fromUtf8("Épave Nord"));
        QCOMPARE(p.points[2].site.l1.toString() + p.points[2].site.lat.toString(), QStringLiteral("S0000.001"));
        QCOMPARE(p.points[2].site.l2.toString() + p.points[2].site.lon.toString(), QStringLiteral("E17959.999"));
        QCOMPARE(p.points[0].site.sym1.toInt(), 9);
        QCOMPARE(p.points[0].site.siteType.toString(), QStringLiteral("Wreck"));
        QVERIFY(p.points[0].site.region.isNull());
    }

    // GPX 1.0 and other programs' files: every point kind, route names,
    // foreign elements passed over, a moved point's stale extension texts not
    // restored.
    void readOtherFiles()
    {
        const QByteArray doc =
            "<?xml version=\"1.0\"?>\n"
            "<gpx version=\"1.0\" creator=\"x\" xmlns=\"http://www.topografix.com/GPX/1/0\" xmlns:o=\"urn:other\"\n"
            "     xmlns:kelpo=\"urn:kelpo:gpx:site:1\">\n"
            "  <o:thing><wpt lat=\"1\" lon=\"1\"/></o:thing>\n"
            "  <wpt lat=\"26.341666667\" lon=\"-81.941666667\"><name>Blue Hole</name><sym>Anchor</sym>\n"
            "    "
            "<extensions><kelpo:site><kelpo:l1>N</kelpo:l1><kelpo:lat>1111.1</kelpo:lat></kelpo:site></extensions></"
            "wpt>\n"
            "  <rte><rtept lat=\"0.5\" lon=\"0.5\"/><name>Out</name><rtept lat=\"-0.5\" "
            "lon=\"-0.5\"><name>Back</name></rtept></rte>\n"
            "  <rte><rtept lat=\"1\" lon=\"1\"/></rte>\n"
            "  <trk><name>T</name><trkseg><trkpt lat=\"10\" lon=\"20\"><ele>3</ele></trkpt></trkseg><trkseg/>\n"
            "       <trkseg><trkpt lat=\"11\" lon=\"21\"/></trkseg></trk>\n"
            "</gpx>\n";
        const GpxReadResult r = ReadGpxBytes(doc, "o.gpx");
        QVERIFY2(r.ok(), qPrintable(r.error));
        QCOMPARE(r.points.size(), size_t(6));
        QCOMPARE(r.routeNames, QStringList{"Out"});
        QStringList seen;
        for (const GpxPoint &p : r.points)
            seen << QStringLiteral("%1 %2%3 %4%5 %6 @%7")
                        .arg(p.category, p.site.l1.toString(), p.site.lat.toString(), p.site.l2.toString(),
                             p.site.lon.toString(), p.site.name.toString())
                        .arg(p.line);
        QCOMPARE(seen, (QStringList{"Waypoint N2620.500 W08156.500 Blue Hole @5", "Out N0030.000 E00030.000  @7",
                                    "Out S0030.000 W00030.000 Back @7", " N0100.000 E00100.000  @8",
                                    "T N1000.000 E02000.000  @9", "T N1100.000 E02100.000  @10"}));
        QCOMPARE(r.points[0].site.sym1, QVariant(8)); // Garmin's "Anchor" is Kelpo's anchorage
        QCOMPARE(r.points[4].elevation, std::optional<double>(3));
    }

    // Bad input: an error naming the file and line, no points.
    void badInput_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("line");
        QTest::addColumn<QString>("says");
        const QByteArray head = "<gpx version=\"1.1\" xmlns=\"http://www.topografix.com/GPX/1/1\">\n";
        const QByteArray ok = "<wpt lat=\"1\" lon=\"2\"/>\n";
        QTest::newRow("unclosed") << head + ok + "<wpt lat=\"1\" lon=\"2\">\n" << 4 << "";
        QTest::newRow("mismatched") << head + ok + "<wpt lat=\"1\" lon=\"2\"></trk>\n</gpx>" << 3 << "";
        QTest::newRow("undefined entity")
            << head + ok + "<wpt lat=\"1\" lon=\"2\"><name>&boom;</name></wpt></gpx>" << 3 << "";
        QByteArray laughs = "<?xml version=\"1.0\"?>\n<!DOCTYPE gpx [<!ENTITY a \"aaaaaaaaaa\">";
        for (int i = 1; i < 10; ++i)
            laughs += QStringLiteral("<!ENTITY %1 \"%2\">")
                          .arg(QChar('a' + i))
                          .arg(QString("&%1;").arg(QChar('a' + i - 1)).repeated(10))
                          .toLatin1();
        laughs += "]>\n" + head + "<wpt lat=\"1\" lon=\"2\"><name>&j;</name></wpt></gpx>";
        QTest::newRow("entity expansion") << laughs << 4 << "";
        QTest::newRow("enormous attribute")
            << head + ok + "<wpt lat=\"" + QByteArray(10 << 20, '1') + "\" lon=\"2\"/>" << 3 << "latitude";
        QTest::newRow("lat 95") << head + ok + "<wpt lat=\"95\" lon=\"2\"/></gpx>" << 3
                                << "latitude 95 is out of range";
        QTest::newRow("lon 200") << head + "<trk><trkseg>\n<trkpt lat=\"1\" lon=\"-200\"/></trkseg></trk></gpx>" << 3
                                 << "longitude -200 is out of range";
        QTest::newRow("NaN") << head + "<rte><rtept lat=\"NaN\" lon=\"2\"/></rte></gpx>" << 2
                             << "latitude \"NaN\" is not a number";
        QTest::newRow("inf") << head + "<wpt lat=\"1\" lon=\"inf\"/></gpx>" << 2 << "longitude \"inf\" is not";
        QTest::newRow("no lon") << head + "<wpt lat=\"1\"/></gpx>" << 2 << "has no longitude";
        QTest::newRow("not gpx") << QByteArray("<kml xmlns=\"http://www.opengis.net/kml/2.2\"/>") << 1 << "not GPX";
        QTest::newRow("no namespace") << QByteArray("<gpx>\n<wpt lat=\"1\" lon=\"2\"/></gpx>") << 1 << "not GPX";
        QTest::newRow("empty") << QByteArray() << 1 << "";
        QByteArray garbage;
        for (int i = 0; i < 4096; ++i)
            garbage += char((i * 7919 + 13) % 256);
        QTest::newRow("garbage") << garbage << 1 << "";
        QTest::newRow("text after root") << head + ok + "</gpx>\n<gpx/>" << 4 << "";
    }
    void badInput()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, line);
        QFETCH(QString, says);
        const GpxReadResult r = ReadGpxBytes(bytes, "bad.gpx");
        QVERIFY(!r.ok());
        QVERIFY(r.points.empty());
        QVERIFY2(r.error.startsWith(QStringLiteral("bad.gpx, line %1: ").arg(line)), qPrintable(r.error));
        QVERIFY2(r.error.contains(says), qPrintable(r.error));
        QVERIFY(r.error.size() < 400);
    }

    // A document without points says so; one with points says nothing.
    void nothingToImport()
    {
        const GpxReadResult empty = ReadGpxBytes(
            "<gpx xmlns=\"http://www.topografix.com/GPX/1/1\"><metadata/><rte/><trk><trkseg/></trk></gpx>", "e.gpx");
        QVERIFY2(empty.ok(), qPrintable(empty.error));
        QCOMPARE(empty.nothingToImport, QStringLiteral("e.gpx holds no waypoints, routes or tracks Kelpo can read."));
        QCOMPARE(GpxNothingToImport("e.gpx", PcxKind::Track),
                 QStringLiteral("e.gpx holds no track points Kelpo can read."));
        QVERIFY(ReadGpxBytes(GpxWaypointDocument(sampleSites(), kNow), "k.gpx").nothingToImport.isEmpty());
    }

    // The store gives a Region's sites in tab order with every field the points carry.
    void sitesFromBook()
    {
        test::TempProgramFolder folder;
        const QString path = folder.copyShipped(book::kTemplateFile, "T.MDB");
        test::PlainSql(path,
                       "INSERT INTO Records (ID, Name, Area, Category, SubCat, SiteType, TD1, TD2, GRI, L1, "
                       "LAT, L2, LON, Depth, DepthType, Notes, Sym1) VALUES "
                       "(5, 'B', 'Keys', 'Reef', 'Good', 'Wreck', 13128.4, 47012.7, '7980', 'N', '2620.5', "
                       "'W', '8156.5', 98, 'Fathoms', 'n', 7),"
                       "(3, 'A', 'Keys', NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, '', '1', NULL, NULL, NULL,"
                       " NULL),"
                       "(4, 'C', 'Other', NULL, NULL, NULL, NULL, NULL, NULL, 'N', '1', 'W', '1', NULL, NULL, NULL, "
                       "1);");
        auto db = Database::open(path, Database::Mode::ReadOnly);
        const std::vector<GpxSite> sites = ReadGpxSites(*db, Selection::Region("Keys"));
        QCOMPARE(sites.size(), size_t(2));
        QCOMPARE(sites[0].id, qint64(3));
        QCOMPARE(sites[1].id, qint64(5));
        QCOMPARE(fieldTexts(sites[1]), (QStringList{"N", "2620.5", "W", "8156.5", "B", "n", "7", "Wreck", "Keys",
                                                    "Reef", "Good", "13128.4", "47012.7", "7980", "98", "Fathoms"}));
        qint64 skipped = 0;
        const GpxReadResult r = ReadGpxBytes(GpxWaypointDocument(sites, kNow, &skipped), "k.gpx");
        QCOMPARE(skipped, qint64(1));
        QCOMPARE(r.points.size(), size_t(1));
        QCOMPARE(fieldTexts(r.points[0].site), fieldTexts(sites[1]));
    }

    // A file is imported while it is read, many points at a time: a fault
    // found late in it, a Cancel part-way or a file without points adds
    // nothing, not even the Import Region; a whole file adds what reading it
    // first would have added, each new site logged for the position search
    // with the Book's own trigger back in place.
    void importFileWhileReading_data()
    {
        QTest::addColumn<int>("faultAt");  // a point without a latitude; -1: none
        QTest::addColumn<int>("cancelAt"); // the progress call stops here; -1: never
        QTest::addColumn<int>("points");
        QTest::addColumn<QString>("outcome"); // added, error, cancelled, nothing
        QTest::newRow("whole") << -1 << -1 << 1500 << "added";
        QTest::newRow("fault near the end") << 1400 << -1 << 1500 << "error";
        QTest::newRow("cancelled part-way") << -1 << 700 << 1500 << "cancelled";
        QTest::newRow("no points") << -1 << -1 << 0 << "nothing";
    }
    void importFileWhileReading()
    {
        QFETCH(int, faultAt);
        QFETCH(int, cancelAt);
        QFETCH(int, points);
        QFETCH(QString, outcome);
        test::TempProgramFolder folder;
        const QString path = folder.copyShipped(book::kTemplateFile, "T.MDB");
        auto db = Database::open(path);
        PreparePositionIndex(*db);
        const QString trigger = "SELECT sql FROM sqlite_schema WHERE name = 'KelpoLogInsert'";
        const QString triggerBefore = db->scalar(trigger).toString();
        QVERIFY(!triggerBefore.isEmpty());
        auto counts = [&] {
            return db
                ->scalar("SELECT (SELECT count(*) FROM Records) || '/' || (SELECT count(*) FROM Area) || '/' "
                         "|| (SELECT count(*) FROM Categories)")
                .toString();
        };
        const QString before = counts();

        std::vector<GpxSite> sites;
        for (int i = 0; i < points; ++i)
            sites.push_back(reef(i + 1, QStringLiteral("P%1").arg(i), "3018.270", "08629.880"));
        QByteArray doc = GpxWaypointDocument(sites, kNow);
        if (points == 0)
            doc = "<gpx xmlns=\"http://www.topografix.com/GPX/1/1\" version=\"1.1\"></gpx>";
        if (faultAt >= 0) {
            const QByteArray name = "<name>P" + QByteArray::number(faultAt) + "</name>";
            const qsizetype at = doc.lastIndexOf("<wpt ", doc.indexOf(name));
            doc.replace(doc.indexOf("lat=", at), 4, "lax=");
        }
        const QString file = folder.file("points.gpx");
        QFile out(file);
        QVERIFY(out.open(QIODevice::WriteOnly) && out.write(doc) == doc.size());
        out.close();

        const GpxFileImport done =
            ImportGpxFile(*db, file, kNow, [&](qint64 added) { return cancelAt < 0 || added < cancelAt; });
        QCOMPARE(db->scalar(trigger).toString(), triggerBefore);
        if (outcome != "added") {
            QCOMPARE(counts(), before);
            QCOMPARE(done.added.added, qint64(0));
            QCOMPARE(done.added.cancelled, outcome == "cancelled");
            QCOMPARE(!done.error.isEmpty(), outcome == "error");
            QCOMPARE(!done.nothingToImport.isEmpty(), outcome == "nothing");
            if (outcome == "error") {
                const qint64 line = doc.left(doc.indexOf("lax=")).count('\n') + 1;
                QVERIFY2(done.error.contains(QStringLiteral("line %1: the point has no latitude").arg(line)),
                         qPrintable(done.error));
            }
            return;
        }
        QVERIFY2(done.error.isEmpty(), qPrintable(done.error));
        QCOMPARE(done.added.added, qint64(points));
        QCOMPARE(db->scalar("SELECT count(*) FROM KelpoPositionLog").toInt(), points);
        // The same sites as reading the file first gives.
        const QString other = folder.copyShipped(book::kTemplateFile, "O.MDB");
        auto second = Database::open(other);
        QCOMPARE(ImportGpxPoints(*second, ReadGpxFile(file).points, kNow).added, qint64(points));
        const QString rows = "SELECT group_concat(Area || Category || SiteType || L1 || LAT || L2 || LON || Name || "
                             "Sym1 || Source || Notes || SubCat || TD1 || TD2 || GRI || Depth, '~') FROM "
                             "(SELECT * FROM Records ORDER BY ID)";
        QCOMPARE(db->scalar(rows).toString(), second->scalar(rows).toString());
        // The position search finds them.
        EnsurePositionIndex(*db);
        QCOMPARE(db->scalar("SELECT count(*) FROM KelpoPositionLog").toInt(), 0);
        const BoxQuery box = PositionBoxQuery(*db, ValueBox{3018, 3019, 8629, 8630});
        QCOMPARE(db->scalar("SELECT count(*) FROM (" + box.ids() + ")", box.params).toInt(), points);
    }

    // The import: every point of a file mixing waypoints, routes and tracks
    // becomes a site of the Import Region, the Area by its kind, the fields
    // the extension carried kept, all in one transaction.
    void importIntoBook()
    {
        test::TempProgramFolder folder;
        const QString path = folder.copyShipped(book::kTemplateFile, "T.MDB");
        auto db = Database::open(path);
        std::vector<GpxSite> sites = sampleSites();
        QByteArray doc = GpxWaypointDocument({sites[0]}, kNow);
        doc.chop(doc.size() - doc.lastIndexOf("</gpx>"));
        doc += "<rte><name>Reef Run</name><rtept lat=\"0.5\" lon=\"0.5\"><name>Out</name><desc>Buoy</desc>"
               "<sym>12</sym></rtept><rtept lat=\"-0.5\" lon=\"-0.5\"/></rte>\n"
               "<rte><rtept lat=\"1\" lon=\"1\"/></rte>\n"
               "<trk><trkseg><trkpt lat=\"10\" lon=\"20\"><time>1998-01-05T14:05:00Z</time><type>Ledge</type></trkpt>"
               "</trkseg></trk>\n</gpx>\n";
        const GpxReadResult r = ReadGpxBytes(doc, "k.gpx");
        QVERIFY2(r.ok(), qPrintable(r.error));
        QCOMPARE(r.points.size(), size_t(5));
        const qint64 before = db->scalar(QStringLiteral("SELECT max(ID) FROM Records")).toLongLong();
        const PcxImportResult added = ImportGpxPoints(*db, r.points, kNow);
        QCOMPARE(added.added, qint64(5));
        QVERIFY(added.groupingsAdded);

        Statement st = db->prepare("SELECT Area, Category, SiteType, L1, LAT, L2, LON, Name, Sym1, Source, Notes, "
                                   "SubCat, TD1, TD2, GRI, Depth FROM Records WHERE ID > ? ORDER BY ID");
        st.bind(1, before);
        QStringList rows;
        while (st.step()) {
            QStringList cells;
            for (int c = 0; c < 16; ++c)
                cells << (st.value(c).isNull() ? QStringLiteral("<null>") : st.value(c).toString());
            rows << cells.join('|');
        }
        const QString on = " on 1/5/1998 2:05:37 PM";
        const QString trackName = QLocale::c().toString(
            QDateTime(QDate(1998, 1, 5), QTime(14, 5), Qt::UTC).toLocalTime(), "dd-MMM-yy HH:mm:ss");
        QCOMPARE(rows,
                 (QStringList{
                     "Import|Waypoint|Import|N|3018.270|W|08629.880|Liberty Ship|9|Import|"
                     "Hull broken in three <sections> & \"bow\"\r\nImported waypoint" +
                         on +
                         " from Region Gulf - Panhandle, Area Destin, Site Type Wreck|Excellent|13128.4|47012.7|"
                         "7980-W-Y|98",
                     "Import|Reef Run|Import|N|0030.000|E|00030.000|Out|12|Import|Buoy\r\nImported Route" + on +
                         "|<null>|<null>|<null>|<null>|<null>",
                     "Import|Reef Run|Import|S|0030.000|W|00030.000|<null>|<null>|Import|Imported Route" + on +
                         "|<null>|<null>|<null>|<null>|<null>",
                     "Import|<null>|Import|N|0100.000|E|00100.000|<null>|<null>|Import|Imported Route" + on +
                         "|<null>|<null>|<null>|<null>|<null>",
                     "Import|Track|Import|N|1000.000|E|02000.000|" + trackName + "|<null>|Import|Imported Track" + on +
                         " from Site Type Ledge\r\nTime 1998-01-05T14:05:00Z|<null>|<null>|<null>|<null>|<null>"}));
        for (const char *area : {"Waypoint", "Reef Run", "Track"})
            QCOMPARE(
                db->scalar("SELECT count(*) FROM Categories WHERE Area = 'Import' AND Category = ?", {area}).toInt(),
                1);
        QVERIFY(!ImportGpxPoints(*db, r.points, kNow).groupingsAdded);

        // Number fields whose text is no number stay empty.
        sites[0].td1 = "far";
        sites[0].depth = "deep";
        sites[0].sym1 = "x";
        const GpxReadResult odd = ReadGpxBytes(GpxWaypointDocument({sites[0]}, kNow), "k.gpx");
        QVERIFY2(odd.ok(), qPrintable(odd.error));
        ImportGpxPoints(*db, odd.points, kNow);
        const SiteFields f = ReadSite(*db, db->scalar("SELECT max(ID) FROM Records").toLongLong());
        QVERIFY(f.value("TD1").isNull());
        QVERIFY(f.value("Depth").isNull());
        QVERIFY(f.value("Sym1").isNull());
        QCOMPARE(f.value("TD2").toDouble(), 47012.7);

        // A failure part-way adds nothing: no site, no grouping.
        const qint64 count = db->scalar("SELECT count(*) FROM Records").toLongLong();
        db.reset();
        test::PlainSql(path, "CREATE TRIGGER refuse BEFORE INSERT ON Records WHEN NEW.Name = 'Out' "
                             "BEGIN SELECT RAISE(ABORT, 'refused'); END;");
        db = Database::open(path);
        QByteArray renamed = doc;
        renamed.replace("Reef Run", "Other Run");
        const GpxReadResult again = ReadGpxBytes(renamed, "k.gpx");
        QVERIFY(again.ok());
        QVERIFY_THROWS_EXCEPTION(Error, ImportGpxPoints(*db, again.points, kNow));
        QCOMPARE(db->scalar("SELECT count(*) FROM Records").toLongLong(), count);
        QCOMPARE(db->scalar("SELECT count(*) FROM Categories WHERE Category = 'Other Run'").toInt(), 0);
    }

    // Symbols go out by the names receivers give them and come back as
    // Kelpo's symbols; a number out of range or a name no table knows is none.
    void symbolNames_data()
    {
        QTest::addColumn<QVariant>("sym1");
        QTest::addColumn<QString>("written"); // empty: no <sym>
        QTest::addColumn<QVariant>("back");
        QTest::newRow("wreck") << QVariant(1) << "Shipwreck" << QVariant(1);
        QTest::newRow("wreck, masts showing") << QVariant(2) << "Shipwreck" << QVariant(1);
        QTest::newRow("fish haven") << QVariant(9) << "Fishing Area" << QVariant(9);
        QTest::newRow("dive flag") << QVariant(13) << "Diver Down Flag 1" << QVariant(13);
        QTest::newRow("daybeacon") << QVariant(19) << "Navaid, Green" << QVariant(19);
        QTest::newRow("no symbol") << QVariant(0) << "" << QVariant();
        QTest::newRow("out of range") << QVariant(25) << "" << QVariant();
        QTest::newRow("null") << QVariant() << "" << QVariant();
    }
    void symbolNames()
    {
        QFETCH(QVariant, sym1);
        QFETCH(QString, written);
        QFETCH(QVariant, back);
        GpxSite site = reef(1, "Reef", "3018.270", "08629.880");
        site.sym1 = sym1;
        const QByteArray doc = GpxWaypointDocument({site}, kNow);
        QCOMPARE(doc.contains("<sym>"), !written.isEmpty());
        if (!written.isEmpty())
            QVERIFY(doc.contains("<sym>" + written.toUtf8() + "</sym>"));
        QVERIFY(!doc.contains("<sym>" + QByteArray::number(sym1.toInt()) + "</sym>"));
        // Another program keeps the <sym> and drops Kelpo's own element.
        QByteArray plain = doc;
        plain.replace(kKelpoGpxNamespace, "urn:other");
        const GpxReadResult r = ReadGpxBytes(plain, "k.gpx");
        QVERIFY2(r.ok(), qPrintable(r.error));
        QCOMPARE(r.points[0].site.sym1, back);
        // Other programs' names and numbers.
        QCOMPARE(KelpoSymbolOf(u"diver down flag 2"), std::optional<int>(13));
        QCOMPARE(KelpoSymbolOf(u" 7 "), std::optional<int>(7));
        QCOMPARE(KelpoSymbolOf(u"Buoy, Red"), std::optional<int>(6));
        QCOMPARE(KelpoSymbolOf(u"20"), std::nullopt);
        QCOMPARE(KelpoSymbolOf(u"Geocache"), std::nullopt);
    }

    // What an import brings that a site has no field for (a point's time and
    // elevation, Garmin's depth) goes out again with the export: checked in
    // the file, by the schema and by gpsbabel.
    void pointFactsKept()
    {
        test::TempProgramFolder folder;
        const QString path = folder.copyShipped(book::kTemplateFile, "T.MDB");
        auto db = Database::open(path);
        const QByteArray foreign = "<?xml version=\"1.0\"?>\n<gpx version=\"1.1\" creator=\"plotter\" "
                                   "xmlns=\"http://www.topografix.com/GPX/1/1\" "
                                   "xmlns:gpxx=\"http://www.garmin.com/xmlschemas/GpxExtensions/v3\">\n"
                                   "<wpt lat=\"25.01\" lon=\"-80.38\"><ele>-12.5</ele><time>2021-06-01T09:30:15Z</time>"
                                   "<name>Spiegel Grove</name><sym>Shipwreck</sym><extensions><gpxx:WaypointExtension>"
                                   "<gpxx:Depth>39.6</gpxx:Depth></gpxx:WaypointExtension></extensions></wpt>\n"
                                   "<wpt lat=\"25.02\" lon=\"-80.39\"><desc>Mooring ball 3</desc></wpt>\n</gpx>\n";
        const GpxReadResult r = ReadGpxBytes(foreign, "p.gpx");
        QVERIFY2(r.ok(), qPrintable(r.error));
        QCOMPARE(ImportGpxPoints(*db, r.points, kNow).added, qint64(2));
        const qint64 first = db->scalar("SELECT min(ID) FROM Records WHERE Area = 'Import'").toLongLong();
        const SiteFields f = ReadSite(*db, first);
        QVERIFY(f.value("Notes").toString().endsWith("\r\nTime 2021-06-01T09:30:15Z, elevation -12.5 m"));
        QCOMPARE(f.value("Depth").toDouble(), 39.6);
        QCOMPARE(f.value("DepthType").toString(), QStringLiteral("Meters"));
        QCOMPARE(f.value("Sym1").toInt(), 1);
        QCOMPARE(ReadSite(*db, first + 1).value("Name").toString(), QStringLiteral("Mooring ball 3"));

        const GpxDocument out = GpxWaypointDocumentFromBook(*db, std::vector<qint64>{first, first + 1}, kNow);
        QVERIFY(out.bytes.contains("<ele>-12.5</ele>\n    <time>2021-06-01T09:30:15Z</time>\n    <name>Spiegel "
                                   "Grove</name>"));
        QVERIFY(out.bytes.contains("<gpxx:Depth>39.6</gpxx:Depth>"));
        QVERIFY(out.bytes.contains("<sym>Shipwreck</sym>"));
        QCOMPARE(out.bytes.count("<time>1998-01-05T14:05:37Z</time>"), 2); // the document's and the second point's
        const GpxReadResult back = ReadGpxBytes(out.bytes, "k.gpx");
        QVERIFY2(back.ok(), qPrintable(back.error));
        QCOMPARE(back.points[0].time, QDateTime(QDate(2021, 6, 1), QTime(9, 30, 15), Qt::UTC));
        QCOMPARE(back.points[0].elevation, std::optional<double>(-12.5));

        QTemporaryDir dir;
        const QString k = dir.filePath("k.gpx");
        QCOMPARE(WriteGpxFile(k, out.bytes), QString());
        if (!QStandardPaths::findExecutable("xmllint").isEmpty())
            run("xmllint", {"--noout", "--schema", QStringLiteral(KELPO_SOURCE_DIR "/tests/waypoints/gpx/gpx.xsd"), k});
        if (QStandardPaths::findExecutable("gpsbabel").isEmpty())
            QSKIP("gpsbabel is not installed");
        const QString csv = dir.filePath("out.csv");
        run("gpsbabel", {"-i", "gpx", "-f", k, "-o", "unicsv,utc=0", "-F", csv});
        // The heading, then the points; a description's commas are inside quotes.
        const QStringList lines = QString::fromUtf8(test::ReadFile(csv)).split('\n', Qt::SkipEmptyParts);
        QCOMPARE(lines[0].trimmed(),
                 QStringLiteral("No,Latitude,Longitude,Name,Altitude,Description,Symbol,Depth,Date,Time"));
        QVERIFY2(lines[1].startsWith("1,25.010000,-80.380000,\"Spiegel Grove\",-12.5,\""), qPrintable(lines[1]));
        QVERIFY2(lines[1].trimmed().endsWith(",\"Shipwreck\",39.600,2021/06/01,09:30:15"), qPrintable(lines[1]));
    }

    // A real peer: gpsbabel reads Kelpo's GPX with the same positions, and
    // Kelpo reads the GPX gpsbabel writes (1.0 and 1.1).
    void gpsbabel()
    {
        if (QStandardPaths::findExecutable("gpsbabel").isEmpty())
            QSKIP("gpsbabel is not installed");
        QTemporaryDir dir;
        const std::vector<GpxSite> sites = sampleSites();
        const QString k = dir.filePath("k.gpx");
        QCOMPARE(WriteGpxFile(k, GpxWaypointDocument(sites, kNow)), QString());
        const QString csv = dir.filePath("out.csv");
        run("gpsbabel", {"-i", "gpx", "-f", k, "-o", "unicsv", "-F", csv});
        const QStringList lines = QString::fromUtf8(test::ReadFile(csv)).split('\n', Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), int(sites.size()) + 1);
        const QStringList heading = lines[0].trimmed().split(',');
        const qsizetype latColumn = heading.indexOf("Latitude"), lonColumn = heading.indexOf("Longitude");
        QVERIFY(latColumn >= 0 && lonColumn >= 0);
        for (size_t i = 0; i < sites.size(); ++i) {
            const QStringList cells = lines[qsizetype(i) + 1].trimmed().split(',');
            QVERIFY(std::fabs(cells[latColumn].toDouble() - *GpxDegrees(sites[i].l1, sites[i].lat, true)) <= 1e-6);
            QVERIFY(std::fabs(cells[lonColumn].toDouble() - *GpxDegrees(sites[i].l2, sites[i].lon, false)) <= 1e-6);
        }

        for (const char *format : {"gpx", "gpx,gpxver=1.1"}) {
            const QString b = dir.filePath("b.gpx");
            run("gpsbabel", {"-i", "gpx", "-f", k, "-o", format, "-F", b});
            const GpxReadResult r = ReadGpxFile(b);
            QVERIFY2(r.ok(), qPrintable(r.error));
            QCOMPARE(r.points.size(), sites.size());
            QCOMPARE(r.points[0].site.l1.toString() + r.points[0].site.lat.toString(), QStringLiteral("N3018.270"));
            QCOMPARE(r.points[0].site.l2.toString() + r.points[0].site.lon.toString(), QStringLiteral("W08629.880"));
            QCOMPARE(r.points[1].site.lat.toString(), QStringLiteral("2620.500"));
            QCOMPARE(r.points[1].site.name.toString(), QString::fromUtf8("Épave Nord"));
            QCOMPARE(r.points[2].site.l2.toString() + r.points[2].site.lon.toString(), QStringLiteral("E17959.999"));
        }
    }
};

QTEST_GUILESS_MAIN(TestGpx)
#include "tst_gpx.moc"

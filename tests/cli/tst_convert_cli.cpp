// kelpo-cli's Loran-C commands: td2ll and ll2td on the shipped chain table, and
// convert-tds on a small Book, its report, --apply's one transaction and bad input.
#include "book/book_file.h"
#include "cli/cli.h"
#include "convert/asf_settings.h"
#include "convert/loran_chains.h"
#include "convert/position_text.h"
#include "platform/database.h"
#include "support/cli_run.h"
#include "support/temp_book.h"

#include <QFile>
#include <QRegularExpression>
#include <QtTest>

#include <memory>

using namespace kelpo;
using kelpo::test::TempProgramFolder;

namespace {

using Run = test::CliRun;
Run run(const QStringList &args) { return test::RunCliCommand(args); }

// Region "Gulf of Maine": site 1 has a position (43 N, 68 W); 2 and 3 have
// only TDs on 9960-W-X (3's fit two positions, of which the one nearer site 1
// counts); 4 names a chain the table does not know; 5's TDs lie outside
// coverage; 6 and 7 have TDs and a position or half of one. Site 8 of
// another Region has only TDs.
QString makeBook(const TempProgramFolder &folder)
{
    const QString path = folder.copyShipped(book::kTemplateFile, QStringLiteral("LORAN.MDB"));
    auto db = Database::open(path);
    db->execute(QStringLiteral("INSERT INTO Area (Area) VALUES ('Gulf of Maine'), ('Keys')"));
    const QString insert = QStringLiteral(
        "INSERT INTO Records (ID, Name, Area, TD1, TD2, GRI, LAT, L1, LON, L2, Calc) VALUES (?, ?, ?, ?, ?, ?, ?, ?, "
        "?, ?, 0)");
    const QVariant null;
    const QString gulf = QStringLiteral("Gulf of Maine");
    db->execute(insert, {1, "Jeffreys Ledge", gulf, null, null, null, "4300.000", "N", "06800.000", "W"});
    db->execute(insert, {2, "Tanker\tHull", gulf, 13100.0, 25360.0, "9960-W-X", null, null, null, null});
    db->execute(insert, {3, "Cape Cod Rip", gulf, 13650.0, 25100.0, "9960-w-x", "", "N", " ", "W"});
    db->execute(insert, {4, "Old list", gulf, 13100.0, 25360.0, "1234-W-X", null, null, null, null});
    db->execute(insert, {5, "Beyond", gulf, 16700.0, 25500.0, "9960-W-X", null, null, null, null});
    db->execute(insert, {6, "Placed", gulf, 13100.0, 25360.0, "9960-W-X", "4238.600", "N", "06835.600", "W"});
    db->execute(insert, {7, "Half", gulf, 13100.0, 25360.0, "9960-W-X", "4238.600", "N", null, null});
    db->execute(insert, {8, "Keys site", "Keys", 14051.3, 62120.4, "7980-W-Z", null, null, null, null});
    return path;
}

QStringList row(const QString &path, qint64 id)
{
    auto db = Database::open(path, Database::Mode::ReadOnly);
    Statement st = db->prepare(QStringLiteral("SELECT LAT, L1, LON, L2, Calc FROM Records WHERE ID = ?"));
    st.bindAll({id});
    if (!st.step())
        return {};
    QStringList r;
    for (int i = 0; i < 5; ++i)
        r << (st.value(i).isNull() ? QStringLiteral("<null>") : st.value(i).toString());
    return r;
}

} // namespace

class TestConvertCli : public QObject {
    Q_OBJECT

  private slots:
    void init();
    void cleanup();
    void roundTrip();
    void tdOptions_data();
    void tdOptions();
    void missingChainTable();
    void report();
    void apply();
    void applyFailureWritesNothing();
    void sampleBook();
    void rememberedAsf();

  private:
    std::unique_ptr<TempProgramFolder> folder_;
};

void TestConvertCli::init()
{
    folder_ = std::make_unique<TempProgramFolder>();
    folder_->copyShipped(QStringLiteral("loran_chains.csv"));
}

void TestConvertCli::cleanup() { folder_.reset(); }

// The example position to TDs and back to the same texts.
void TestConvertCli::roundTrip()
{
    const Run tds = run({"ll2td", "--gri", "9960-W-Y", "--lat", "4415.0833 N", "--lon", "06725.3833 W"});
    QCOMPARE(tds.code, 0);
    QVERIFY2(QRegularExpression(QStringLiteral("^\\d+\\.\\d\\d \\d+\\.\\d\\d\\n$")).match(tds.out).hasMatch(),
             qPrintable(tds.out));
    const QStringList t = tds.out.trimmed().split(QLatin1Char(' '));
    const Run back = run({"td2ll", "--gri", "9960-W-Y", "--td1", t.at(0), "--td2", t.at(1)});
    QCOMPARE(back.code, 0);
    // TDs to 0.005 us put the position within a few metres: the same text to 0.002'.
    const auto m = QRegularExpression(QStringLiteral("^(\\d{4}\\.\\d{4}) N (\\d{5}\\.\\d{4}) W\\n$")).match(back.out);
    QVERIFY2(m.hasMatch(), qPrintable(back.out));
    QVERIFY(std::fabs(m.captured(1).toDouble() - 4415.0833) < 0.002);
    QVERIFY(std::fabs(m.captured(2).toDouble() - 6725.3833) < 0.002);
    QVERIFY(back.err.isEmpty());
}

void TestConvertCli::tdOptions_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("out");
    QTest::addColumn<QString>("err"); // the start of the message

    const QString twoFit = "kelpo-cli: TD1 13650.00 and TD2 25100.00 (9960-W-X) fit two positions, ";
    // The published point 4257.7002 N 06924.4002 W, within 0.02 minutes.
    QTest::newRow("a published point") << QStringList{"td2ll", "--gri", "9960-W-Y", "--td1", "13250", "--td2", "44315"}
                                       << 0 << "4257.7027 N 06924.4168 W\n"
                                       << QString();
    QTest::newRow("two positions, no hint")
        << QStringList{"td2ll", "--gri", "9960-W-X", "--td1", "13650", "--td2", "25100"} << 1 << QString() << twoFit;
    QTest::newRow("two positions, near one")
        << QStringList{"td2ll", "--gri=9960-W-X", "--td1", "13650", "--td2", "25100", "--near", "4140 N,06920 W"} << 0
        << "4138.9758 N 06921.1525 W\n"
        << QString();
    QTest::newRow("outside coverage")
        << QStringList{"td2ll", "--gri", "9960-W-X", "--td1", "16700", "--td2", "25500"} << 1 << QString()
        << "kelpo-cli: TD1 16700.00 and TD2 25500.00 (9960-W-X) lie outside the coverage of chain 9960";
    QTest::newRow("unknown chain") << QStringList{"td2ll", "--gri", "1234-W-X", "--td1", "1", "--td2", "2"} << 2
                                   << QString() << "kelpo-cli: The chain table knows no Loran chain with the GRI 1234.";
    QTest::newRow("unknown secondary") << QStringList{"ll2td",  "--gri", "5930-W-X", "--lat",
                                                      "4400 N", "--lon", "06700 W"}
                                       << 2 << QString()
                                       << "kelpo-cli: Chain 5930 (Canadian East Coast) has no secondary W";
    QTest::newRow("not a GRI") << QStringList{"td2ll", "--gri", "Northeast", "--td1", "1", "--td2", "2"} << 2
                               << QString() << "kelpo-cli: td2ll: \"Northeast\" does not name a Loran chain";
    QTest::newRow("TD not a number") << QStringList{"td2ll", "--gri", "9960-W-X", "--td1", "13100,5", "--td2", "25360"}
                                     << 2 << QString()
                                     << "kelpo-cli: td2ll: --td1 must be a TD in microseconds such as 13128.4, not "
                                        "'13100,5'";
    QTest::newRow("negative TD") << QStringList{"td2ll", "--gri", "9960-W-X", "--td1", "-13100", "--td2", "25360"} << 2
                                 << QString() << "kelpo-cli: td2ll: --td1 must be a TD";
    QTest::newRow("TD missing") << QStringList{"td2ll", "--gri", "9960-W-X", "--td1", "13100"} << 2 << QString()
                                << "kelpo-cli: td2ll: option --td2 is required";
    QTest::newRow("bad hint") << QStringList{"td2ll", "--gri", "9960-W-X", "--td1", "13100",
                                             "--td2", "25360", "--near",   "4400 N"}
                              << 2 << QString() << "kelpo-cli: td2ll: --near: \"4400 N\" is not a position";
    QTest::newRow("latitude without letter")
        << QStringList{"ll2td", "--gri", "9960-W-X", "--lat", "4415.0833", "--lon", "06725.3833 W"} << 2 << QString()
        << "kelpo-cli: ll2td: The latitude \"4415.0833\" is not";
    QTest::newRow("position outside coverage")
        << QStringList{"ll2td", "--gri", "9960-W-X", "--lat", "1000 N", "--lon", "03000 W"} << 1 << QString()
        << "kelpo-cli: The position 1000.0000 N 03000.0000 W lies outside the coverage of 9960-W-X.";
    QTest::newRow("extra word") << QStringList{"ll2td", "SAMPLE.MDB", "--gri", "9960-W-X"} << 2 << QString()
                                << "kelpo-cli: ll2td: unexpected argument 'SAMPLE.MDB'";
}

void TestConvertCli::tdOptions()
{
    QFETCH(QStringList, args);
    QFETCH(int, code);
    QFETCH(QString, out);
    QFETCH(QString, err);
    const Run r = run(args);
    QCOMPARE(r.out, out);
    QVERIFY2(err.isEmpty() ? r.err.isEmpty() : r.err.startsWith(err), qPrintable(r.err));
    QCOMPARE(r.code, code);
}

void TestConvertCli::missingChainTable()
{
    QFile::remove(folder_->file(QStringLiteral("loran_chains.csv")));
    const Run r = run({"td2ll", "--gri", "9960-W-X", "--td1", "13100", "--td2", "25360"});
    QCOMPARE(r.code, 2);
    QVERIFY2(r.err.startsWith(QStringLiteral("kelpo-cli: The Loran chain table ")) && r.err.contains("cannot be read"),
             qPrintable(r.err));
}

void TestConvertCli::report()
{
    const QString path = makeBook(*folder_);
    const QByteArray before = test::FolderFingerprint(folder_->path());
    const Run r = run({"convert-tds", path, "--region", "gulf of maine"});
    QCOMPARE(r.code, 0);
    const QStringList lines = r.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 5);
    QCOMPARE(lines.at(0), QStringLiteral("ID\tName\tGRI\tTD1\tTD2\tPosition\tMiles\tNote"));
    QVERIFY2(QRegularExpression(QStringLiteral("^2\tTanker Hull\t9960-W-X\t13100.00\t25360.00\t4238\\.\\d{4} N "
                                               "06835\\.\\d{4} W\t\\d+\\.\\d\t$"))
                 .match(lines.at(1))
                 .hasMatch(),
             qPrintable(lines.at(1)));
    QVERIFY2(lines.at(2).startsWith(QStringLiteral("3\tCape Cod Rip\t9960-w-x\t13650.00\t25100.00\t4138.")),
             qPrintable(lines.at(2)));
    QCOMPARE(lines.at(3), QStringLiteral("4\tOld list\t1234-W-X\t13100.00\t25360.00\t\t\tThe chain table knows no "
                                         "Loran chain with the GRI 1234."));
    QVERIFY(lines.at(4).startsWith(QStringLiteral("5\tBeyond\t9960-W-X\t16700.00\t25500.00\t\t\tTD1 16700.00 and TD2 "
                                                  "25500.00 (9960-W-X) lie outside the coverage")));
    QCOMPARE(r.err, QStringLiteral("kelpo-cli: 2 site(s) would get a calculated position, 2 cannot be converted; "
                                   "nothing was written (give --apply to write)\n"));
    QCOMPARE(test::FolderFingerprint(folder_->path()), before);

    const Run none = run({"convert-tds", path, "--region", "Nowhere"});
    QCOMPARE(none.code, 1);
    QCOMPARE(none.err,
             QStringLiteral("kelpo-cli: no site of the Region Nowhere has TDs and a GRI without a position\n"));
    QCOMPARE(run({"convert-tds", path}).code, 2);
    QCOMPARE(run({"convert-tds", folder_->file("NONE.MDB"), "--region", "Keys"}).code, 2);
}

void TestConvertCli::apply()
{
    const QString path = makeBook(*folder_);
    const Run r = run({"convert-tds", path, "--region", "Gulf of Maine", "--apply"});
    QCOMPARE(r.code, 0);
    QCOMPARE(r.err, QStringLiteral("kelpo-cli: 2 site(s) got a calculated position (Calc set) in %1; 2 cannot be "
                                   "converted\n")
                        .arg(path));
    const QStringList two = row(path, 2);
    QVERIFY2(two.at(0).startsWith("4238.") && two.at(1) == "N" && two.at(2).startsWith("06835.") && two.at(3) == "W" &&
                 two.at(4) == "1",
             qPrintable(two.join(' ')));
    QVERIFY(row(path, 3).at(0).startsWith("4138.") && row(path, 3).at(4) == "1");
    const QStringList untouched{"<null>", "<null>", "<null>", "<null>", "0"};
    QCOMPARE(row(path, 4), untouched);
    QCOMPARE(row(path, 5), untouched);
    QCOMPARE(row(path, 6), (QStringList{"4238.600", "N", "06835.600", "W", "0"}));
    QCOMPARE(row(path, 7), (QStringList{"4238.600", "N", "<null>", "<null>", "0"}));
    QCOMPARE(row(path, 8), untouched);

    // Done once: nothing is left to convert but the two that cannot be.
    const Run again = run({"convert-tds", path, "--region", "Gulf of Maine", "--apply"});
    QCOMPARE(again.code, 1);
}

// A write refused in the middle leaves every site as it was.
void TestConvertCli::applyFailureWritesNothing()
{
    const QString path = makeBook(*folder_);
    test::PlainSql(path, "CREATE TRIGGER Refuse BEFORE UPDATE ON Records WHEN NEW.ID = 3 "
                         "BEGIN SELECT RAISE(ABORT, 'refused'); END");
    const Run r = run({"convert-tds", path, "--region", "Gulf of Maine", "--apply"});
    QCOMPARE(r.code, 2);
    QVERIFY2(r.err.contains(QStringLiteral("refused")), qPrintable(r.err));
    QCOMPARE(row(path, 2), (QStringList{"<null>", "<null>", "<null>", "<null>", "0"}));
}

// The sample Book's TDs agree with its positions, and its two sites known by
// TDs alone convert to spots near their Regions' other sites.
void TestConvertCli::sampleBook()
{
    const QString path = folder_->copyShipped(QStringLiteral("SAMPLE.MDB"));
    auto db = Database::open(path, Database::Mode::ReadOnly);
    Statement st = db->prepare(QStringLiteral("SELECT ID, TD1, TD2, GRI, LAT, L1, LON, L2 FROM Records WHERE TD1 IS "
                                              "NOT NULL AND LAT IS NOT NULL"));
    int checked = 0;
    while (st.step()) {
        const QString id = st.value(0).toString();
        const Run r = run({"td2ll", "--gri", st.value(3).toString(), "--td1", st.value(1).toString(), "--td2",
                           st.value(2).toString(), "--near",
                           QStringLiteral("%1 %2,%3 %4")
                               .arg(st.value(4).toString().remove(' '), st.value(5).toString(),
                                    st.value(6).toString().remove(' '), st.value(7).toString())});
        QVERIFY2(r.code == 0, qPrintable(id + ": " + r.err));
        const QStringList got = r.out.split(' ');
        // 0.05 minutes: the position within about 90 m.
        QVERIFY2(std::fabs(got.at(0).toDouble() - st.value(4).toString().remove(' ').toDouble()) < 0.05 &&
                     std::fabs(got.at(2).toDouble() - st.value(6).toString().remove(' ').toDouble()) < 0.05,
                 qPrintable(id + ": " + r.out));
        ++checked;
    }
    QCOMPARE(checked, 17);
    for (const QString region : {"Gulf - Panhandle", "Carolinas"}) {
        const Run r = run({"convert-tds", path, "--region", region});
        QCOMPARE(r.code, 0);
        const QStringList lines = r.out.split('\n', Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 2);
        QVERIFY2(lines.at(1).split('\t').at(6).toDouble() < 50, qPrintable(lines.at(1)));
    }
}

// The ASF remembered in the converter reach kelpo-cli: td2ll, ll2td and
// convert-tds convert as the converter window and Calculate do, and say so.
void TestConvertCli::rememberedAsf()
{
    using namespace kelpo::convert;
    const Pair pair = *ReadGri(u"9960-W-X").pair;
    const ChainTable::Read table = ChainTable::load(folder_->file(QStringLiteral("loran_chains.csv")));
    QVERIFY(table.table);
    const Asf asf{0.4, -1.25};
    const Converter corrected = *Converter::make(*table.table, pair, asf).converter;
    const GeoPoint site{42.6, -68.6};
    const Tds tds = corrected.tds(site);
    const QString td1 = QString::number(tds.td1, 'f', 2), td2 = QString::number(tds.td2, 'f', 2);

    const Run plain = run({"td2ll", "--gri", "9960-W-X", "--td1", td1, "--td2", td2, "--near", "4236 N,06836 W"});
    QCOMPARE(plain.code, 0);
    SaveAsf(pair, asf);
    const Run withAsf = run({"td2ll", "--gri", "9960-W-X", "--td1", td1, "--td2", td2, "--near", "4236 N,06836 W"});
    QCOMPARE(withAsf.code, 0);
    QVERIFY(withAsf.out != plain.out);
    const PositionResult expected = corrected.position({td1.toDouble(), td2.toDouble()}, {site});
    QVERIFY(expected.position);
    QCOMPARE(withAsf.out.trimmed(), BookTexts(*expected.position).line());
    QVERIFY2(withAsf.err.contains("ASF remembered for 9960-W-X") && withAsf.err.contains("0.4 and -1.25"),
             qPrintable(withAsf.err));

    const Run back = run({"ll2td", "--gri", "9960-W-X", "--lat", "4236.0000 N", "--lon", "06836.0000 W"});
    QCOMPARE(back.code, 0);
    QCOMPARE(back.out.trimmed(), QStringLiteral("%1 %2").arg(tds.td1, 0, 'f', 2).arg(tds.td2, 0, 'f', 2));
}

QTEST_GUILESS_MAIN(TestConvertCli)
#include "tst_convert_cli.moc"

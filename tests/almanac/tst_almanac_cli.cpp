// kelpo-cli tides and moon on the sample Book.
#include "almanac/tide_database.h"
#include "support/cli_run.h"
#include "support/temp_book.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

using namespace kelpo;
using kelpo::test::RunCliCommand;

class TestAlmanacCli : public QObject {
    Q_OBJECT
    test::TempProgramFolder folder_;
    QString book_;
    bool stations_ = false;

  private slots:
    void initTestCase()
    {
        book_ = folder_.copyShipped(QStringLiteral("SAMPLE.MDB"));
        QString problem;
        stations_ = almanac::TideDatabase::load(almanac::DefaultTideFile(), problem) != nullptr;
    }

    void tidesOfASiteInEveryFormat()
    {
        if (!stations_)
            QSKIP("xtide-data is not installed");
        // Site 1, the Liberty Ship off Destin: the Gulf's daily tide.
        auto r = RunCliCommand({"tides", book_, "--site", "1", "--date", "2026-08-15", "--days", "2"});
        QCOMPARE(r.code, 0);
        QVERIFY(r.out.contains(QLatin1String("Tide station: ")));
        QVERIFY(r.out.contains(QLatin1String("not for navigation")));
        QVERIFY(r.out.contains(QLatin1String("America/Chicago")));
        QVERIFY(r.out.contains(QLatin1String("2026-08-16")));
        for (const char *word :
             {"High water", "Low water", "Sunrise", "Sunset", "Moonrise", "Major period", "Minor period", "Moon phase"})
            QVERIFY2(r.out.contains(QLatin1String(word)), word);

        r = RunCliCommand({"tides", book_, "--site", "1", "--date", "2026-08-15", "--format", "csv"});
        QCOMPARE(r.code, 0);
        QCOMPARE(r.outLines().first(), QStringLiteral("Date,Time,Zone,Event,HeightFt,HeightM,Note"));
        QVERIFY(r.err.contains(QLatin1String("not for navigation")));

        r = RunCliCommand({"tides", book_, "--site", "1", "--date", "2026-08-15", "--format", "json"});
        QCOMPARE(r.code, 0);
        int highs = 0;
        for (const QString &line : r.outLines()) {
            QJsonParseError e;
            const QJsonObject o = QJsonDocument::fromJson(line.toUtf8(), &e).object();
            QCOMPARE(e.error, QJsonParseError::NoError);
            if (o.value(QLatin1String("event")).toString() == QLatin1String("High water")) {
                ++highs;
                QVERIFY(o.value(QLatin1String("height_ft")).isDouble());
            }
        }
        QVERIFY(highs >= 1);
    }

    void aChosenStation()
    {
        if (!stations_)
            QSKIP("xtide-data is not installed");
        auto r = RunCliCommand({"tides", book_, "--site", "1", "--date", "2026-08-15", "--station", "8729840"});
        QCOMPARE(r.code, 0);
        QVERIFY(r.out.contains(QLatin1String("Tide station: Pensacola, Florida (reference")));
        r = RunCliCommand({"tides", book_, "--site", "1", "--station", "No Such Harbor"});
        QCOMPARE(r.code, 2);
        QVERIFY(r.err.contains(QLatin1String("No tide station is named 'No Such Harbor'")));
    }

    void refusals_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("says");
        const QString b = QStringLiteral("BOOK");
        QTest::newRow("no site option") << QStringList{"tides", b} << "option --site is required";
        QTest::newRow("site without position") << QStringList{"tides", b, "--site", "6"} << "has no position";
        QTest::newRow("no such site") << QStringList{"tides", b, "--site", "99999"} << "The Book has no site 99999.";
        QTest::newRow("before 1900") << QStringList{"tides", b, "--site", "1", "--date", "1899-12-31"}
                                     << "January 1, 1900 to December 31, 2100";
        QTest::newRow("days past 2100") << QStringList{"tides", b, "--site", "1", "--date", "2100-12-31", "--days", "2"}
                                        << "January 1, 1900 to December 31, 2100";
        QTest::newRow("bad date") << QStringList{"tides", b, "--site", "1", "--date", "15/08/2026"}
                                  << "--date must be a date written YYYY-MM-DD";
        QTest::newRow("moon without date") << QStringList{"moon"} << "option --date is required";
        QTest::newRow("lat without lon") << QStringList{"moon", "--date", "2026-08-15", "--lat", "30"}
                                         << "--lat and --lon go together";
        QTest::newRow("bad zone") << QStringList{"moon", "--date", "2026-08-15", "--zone", "Mars/Olympus"}
                                  << "is no time zone";
    }
    void refusals()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, says);
        args.replaceInStrings(QStringLiteral("BOOK"), book_);
        const auto r = RunCliCommand(args);
        QCOMPARE(r.code, 2);
        QVERIFY2(r.err.contains(says), qPrintable(r.err));
    }

    void moonOfADate()
    {
        // USNO: full moon 1980 January 2, 09:02 UT.
        auto r = RunCliCommand({"moon", "--date", "1980-01-02"});
        QCOMPARE(r.code, 0);
        QVERIFY(r.out.contains(QLatin1String("Full Moon")));
        QVERIFY(r.out.contains(QLatin1String("Full, 100% lit")));
        QVERIFY(!r.out.contains(QLatin1String("Moonrise")));
        // With a place: its risings and settings and the periods, in its zone.
        r = RunCliCommand({"moon", "--date", "1984-01-01", "--lat", "42.3167", "--lon", "-71.0833", "--zone",
                           "America/New_York", "--format", "csv"});
        QCOMPARE(r.code, 0);
        // USNO, Boston 1984 January 1: moonrise 05:53, moonset 15:01 EST.
        QVERIFY2(r.out.contains(QLatin1String("1984-01-01,05:53,America/New_York,Moonrise")) ||
                     r.out.contains(QLatin1String("1984-01-01,05:52,America/New_York,Moonrise")) ||
                     r.out.contains(QLatin1String("1984-01-01,05:54,America/New_York,Moonrise")),
                 qPrintable(r.out));
        QVERIFY(r.out.contains(QLatin1String("Major period")));
    }
};

QTEST_GUILESS_MAIN(TestAlmanacCli)
#include "tst_almanac_cli.moc"

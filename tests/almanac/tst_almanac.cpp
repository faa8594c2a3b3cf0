// The almanac against published tables: the U.S. Naval Observatory's moon
// phases, sun and moon risings, settings and meridian passages, and NOAA's
// high and low waters; the solunar rule; and the inputs it refuses.
#include "almanac/almanac_day.h"
#include "almanac/astro.h"
#include "almanac/log_conditions.h"
#include "almanac/tide_database.h"
#include "almanac/tide_prediction.h"
#include "almanac/tides_controller.h"
#include "support/scripted_prompt.h"
#include "support/temp_book.h"

#include <QFile>
#include <QMap>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>

using namespace kelpo;
using namespace kelpo::almanac;

namespace {

QString fixture(const QString &name) { return QStringLiteral(KELPO_SOURCE_DIR "/tests/almanac/") + name; }

QStringList fixtureLines(const QString &name)
{
    QFile f(fixture(name));
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        qFatal("missing fixture %s", qPrintable(name));
    QStringList out;
    for (const QString &l : QString::fromUtf8(f.readAll()).split(QLatin1Char('\n')))
        if (!l.startsWith(QLatin1Char('#')))
            out << l;
    return out;
}

const QStringList kMonths{"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

QDateTime local(const QDate &d, const QString &hhmm, const QTimeZone &zone)
{
    const QString t = QString(hhmm).remove(QLatin1Char(':'));
    return QDateTime(d, QTime(t.left(2).toInt(), t.mid(2, 2).toInt()), zone);
}

double minutesApart(const QDateTime &a, const QDateTime &b) { return std::abs(a.secsTo(b)) / 60.0; }

std::optional<QDateTime> firstEvent(const std::vector<BodyEvent> &events, EventKind kind)
{
    for (const BodyEvent &e : events)
        if (e.kind == kind)
            return e.when;
    return std::nullopt;
}

// A USNO rise and set table (one line per day, twelve months of "hhmm hhmm")
// checked day by day for a body at a place; the table's zone is fixed.
void checkRiseSetTable(const QString &name, Body body, const Place &place, int year, int offsetHours,
                       double toleranceMinutes)
{
    const QTimeZone zone(offsetHours * 3600);
    int checked = 0;
    double worst = 0;
    for (const QString &line : fixtureLines(name)) {
        static const QRegularExpression dayLine(QStringLiteral("^\\d\\d  "));
        if (!dayLine.match(line).hasMatch())
            continue;
        const int dayOfMonth = line.left(2).toInt();
        for (int m = 0; m < 12; ++m) {
            const QDate date(year, m + 1, dayOfMonth);
            if (!date.isValid())
                continue;
            const int at = 4 + 11 * m;
            const QString rise = line.mid(at, 4).trimmed(), set = line.mid(at + 5, 4).trimmed();
            const LocalDay day = DayIn(date, zone);
            const std::vector<BodyEvent> events = BodyEvents(body, place, day.start, day.end);
            for (auto [text, kind] : {std::pair{rise, EventKind::Rise}, std::pair{set, EventKind::Set}}) {
                const std::optional<QDateTime> ours = firstEvent(events, kind);
                if (text.isEmpty()) {
                    // None published: ours may only be one that rounds into the next day.
                    if (ours)
                        QVERIFY2(minutesApart(*ours, day.end) < 1,
                                 qPrintable(QStringLiteral("%1 %2: an event the table does not have at %3")
                                                .arg(name, date.toString(Qt::ISODate), ours->toString(Qt::ISODate))));
                    continue;
                }
                QVERIFY2(ours.has_value(),
                         qPrintable(QStringLiteral("%1 %2 %3: no event").arg(name, date.toString(Qt::ISODate), text)));
                const double d = minutesApart(*ours, local(date, text, zone));
                worst = std::max(worst, d);
                QVERIFY2(d <= toleranceMinutes,
                         qPrintable(QStringLiteral("%1 %2: published %3, ours %4")
                                        .arg(name, date.toString(Qt::ISODate), text,
                                             ours->toTimeZone(zone).toString(QStringLiteral("HH:mm:ss")))));
                ++checked;
            }
        }
    }
    QVERIFY(checked > 600);
    qInfo("%s: %d times, the worst %.2f minutes from the published minute", qPrintable(name), checked, worst);
}

// The NOAA fixture: station number -> published high and low waters.
struct Published {
    QString id;
    std::vector<TideEvent> events;
};
std::vector<Published> noaaTables()
{
    std::vector<Published> out;
    for (const QString &line : fixtureLines(QStringLiteral("noaa_high_low.txt"))) {
        if (line.trimmed().isEmpty())
            continue;
        const QStringList w = line.split(QLatin1Char(' '));
        if (w[0] == QLatin1String("station")) {
            out.push_back({w[1], {}});
            continue;
        }
        QDateTime t = QDateTime::fromString(w[0] + QLatin1Char(' ') + w[1], QStringLiteral("yyyy-MM-dd HH:mm"));
        t.setTimeZone(QTimeZone::utc());
        out.back().events.push_back({w[2] == QLatin1String("H") ? TideKind::High : TideKind::Low, t, w[3].toDouble()});
    }
    return out;
}

// NOAA's own constants of a station over the constituents of the harmonic file.
std::optional<TideStation> noaaStation(const TideDatabase &db, const QString &id, bool &hasDatum)
{
    TideStation s;
    bool in = false;
    for (const QString &line : fixtureLines(QStringLiteral("noaa_harmonics.txt"))) {
        const QStringList w = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (w.isEmpty())
            continue;
        if (w[0] == QLatin1String("station")) {
            in = w[1] == id;
            if (in) {
                hasDatum = w[2] != QLatin1String("-");
                s.datum = hasDatum ? w[2].toDouble() : 0;
            }
            continue;
        }
        if (!in)
            continue;
        const QString name = w[0] == QLatin1String("RHO")    ? QStringLiteral("RHO1")
                             : w[0] == QLatin1String("LAM2") ? QStringLiteral("LDA2")
                                                             : w[0];
        int index = -1;
        for (size_t i = 0; i < db.constituents().size(); ++i)
            if (db.constituents()[i].name == name)
                index = int(i);
        if (index < 0)
            return std::nullopt;
        s.terms.push_back({index, w[1].toDouble(), w[2].toDouble()});
    }
    return s;
}

const TideEvent *nearestEvent(const std::vector<TideEvent> &events, const TideEvent &to)
{
    const TideEvent *best = nullptr;
    for (const TideEvent &e : events)
        if (e.kind == to.kind && (!best || std::abs(e.when.secsTo(to.when)) < std::abs(best->when.secsTo(to.when))))
            best = &e;
    return best;
}

constexpr double kFoot = 0.3048;

} // namespace

class TestAlmanac : public QObject {
    Q_OBJECT

    std::shared_ptr<const TideDatabase> db_;
    QString dbProblem_;

  private slots:
    void initTestCase() { db_ = TideDatabase::load(DefaultTideFile(), dbProblem_); }

    // ---- The moon's phases: USNO's table of 1980, to 5 minutes ----
    void moonPhasesOfAYear()
    {
        const QTimeZone utc = QTimeZone::utc();
        const std::vector<PhaseEvent> ours = PhasesBetween(QDateTime(QDate(1980, 1, 1), QTime(0, 0), utc),
                                                           QDateTime(QDate(1981, 1, 1), QTime(0, 0), utc));
        int checked = 0;
        double worst = 0;
        static const QRegularExpression cell(QStringLiteral("([A-Z][a-z]{2}) +(\\d+) +(\\d+) (\\d\\d)"));
        for (const QString &line : fixtureLines(QStringLiteral("usno_moon_phases.txt"))) {
            // Four columns: new, first quarter, full, last quarter, each 16 characters wide from column 4.
            for (int col = 0; col < 4; ++col) {
                const QString text = line.mid(4 + 16 * col, 16);
                const QRegularExpressionMatch m = cell.match(text);
                if (!m.hasMatch())
                    continue;
                const QDateTime published(QDate(1980, kMonths.indexOf(m.captured(1)) + 1, m.captured(2).toInt()),
                                          QTime(m.captured(3).toInt(), m.captured(4).toInt()), utc);
                const auto it = std::find_if(ours.begin(), ours.end(), [&](const PhaseEvent &e) {
                    return int(e.phase) == col && minutesApart(e.when, published) < 24 * 60;
                });
                QVERIFY2(it != ours.end(), qPrintable(published.toString(Qt::ISODate)));
                const double d = minutesApart(it->when, published);
                worst = std::max(worst, d);
                QVERIFY2(d <= 5, qPrintable(QStringLiteral("%1: %2").arg(published.toString(Qt::ISODate),
                                                                         it->when.toString(Qt::ISODate))));
                ++checked;
            }
        }
        QCOMPARE(checked, 50); // the table's phases of 1980, none more of ours
        QCOMPARE(int(ours.size()), checked);
        qInfo("1980: %d phases, the worst %.2f minutes from the published minute", checked, worst);
    }

    void phaseNames_data()
    {
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QString>("name");
        // 1980 (USNO): full moon Jan 2 09:02 UT, last quarter Jan 10, new Jan 17, first quarter Jan 24.
        QTest::newRow("full moon's day") << QDate(1980, 1, 2) << "Full";
        QTest::newRow("after full") << QDate(1980, 1, 5) << "Waning Gibbous";
        QTest::newRow("last quarter's day") << QDate(1980, 1, 10) << "Last Quarter";
        QTest::newRow("before new") << QDate(1980, 1, 14) << "Waning Crescent";
        QTest::newRow("new moon's day") << QDate(1980, 1, 17) << "New";
        QTest::newRow("after new") << QDate(1980, 1, 20) << "Waxing Crescent";
        QTest::newRow("first quarter's day") << QDate(1980, 1, 24) << "First Quarter";
        QTest::newRow("before full") << QDate(1980, 1, 28) << "Waxing Gibbous";
    }
    void phaseNames()
    {
        QFETCH(QDate, date);
        QFETCH(QString, name);
        const QTimeZone zone(-5 * 3600);
        const LocalDay day = DayIn(date, zone);
        QCOMPARE(PhaseName(day.start, day.end, QDateTime(date, QTime(12, 0), zone)), name);
        QCOMPARE(ConditionsAt(QDateTime(date, QTime(7, 30), zone), zone, nullptr).moon, name);
    }

    // ---- Sun and moon against USNO's rise and set tables ----
    void sunriseSunsetAtlanta2007()
    {
        // Every day of the year, to the minute the table gives (within 1 minute).
        checkRiseSetTable(QStringLiteral("usno_riset_sun.txt"), Body::Sun, {33 + 46 / 60.0, -(84 + 25 / 60.0)}, 2007,
                          -5, 1.0);
    }

    void moonriseMoonsetBoston1984()
    {
        checkRiseSetTable(QStringLiteral("usno_riset_moon.txt"), Body::Moon, {42 + 19 / 60.0, -(71 + 5 / 60.0)}, 1984,
                          -5, 2.0);
    }

    // Fairbanks, June and July 2006: risings, settings and both meridian
    // passages, days when the moon never sets included ("*****").
    void moonAtFairbanks2006()
    {
        const Place fairbanks{64 + 48.6 / 60, -(147 + 45.0 / 60)};
        const QTimeZone zone(-8 * 3600);
        int checked = 0;
        for (const QString &line : fixtureLines(QStringLiteral("usno_risettran_moon.txt"))) {
            if (!line.startsWith(QLatin1String("2006 ")))
                continue;
            const QDate date(2006, kMonths.indexOf(line.mid(5, 3)) + 1, line.mid(9, 2).toInt());
            const LocalDay day = DayIn(date, zone);
            const std::vector<BodyEvent> events = BodyEvents(Body::Moon, fairbanks, day.start, day.end);
            for (auto [at, kind] : {std::pair{25, EventKind::Rise}, std::pair{42, EventKind::Transit},
                                    std::pair{59, EventKind::Set}, std::pair{76, EventKind::AntiTransit}}) {
                const QString text = line.mid(at, 5).trimmed();
                const std::optional<QDateTime> ours = firstEvent(events, kind);
                if (text.isEmpty() || text.startsWith(QLatin1Char('*'))) {
                    // Above the horizon all day, or no such event: none of ours either
                    // (a lower passage is only published when the moon stays up).
                    if (kind != EventKind::AntiTransit)
                        QVERIFY2(!ours, qPrintable(QStringLiteral("%1 %2").arg(date.toString(Qt::ISODate)).arg(at)));
                    continue;
                }
                QVERIFY2(ours.has_value(), qPrintable(QStringLiteral("%1 %2").arg(date.toString(Qt::ISODate), text)));
                QVERIFY2(minutesApart(*ours, local(date, text, zone)) <= 2,
                         qPrintable(QStringLiteral("%1: published %2, ours %3")
                                        .arg(date.toString(Qt::ISODate), text,
                                             ours->toTimeZone(zone).toString(QStringLiteral("HH:mm:ss")))));
                ++checked;
            }
        }
        QVERIFY(checked >= 55);
    }

    // ---- Solunar periods: the rule ----
    void solunarRule()
    {
        const QDateTime noon(QDate(2026, 8, 15), QTime(12, 0), QTimeZone::utc());
        const std::vector<BodyEvent> moon{{EventKind::Set, noon.addSecs(-5 * 3600)},
                                          {EventKind::Transit, noon},
                                          {EventKind::Rise, noon.addSecs(6 * 3600)},
                                          {EventKind::AntiTransit, noon.addSecs(-12 * 3600)}};
        const std::vector<SolunarPeriod> p = SolunarPeriods(moon);
        QCOMPARE(int(p.size()), 4);
        // In order of their centres: lower passage, setting, upper passage, rising.
        QVERIFY(p[0].major && p[0].around == EventKind::AntiTransit);
        QCOMPARE(p[0].start, noon.addSecs(-13 * 3600));
        QCOMPARE(p[0].end, noon.addSecs(-11 * 3600));
        QVERIFY(!p[1].major);
        QCOMPARE(p[1].start, noon.addSecs(-5 * 3600 - 1800));
        QCOMPARE(p[1].end, noon.addSecs(-5 * 3600 + 1800));
        QVERIFY(p[2].major);
        QCOMPARE(p[2].start, noon.addSecs(-3600));
        QCOMPARE(p[2].end, noon.addSecs(3600));
        QVERIFY(!p[3].major && p[3].around == EventKind::Rise);

        // A real day: one period per moon event of the day, majors on the passages.
        const Place boston{42.3167, -71.0833};
        const AlmanacDay day = ComputeDay(boston, QDate(1984, 1, 1), QTimeZone(-5 * 3600), nullptr);
        QCOMPARE(day.solunar.size(), day.moon.size());
        for (size_t i = 0; i < day.solunar.size(); ++i) {
            const bool passage = day.moon[i].kind == EventKind::Transit || day.moon[i].kind == EventKind::AntiTransit;
            QCOMPARE(day.solunar[i].major, passage);
            QCOMPARE(day.solunar[i].centre, day.moon[i].when);
        }
    }

    // ---- Tides against NOAA's published high and low waters ----

    // The prediction method with NOAA's own constants for three regimes: the
    // published times to 5 minutes and heights to 0.1 ft (Pensacola's heights,
    // without its datum in the fixture, as the rise and fall between waters).
    void tidesMatchNoaaWithItsConstants()
    {
        if (!db_)
            QSKIP(qPrintable(dbProblem_));
        for (const Published &table : noaaTables()) {
            bool hasDatum = false;
            const std::optional<TideStation> station = noaaStation(*db_, table.id, hasDatum);
            if (table.id == QLatin1String("8535805"))
                continue; // a subordinate station: checked with the file below
            QVERIFY2(station && !station->terms.empty(), qPrintable(table.id));
            const TidePredictor p(*db_, *station);
            const std::vector<TideEvent> ours =
                p.events(table.events.front().when.addDays(-1), table.events.back().when.addDays(1));
            double worstMinutes = 0, worstFeet = 0;
            for (size_t i = 0; i < table.events.size(); ++i) {
                const TideEvent &pub = table.events[i];
                const TideEvent *e = nearestEvent(ours, pub);
                QVERIFY(e);
                const double minutes = minutesApart(e->when, pub.when);
                worstMinutes = std::max(worstMinutes, minutes);
                QVERIFY2(minutes <= 5,
                         qPrintable(QStringLiteral("%1 %2").arg(table.id, pub.when.toString(Qt::ISODate))));
                double feet = 0;
                if (hasDatum) {
                    feet = std::abs(e->height - pub.height) / kFoot;
                } else if (i > 0) {
                    const TideEvent *before = nearestEvent(ours, table.events[i - 1]);
                    feet = std::abs((e->height - before->height) - (pub.height - table.events[i - 1].height)) / kFoot;
                }
                worstFeet = std::max(worstFeet, feet);
                QVERIFY2(feet <= 0.1,
                         qPrintable(QStringLiteral("%1 %2").arg(table.id, pub.when.toString(Qt::ISODate))));
            }
            qInfo("NOAA %s with its constants: %zu waters, worst %.1f min, %.3f ft", qPrintable(table.id),
                  table.events.size(), worstMinutes, worstFeet);
        }
    }

    // The harmonic file Debian ships (constants of 2019) against the same
    // tables: a subordinate station of that time to the published minute and
    // tenth of a foot, and Boston's waters of 2026 within 5 minutes (its
    // constants have since been revised by NOAA: heights within 0.25 ft).
    void tidesOfTheShippedFile()
    {
        if (!db_)
            QSKIP(qPrintable(dbProblem_));
        for (const Published &table : noaaTables()) {
            const bool subordinate = table.id == QLatin1String("8535805");
            if (!subordinate && table.id != QLatin1String("8443970"))
                continue;
            const TideStation *s = db_->find(table.id);
            QVERIFY2(s, qPrintable(table.id));
            QCOMPARE(s->reference, !subordinate);
            const TidePredictor p(*db_, *s);
            const std::vector<TideEvent> ours =
                p.events(table.events.front().when.addDays(-1), table.events.back().when.addDays(1));
            for (const TideEvent &pub : table.events) {
                const TideEvent *e = nearestEvent(ours, pub);
                QVERIFY(e);
                QVERIFY2(minutesApart(e->when, pub.when) <= 5, qPrintable(pub.when.toString(Qt::ISODate)));
                QVERIFY2(std::abs(e->height - pub.height) / kFoot <= (subordinate ? 0.1 : 0.25),
                         qPrintable(pub.when.toString(Qt::ISODate)));
            }
        }
    }

    void tideStateAtAnInstant()
    {
        if (!db_)
            QSKIP(qPrintable(dbProblem_));
        const TideStation *boston = db_->find(QStringLiteral("8443970"));
        QVERIFY(boston);
        const TidePredictor p(*db_, *boston);
        // NOAA: high water 05:28 UTC, low water 11:42 UTC on 2026-08-15.
        const QDateTime high(QDate(2026, 8, 15), QTime(5, 28), QTimeZone::utc());
        QCOMPARE(p.state(high.addSecs(10 * 60)), TideState::High);
        QCOMPARE(p.state(high.addSecs(3 * 3600)), TideState::Falling);
        QCOMPARE(p.state(QDateTime(QDate(2026, 8, 15), QTime(11, 30), QTimeZone::utc())), TideState::Low);
        QCOMPARE(p.state(QDateTime(QDate(2026, 8, 15), QTime(14, 40), QTimeZone::utc())), TideState::Rising);
    }

    // What the log is offered for an entry at Boston (NOAA: high water 01:28
    // EDT, low water 07:42 EDT on 2026-08-15; the new moon of the eclipse on
    // August 12).
    void logConditionsOfASite()
    {
        if (!db_)
            QSKIP(qPrintable(dbProblem_));
        QTemporaryDir dir;
        SiteLocation boston;
        boston.id = 1;
        boston.latitude = 42.355;
        boston.longitude = -71.05;
        const LogConditions lc(boston, dir.filePath(QStringLiteral("KELPO.INI")));
        const Conditions c = lc.at(QDate(2026, 8, 15), QTime(1, 40));
        QCOMPARE(c.moon, QStringLiteral("Waxing Crescent"));
        QCOMPARE(c.tide, std::optional<TideState>(TideState::High));
        QCOMPARE(lc.at(QDate(2026, 8, 15), QTime(4, 30)).tide, std::optional<TideState>(TideState::Falling));
        QCOMPARE(lc.at(QDate(2026, 8, 15), QTime(7, 30)).tide, std::optional<TideState>(TideState::Low));
        QCOMPARE(lc.at(QDate(2026, 8, 15), QTime(10, 30)).tide, std::optional<TideState>(TideState::Rising));
        QVERIFY(lc.at(QDate(1899, 12, 31), QTime(8, 0)).moon.isEmpty());
    }

    // ---- Stations: the nearest, the far, the missing and damaged file ----
    void nearestStations()
    {
        if (!db_)
            QSKIP(qPrintable(dbProblem_));
        // Off Key West: the Key West reference station is within a few miles.
        const std::vector<NearbyStation> near = db_->nearest(24.53, -81.80, kNearbyCount);
        QCOMPARE(int(near.size()), kNearbyCount);
        QVERIFY(std::is_sorted(near.begin(), near.end(), [](const NearbyStation &a, const NearbyStation &b) {
            return a.distanceNm < b.distanceNm;
        }));
        QVERIFY(near.front().distanceNm < 5);
        QVERIFY(near.front().station->name.contains(QLatin1String("Key West")));
        // One degree of latitude is 60 nautical miles.
        QVERIFY(std::abs(DistanceNm(24, -81, 25, -81) - 60) < 1e-9);
    }

    void farFromEveryStation()
    {
        if (!db_)
            QSKIP(qPrintable(dbProblem_));
        QTemporaryDir dir;
        SiteLocation mid;
        mid.id = 7;
        mid.name = QStringLiteral("Mid-Atlantic");
        mid.latitude = 35;
        mid.longitude = -45;
        const SitePlan plan(mid, dir.filePath(QStringLiteral("KELPO.INI")));
        QVERIFY(plan.station()); // the nearest is still offered
        QVERIFY(plan.stationDistanceNm() > kStationReachNm);
        QVERIFY(plan.distanceNote().contains(QLatin1String("more than 100 nm")));
        QVERIFY(plan.distanceNote().contains(plan.station()->name));
        // The log proposes no tide from a station that far, the moon still.
        const Conditions c =
            LogConditions(mid, dir.filePath(QStringLiteral("KELPO.INI"))).at(QDate(2026, 8, 15), QTime(6, 0));
        QVERIFY(!c.tide);
        QVERIFY(!c.moon.isEmpty());
    }

    void missingOrDamagedStationFile_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("says");
        QTest::newRow("missing") << QByteArray() << "does not exist";
        QTest::newRow("no harmonics file") << QByteArray("hello, world\n") << "damaged";
        QTest::newRow("empty") << QByteArray("") << "damaged";
        QTest::newRow("header only") << QByteArray("[VERSION] = PFM Software - libtcd v2.2.7\n[HEADER SIZE] = 4096\n"
                                                   "[END OF ASCII HEADER DATA]\n")
                                     << "damaged";
    }
    void missingOrDamagedStationFile()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, says);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("harmonics.tcd"));
        if (QString::fromLatin1(QTest::currentDataTag()) != QLatin1String("missing"))
            test::WriteFile(path, bytes);
        QString problem;
        QVERIFY(!TideDatabase::load(path, problem));
        QVERIFY2(problem.contains(says), qPrintable(problem));
        QVERIFY(problem.contains(QDir::toNativeSeparators(path)));

        // The window's flow still gives the sun and the moon, and says why there is no tide.
        const QString ini = dir.filePath(QStringLiteral("KELPO.INI"));
        test::WriteFile(ini, QStringLiteral("[TIDES]\nFile=%1\n").arg(path).toUtf8());
        test::ScriptedPrompt prompt;
        TidesController c(prompt, ini);
        SiteLocation site;
        site.id = 1;
        site.latitude = 24.5;
        site.longitude = -81.8;
        QVERIFY(c.open(site, QDate(2026, 8, 15)));
        QVERIFY(!c.plan().station());
        QCOMPARE(c.plan().stationsProblem(), problem);
        QVERIFY(!c.day().hasTide);
        QVERIFY(!c.day().sun.empty());
        QVERIFY(c.dayLines().join(QLatin1Char('\n')).contains(problem));
        QVERIFY(prompt.shown.isEmpty());
    }

    // A real harmonics file cut short after its header.
    void truncatedStationFile()
    {
        if (!db_)
            QSKIP(qPrintable(dbProblem_));
        QFile real(DefaultTideFile());
        QVERIFY(real.open(QIODevice::ReadOnly));
        const QByteArray all = real.readAll();
        QTemporaryDir dir;
        for (qsizetype keep : {qsizetype(2000), all.indexOf("[END OF ASCII HEADER DATA]") + 40}) {
            const QString path = dir.filePath(QStringLiteral("cut%1.tcd").arg(keep));
            test::WriteFile(path, all.left(keep));
            QString problem;
            QVERIFY(!TideDatabase::load(path, problem));
            QVERIFY2(problem.contains(QLatin1String("damaged")), qPrintable(problem));
        }
    }

    // ---- The window's flow: the site, the days, the zone ----
    void siteWithoutPositionIsRefused()
    {
        QTemporaryDir dir;
        test::ScriptedPrompt prompt;
        TidesController c(prompt, dir.filePath(QStringLiteral("KELPO.INI")));
        SiteLocation site;
        site.id = 12;
        site.name = QStringLiteral("Lost Wreck");
        site.latitude = 25.0; // a latitude without a longitude is no position
        QVERIFY(!c.open(site, QDate(2026, 8, 15)));
        QCOMPARE(prompt.shown.size(), 1);
        QVERIFY(prompt.last().text.startsWith(QLatin1String("Site 12, Lost Wreck has no position.")));
        QCOMPARE(prompt.last().title, QStringLiteral("Tides & Moon"));
        QVERIFY(LogConditions(site, dir.filePath(QStringLiteral("KELPO.INI")))
                    .at(QDate(2026, 8, 15), QTime(6, 0))
                    .moon.isEmpty());
    }

    void datesOutsideTheRangeAreRefused_data()
    {
        QTest::addColumn<QDate>("date");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("first day") << QDate(1900, 1, 1) << true;
        QTest::newRow("last day") << QDate(2100, 12, 31) << true;
        QTest::newRow("before") << QDate(1899, 12, 31) << false;
        QTest::newRow("after") << QDate(2101, 1, 1) << false;
    }
    void datesOutsideTheRangeAreRefused()
    {
        QFETCH(QDate, date);
        QFETCH(bool, accepted);
        QTemporaryDir dir;
        test::ScriptedPrompt prompt;
        TidesController c(prompt, dir.filePath(QStringLiteral("KELPO.INI")));
        SiteLocation site;
        site.id = 1;
        site.latitude = 30.4;
        site.longitude = -87.2;
        QVERIFY(c.open(site, QDate(2000, 6, 1)));
        QCOMPARE(c.setDate(date), accepted);
        QCOMPARE(c.date(), accepted ? date : QDate(2000, 6, 1));
        if (!accepted) {
            QCOMPARE(prompt.last().title, QStringLiteral("Date Out of Range"));
            QVERIFY(prompt.last().text.contains(QLatin1String("January 1, 1900 to December 31, 2100")));
        } else {
            QVERIFY(!c.day().sun.empty());
        }
        // Stepping past the last day is refused the same way.
        if (date == QDate(2100, 12, 31))
            QVERIFY(!c.nextDay());
    }

    void daysOfClockChanges_data()
    {
        QTest::addColumn<QDate>("date");
        QTest::addColumn<int>("hours");
        QTest::newRow("spring forward") << QDate(2026, 3, 8) << 23;
        QTest::newRow("ordinary") << QDate(2026, 8, 15) << 24;
        QTest::newRow("fall back") << QDate(2026, 11, 1) << 25;
    }
    void daysOfClockChanges()
    {
        QFETCH(QDate, date);
        QFETCH(int, hours);
        const QTimeZone zone("America/New_York");
        const LocalDay day = DayIn(date, zone);
        QCOMPARE(day.start.secsTo(day.end), qint64(hours) * 3600);
        QCOMPARE(day.start.toTimeZone(zone).time(), QTime(0, 0));
        QCOMPARE(day.end.toTimeZone(zone).date(), date.addDays(1));
        if (!db_)
            return;
        const TidePredictor p(*db_, *db_->find(QStringLiteral("8443970")));
        const AlmanacDay d = ComputeDay({42.35, -71.05}, date, zone, &p);
        // A sample every 10 minutes from the first instant to the last, both included.
        QCOMPARE(int(d.curve.size()), hours * 6 + 1);
        QCOMPARE(d.curve.front().when, day.start);
        QCOMPARE(d.curve.back().when, day.end);
        for (const TideEvent &e : d.tides)
            QVERIFY(e.when >= day.start && e.when < day.end);
    }

    void regionZoneOverridesTheStations()
    {
        if (!db_)
            QSKIP(qPrintable(dbProblem_));
        QTemporaryDir dir;
        const QString ini = dir.filePath(QStringLiteral("KELPO.INI"));
        test::ScriptedPrompt prompt;
        TidesController c(prompt, ini);
        SiteLocation site;
        site.id = 3;
        site.region = QStringLiteral("Gulf Coast");
        site.latitude = 30.35;
        site.longitude = -87.25;
        QVERIFY(c.open(site, QDate(2026, 8, 15)));
        QCOMPARE(c.plan().zone().from, ZoneChoice::From::Station);
        QCOMPARE(QString::fromUtf8(c.plan().zone().zone.id()), QStringLiteral("America/Chicago"));
        QVERIFY(!c.setRegionZone(QStringLiteral("Not/AZone")));
        QVERIFY(c.setRegionZone(QStringLiteral("America/New_York")));
        QCOMPARE(c.plan().zone().from, ZoneChoice::From::Region);
        QCOMPARE(c.day().zone.id(), QByteArray("America/New_York"));
        // Kept for the Region in the settings file, read again by a new window.
        TidesController again(prompt, ini);
        QVERIFY(again.open(site, QDate(2026, 8, 15)));
        QCOMPARE(again.plan().zone().zone.id(), QByteArray("America/New_York"));
        QVERIFY(c.setRegionZone(QString()));
        QCOMPARE(c.plan().zone().from, ZoneChoice::From::Station);
    }

    void unitsAndLines()
    {
        if (!db_)
            QSKIP(qPrintable(dbProblem_));
        QTemporaryDir dir;
        const QString ini = dir.filePath(QStringLiteral("KELPO.INI"));
        test::ScriptedPrompt prompt;
        TidesController c(prompt, ini);
        SiteLocation site;
        site.id = 4;
        site.name = QStringLiteral("Boston Light");
        site.latitude = 42.33;
        site.longitude = -70.89;
        QVERIFY(c.open(site, QDate(2026, 8, 15)));
        QCOMPARE(c.heightText(1.0), QStringLiteral("3.3 ft"));
        c.setMetres(true);
        QCOMPARE(c.heightText(1.0), QStringLiteral("1.00 m"));
        TidesController again(prompt, ini);
        QVERIFY(again.metres());
        const QString text = c.dayLines().join(QLatin1Char('\n'));
        QVERIFY(text.contains(QLatin1String("High water")));
        QVERIFY(text.contains(QLatin1String("Sunrise")));
        QVERIFY(text.contains(QLatin1String("Major period")));
        QVERIFY(text.contains(QLatin1String("not for navigation")));
    }
};

QTEST_GUILESS_MAIN(TestAlmanac)
#include "tst_almanac.moc"

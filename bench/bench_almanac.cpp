// Times the almanac: a year of high and low waters for one station (at most
// 100 ms), the nearest stations to a position among all the harmonic file's
// stations (at most 5 ms), and, for information, reading the file and a
// whole day of a site (tides, sun, moon and solunar periods).
//   bench_almanac [harmonics.tcd]
#include "almanac/almanac_day.h"
#include "almanac/tide_database.h"
#include "almanac/tide_prediction.h"

#include <QCoreApplication>
#include <QRandomGenerator>
#include <QTimeZone>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <vector>

using namespace kelpo::almanac;

namespace {

// The best of `runs` timings of f, in milliseconds.
double best(int runs, const std::function<void()> &f)
{
    double b = 1e300;
    for (int i = 0; i < runs; ++i) {
        const auto t0 = std::chrono::steady_clock::now();
        f();
        const auto t1 = std::chrono::steady_clock::now();
        b = std::min(b, std::chrono::duration<double, std::milli>(t1 - t0).count());
    }
    return b;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QString path = argc > 1 ? QString::fromLocal8Bit(argv[1]) : DefaultTideFile();
    int failures = 0;

    std::shared_ptr<const TideDatabase> db;
    QString problem;
    const double loadMs = best(1, [&] { db = TideDatabase::load(path, problem); });
    if (!db) {
        std::printf("%s\n", qPrintable(problem));
        return 1;
    }
    std::printf("reading %s: %zu tide stations in %.1f ms\n", qPrintable(path), db->stations().size(), loadMs);

    const QDateTime from(QDate(2026, 1, 1), QTime(0, 0), QTimeZone::utc());
    const QDateTime to(QDate(2027, 1, 1), QTime(0, 0), QTimeZone::utc());
    for (const char *id : {"8443970", "8729840", "8535805"}) {
        const TideStation *s = db->find(QString::fromLatin1(id));
        if (!s)
            continue;
        size_t n = 0;
        const double ms = best(5, [&] {
            const TidePredictor p(*db, *s);
            n = p.events(from, to).size();
        });
        const bool ok = ms <= 100;
        failures += ok ? 0 : 1;
        std::printf("a year of high and low waters, %s (%s, %zu terms): %zu waters in %.1f ms (goal 100 ms) %s\n",
                    qPrintable(s->name), s->reference ? "reference" : "subordinate",
                    db->stations()[size_t(s->reference ? s->index : s->referenceIndex)].terms.size(), n, ms,
                    ok ? "ok" : "TOO SLOW");
    }

    // The nearest ten stations to positions all over the coasts and oceans.
    std::vector<std::pair<double, double>> where;
    QRandomGenerator rng(7);
    for (int i = 0; i < 1000; ++i)
        where.emplace_back(rng.bounded(140.0) - 70, rng.bounded(360.0) - 180);
    double sum = 0;
    const double total = best(3, [&] {
        for (const auto &[lat, lon] : where)
            sum += db->nearest(lat, lon, 10).front().distanceNm;
    });
    const double each = total / double(where.size());
    failures += each <= 5 ? 0 : 1;
    std::printf("nearest stations among %zu: %.3f ms a lookup (goal 5 ms) %s\n", db->stations().size(), each,
                each <= 5 ? "ok" : "TOO SLOW");

    const TideStation *boston = db->find(QStringLiteral("8443970"));
    const QTimeZone zone("America/New_York");
    const double dayMs = best(5, [&] {
        const TidePredictor p(*db, *boston);
        const AlmanacDay d = ComputeDay({42.35, -71.05}, QDate(2026, 8, 15), zone, &p);
        sum += double(d.tides.size());
    });
    std::printf("a day of a site (tides, curve, sun, moon, solunar): %.1f ms\n", dayMs);
    return failures == 0 && sum > 0 ? 0 : 1;
}

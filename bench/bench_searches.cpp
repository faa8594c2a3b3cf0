// Times the contents searches. On a generated Book of 1,000,000 sites: the
// radius search of 2 miles, the area search of a 20-minute box and the heading
// search of a 30-mile track with a 2-mile corridor, each against a full val()
// scan of the same Book in the same run. On 100,000 sites: the word search over
// "All Fields" with *reef* beside SQLite's own LIKE scan of the same fields, and
// filling the page-1 lists.
//   bench_searches [sites] [word-search sites]
#include "book_generator.h"

#include "book/book_file.h"
#include "book/position_index.h"
#include "geo/arc_minutes.h"
#include "geo/position.h"
#include "notebook/searches.h"
#include "platform/folders.h"
#include "platform/number_text.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <random>
#include <vector>

using namespace kelpo;

namespace {

// Search points with proper minutes inside the generated Book's spread of positions.
struct Point {
    QString lat, lon;
};
std::vector<Point> points(int n)
{
    std::mt19937 rng(7);
    std::vector<Point> out;
    for (int i = 0; i < n; ++i) {
        const int latDeg = 25 + int(rng() % 9), lonDeg = 76 + int(rng() % 12);
        const double latMin = 5 + (rng() % 500) / 10.0, lonMin = 5 + (rng() % 500) / 10.0;
        out.push_back({NumberText(latDeg * 100 + latMin), NumberText(lonDeg * 100 + lonMin)});
    }
    return out;
}

QString moved(const QString &position, int minutes)
{
    return NumberText(minutes >= 0 ? geo::AddArcMinutes(position, std::int16_t(minutes))
                                   : geo::SubtractArcMinutes(position, std::int16_t(-minutes)));
}

qint64 loadCount(Database &db, const RangeSearchResult &r)
{
    return r.found ? RecordSet::load(db, r.selection).count() : 0;
}

qint64 valScan(Database &db, const QString &n, const QString &s, const QString &w, const QString &e)
{
    const double a = geo::PositionValue(n), b = geo::PositionValue(s), c = geo::PositionValue(w),
                 d = geo::PositionValue(e);
    Statement st =
        db.prepare("SELECT Records.ID FROM Records WHERE Records.LAT IS NOT NULL AND Records.LON IS NOT NULL "
                   "AND val(Records.LAT) BETWEEN ? AND ? AND val(Records.LON) BETWEEN ? AND ?");
    st.bindAll({std::min(a, b), std::max(a, b), std::min(c, d), std::max(c, d)});
    qint64 count = 0;
    while (st.step())
        ++count;
    return count;
}

QString generate(const QTemporaryDir &dir, const QString &name, int sites)
{
    const QString path = dir.filePath(name);
    QElapsedTimer gen;
    gen.start();
    bench::GenerateBook(inFolder(QCoreApplication::applicationDirPath() + "/../bin", book::kTemplateFile), path, sites,
                        20);
    std::printf("generated %d sites in %.0f ms\n", sites, double(gen.elapsed()));
    return path;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int sites = argc > 1 ? std::atoi(argv[1]) : 1000000;
    const int wordSites = argc > 2 ? std::atoi(argv[2]) : 100000;
    QTemporaryDir dir;

    {
        const QString path = generate(dir, "GEO.MDB", sites);
        auto db = Database::open(path);
        QElapsedTimer t;
        t.start();
        PreparePositionIndex(*db);
        std::printf("first open: numeric copy of %d positions made in %.0f ms\n", sites, double(t.elapsed()));
        db.reset();
        db = Database::open(path);
        t.restart();
        PreparePositionIndex(*db);
        std::printf("later open: copy checked in %.0f ms\n", double(t.elapsed()));

        const auto pts = points(21);
        // Each search alone (the sites found and their number), then with the "Range" tab's list of sites loaded.
        auto radiusAt = [&](int i) { return radiusSearch(*db, pts[i].lat, pts[i].lon, "2"); };
        auto areaAt = [&](int i) {
            const Point &p = pts[i];
            return areaSearch(*db, moved(p.lat, 10), moved(p.lat, -10), moved(p.lon, 10), moved(p.lon, -10));
        };
        auto headingAt = [&](int i) {
            const Point &p = pts[i];
            return headingSearch(*db, p.lat, p.lon, moved(p.lat, 18), moved(p.lon, -24), "2");
        };
        struct Figure {
            const char *name;
            double search, loaded;
            qint64 found;
        };
        std::vector<Figure> figures;
        auto measure = [&](const char *name, auto &&search) {
            qint64 found = 0;
            const double alone = bench::MedianMs(21, [&](int i) { found += search(i).count; });
            const double loaded = bench::MedianMs(21, [&](int i) { loadCount(*db, search(i)); });
            figures.push_back({name, alone, loaded, found / 21});
            std::printf("%s: %.3f ms, with the Range tab loaded %.3f ms (%lld sites on average)\n", name, alone, loaded,
                        static_cast<long long>(found / 21));
        };
        measure("radius search, 2 miles", radiusAt);
        measure("area search, 20-minute box", areaAt);
        measure("heading search, 30-mile track, 2-mile corridor", headingAt);

        // The same boxes read by val() on every site's texts.
        qint64 mismatches = 0;
        const double scan = bench::MedianMs(5, [&](int i) {
            const Point &p = pts[i];
            const QString n = moved(p.lat, 10), s = moved(p.lat, -10), w = moved(p.lon, 10), e = moved(p.lon, -10);
            const qint64 scanned = valScan(*db, n, s, w, e);
            mismatches += scanned != areaSearch(*db, n, s, w, e).count;
        });
        std::printf("full val() scan of the same box: %.1f ms (index and scan disagree on %lld boxes)\n", scan,
                    static_cast<long long>(mismatches));
        for (const Figure &f : figures)
            std::printf("%s: %.0fx faster than the scan (%.0fx with the tab loaded)\n", f.name, scan / f.search,
                        scan / f.loaded);
    }

    {
        const QString path = generate(dir, "WORDS.MDB", wordSites);
        auto db = Database::open(path);
        PreparePositionIndex(*db);
        FieldChecks all{};
        all[0] = true;
        size_t names = 0;
        const double word = bench::MedianMs(7, [&](int) { names = wordSearch(*db, "*reef*", all).ids.size(); });
        std::printf("word search, All Fields, *reef* (%zu sites found): %.1f ms\n", names, word);

        // SQLite's own LIKE over the same fields, on a plain connection (a word
        // that is no number is not compared with the numeric fields).
        sqlite3 *plain = nullptr;
        sqlite3_open_v2(QFile::encodeName(path).constData(), &plain, SQLITE_OPEN_READONLY, nullptr);
        const char *sql = "SELECT Name, ID FROM Records WHERE Area LIKE '%reef%' OR Category LIKE '%reef%' OR SubCat "
                          "LIKE '%reef%' OR "
                          "SiteType LIKE '%reef%' OR LAT LIKE '%reef%' OR LON LIKE '%reef%' OR Name LIKE '%reef%' "
                          "OR Description LIKE '%reef%' OR \"From\" LIKE '%reef%' OR Source LIKE '%reef%' "
                          "OR GRI LIKE '%reef%' OR Chart LIKE '%reef%' OR Notes LIKE '%reef%' ORDER BY +Name";
        size_t plainRows = 0;
        const double own = bench::MedianMs(7, [&](int) {
            sqlite3_stmt *st = nullptr;
            sqlite3_prepare_v2(plain, sql, -1, &st, nullptr);
            plainRows = 0;
            while (sqlite3_step(st) == SQLITE_ROW)
                ++plainRows;
            sqlite3_finalize(st);
        });
        sqlite3_close(plain);
        std::printf("SQLite's own LIKE scan of the same fields (%zu sites): %.1f ms\n", plainRows, own);

        // Page 1: the Region list, then a Region, an Area, a Rating and a Site Type chosen in turn.
        const double lists = bench::MedianMs(7, [&](int i) {
            const RegionListFill fill = regionListFill(*db, {});
            TocSelection items{fill.items.value(i % fill.items.size()), {}, {}, {}};
            TocSelection sel;
            for (int k = 0; k < 4; ++k) {
                const ListChoice c = listChoice(*db, k, items, sel);
                if (k < 3)
                    items[size_t(k + 1)] = c.nextItems.value(0);
            }
        });
        std::printf("filling the page-1 lists (Regions, then one choice in each list): %.1f ms\n", lists);
    }
    return 0;
}

#include "book_generator.h"

#include "book/book_file.h"
#include "platform/database.h"

#include <QFile>

#include <cstdio>
#include <cmath>
#include <random>
#include <unistd.h>

namespace kelpo::bench {

void GenerateBook(const QString &templatePath, const QString &path, int sites, int regions, unsigned seed)
{
    QFile::remove(path);
    book::CopyFileWhole(templatePath, path);
    auto db = Database::open(path);
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> lat(2400, 3500), lon(7500, 9000), td(12000, 62000), depth(10, 200);
    static const char *kinds[] = {"Wreck", "Reef", "Ledge", "Artificial Reef", "Fish/Dive"};
    static const char *words[] = {"North", "South", "Deep", "Shoal", "Old", "Big", "Barge", "Tug", "Rock", "Hump"};
    Transaction tx(*db);
    for (int r = 0; r < regions; ++r) {
        db->execute("INSERT INTO Area (Area) VALUES (?)",
                    {QStringLiteral("Region %1").arg(r + 1, 2, 10, QLatin1Char('0'))});
        db->execute(
            "INSERT INTO Categories (Category, Area) VALUES (?, ?)",
            {QStringLiteral("Area %1").arg(r + 1), QStringLiteral("Region %1").arg(r + 1, 2, 10, QLatin1Char('0'))});
    }
    Statement insert = db->prepare("INSERT INTO Records (Name, Area, Category, SiteType, TD1, TD2, GRI, LAT, L1, LON, "
                                   "L2, Depth, DepthType, Notes, Sym1) "
                                   "VALUES (?, ?, ?, ?, ?, ?, '7980-W-X', ?, 'N', ?, 'W', ?, 'Feet', ?, ?)");
    for (int i = 0; i < sites; ++i) {
        const int r = int(rng() % unsigned(regions));
        const QString name = QStringLiteral("%1 %2 %3")
                                 .arg(QLatin1String(words[rng() % 10]), QLatin1String(kinds[rng() % 5]))
                                 .arg(i + 1);
        insert.reset();
        insert.bindAll({name, QStringLiteral("Region %1").arg(r + 1, 2, 10, QLatin1Char('0')),
                        QStringLiteral("Area %1").arg(r + 1), QLatin1String(kinds[rng() % 5]),
                        std::round(td(rng) * 10) / 10, std::round(td(rng) * 10) / 10,
                        QString::number(std::round(lat(rng) * 1000) / 1000, 'f', 3),
                        QString::number(std::round(lon(rng) * 1000) / 1000, 'f', 3), std::round(depth(rng)),
                        (i % 7 == 0) ? QVariant(QStringLiteral("Good reef fishing; watch the current.")) : QVariant(),
                        int(rng() % 20)});
        insert.run();
    }
    tx.commit();
}

long long ResidentBytes()
{
    long pages = 0, resident = 0;
    if (FILE *f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(f);
    }
    return resident * sysconf(_SC_PAGESIZE);
}

} // namespace kelpo::bench

// Times the notebook on a generated Book of 100,000 sites in 20 Regions:
// opening a Region tab with its first site, moving to its last site and
// Goto Site #, and the memory of the open view.
//   bench_notebook [sites] [regions]
#include "book_generator.h"

#include "book/book_file.h"
#include "book/position_index.h"
#include "notebook/notebook_controller.h"
#include "notebook/searches.h"
#include "platform/folders.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace kelpo;

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int sites = argc > 1 ? std::atoi(argv[1]) : 100000;
    const int regions = argc > 2 ? std::atoi(argv[2]) : 20;
    QTemporaryDir dir;
    const QString path = dir.filePath("BENCH.MDB");
    QElapsedTimer gen;
    gen.start();
    bench::GenerateBook(inFolder(QCoreApplication::applicationDirPath() + "/../bin", book::kTemplateFile), path, sites,
                        regions);
    std::printf("generated %d sites in %d Regions in %.0f ms\n", sites, regions, double(gen.elapsed()));

    const std::unique_ptr<Database> db = Database::open(path);
    // What the program does when it opens a Book: the indexes the tabs are read through.
    PreparePositionIndex(*db);
    bench::QuietContext quiet;
    NotebookController nb(quiet.with(*db));
    nb.activate();
    const long long before = bench::ResidentBytes();

    // Each run opens a different Region tab from the table of contents and reads its first site.
    const double open = bench::MedianMs(9, [&](int i) {
        nb.ReturnToToc();
        nb.SelectTab(i % 5);
        ReadSite(*db, nb.pages().currentId());
    });
    const long long after = bench::ResidentBytes();
    const double last = bench::MedianMs(9, [&](int) {
        nb.FirstSite();
        nb.LastSite();
        ReadSite(*db, nb.pages().currentId());
    });
    const qint64 maxId = db->scalar("SELECT max(ID) FROM Records").toLongLong();
    const double gotoSite = bench::MedianMs(9, [&](int i) {
        nb.turnToSite(1 + (maxId * (i + 1)) / 11);
        ReadSite(*db, nb.pages().currentId());
    });
    std::printf("open a Region tab and show its first site (%d sites): %.2f ms\n", nb.pages().count(), open);
    std::printf("move to the last site: %.2f ms\n", last);
    std::printf("Goto Site #: %.2f ms\n", gotoSite);
    std::printf("memory of the open view: %.2f MB\n", double(std::max(0LL, after - before)) / (1024.0 * 1024.0));
    return 0;
}

// Times making coastline files from the installed GSHHG shorelines, for the
// boxes of the sample Book's Regions at every installed resolution: the
// shorelines read and clipped (in the child process, as the program does)
// and the .cst file written; beside it the same reading in this process, for
// what the child process costs. Each figure is the best of three runs.
//   bench_shorelines
#include "plot/cst_writer.h"
#include "plot/gshhg.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

using namespace kelpo::plot;

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const struct {
        const char *name;
        ShorelineBox box;
    } boxes[] = {
        {"Sample (SAMPLE.CST)", {36.5, 24.0, 88.0, 75.0}},
        {"Florida", {31.5, 24.0, 88.0, 79.5}},
        {"Carolinas", {36.5, 32.5, 80.0, 75.0}},
        {"Florida Keys", {25.5, 24.3, 82.2, 80.0}},
    };
    QTemporaryDir dir;
    const QString output = dir.filePath(QStringLiteral("BENCH.CST"));
    std::printf("%-20s %-13s %10s %10s %12s %10s\n", "box", "resolution", "points", "read ms", "write ms", "file KB");
    for (ShorelineResolution r : InstalledShorelineResolutions()) {
        const QString file = ShorelineFile(DefaultShorelineFolder(), r);
        for (const auto &b : boxes) {
            double readBest = 1e30;
            double writeBest = 1e30;
            double inProcessBest = 1e30;
            size_t points = 0;
            for (int run = 0; run < 3; ++run) {
                QElapsedTimer timer;
                timer.start();
                const ShorelineExtract got = ExtractShorelines(file, b.box);
                readBest = std::min(readBest, timer.nsecsElapsed() / 1e6);
                if (!got.error.isEmpty()) {
                    std::fprintf(stderr, "%s\n", qPrintable(got.error));
                    return 1;
                }
                points = got.pointCount();
                timer.restart();
                ExtractShorelinesInProcess(file, b.box);
                inProcessBest = std::min(inProcessBest, timer.nsecsElapsed() / 1e6);
                timer.restart();
                const QString failed = WriteCoastlineFile(output, QStringLiteral("bench"), got.pieces);
                writeBest = std::min(writeBest, timer.nsecsElapsed() / 1e6);
                if (!failed.isEmpty()) {
                    std::fprintf(stderr, "%s\n", qPrintable(failed));
                    return 1;
                }
            }
            std::printf("%-20s %-13s %8zu %9.1f %14.1f %9.1f %8lld\n", b.name, qPrintable(ShorelineResolutionName(r)),
                        points, readBest, inProcessBest, writeBest, QFileInfo(output).size() / 1024);
        }
    }
    return 0;
}

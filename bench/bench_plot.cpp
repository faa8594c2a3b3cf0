// Times the chart: a coastline file of 1,000,000 points read (at most 0.5 s),
// and a full redraw of the chart at 1600 x 1000 with that coastline and
// 10,000 sites in view (at most 50 ms), on an image as the screen gets it.
// The redraw is also timed with the worst case of a coastline, without one,
// and with the centre moving (the range rings' outlines worked out again).
//   bench_plot [points] [sites]
#include "book_generator.h"

#include "platform/wait.h"
#include "plot/chart_painter.h"
#include "plot/coastline.h"

#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <ctime>
#include <vector>
#include <cstdio>
#include <cstdlib>

using namespace kelpo;
using namespace kelpo::plot;

int main(int argc, char **argv)
{
    std::vector<char *> words(argv, argv + argc);
    char platform[] = "-platform";
    char offscreen[] = "offscreen";
    words.insert(words.begin() + 1, {platform, offscreen});
    int count = int(words.size());
    words.push_back(nullptr);
    QGuiApplication app(count, words.data());
    const int points = argc > 1 ? std::atoi(argv[1]) : 1000000;
    const int sites = argc > 2 ? std::atoi(argv[2]) : 10000;
    int failures = 0;

    // Two shores of a million points in 200 stretches of 5,000:
    //  - a real shore's: points about 80 m apart (GSHHG's full resolution is of
    //    that order), the stretches spread over 6 by 4 degrees around the
    //    chart's centre, so about a quarter of the shore is in the view and
    //    the rest is cut away, as when a large coastline file is loaded;
    //  - the worst case: one scribble of 1.1 km steps kept inside 4 by 3
    //    degrees, nearly all of it in the view and each step a few pixels
    //    long, a million separate pieces of line to draw. No real file is like
    //    it; its figure is given, not judged.
    QTemporaryDir dir;
    auto writeShore = [&](const QString &name, bool worst) {
        const QString path = dir.filePath(name);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            std::exit(2);
        QByteArray text = "Bench coast\r\n" + QByteArray::number(points) + "\r\n";
        QRandomGenerator random(7);
        double lat = 26.5, lon = 82.0;
        char line[64];
        for (int i = 0; i < points; ++i) {
            if (i % 5000 == 4999) {
                text += "\r\n";
                if (!worst) {
                    lat = 24.5 + random.generateDouble() * 4;
                    lon = 79.0 + random.generateDouble() * 6;
                }
                continue;
            }
            const double step = worst ? 0.01 : 0.001;
            lat = std::clamp(lat + (random.generateDouble() - 0.5) * step, 24.0, 29.0);
            lon = std::clamp(lon + (random.generateDouble() - 0.5) * step, 78.0, 86.0);
            if (worst) {
                lat = std::clamp(lat, 25.0, 28.0);
                lon = std::clamp(lon, 80.0, 84.0);
            }
            std::snprintf(line, sizeof line, "    %08.5f-%09.5f\r\n", lat, lon);
            text += line;
        }
        file.write(text);
        return path;
    };
    const QString path = writeShore(QStringLiteral("BENCH.CST"), false);
    const QString worstPath = writeShore(QStringLiteral("WORST.CST"), true);

    Coastline coast;
    const double loadMs = bench::MedianMs(3, [&](int) {
        QuietWait wait;
        coast = ReadCoastlineFile(path, wait);
    });
    std::printf("coastline file of %d points (%.1f MB): read in %.0f ms (median of 3), %lld entries\n", points,
                double(QFile(path).size()) / 1e6, loadMs, static_cast<long long>(coast.entries()));
    if (loadMs > 500) {
        std::printf("FAIL: reading took more than 0.5 s\n");
        ++failures;
    }

    ChartModel model;
    model.centre = {8200, 2630};
    model.height = model.width * 1000 / 1600;
    QRandomGenerator random(11);
    for (int i = 0; i < sites; ++i) {
        const double lon = 8200 + (random.generateDouble() - 0.5) * 280; // 80 40 to 83 20
        const double lat = 2630 + (random.generateDouble() - 0.5) * 170;
        model.sites.emplace_back(std::floor(lon / 100) * 100 + std::fmod(lon, 100) * 0.6,
                                 std::floor(lat / 100) * 100 + std::fmod(lat, 100) * 0.6, i + 1);
    }
    std::printf("%zu of %d sites drawn\n", model.drawnSites().size(), sites);
    QImage image(1600, 1000, QImage::Format_ARGB32_Premultiplied);
    // The processor time is given beside the time on the clock: on a shared
    // machine the clock also counts the moments another guest had the processor.
    auto redraw = [&](const Coastline &shore, double &processorMs) {
        std::vector<double> cpu;
        const double ms = bench::MedianMs(11, [&](int) {
            timespec from{}, to{};
            clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &from);
            QPainter painter(&image);
            PaintChart(painter, QRectF(0, 0, 1600, 1000), model, &shore);
            painter.end();
            clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &to);
            cpu.push_back(double(to.tv_sec - from.tv_sec) * 1e3 + double(to.tv_nsec - from.tv_nsec) / 1e6);
        });
        std::sort(cpu.begin(), cpu.end());
        processorMs = cpu[cpu.size() / 2];
        return ms;
    };
    double cpuMs = 0;
    const double drawMs = redraw(coast, cpuMs);
    std::printf("full redraw at 1600 x 1000 with the shore and %d sites: %.1f ms (median of 11; processor time "
                "%.1f ms)\n",
                sites, drawMs, cpuMs);
    image.save(dir.filePath(QStringLiteral("chart.png")));
    if (drawMs > 50) {
        std::printf("FAIL: the redraw took more than 50 ms\n");
        ++failures;
    }
    {
        QuietWait wait;
        const Coastline worst = ReadCoastlineFile(worstPath, wait);
        const double worstMs = redraw(worst, cpuMs);
        std::printf("the same with the worst case's million points in the view: %.1f ms (processor time %.1f ms)\n",
                    worstMs, cpuMs);
    }
    {
        const double bareMs = redraw(Coastline(), cpuMs);
        std::printf("the same without a coastline: %.1f ms (processor time %.1f ms)\n", bareMs, cpuMs);
    }
    {
        // Dragging north or south moves the centre's latitude, and the rings'
        // true-distance outlines are worked out again for each picture.
        const double moved = bench::MedianMs(11, [&](int i) {
            model.centre.lat = 2630 + 0.1 * (i + 1);
            QPainter painter(&image);
            PaintChart(painter, QRectF(0, 0, 1600, 1000), model, &coast);
        });
        std::printf("the same with the centre moved north for each redraw (%zu rings worked out again): %.1f ms\n",
                    model.ringRadii().size(), moved);
    }
    return failures == 0 ? 0 : 1;
}

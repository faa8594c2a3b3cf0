// Times the chart: a coastline file of 1,000,000 points read (at most 0.5 s),
// and a full redraw of the chart at 1600 x 1000 with that coastline and
// 10,000 sites in view (at most 50 ms), on an image as the screen gets it.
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

#include <cmath>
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

    // A ragged shore wandering over a box of 4 by 3 degrees around 26 30 N 82 00 W,
    // most of it inside the view, broken into pieces now and then.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("BENCH.CST"));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            return 2;
        QByteArray text = "Bench coast\r\n" + QByteArray::number(points) + "\r\n";
        QRandomGenerator random(7);
        double lat = 26.5, lon = 82.0;
        char line[64];
        for (int i = 0; i < points; ++i) {
            if (i % 5000 == 4999) {
                text += "\r\n";
                continue;
            }
            lat = std::clamp(lat + (random.generateDouble() - 0.5) * 0.01, 25.0, 28.0);
            lon = std::clamp(lon + (random.generateDouble() - 0.5) * 0.01, 80.0, 84.0);
            std::snprintf(line, sizeof line, "    %08.5f-%09.5f\r\n", lat, lon);
            text += line;
        }
        file.write(text);
    }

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
    const double drawMs = bench::MedianMs(5, [&](int) {
        QPainter painter(&image);
        PaintChart(painter, QRectF(0, 0, 1600, 1000), model, &coast);
    });
    std::printf("full redraw at 1600 x 1000 with the coastline and %d sites: %.1f ms (median of 5)\n", sites, drawMs);
    image.save(dir.filePath(QStringLiteral("chart.png")));
    if (drawMs > 50) {
        std::printf("FAIL: the redraw took more than 50 ms\n");
        ++failures;
    }
    return failures == 0 ? 0 : 1;
}

// Times the Notebook Sites report over generated Books of 50,000 and 100,000
// sites (by default): the report read and laid out (the model), and the model
// written as a PDF file. Building the model must stay linear in the sites and
// take at most 10 s for 100,000 sites.
//   bench_reports [sites] (the Book of half as many is timed too)
#include "book_generator.h"

#include "book/book_file.h"
#include "platform/folders.h"
#include "reports/report_render.h"
#include "reports/reports.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>

using namespace kelpo;

int main(int argc, char **argv)
{
    // The report font is measured and drawn without a display.
    std::vector<char *> words(argv, argv + argc);
    char platform[] = "-platform";
    char offscreen[] = "offscreen";
    words.insert(words.begin() + 1, {platform, offscreen});
    int count = int(words.size());
    words.push_back(nullptr);
    QGuiApplication app(count, words.data());
    const int sites = argc > 1 ? std::atoi(argv[1]) : 100000;
    const int runs = 3;
    QTemporaryDir dir;
    const QString templatePath = inFolder(QCoreApplication::applicationDirPath() + "/../bin", book::kTemplateFile);
    int failures = 0;
    double modelMs[2] = {0, 0};
    for (int half = 1; half >= 0; --half) {
        const int n = half ? sites / 2 : sites;
        const QString path = dir.filePath(QStringLiteral("SITES%1.MDB").arg(n));
        bench::GenerateBook(templatePath, path, n, 20);
        auto db = Database::open(path, Database::Mode::ReadOnly);
        ReportSetup setup;
        setup.bookPath = path;
        ReportModel model;
        QuietWait wait;
        const double build = bench::MedianMs(runs, [&](int) {
            model = BuildReport(*db, {ReportKind::NotebookSites, 0, {}, {}}, setup, wait);
        });
        modelMs[half] = build;
        const QString pdf = dir.filePath(QStringLiteral("sites%1.pdf").arg(n));
        QElapsedTimer t;
        t.start();
        const QString wrong = WriteReportPdf(model, pdf);
        const double write = double(t.nsecsElapsed()) / 1e6;
        if (!wrong.isEmpty()) {
            std::printf("PDF failed: %s\n", qPrintable(wrong));
            ++failures;
        }
        std::printf("Notebook Sites, %d sites: model %.0f ms (median of %d), %zu pages; PDF %.0f ms, %.1f MB\n", n,
                    build, runs, model.pages.size(), write, double(QFileInfo(pdf).size()) / 1e6);
    }
    const double ratio = modelMs[0] / modelMs[1];
    std::printf("double the sites: %.2f times the model time (linear: about 2)\n", ratio);
    if (modelMs[0] > 10000) {
        std::printf("FAIL: the model of %d sites took more than 10 s\n", sites);
        ++failures;
    }
    if (ratio > 2.6) {
        std::printf("FAIL: the model time grows faster than the sites\n");
        ++failures;
    }
    return failures == 0 ? 0 : 1;
}

#pragma once

#include <QElapsedTimer>
#include <QString>

#include <algorithm>
#include <vector>

namespace kelpo::bench {

// Makes a Book at `path` from the template with `sites` sites spread over
// `regions` Regions: names, positions with hemisphere letters, TDs, depths and
// notes that look like a real Book's. The same seed gives the same Book.
void GenerateBook(const QString &templatePath, const QString &path, int sites, int regions, unsigned seed = 7);

// Resident memory of this process in bytes.
long long ResidentBytes();

// The median time in milliseconds of `runs` calls of f(run).
template <typename F>
double MedianMs(int runs, F &&f)
{
    std::vector<double> t;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        f(i);
        t.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    std::sort(t.begin(), t.end());
    return t[t.size() / 2];
}

} // namespace kelpo::bench

#pragma once

#include "platform/context.h"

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
template <typename F> double MedianMs(int runs, F &&f)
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

// What the benchmarks hand the flows they time: a prompt that shows nothing
// and takes the cautious answer, a wait window that shows nothing, default
// settings; with the Book open and the AddMode flag for the notebook's flows.
class QuietPrompt final : public Prompt {
  public:
    void beep() override {}
    Answer message(const QString &, const QString &, Icon, Buttons buttons) override
    {
        return buttons == Buttons::YesNo || buttons == Buttons::YesNoDefaultNo ? Answer::No : Answer::Ok;
    }
    QString input(const QString &, const QString &, const QString &) override { return {}; }
    QString openFile(const QString &, const QString &, const QString &) override { return {}; }
    QString saveFile(const QString &, const QString &, const QString &) override { return {}; }

  private:
    void setBusy(bool) override {}
};

struct QuietContext {
    QuietPrompt prompt;
    QuietWait wait;
    Settings settings;
    bool addMode = false;
    Context context() { return {prompt, wait, settings}; }
    BookContext with(Database &book) { return {context(), book, addMode}; }
};

} // namespace kelpo::bench

// Times a grouping Modify across a generated Book: every site of a Region of
// 100,000 sites moved to another Region in one confirmed transaction.
//   bench_grouping [sites]
#include "book_generator.h"

#include "book/book_file.h"
#include "notebook/grouping_maintenance.h"
#include "platform/context.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <cstdio>

using namespace kelpo;

namespace {
// Confirms every question, as a user pressing Yes and OK would.
class ConfirmingPrompt final : public Prompt {
  public:
    void beep() override {}
    Answer message(const QString &, const QString &, Icon, Buttons buttons) override
    {
        return buttons == Buttons::YesNo ? Answer::Yes : Answer::Ok;
    }
    QString input(const QString &, const QString &, const QString &) override { return {}; }
    QString openFile(const QString &, const QString &, const QString &) override { return {}; }
    QString saveFile(const QString &, const QString &, const QString &) override { return {}; }

  private:
    void setBusy(bool) override {}
};
} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int sites = argc > 1 ? std::atoi(argv[1]) : 100000;
    QTemporaryDir dir;
    const QString path = dir.filePath("BENCH.MDB");
    bench::GenerateBook(QCoreApplication::applicationDirPath() + "/../bin/" + book::kTemplateFile, path, sites, 1);
    const std::unique_ptr<Database> db = Database::open(path);
    ConfirmingPrompt confirm;
    QuietWait quiet;
    Settings settings;
    bool addMode = false;
    const BookContext context{{confirm, quiet, settings}, *db, addMode};

    GroupingMaintenance gm(context);
    gm.modifyPressed();
    gm.pickRegion(QStringLiteral("Region 01"));
    gm.modifyPressed();
    gm.typeRegion(QStringLiteral("Region 99"));
    QElapsedTimer timer;
    timer.start();
    gm.addPressed();
    const double ms = timer.nsecsElapsed() / 1e6;
    const int moved = db->scalar("SELECT count(*) FROM Records WHERE Area = 'Region 99'").toInt();
    std::printf("Modify of %d sites (Region 01 to Region 99): %.0f ms\n", moved, ms);
    return moved == sites ? 0 : 1;
}

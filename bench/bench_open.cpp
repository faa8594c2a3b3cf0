// Times opening a large Book and answering from the command line. On a
// generated Book of 1,000,000 sites: the first open (the position copy is
// made), later opens of the unchanged Book, the notebook window's open on the
// offscreen platform until its tabs and contents are shown, kelpo-cli radius
// searches (wall time of the whole process) on the Book as the program left
// it and after another tool changed sites, and the memory kelpo-cli holds while
// it lists every site and an All Fields word search.
//   bench_open [sites]
#include "book_generator.h"

#include "book/book_file.h"
#include "book/book_session.h"
#include "notebook/notebook_controller.h"
#include "notebook/notebook_window.h"
#include "notebook/searches.h"
#include "platform/folders.h"
#include "platform/prompt.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

using namespace kelpo;

namespace {

// Runs kelpo-cli with its output thrown away: the wall time in milliseconds and
// the largest resident memory of the process in megabytes.
struct CliRun {
    double ms = 0;
    double maxMb = 0;
    int status = -1;
};
CliRun runCli(const QString &cli, const QStringList &args, bool watchMemory = false)
{
    std::vector<QByteArray> words{QFile::encodeName(cli)};
    for (const QString &a : args)
        words.push_back(a.toUtf8());
    std::vector<char *> argv;
    for (QByteArray &w : words)
        argv.push_back(w.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    CliRun run;
    QElapsedTimer t;
    t.start();
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0) {
        // The peak resident memory of the program itself (not of this process,
        // which the kernel's figure for a spawned child may include).
        const QByteArray status = "/proc/" + QByteArray::number(pid) + "/status";
        int code = 0;
        if (!watchMemory)
            waitpid(pid, &code, 0);
        while (watchMemory && waitpid(pid, &code, WNOHANG) == 0) {
            if (FILE *f = std::fopen(status.constData(), "r")) {
                char line[256];
                while (std::fgets(line, sizeof line, f))
                    if (std::strncmp(line, "VmHWM:", 6) == 0)
                        run.maxMb = std::max(run.maxMb, std::atof(line + 6) / 1024.0);
                std::fclose(f);
            }
            usleep(5000);
        }
        run.ms = double(t.nsecsElapsed()) / 1e6;
        run.status = WIFEXITED(code) ? WEXITSTATUS(code) : -1;
    }
    posix_spawn_file_actions_destroy(&actions);
    return run;
}

double medianCli(const QString &cli, const QStringList &args, int runs, int *status = nullptr)
{
    int last = -1;
    const double ms = bench::MedianMs(runs, [&](int) { last = runCli(cli, args).status; });
    if (status)
        *status = last;
    return ms;
}

void plainSql(const QString &path, const char *sql)
{
    sqlite3 *db = nullptr;
    sqlite3_open(QFile::encodeName(path).constData(), &db);
    sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int sites = argc > 1 ? std::atoi(argv[1]) : 1000000;
    const QString bin = QCoreApplication::applicationDirPath() + "/../bin";
    const QString cli = inFolder(bin, "kelpo-cli");
    QTemporaryDir dir;
    const QString path = dir.filePath("LARGE.MDB");
    QElapsedTimer t;
    t.start();
    bench::GenerateBook(inFolder(bin, book::kTemplateFile), path, sites, 20);
    std::printf("generated %d sites in %.0f ms (%.0f MB)\n", sites, double(t.elapsed()),
                double(QFile(path).size()) / (1024.0 * 1024.0));

    bench::QuietContext quiet;
    const Context context = quiet.context();
    setProgramFolder(bin);
    setDataFolder(dir.path());
    BookSession session(context);
    auto open = [&] {
        if (!session.OpenBook(path)) {
            std::printf("the Book did not open\n");
            std::exit(1);
        }
    };

    // A one-shot search on a Book the program never opened reads every site's texts.
    int status = 0;
    const QStringList radius{"search", path, "radius", "--lat", "2930", "--lon", "8230", "--range", "2"};
    const double neverOpened = medianCli(cli, radius, 3, &status);
    std::printf("kelpo-cli radius search, Book never opened by the program: %.0f ms (exit %d)\n", neverOpened, status);

    t.restart();
    open();
    std::printf("first open (the position copy made): %.0f ms\n", double(t.elapsed()));
    session.CloseDatabase();

    const double later = bench::MedianMs(11, [&](int) {
        open();
        session.CloseDatabase();
    });
    std::printf("open of the unchanged Book: %.1f ms\n", later);

    const double cliRadius = medianCli(cli, radius, 11, &status);
    std::printf("kelpo-cli radius search (whole process): %.0f ms (exit %d)\n", cliRadius, status);
    const double cliHelp = medianCli(cli, {"--help"}, 11);
    std::printf("  (kelpo-cli --help alone: %.0f ms)\n", cliHelp);

    // Another tool moves, adds and deletes sites: the next searches follow them.
    plainSql(path, "UPDATE Records SET LAT = '2930.100', LON = '8230.100' WHERE ID BETWEEN 1 AND 1000;"
                   "INSERT INTO Records (Name, Area, LAT, LON) VALUES ('Plain', 'Region 01', '2930.2', '8230.2');"
                   "DELETE FROM Records WHERE ID BETWEEN 1001 AND 1100;");
    const double afterWrite = medianCli(cli, radius, 11, &status);
    std::printf("kelpo-cli radius search after another tool changed 1,101 sites: %.0f ms (exit %d)\n", afterWrite,
                status);
    t.restart();
    open();
    std::printf("open that folds those changes into the copy: %.1f ms\n", double(t.elapsed()));
    session.CloseDatabase();

    // The notebook window: from the open until its tabs and contents are on screen.
    std::vector<double> windowTimes;
    for (int i = 0; i < 5; ++i) {
        QElapsedTimer w;
        w.start();
        open();
        auto nb = std::make_unique<NotebookWindow>(context, *session.book());
        nb->resize(1024, 740);
        nb->show();
        nb->activate();
        QApplication::processEvents();
        windowTimes.push_back(double(w.nsecsElapsed()) / 1e6);
        nb.reset();
        session.CloseDatabase();
    }
    std::sort(windowTimes.begin(), windowTimes.end());
    const double window = windowTimes[windowTimes.size() / 2];
    std::printf("notebook window open with its tabs and contents: %.0f ms\n", window);

    {
        open();
        NotebookWindow nb(context, *session.book());
        nb.resize(1024, 740);
        nb.show();
        nb.activate();
        QApplication::processEvents();
        QElapsedTimer n;
        n.start();
        nb.controller().ShowTocSpread(1);
        QApplication::processEvents();
        std::printf("turning to the name list of every site: %.0f ms\n", double(n.elapsed()));
        session.CloseDatabase();
    }

    // Memory while listing: every site, and an All Fields word search.
    const CliRun all = runCli(cli, {"search", path, "list", "--region", "*"}, true);
    std::printf("kelpo-cli search list --region '*' (every site, table): %.0f ms, %.1f MB at most (exit %d)\n", all.ms,
                all.maxMb, all.status);
    const CliRun json = runCli(cli, {"search", path, "list", "--region", "*", "--format", "json"}, true);
    std::printf("the same as JSON: %.0f ms, %.1f MB at most\n", json.ms, json.maxMb);
    const CliRun word = runCli(cli, {"search", path, "word", "--word", "*reef*"}, true);
    std::printf("kelpo-cli search word --word '*reef*' (All Fields, table): %.0f ms, %.1f MB at most (exit %d)\n",
                word.ms, word.maxMb, word.status);
    return 0;
}

// The child of the kill test (tst_kill): runs one operation that replaces a
// Book file on the Books of a folder and stops itself with SIGKILL at its N-th
// step, as a crash or a killed process would stop it.
//
//   kelpo_kill_child OPERATION FOLDER N
//
// A step is every file step the operation names (platform/durable_file.h) and
// every write, truncation, sync and removal the Book engine makes (counted by
// a thin layer over its file system). N = 0 runs the operation to its end and
// prints the number of steps it took.
//
// To add an operation: give it a row in kOperations below (its name and what
// it runs in the folder), and a row in tst_kill.cpp that prepares the folder
// and names what the Book must hold after a kill.
#include "book/book_file.h"
#include "book/book_session.h"
#include "platform/durable_file.h"
#include "platform/folders.h"
#include "support/book_fixture.h"
#include "utilities/book_maintenance.h"
#include "utilities/book_utilities.h"
#include "utilities/import_sites.h"

#include <QCoreApplication>
#include <QDir>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <string>

#include <sqlite3.h>

using namespace kelpo;

namespace {

long long gSteps = 0;
long long gKillAt = 0;

void step()
{
    if (++gSteps == gKillAt)
        std::raise(SIGKILL);
}

// ---- The engine's file system, counted ----

sqlite3_vfs *gReal = nullptr;
sqlite3_vfs gCounting;
sqlite3_io_methods gMethods;

struct CountedFile {
    sqlite3_file base;
    sqlite3_file *real;
};

sqlite3_file *real(sqlite3_file *f) { return reinterpret_cast<CountedFile *>(f)->real; }

int xClose(sqlite3_file *f)
{
    const int rc = real(f)->pMethods->xClose(real(f));
    return rc;
}
int xRead(sqlite3_file *f, void *b, int n, sqlite3_int64 o) { return real(f)->pMethods->xRead(real(f), b, n, o); }
int xWrite(sqlite3_file *f, const void *b, int n, sqlite3_int64 o)
{
    step();
    return real(f)->pMethods->xWrite(real(f), b, n, o);
}
int xTruncate(sqlite3_file *f, sqlite3_int64 size)
{
    step();
    return real(f)->pMethods->xTruncate(real(f), size);
}
int xSync(sqlite3_file *f, int flags)
{
    step();
    return real(f)->pMethods->xSync(real(f), flags);
}
int xFileSize(sqlite3_file *f, sqlite3_int64 *size) { return real(f)->pMethods->xFileSize(real(f), size); }
int xLock(sqlite3_file *f, int l) { return real(f)->pMethods->xLock(real(f), l); }
int xUnlock(sqlite3_file *f, int l) { return real(f)->pMethods->xUnlock(real(f), l); }
int xCheckReservedLock(sqlite3_file *f, int *out) { return real(f)->pMethods->xCheckReservedLock(real(f), out); }
int xFileControl(sqlite3_file *f, int op, void *arg) { return real(f)->pMethods->xFileControl(real(f), op, arg); }
int xSectorSize(sqlite3_file *f) { return real(f)->pMethods->xSectorSize(real(f)); }
int xDeviceCharacteristics(sqlite3_file *f) { return real(f)->pMethods->xDeviceCharacteristics(real(f)); }
int xShmMap(sqlite3_file *f, int i, int s, int e, void volatile **p)
{
    return real(f)->pMethods->xShmMap(real(f), i, s, e, p);
}
int xShmLock(sqlite3_file *f, int o, int n, int fl) { return real(f)->pMethods->xShmLock(real(f), o, n, fl); }
void xShmBarrier(sqlite3_file *f) { real(f)->pMethods->xShmBarrier(real(f)); }
int xShmUnmap(sqlite3_file *f, int d) { return real(f)->pMethods->xShmUnmap(real(f), d); }
int xFetch(sqlite3_file *f, sqlite3_int64 o, int n, void **p) { return real(f)->pMethods->xFetch(real(f), o, n, p); }
int xUnfetch(sqlite3_file *f, sqlite3_int64 o, void *p) { return real(f)->pMethods->xUnfetch(real(f), o, p); }

int xOpen(sqlite3_vfs *, const char *name, sqlite3_file *file, int flags, int *outFlags)
{
    auto *counted = reinterpret_cast<CountedFile *>(file);
    counted->real = reinterpret_cast<sqlite3_file *>(counted + 1);
    const int rc = gReal->xOpen(gReal, name, counted->real, flags, outFlags);
    counted->base.pMethods = counted->real->pMethods ? &gMethods : nullptr;
    return rc;
}

int xDelete(sqlite3_vfs *, const char *name, int syncDir)
{
    step();
    return gReal->xDelete(gReal, name, syncDir);
}

void registerCountingFileSystem()
{
    gReal = sqlite3_vfs_find(nullptr);
    gCounting = *gReal;
    gCounting.zName = "kelpo-kill-counting";
    gCounting.szOsFile = int(sizeof(CountedFile)) + gReal->szOsFile;
    gCounting.xOpen = xOpen;
    gCounting.xDelete = xDelete;
    gMethods = sqlite3_io_methods{3,
                                  xClose,
                                  xRead,
                                  xWrite,
                                  xTruncate,
                                  xSync,
                                  xFileSize,
                                  xLock,
                                  xUnlock,
                                  xCheckReservedLock,
                                  xFileControl,
                                  xSectorSize,
                                  xDeviceCharacteristics,
                                  xShmMap,
                                  xShmLock,
                                  xShmBarrier,
                                  xShmUnmap,
                                  xFetch,
                                  xUnfetch};
    sqlite3_vfs_register(&gCounting, 1);
}

// ---- The operations ----

struct Run {
    QString folder;
    QString book() const { return inFolder(folder, QStringLiteral("SITES.MDB")); }
};

void compress(const Run &r)
{
    QuietWait wait;
    CompressBookFile(r.book(), wait);
}

void repair(const Run &r)
{
    QuietWait wait;
    RepairBookFile(r.book(), wait);
}

// File > Save As of the open Book to COPY.MDB, which then opens.
void saveAs(const Run &r)
{
    test::ScriptedPrompt prompt;
    test::ScriptedWait wait;
    Settings settings;
    const Context ctx{prompt, wait, settings};
    BookSession session(ctx);
    if (!session.OpenBook(r.book()))
        std::exit(3);
    prompt.files << inFolder(r.folder, QStringLiteral("COPY"));
    BookUtilities(ctx, session).SaveAs();
    if (session.bookPath() != inFolder(r.folder, QStringLiteral("COPY.MDB")))
        std::exit(4);
}

// Opening an older Book, its upgrade accepted and the copied rows kept.
void upgrade(const Run &r)
{
    test::ScriptedPrompt prompt;
    test::ScriptedWait wait;
    Settings settings;
    const Context ctx{prompt, wait, settings};
    prompt.answers << Prompt::Answer::Yes << Prompt::Answer::Ok;
    BookSession session(ctx);
    if (!session.OpenBook(r.book()))
        std::exit(3);
}

// Utilities > Import Sites of one Book into another, the load kept.
void importSites(const QString &from, const QString &into)
{
    test::ScriptedPrompt prompt;
    test::ScriptedWait wait;
    Settings settings;
    const Context ctx{prompt, wait, settings};
    prompt.answers << Prompt::Answer::Ok;
    if (!ImportSites(ctx).importFiles(from, into).committed)
        std::exit(4);
}

// From FROM.MDB into SITES.MDB.
void importIntoBook(const Run &r) { importSites(inFolder(r.folder, QStringLiteral("FROM.MDB")), r.book()); }

// From SITES.MDB into NEW.MDB, a Book that does not exist yet, made from the template.
void importIntoNewBook(const Run &r) { importSites(r.book(), inFolder(r.folder, QStringLiteral("NEW.MDB"))); }

const std::map<std::string, std::function<void(const Run &)>> kOperations{
    {"compress", compress}, {"repair", repair},         {"saveas", saveAs},
    {"upgrade", upgrade},   {"import", importIntoBook}, {"importnew", importIntoNewBook},
};

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 4 || !kOperations.count(argv[1])) {
        std::fprintf(stderr, "usage: kelpo_kill_child OPERATION FOLDER N\n");
        return 2;
    }
    Run run{QString::fromLocal8Bit(argv[2])};
    gKillAt = std::atoll(argv[3]);
    setProgramFolder(run.folder);
    setDataFolder(run.folder);
    registerCountingFileSystem();
    setFileStepHook([](const char *) { step(); });
    try {
        kOperations.at(argv[1])(run);
    } catch (const Error &e) {
        std::fprintf(stderr, "%s (error %d)\n", e.what(), e.number());
        return 1;
    }
    std::printf("%lld\n", gSteps);
    return 0;
}

// Times Compress and Backup of a large Book against the engine's own tools
// measured in the same run: VACUUM INTO alone, and the online backup API
// alone (one step, to a file). Compress and Backup add writing the new file to
// the disk, checking it (integrity check and the Book check) and the renames.
//   bench_utilities [sites]
#include "book_generator.h"

#include "book/book_file.h"
#include "platform/folders.h"
#include "utilities/book_health.h"
#include "utilities/book_maintenance.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <cstdio>
#include <unistd.h>

using namespace kelpo;

namespace {

double ms(QElapsedTimer &t) { return double(t.nsecsElapsed()) / 1e6; }

void syncFile(const QString &path)
{
    QFile f(path);
    if (f.open(QIODevice::ReadOnly))
        ::fsync(f.handle());
}

// VACUUM INTO alone, the copy written to the disk.
double vacuumInto(const QString &book, const QString &to)
{
    QFile::remove(to);
    QElapsedTimer t;
    t.start();
    auto db = Database::open(book, Database::Mode::ReadOnly);
    db->execute(QStringLiteral("VACUUM INTO ?"), {to});
    db.reset();
    syncFile(to);
    const double took = ms(t);
    QFile::remove(to);
    return took;
}

// The online backup API alone, in one step, the copy written to the disk.
double backupApi(const QString &book, const QString &to)
{
    QFile::remove(to);
    QElapsedTimer t;
    t.start();
    auto db = Database::open(book, Database::Mode::ReadOnly);
    sqlite3 *copy = nullptr;
    sqlite3_open(QFile::encodeName(to).constData(), &copy);
    sqlite3_backup *b = sqlite3_backup_init(copy, "main", db->handle(), "main");
    sqlite3_backup_step(b, -1);
    sqlite3_backup_finish(b);
    sqlite3_close(copy);
    db.reset();
    syncFile(to);
    const double took = ms(t);
    QFile::remove(to);
    return took;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int sites = argc > 1 ? std::atoi(argv[1]) : 1000000;
    QTemporaryDir dir;
    setProgramFolder(dir.path());
    setDataFolder(dir.path());
    const QString templatePath = inFolder(QCoreApplication::applicationDirPath() + "/../bin", book::kTemplateFile);
    QFile::copy(templatePath, inFolder(dir.path(), book::kTemplateFile));
    const QString book = inFolder(dir.path(), QStringLiteral("SITES.MDB"));
    std::printf("Generating a Book of %d sites...\n", sites);
    bench::GenerateBook(templatePath, book, sites, 20);
    // Some sites deleted, as a Book in use has: free pages for Compress to drop.
    Database::open(book)->execute(QStringLiteral("DELETE FROM Records WHERE ID % 10 = 0"));
    std::printf("Book: %.1f MB\n", double(QFileInfo(book).size()) / 1e6);

    QElapsedTimer t;
    t.start();
    CheckBookHealth(book);
    std::printf("integrity check and Book check alone: %.0f ms\n", ms(t));
    t.start();
    {
        auto db = Database::open(book, Database::Mode::ReadOnly);
        db->scalar(QStringLiteral("PRAGMA quick_check"));
    }
    std::printf("the engine's quick check alone: %.0f ms\n", ms(t));

    std::vector<double> vacuum, compress, api, backup;
    QuietWait wait;
    const QString scratch = inFolder(dir.path(), QStringLiteral("scratch.db"));
    const QString back = inFolder(dir.path(), QStringLiteral("back"));
    for (int i = 0; i < 3; ++i) {
        vacuum.push_back(vacuumInto(book, scratch));
        t.start();
        CompressBookFile(book, wait);
        compress.push_back(ms(t));
        api.push_back(backupApi(book, scratch));
        t.start();
        BackupBookFile(book, back, wait);
        backup.push_back(ms(t));
    }
    const double v = median(vacuum), c = median(compress), a = median(api), b = median(backup);
    std::printf("VACUUM INTO alone: %.0f ms; Compress: %.0f ms (%.2fx)\n", v, c, c / v);
    std::printf("backup API alone: %.0f ms; Backup: %.0f ms (%.2fx)\n", a, b, b / a);
    return 0;
}

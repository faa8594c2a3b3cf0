// Times the waypoint exchange on a generated Book whose Region tab holds about
// 100,000 sites:
// - the PCX5 waypoint export of the tab, everything the menu command does after
//   its prompts (the tab's sites read, the lines made, the file written),
//   against the sqlite3 shell dumping the same columns of the same Region as
//   CSV into a file, a whole process timed the same way in the same run;
// - the GPX waypoint export of the same tab against sqlite3 dumping the
//   columns a GPX point is made from;
// - importing a 100,000-point PCX5 waypoint file and a 100,000-point GPX file
//   (the file read and its points added to the Book's Import Region).
//   bench_waypoints [sites in the Book, in two Regions] [points imported]
#include "book_generator.h"

#include "book/book_file.h"
#include "book/position_index.h"
#include "book/selection.h"
#include "platform/folders.h"
#include "waypoints/gpx_import.h"
#include "waypoints/gpx_reader.h"
#include "waypoints/gpx_writer.h"
#include "waypoints/pcx5_import.h"
#include "waypoints/pcx5_reader.h"
#include "waypoints/pcx5_writer.h"
#include "waypoints/waypoint_format.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QRegularExpression>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstdio>
#include <random>
#include <vector>

extern char **environ;

using namespace kelpo;

namespace {

const QDateTime kNow(QDate(2026, 12, 13), QTime(14, 5, 37));
const QString kRegion = QStringLiteral("Region 01");

// Runs `program args` with its standard output written to `output`: the wall
// time in milliseconds, or -1 when it could not run or failed.
double runToFile(const QString &program, const QStringList &args, const QString &output)
{
    std::vector<QByteArray> words{QFile::encodeName(program)};
    for (const QString &a : args)
        words.push_back(a.toUtf8());
    std::vector<char *> argv;
    for (QByteArray &w : words)
        argv.push_back(w.data());
    argv.push_back(nullptr);
    const QByteArray out = QFile::encodeName(output);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, out.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    QElapsedTimer t;
    t.start();
    pid_t pid = 0;
    double ms = -1;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0) {
        int code = 0;
        waitpid(pid, &code, 0);
        if (WIFEXITED(code) && WEXITSTATUS(code) == 0)
            ms = double(t.nsecsElapsed()) / 1e6;
    }
    posix_spawn_file_actions_destroy(&actions);
    return ms;
}

qint64 lineCount(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    return f.readAll().count('\n');
}

// A fresh Book from the template, opened as the program opens one.
std::unique_ptr<Database> freshBook(const QString &templatePath, const QString &path)
{
    QFile::remove(path);
    book::CopyFileWhole(templatePath, path);
    auto db = Database::open(path);
    PreparePositionIndex(*db);
    return db;
}

// `n` sites with positions, names and the fields a GPX point carries.
std::vector<GpxSite> importSites(int n)
{
    std::mt19937 rng(11);
    std::uniform_int_distribution<int> latMin(0, 59999), lonMin(0, 59999), latDeg(24, 34), lonDeg(75, 89);
    std::vector<GpxSite> sites;
    sites.reserve(size_t(n));
    for (int i = 0; i < n; ++i) {
        GpxSite s;
        s.id = i + 1;
        const int la = latMin(rng), lo = lonMin(rng);
        s.l1 = QStringLiteral("N");
        s.lat = QStringLiteral("%1%2.%3")
                    .arg(latDeg(rng))
                    .arg(la / 1000, 2, 10, QLatin1Char('0'))
                    .arg(la % 1000, 3, 10, QLatin1Char('0'));
        s.l2 = QStringLiteral("W");
        s.lon = QStringLiteral("%1%2.%3")
                    .arg(lonDeg(rng), 3, 10, QLatin1Char('0'))
                    .arg(lo / 1000, 2, 10, QLatin1Char('0'))
                    .arg(lo % 1000, 3, 10, QLatin1Char('0'));
        s.name = QStringLiteral("Point %1").arg(i + 1);
        s.sym1 = int(rng() % 20);
        s.region = QStringLiteral("Gulf Coast");
        s.area = QStringLiteral("Naples");
        s.siteType = QStringLiteral("Wreck");
        s.depth = 40 + int(rng() % 100);
        if (i % 7 == 0)
            s.notes = QStringLiteral("Good reef fishing; watch the current.");
        sites.push_back(std::move(s));
    }
    return sites;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int sites = argc > 1 ? std::atoi(argv[1]) : 200000;
    const int importPoints = argc > 2 ? std::atoi(argv[2]) : 100000;
    const int runs = 5;
    const QString sqlite3 = QStandardPaths::findExecutable(QStringLiteral("sqlite3"));
    if (sqlite3.isEmpty()) {
        std::printf("the sqlite3 shell is missing (scripts/setup.sh installs it)\n");
        return 1;
    }
    QTemporaryDir dir;
    const QString templatePath = inFolder(QCoreApplication::applicationDirPath() + "/../bin", book::kTemplateFile);
    const QString path = dir.filePath("WAYPTS.MDB");
    QElapsedTimer gen;
    gen.start();
    bench::GenerateBook(templatePath, path, sites, 2);
    {
        auto db = Database::open(path);
        PreparePositionIndex(*db);
    }
    std::printf("generated %d sites in 2 Regions in %.0f ms\n", sites, double(gen.elapsed()));
    int failures = 0;

    auto db = Database::open(path);
    PreparePositionIndex(*db);
    const Selection tab = Selection::Region(kRegion);
    // The notebook holds the IDs of the tab shown; the export reads its sites by them.
    const std::vector<qint64> ids = SelectedSiteIds(*db, tab);
    const qint64 tabSites = qint64(ids.size());

    // The sqlite3 shell's dump of the same columns, as a whole process.
    auto dump = [&](const QString &columns, const QString &out) {
        return runToFile(sqlite3,
                         {QStringLiteral("-readonly"), QStringLiteral("-csv"), path,
                          QStringLiteral("SELECT %1 FROM Records WHERE Area = '%2' ORDER BY ID").arg(columns, kRegion)},
                         out);
    };
    const QString pcxColumns = QStringLiteral("ID, L1, LAT, L2, LON, Name, Sym1");
    const QString gpxColumns = QStringLiteral(
        "ID, L1, LAT, L2, LON, Name, Notes, Sym1, SiteType, Area, Category, SubCat, TD1, TD2, GRI, Depth, DepthType");
    const QString csv = dir.filePath("dump.csv");

    // The exports and the dumps take turns, so that both see the same machine.
    const QString pcxFile = dir.filePath(PcxFileName(kRegion, PcxKind::Waypoint));
    const QString gpxFile = dir.filePath("REGION01.GPX");
    std::vector<double> pcxMs, pcxDumpMs, gpxMs, gpxDumpMs;
    qint64 dumpedRows = -1, gpxDumpedRows = -1;
    // Sites whose texts are no position (minutes of 60 or more) stay out of both files.
    qint64 pcxSkipped = 0, gpxSkipped = 0;
    double pcxSplit[2] = {}, gpxSplit[2] = {}; // summed: sites read and file made in one pass, file written
    for (int i = 0; i < runs; ++i) {
        pcxDumpMs.push_back(dump(pcxColumns, csv));
        dumpedRows = lineCount(csv);
        QElapsedTimer t;
        t.start();
        {
            const PcxFile file =
                PcxFileFromBook(*db, ids, PcxKind::Waypoint, QStringLiteral("PCX5 2.09"), QString(), kNow);
            pcxSkipped = file.skipped;
            pcxSplit[0] += double(t.nsecsElapsed()) / 1e6;
            if (!WriteWaypointFile(pcxFile, file.bytes).isEmpty())
                ++failures;
            pcxSplit[1] += double(t.nsecsElapsed()) / 1e6;
        }
        pcxMs.push_back(double(t.nsecsElapsed()) / 1e6);

        gpxDumpMs.push_back(dump(gpxColumns, csv));
        gpxDumpedRows = lineCount(csv);
        t.restart();
        {
            const GpxDocument document = GpxWaypointDocumentFromBook(*db, ids, kNow);
            gpxSkipped = document.skipped;
            gpxSplit[0] += double(t.nsecsElapsed()) / 1e6;
            if (!WriteWaypointFile(gpxFile, document.bytes).isEmpty())
                ++failures;
            gpxSplit[1] += double(t.nsecsElapsed()) / 1e6;
        }
        gpxMs.push_back(double(t.nsecsElapsed()) / 1e6);
    }
    auto median = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    };
    const double pcx = median(pcxMs), pcxDump = median(pcxDumpMs), gpx = median(gpxMs), gpxDump = median(gpxDumpMs);
    const qint64 pcxLines = lineCount(pcxFile) - PcxHeader(PcxKind::Waypoint, QStringLiteral("PCX5 2.09")).size();
    const GpxReadResult gpxBack = ReadGpxFile(gpxFile);
    std::printf("Region tab of %lld sites\n", static_cast<long long>(tabSites));
    std::printf("PCX5 waypoint export: %.0f ms; sqlite3 -csv of the same 7 columns: %.0f ms (%lld rows): %.2fx %s\n",
                pcx, pcxDump, static_cast<long long>(dumpedRows), pcx / pcxDump,
                pcx <= 1.5 * pcxDump ? "(goal 1.5x met)" : "(goal 1.5x MISSED)");
    std::printf("GPX waypoint export: %.0f ms; sqlite3 -csv of its 17 columns: %.0f ms (%lld rows): %.2fx %s; "
                "against the 7-column dump: %.2fx\n",
                gpx, gpxDump, static_cast<long long>(gpxDumpedRows), gpx / gpxDump,
                gpx <= 2 * gpxDump ? "(goal 2x met)" : "(goal 2x MISSED)", gpx / pcxDump);
    std::printf("  of which, on average: sites read and file made %.0f / %.0f ms, file written %.0f / %.0f ms "
                "(PCX5 / GPX)\n",
                pcxSplit[0] / runs, gpxSplit[0] / runs, (pcxSplit[1] - pcxSplit[0]) / runs,
                (gpxSplit[1] - gpxSplit[0]) / runs);
    if (pcxLines != tabSites - pcxSkipped || dumpedRows != tabSites ||
        qint64(gpxBack.points.size()) != tabSites - gpxSkipped) {
        std::printf("wrong output: %lld PCX5 lines, %lld dumped rows, %lld GPX points\n",
                    static_cast<long long>(pcxLines), static_cast<long long>(dumpedRows),
                    static_cast<long long>(gpxBack.points.size()));
        ++failures;
    }
    db.reset();

    // Imports of 100,000-point files into a fresh Book each run.
    const std::vector<GpxSite> points = importSites(importPoints);
    // A receiver's waypoint file: six-character identifiers, so every column
    // stays where the layout puts it.
    QStringList receiverLines = PcxHeader(PcxKind::Waypoint, QStringLiteral("PCX5 2.09"));
    for (const GpxSite &s : points)
        receiverLines << PcxWaypointLine(QStringLiteral("%1").arg(s.id, 6, 10, QLatin1Char('0')),
                                         PcxSite{s.id, s.l1, s.lat, s.l2, s.lon, s.name, s.sym1}, kNow);
    const QString importPcx = dir.filePath("IMPORT.WPT");
    const QString importGpx = dir.filePath("IMPORT.GPX");
    if (!WritePcxFile(importPcx, receiverLines).isEmpty() ||
        !WriteGpxFile(importGpx, GpxWaypointDocument(points, kNow)).isEmpty()) {
        std::printf("cannot write the files to import\n");
        return 1;
    }
    const QString importBook = dir.filePath("IMPORT.MDB");
    double readMs = 0; // the file read alone, in the last run
    auto timeImport = [&](auto &&import) {
        std::vector<double> ms;
        qint64 added = 0;
        for (int i = 0; i < 3; ++i) {
            auto book = freshBook(templatePath, importBook);
            QElapsedTimer t;
            t.start();
            added = import(*book);
            ms.push_back(double(t.nsecsElapsed()) / 1e6);
        }
        if (added != importPoints) {
            std::printf("wrong import: %lld sites added\n", static_cast<long long>(added));
            ++failures;
        }
        return median(ms);
    };
    const double pcxImport = timeImport([&](Database &book) -> qint64 {
        QElapsedTimer t;
        t.start();
        const PcxReadResult r = ReadPcxFile(importPcx, PcxKind::Waypoint);
        readMs = double(t.nsecsElapsed()) / 1e6;
        if (!r.ok())
            std::printf("%s\n", qPrintable(r.error));
        return r.ok() ? ImportPcxPoints(book, r.points, kNow).added : -1;
    });
    std::printf("PCX5 import of a %d-point waypoint file: %.0f ms (the read %.0f ms) %s\n", importPoints, pcxImport,
                readMs, pcxImport <= 2000 ? "(goal 2 s met)" : "(goal 2 s MISSED)");
    // The GPX import as the program runs it: the file read on a second
    // thread while its points are added.
    auto gpxFileImport = [&](const QString &file) {
        return timeImport([&](Database &book) -> qint64 {
            const GpxFileImport done = ImportGpxFile(book, file, kNow);
            if (!done.error.isEmpty()) {
                std::printf("%s\n", qPrintable(done.error));
                return -1;
            }
            return done.added.added;
        });
    };
    QElapsedTimer readTimer;
    readTimer.start();
    const qsizetype gpxRead = qsizetype(ReadGpxFile(importGpx).points.size());
    readMs = double(readTimer.nsecsElapsed()) / 1e6;
    const double gpxImport = gpxFileImport(importGpx);
    std::printf("GPX import of a %d-point file with Kelpo's site extension (%lld MB): %.0f ms (the read alone %.0f "
                "ms) %s\n",
                importPoints, static_cast<long long>(QFileInfo(importGpx).size() >> 20), gpxImport, readMs,
                gpxImport <= 2000 ? "(goal 2 s met)" : "(goal 2 s MISSED)");
    // A receiver's file: name, time and symbol of each point, no extension.
    const QString receiverGpx = dir.filePath("RECEIVER.GPX");
    {
        QByteArray doc = GpxWaypointDocument(points, kNow);
        static const QRegularExpression extension(QStringLiteral("\\s*<extensions>.*?</extensions>"),
                                                  QRegularExpression::DotMatchesEverythingOption);
        doc = QString::fromUtf8(doc).remove(extension).toUtf8();
        QFile f(receiverGpx);
        if (!f.open(QIODevice::WriteOnly) || f.write(doc) != doc.size()) {
            std::printf("cannot write the receiver's file\n");
            return 1;
        }
    }
    const double receiverImport = gpxFileImport(receiverGpx);
    std::printf("GPX import of a %d-point receiver's file (%lld MB): %.0f ms %s\n", importPoints,
                static_cast<long long>(QFileInfo(receiverGpx).size() >> 20), receiverImport,
                receiverImport <= 2000 ? "(goal 2 s met)" : "(goal 2 s MISSED)");
    if (gpxRead != importPoints) {
        std::printf("wrong read: %lld points\n", static_cast<long long>(gpxRead));
        ++failures;
    }
    return failures == 0 ? 0 : 1;
}

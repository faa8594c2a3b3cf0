// Times Utilities > Import Sites: a generated Book of 100,000 sites with
// 100,000 log entries imported into an empty Book (present-tests, duplicate
// test, new site numbers for the log entries, one confirmed transaction),
// against SQLite's own ATTACH + INSERT ... SELECT of the same rows measured in
// the same run.
//   bench_import [sites]
#include "book_generator.h"

#include "book/book_file.h"
#include "book/sites.h"
#include "platform/context.h"
#include "utilities/import_sites.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <cstdio>

using namespace kelpo;

namespace {

// Keeps the load, as a user pressing OK in "Comfirm Load" does.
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

QString quotedList(const QStringList &cols)
{
    QStringList q;
    for (const QString &c : cols)
        q << QLatin1Char('"') + c + QLatin1Char('"');
    return q.join(QStringLiteral(", "));
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int sites = argc > 1 ? std::atoi(argv[1]) : 100000;
    QTemporaryDir dir;
    const QString templatePath = QCoreApplication::applicationDirPath() + "/../bin/" + book::kTemplateFile;
    const QString source = dir.filePath("SOURCE.MDB");
    bench::GenerateBook(templatePath, source, sites, 20);
    {
        auto db = Database::open(source);
        db->execute("INSERT INTO Log (SiteID, Date, StartTime, EndTime, Buddy, Catch, Qty, Seas, Comment) SELECT ID, "
                    "'1997-06-14', '08:30', '09:15', 'Ann', 'Grouper', 2, 'Calm', 'Bottom at ' || Depth FROM Records");
        db->execute(
            "INSERT INTO Site (ID, Description, Cause) SELECT ID, 'Hull', 'Storm' FROM Records WHERE ID % 10 = 0");
    }

    QStringList records = RecordColumns();
    for (const char *left : {"ID", "L1", "L2"})
        records.removeAll(QLatin1String(left));
    const QStringList logCols{"SiteID", "Buddy", "Date", "StartTime", "EndTime", "Qty", "Catch", "Seas", "Comment"};

    ConfirmingPrompt confirm;
    QuietWait quiet;
    Settings settings;
    const Context ctx{confirm, quiet, settings};
    int run = 0;
    int added = 0;
    const double import = bench::MedianMs(3, [&](int) {
        const QString dest = dir.filePath(QStringLiteral("DEST%1.MDB").arg(run++));
        book::CopyFileWhole(templatePath, dest);
        const ImportSitesResult r = ImportSites(ctx).importFiles(source, dest);
        added = r.committed ? r.added.value("Records") + r.added.value("Log") : -1;
    });
    const double plain = bench::MedianMs(3, [&](int) {
        const QString dest = dir.filePath(QStringLiteral("PLAIN%1.MDB").arg(run++));
        book::CopyFileWhole(templatePath, dest);
        auto db = Database::open(dest);
        db->execute("ATTACH ? AS s", {source});
        db->begin();
        for (const char *t : {"Area", "Categories", "SubCat", "SiteTypes", "UOM", "Source", "Catch"})
            db->execute(QStringLiteral("INSERT INTO \"%1\" SELECT * FROM s.\"%1\"").arg(QLatin1String(t)));
        db->execute(QStringLiteral("INSERT INTO Records (%1) SELECT %1 FROM s.Records").arg(quotedList(records)));
        db->execute("INSERT INTO Site SELECT * FROM s.Site");
        db->execute(QStringLiteral("INSERT INTO Log (%1) SELECT %1 FROM s.Log").arg(quotedList(logCols)));
        db->commit();
        db->execute("DETACH s");
    });
    std::printf("Import Sites of %d sites and %d log entries (%d rows added), confirmed: %.0f ms\n", sites, sites,
                added, import);
    std::printf("ATTACH + INSERT ... SELECT of the same rows, same run: %.0f ms (import %.2fx; goal 2x)\n", plain,
                import / plain);
    return 0;
}

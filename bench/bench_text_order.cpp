// Times the lists that follow the Books' order of text (the KelpoText collation)
// on a generated Book of 100,000 sites in 20 Regions: the Region tabs, the
// page-1 lists, the whole name list, a Region tab's sites and the word search.
// Then the same on a copy whose names and Regions carry accents, the Kelvin
// sign and typed apostrophes, the texts that leave the ASCII fast paths.
// For comparison, the statements as they were before (binary and NOCASE
// order) on the same Book.
//   bench_text_order [sites] [regions]
#include "book_generator.h"

#include "book/book_file.h"
#include "book/position_index.h"
#include "notebook/notebook_controller.h"
#include "notebook/searches.h"
#include "platform/folders.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <cstdio>
#include <vector>

using namespace kelpo;

namespace {

// Reads every row as the program's lists do: each value into a QVariant.
qint64 rows(Database &db, const QString &sql, const QVariantList &params = {})
{
    Statement st = db.prepare(sql);
    st.bindAll(params);
    qint64 n = 0;
    std::vector<QVariant> values;
    while (st.step()) {
        for (int i = 0; i < st.columnCount(); ++i)
            values.push_back(st.value(i));
        ++n;
    }
    return n;
}

void measure(Database &db, const char *label)
{
    std::printf("-- %s\n", label);
    bench::QuietContext quiet;
    NotebookController nb(quiet.with(db));
    nb.activate();
    const QStringList regions = nb.tabStrip().rows();

    const double tabs = bench::MedianMs(21, [&](int) { nb.refreshNotebook(); });
    std::printf("Region tabs (%lld Regions): %.2f ms\n", static_cast<long long>(regions.size()), tabs);

    const double open = bench::MedianMs(9, [&](int i) {
        nb.ReturnToToc();
        nb.SelectTab(i % 5);
    });
    std::printf("open a Region tab (%d sites): %.2f ms\n", nb.pages().count(), open);

    const double lists = bench::MedianMs(9, [&](int i) {
        const RegionListFill fill = regionListFill(db, {});
        TocSelection items{fill.items.value(i % fill.items.size()), {}, {}, {}};
        TocSelection sel;
        for (int k = 0; k < 4; ++k) {
            const ListChoice c = listChoice(db, k, items, sel);
            if (k < 3)
                items[size_t(k + 1)] = c.nextItems.value(0);
        }
    });
    std::printf("page-1 lists (Regions, then one choice in each list): %.2f ms\n", lists);

    size_t names = 0;
    const double nameList = bench::MedianMs(5, [&](int) { names = NameListRows(db).size(); });
    std::printf("whole name list in order (%zu names): %.1f ms\n", names, nameList);

    FieldChecks all{};
    all[0] = true;
    size_t found = 0;
    const double word = bench::MedianMs(5, [&](int) { found = wordSearch(db, "*reef*", all).ids.size(); });
    std::printf("word search, All Fields, *reef* (%zu sites, ordered by name): %.1f ms\n", found, word);

    // The statements as they were: binary order from the name index, NOCASE lists.
    const double oldNames = bench::MedianMs(
        5, [&](int) { rows(db, "SELECT Records.Name, Records.ID FROM Records ORDER BY Records.Name"); });
    const double oldRegions = bench::MedianMs(
        9, [&](int) { rows(db, "SELECT DISTINCT Records.Area COLLATE NOCASE FROM Records ORDER BY 1"); });
    const double oldTab = bench::MedianMs(9, [&](int i) {
        rows(db, "SELECT ID FROM Records WHERE Records.Area = ? COLLATE NOCASE ORDER BY ID", {regions.value(i % 5)});
    });
    std::printf("before, for comparison: name list by binary index %.1f ms; page-1 Region list by NOCASE %.2f ms; "
                "a tab's IDs by NOCASE index %.2f ms\n",
                oldNames, oldRegions, oldTab);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int sites = argc > 1 ? std::atoi(argv[1]) : 100000;
    const int regions = argc > 2 ? std::atoi(argv[2]) : 20;
    QTemporaryDir dir;
    const QString path = dir.filePath("TEXT.MDB");
    bench::GenerateBook(inFolder(QCoreApplication::applicationDirPath() + "/../bin", book::kTemplateFile), path, sites,
                        regions);
    std::printf("generated %d sites in %d Regions\n", sites, regions);

    const std::unique_ptr<Database> book = Database::open(path);
    Database &db = *book;
    PreparePositionIndex(db);
    measure(db, "plain ASCII names and Regions");

    // One name in four starts with an accented letter, the Kelvin sign or carries
    // a typed apostrophe; half the Regions are spelled with accents or ‘.
    db.execute("UPDATE Records SET Name = CASE ID % 4 WHEN 0 THEN char(201) || substr(Name, 2) "
               "WHEN 1 THEN char(8490) || Name WHEN 2 THEN replace(Name, ' ', char(8216)) ELSE Name END "
               "WHERE ID % 4 <> 3");
    db.execute(
        "UPDATE Records SET Area = replace(Area, 'Region 0', char(0x52, 0xE9, 0x67, 0x69, 0x6F, 0x6E, 0x20, 0x30))");
    db.execute(
        "UPDATE Area SET Area = replace(Area, 'Region 0', char(0x52, 0xE9, 0x67, 0x69, 0x6F, 0x6E, 0x20, 0x30))");
    measure(db, "names and half the Regions with accents, Kelvin signs and typed apostrophes");
    return 0;
}

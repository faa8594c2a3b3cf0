#include "book/log.h"
#include "book/sites.h"
#include "reports/picture_printout.h"
#include "reports/report_formats.h"
#include "reports/report_render.h"
#include "reports/reports.h"
#include "support/book_fixture.h"

#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QtTest>

#include <memory>

using namespace kelpo;
using kelpo::test::BookFixture;

namespace {

// Every line of the report, page after page, as text.
QStringList allLines(const ReportModel &m)
{
    QStringList out;
    for (const ReportPage &p : m.pages)
        for (const ReportLine &l : p.lines)
            out << l.text();
    return out;
}

// The first line of a page whose text starts with the given text.
const ReportLine *findLine(const ReportModel &m, const QString &start, int *pageOut = nullptr)
{
    for (size_t p = 0; p < m.pages.size(); ++p)
        for (const ReportLine &l : m.pages[p].lines)
            if (l.text().startsWith(start)) {
                if (pageOut)
                    *pageOut = int(p);
                return &l;
            }
    return nullptr;
}

const ReportItem *itemStarting(const ReportLine &l, const QString &start)
{
    for (const ReportItem &i : l.items)
        if (i.text.startsWith(start))
            return &i;
    return nullptr;
}

int rowsOn(const ReportPage &p, const QRegularExpression &row)
{
    int n = 0;
    for (const ReportLine &l : p.lines)
        n += row.match(l.text()).hasMatch() ? 1 : 0;
    return n;
}

} // namespace

class TestReports : public QObject {
    Q_OBJECT

    std::unique_ptr<BookFixture> fx;
    Database &db() { return fx->book(); }

    qint64 addSite(const QVariantMap &fields)
    {
        QVariantMap f = fields;
        if (!f.contains("Area"))
            f.insert("Area", "Gulf");
        return InsertSite(db(), f);
    }
    ReportModel build(ReportRequest r)
    {
        ReportSetup setup;
        setup.bookPath = QStringLiteral("/books/SITES.MDB");
        setup.now = QDateTime(QDate(2026, 12, 14), QTime(3, 4, 5));
        return BuildReport(db(), r, setup, fx->wait);
    }
    // Every page ends with " Page :" and its number, and no line runs below the paper.
    void checkPages(const ReportModel &m)
    {
        ReportFontMetrics metrics;
        const double height = m.layout.paintRect(QPageLayout::Point).height() / m.scale;
        for (size_t p = 0; p < m.pages.size(); ++p) {
            const auto &lines = m.pages[p].lines;
            QVERIFY(!lines.empty());
            bool footer = false;
            for (const ReportLine &l : lines) {
                footer = footer || l.text() == QStringLiteral(" Page : %1").arg(p + 1);
                QVERIFY2(l.y <= height, qPrintable(l.text()));
            }
            QVERIFY2(footer, qPrintable(QStringLiteral("page %1 has no footer").arg(p + 1)));
            QVERIFY(lines.back().y + metrics.lineSpacing(lines.back().size) * 0.2 <= height + 0.02);
        }
    }

  private slots:
    void init()
    {
        EventPump::setDefaultInterval(0);
        fx = std::make_unique<BookFixture>();
        fx->openShipped(QStringLiteral("TEMP.TDB"), QStringLiteral("REPORT.MDB"));
    }
    void cleanup() { fx.reset(); }

    void formats_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("expected");
        QTest::newRow("thousands") << "##,### " << QVariant(1234) << "1,234 ";
        QTest::newRow("thousands million") << "##,### " << QVariant(1234567.0) << "1,234,567 ";
        QTest::newRow("thousands small") << "##,### " << QVariant(12) << "12 ";
        QTest::newRow("thousands null") << "##,### " << QVariant() << "";
        QTest::newRow("td two decimals") << " 000000.00#" << QVariant(12345.78) << " 012345.78";
        QTest::newRow("td third decimal") << " 000000.00#" << QVariant(12345.785) << " 012345.785";
        QTest::newRow("td rounded to three") << " 000000.00#" << QVariant(12345.7856) << " 012345.786";
        QTest::newRow("td whole") << " 000000.00#" << QVariant(62345.0) << " 062345.00";
        QTest::newRow("td zero") << " 000000.00#" << QVariant(0.0) << " 000000.00";
        QTest::newRow("td text") << " 000000.00#" << QVariant("43210.5") << " 043210.50";
        QTest::newRow("td null") << " 000000.00#" << QVariant() << "";
        QTest::newRow("right ten") << " @@@@@@@@@@" << QVariant("26 20.5") << "    26 20.5";
        QTest::newRow("right ten long") << " @@@@@@@@@@" << QVariant("126 20.5000N") << " 126 20.5000N";
        QTest::newRow("right ten empty") << " @@@@@@@@@@" << QVariant("") << "";
        QTest::newRow("whole") << "####" << QVariant(85.0) << "85";
        QTest::newRow("whole rounds") << "####" << QVariant(12.5) << "13";
        QTest::newRow("whole zero") << "####" << QVariant(0.0) << "";
        QTest::newRow("grouping type") << "type" << QVariant("Feet") << " Feet           ";
        QTest::newRow("grouping type long") << "type" << QVariant("Nautical Miles Far") << " Nautical Miles ";
        QTest::newRow("flag yes") << "flag" << QVariant(1) << "Yes ";
        QTest::newRow("flag true text") << "flag" << QVariant("True") << "Yes ";
        QTest::newRow("flag no") << "flag" << QVariant(0) << "No  ";
        QTest::newRow("flag null") << "flag" << QVariant() << "";
        QTest::newRow("notes cut") << "notes" << QVariant(QString(300, 'n')) << QString(120, 'n');
        QTest::newRow("notes break first") << "notes" << QVariant("  \r\nLater") << "";
        QTest::newRow("notes inner break") << "notes" << QVariant("Wreck\r\nnorth") << "Wreck north";
        QTest::newRow("cut after a word") << "cut" << QVariant("Hull broken in three sections") << "Hull broken…";
        QTest::newRow("cut short enough") << "cut" << QVariant("Hull broken") << "Hull broken";
        QTest::newRow("cut one long word") << "cut" << QVariant(QString(20, 'n')) << QString(12, 'n') + "…";
    }
    void formats()
    {
        QFETCH(QString, format);
        QFETCH(QVariant, value);
        QFETCH(QString, expected);
        QString got;
        if (format == "##,### ")
            got = ThousandsFormat(value);
        else if (format == " 000000.00#")
            got = TdFormat(value);
        else if (format == " @@@@@@@@@@")
            got = RightTenFormat(value.toString(), true);
        else if (format == "####")
            got = WholeFormat(value);
        else if (format == "type")
            got = GroupingTypeFormat(value);
        else if (format == "flag")
            got = FlagFormat(value);
        else if (format == "cut")
            got = WordCut(value.toString(), 12);
        else
            got = OneLineText(value, 120);
        QCOMPARE(got, expected);
    }

    // The site section: labels, values in their formats at the printed width
    // of their blanks, fields without a label left out when empty.
    void sitePageLines()
    {
        db().execute("INSERT INTO Records (ID, Name, Area, TD1, TD2, LAT, L1, LON, Depth, DepthType, Notes, Verified, "
                     "Fresh) VALUES (1234, 'Hopper Barge', 'Gulf', 12345.78, 43210.5, '26 20.50', 'N', '', 0, "
                     "'Feet', ?, 1, 0)",
                     {QString(300, 'x')});
        const ReportModel m = build({ReportKind::SitePage, 1234, {}, {}});
        ReportFontMetrics fm;
        auto p = [&](int n) { return fm.blanks(n, 12); };

        const ReportLine *l1 = findLine(m, "RECORD ID:");
        QVERIFY(l1);
        QCOMPARE(l1->items.at(0).text, QString("RECORD ID: 1,234 "));
        QCOMPARE(l1->items.at(1).text, QString("Name: Hopper Barge"));
        QCOMPARE(l1->items.at(1).x, p(40));
        QCOMPARE(l1->size, 12.0);

        const ReportLine *l2 = findLine(m, "TD1:");
        QVERIFY(l2);
        QCOMPARE(l2->items.at(0).text, QString("TD1:  012345.78"));
        QCOMPARE(itemStarting(*l2, "TD2:")->x, p(30));
        QCOMPARE(itemStarting(*l2, "LAT:")->text, QString("LAT:    26 20.50"));
        QCOMPARE(itemStarting(*l2, "N")->x, p(90));
        QCOMPARE(itemStarting(*l2, "LON:")->text, QString("LON: ")); // empty: the label alone
        QCOMPARE(l2->items.size(), size_t(5));                       // L2 is empty and has no label: left out

        const ReportLine *l4 = findLine(m, "Depth:");
        QCOMPARE(l4->items.at(0).text, QString("Depth: "));
        QCOMPARE(itemStarting(*l4, " Feet")->x, p(20));
        QCOMPARE(itemStarting(*l4, "Distance:")->x, p(35));
        QVERIFY(findLine(m, "Calc TD: Calc L/L: Verified: Yes Center: Freshwater: No  "));
        QCOMPARE(findLine(m, "Notes:")->items.at(0).text, QString("Notes: ") + QString(120, 'x') + QChar(0x2026));

        // No structure row, no log entries.
        const QStringList lines = allLines(m);
        const qsizetype log = lines.indexOf("FISHING/DIVING LOG   ");
        QVERIFY(log > 0);
        QCOMPARE(lines.mid(log - 2, 2), QStringList({"", ""}));
        QCOMPARE(lines.mid(log), QStringList({"FISHING/DIVING LOG   ", "END OF REPORT", " Page : 1"}));
        QCOMPARE(lines.first(), QString("Site Page Print Report %1 Site File  is /books/SITES.MDB")
                                    .arg(GeneralDateText(QDateTime(QDate(2026, 12, 14), QTime(3, 4, 5)))));
        QVERIFY(findLine(m, "Site Page Print Report")->items.at(1).italic);
    }

    void sitePageStructureAndLog()
    {
        const qint64 id = addSite({{"Name", "Tug"}, {"Notes", "  \r\nsecond line"}});
        db().execute("INSERT INTO Site (ID, Description, Length, Tons, Research, SiteData) VALUES (?, 'Steel tug', "
                     "85, 120, 1, 'Sonar')",
                     {id});
        InsertLogEntry(db(), {{"SiteID", id},
                              {"Date", "2026-06-01"},
                              {"Buddy", "Ann"},
                              {"Qty", 3.0},
                              {"Catch", "Snapper"},
                              {"Comment", QString(200, 'c')}});
        InsertLogEntry(db(), {{"SiteID", id}, {"Comment", "\r\nlater"}});
        const ReportModel m = build({ReportKind::SitePage, id, {}, {}});
        const QStringList lines = allLines(m);
        ReportFontMetrics fm;
        QVERIFY(!findLine(m, "Notes:")); // notes that begin with a line break: an empty line
        QVERIFY(lines.contains("STRUCTURE"));
        const ReportLine *d = findLine(m, "Description: Steel tug");
        QCOMPARE(itemStarting(*d, "Length:")->text, QString("Length: 85"));
        QCOMPARE(itemStarting(*d, "Length:")->x, fm.blanks(60, 12));
        QCOMPARE(itemStarting(*findLine(m, "Cause:"), "Research:")->text, QString("Research: Yes "));
        QCOMPARE(lines.count("                          LOG RECORD "), 2);
        QCOMPARE(itemStarting(*findLine(m, "Qty: 3"), "Catch:")->x, fm.blanks(25, 12));
        QCOMPARE(findLine(m, "Comment: c")->text(), QString("Comment: ") + QString(130, 'c') + QChar(0x2026));
        QVERIFY(lines.contains("Comment:"));
        QCOMPARE(findLine(m, "Date:")->text(), QString("Date: 2026-06-01 Start Time: End Time: Bottom Time: "));
    }

    // A site with 200 log entries prints every line: the page breaks by lines,
    // each page carrying its heading and its footer.
    void sitePageLongLog()
    {
        const qint64 id = addSite({{"Name", "Busy reef"}});
        db().begin();
        for (int i = 0; i < 200; ++i)
            InsertLogEntry(db(), {{"SiteID", id}, {"Buddy", QStringLiteral("Buddy %1").arg(i)}});
        db().commit();
        const ReportModel m = build({ReportKind::SitePage, id, {}, {}});
        const QStringList lines = allLines(m);
        QCOMPARE(lines.count("                          LOG RECORD "), 200);
        for (int i = 0; i < 200; ++i)
            QVERIFY(findLine(m, QStringLiteral("Log ID: %1 Buddy: Buddy %2").arg(i + 1).arg(i)));
        QVERIFY(m.pages.size() > 30);
        QCOMPARE(lines.filter(QRegularExpression("^Site Page Print Report ")).size(), qsizetype(m.pages.size()));
        // A log entry's heading is never left alone at a page's foot: two of
        // its lines follow it on its page (the footer aside).
        for (const ReportPage &p : m.pages)
            for (size_t i = 0; i < p.lines.size(); ++i)
                if (p.lines[i].text().contains("LOG RECORD"))
                    QVERIFY2(i + 2 < p.lines.size() && p.lines[i + 2].text().startsWith("Date:"),
                             qPrintable(p.lines.back().text()));
        checkPages(m);
        QVERIFY(fx->wait.progress.contains(" Reading Record 200"));
    }

    void sitePageOfMissingSite()
    {
        try {
            build({ReportKind::SitePage, 9999, {}, {}});
            QFAIL("no error");
        } catch (const Error &e) {
            QCOMPARE(e.number(), err::NoCurrentRecord);
        }
    }

    // 44 rows a page; the Tab's Sites report stops after its 121st site.
    void siteTables_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("sites");
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("pages");
        QTest::addColumn<QString>("end");
        QTest::newRow("tab of 45") << int(ReportKind::TabSites) << 45 << 45 << 2 << "END OF REPORT";
        QTest::newRow("tab of 200") << int(ReportKind::TabSites) << 200 << 121 << 3 << "END OF RESTRICTED REPORT";
        QTest::newRow("notebook of 200") << int(ReportKind::NotebookSites) << 200 << 200 << 5 << "END OF REPORT";
    }
    void siteTables()
    {
        QFETCH(int, kind);
        QFETCH(int, sites);
        QFETCH(int, rows);
        QFETCH(int, pages);
        QFETCH(QString, end);
        std::vector<qint64> ids;
        db().begin();
        for (int i = 0; i < sites; ++i)
            ids.push_back(addSite({{"Name", QStringLiteral("Site %1").arg(i)}, {"TD1", 14000.5}}));
        db().commit();
        const ReportModel m = build({ReportKind(kind), 0, "Gulf", ids});
        const QRegularExpression row("^\\d[\\d,]* +Site \\d+");
        int total = 0;
        for (const ReportPage &p : m.pages) {
            QVERIFY(rowsOn(p, row) <= 44);
            total += rowsOn(p, row);
        }
        QCOMPARE(total, rows);
        QCOMPARE(int(m.pages.size()), pages);
        QCOMPARE(rowsOn(m.pages[0], row), 44);
        QCOMPARE(m.limitReached, rows < sites);
        const QStringList lines = allLines(m);
        QCOMPARE(lines.last(), kind == int(ReportKind::TabSites) ? end : QStringLiteral(" Page : %1").arg(pages));
        QVERIFY(lines.contains(end));
        if (kind == int(ReportKind::TabSites)) // the footer, then the end
            QCOMPARE(lines.at(lines.size() - 2), QStringLiteral(" Page : %1").arg(pages));
        checkPages(m);
        const QString title = kind == int(ReportKind::TabSites) ? "Gulf Tab Sites as of " : "List of Sites as of ";
        QVERIFY(lines.first().startsWith(title));
        QVERIFY(lines.first().endsWith(QStringLiteral("/books/SITES.MDB Sites = %1").arg(sites)));
    }

    // Every column at its own stop: a value starts there whatever the cells
    // before it hold, prints inside its column (cut after a whole word), and
    // positions carry their hemisphere letters.
    void siteTableColumns()
    {
        const qint64 a = addSite({{"Name", "Alpha Ledge"},
                                  {"TD1", 14123.4},
                                  {"TD2", 43210.0},
                                  {"LAT", " 26 20.5 "},
                                  {"L1", "N"},
                                  {"LON", "82 10.25"},
                                  {"L2", "W"},
                                  {"SubCat", "Excellent"},
                                  {"SiteType", "Artificial Reef"},
                                  {"Depth", 85.0},
                                  {"Notes", "Good grouper on the north side of the ledge in winter and spring"}});
        const qint64 b = addSite({{"Name", QString(40, 'W')},
                                  {"LAT", "2958.5896"}, // as the converter stores one
                                  {"L1", "N"},
                                  {"LON", "08553.6189"},
                                  {"L2", "W"},
                                  {"SiteType", "Wreck"},
                                  {"Depth", 30.0}});
        ReportFontMetrics fm;
        for (int kind : {int(ReportKind::TabSites), int(ReportKind::NotebookSites)}) {
            const bool tab = kind == int(ReportKind::TabSites);
            const ReportModel m = build({ReportKind(kind), 0, "Gulf", {a, b}});
            const ReportLine *heading = findLine(m, "No Site Name");
            QVERIFY(heading);
            QCOMPARE(heading->items.size(), size_t(10));
            QVERIFY(heading->items[0].bold && heading->items[0].underline);
            QMap<QString, double> stop;
            for (const ReportItem &i : heading->items)
                stop[i.text] = i.x;
            for (size_t k = 1; k < heading->items.size(); ++k)
                QVERIFY(heading->items[k].x > heading->items[k - 1].x);
            const ReportLine *row = findLine(m, "1 ");
            const ReportLine *bare = findLine(m, "2 ");
            QVERIFY(row && bare);
            auto item = [](const ReportLine *l, const QString &start) { return itemStarting(*l, start); };
            QCOMPARE(item(row, "Alpha")->x, stop["Site Name"]);
            QCOMPARE(item(row, tab ? "14123.4" : "014123.40")->x, stop["TD1"]);
            QCOMPARE(item(row, tab ? "43210" : "043210.00")->x, stop["TD2"]);
            QCOMPARE(item(row, "26 20.5 N")->x, stop["Latitude"]);
            QCOMPARE(item(row, "82 10.25 W")->x, stop["Longitude"]);
            QCOMPARE(item(row, "Excellent")->x, stop["Rating"]);
            QCOMPARE(item(row, "Artificial Reef")->x, stop["SiteType"]);
            QCOMPARE(item(row, "85")->x, stop["Depth"]);
            const ReportItem *notes = item(row, "Good grouper");
            QCOMPARE(notes->x, stop["Notes"]);
            QVERIFY2(notes->text.endsWith(QChar(0x2026)) &&
                         QString("Good grouper on the north side of the ledge in winter and spring")
                             .startsWith(notes->text.chopped(1) + ' '),
                     qPrintable(notes->text));
            // A row without TDs or Rating: the position and the rest still at their stops.
            QCOMPARE(item(bare, "2958.5896 N")->x, stop["Latitude"]);
            QCOMPARE(item(bare, "08553.6189")->text, QString("08553.6189 W")); // whole, not cut
            QCOMPARE(item(bare, "08553.6189")->x, stop["Longitude"]);
            QCOMPARE(item(bare, "Wreck")->x, stop["SiteType"]);
            QCOMPARE(item(bare, "30")->x, stop["Depth"]);
            // A name too wide for its column is cut inside it.
            const ReportItem *name = item(bare, "WWW");
            QVERIFY(name->text.endsWith(QChar(0x2026)));
            QVERIFY(name->x + fm.width(name->text, 10) < stop["TD1"]);
        }
    }

    // Sites with the same TDs, then the same positions, as numbered groups
    // under a heading per pass; zero TDs and empty positions are passed over,
    // and a group the TDs pass listed is not listed again.
    void duplicateSites()
    {
        auto site = [&](const char *name, double td1, double td2, const char *lat, const char *lon) {
            QVariantMap f{{"Name", name}, {"TD1", td1}, {"TD2", td2}, {"Area", "Keys"}};
            if (lat)
                f.insert("LAT", lat);
            if (lon)
                f.insert("LON", lon);
            f.insert("L1", "N");
            f.insert("L2", "W");
            return addSite(f);
        };
        site("T1", 14000.1, 43000.2, nullptr, nullptr);
        site("T2", 14000.1, 43000.2, nullptr, nullptr);
        site("T3", 14000.1, 43000.2, nullptr, nullptr);
        site("Other", 14000.1, 43000.9, nullptr, nullptr);
        site("Z1", 0, 43000.9, nullptr, nullptr); // a zero TD never counts
        site("Z2", 0, 43000.9, nullptr, nullptr);
        site("P1", 0, 0, "24 30.00", "81 10.00");
        site("P2", 0, 0, " 24 30.00", "81 10.00 "); // blanks around a position do not count
        site("E1", 0, 0, "", "81 10.00");           // an empty position never counts
        site("E2", 0, 0, "", "81 10.00");
        site("B1", 14500.5, 43500.5, "25 00.00", "80 00.00"); // the same TDs and position: listed once
        site("B2", 14500.5, 43500.5, "25 00.00", "80 00.00");
        const ReportModel m = build({ReportKind::DuplicateSites, 0, {}, {}});
        QStringList names;
        for (const QString &l : allLines(m)) {
            static const QRegularExpression row("^(?:\\d+ )?\\d+ ([A-Z]\\d)");
            const auto match = row.match(l);
            if (match.hasMatch())
                names << match.captured(1);
            else if (l.startsWith("Same"))
                names << l;
        }
        QCOMPARE(names, QStringList({"Same TDs", "T1", "T2", "T3", "B1", "B2", "Same position", "P1", "P2"}));
        const ReportLine *t1 = findLine(m, "1 1 T1");
        QVERIFY(t1);
        QCOMPARE(t1->items[3].text, QString("014000.10"));
        QCOMPARE(t1->items.back().text, QString("Keys"));
        QVERIFY(findLine(m, "2 T2")); // the group's number on its first row only
        QVERIFY(findLine(m, "3 7 P1")->text().contains("24 30.00 N 81 10.00 W"));
        QVERIFY(findLine(m, "Same TDs")->items[0].bold);
        QVERIFY(allLines(m).first().startsWith("List of Duplicate Sites as of "));
        QVERIFY(fx->wait.progress.contains(" Reading Loran Record 12"));
        QVERIFY(fx->wait.progress.contains(" Reading GPS Record 12"));
        checkPages(m);
    }

    void noDuplicates()
    {
        addSite({{"Name", "Solo"}, {"TD1", 14000.0}, {"TD2", 43000.0}});
        const ReportModel m = build({ReportKind::DuplicateSites, 0, {}, {}});
        const QStringList lines = allLines(m);
        QCOMPARE(lines.mid(3), QStringList({"No duplicate sites.", "END OF REPORT", " Page : 1"}));
    }

    // Every Region, sorted, with its count; a quote in a name is only a character.
    void regionCounts()
    {
        db().execute("DELETE FROM Area");
        for (const char *r : {"O'Brien's", "bravo", "Alpha", "Empty"})
            db().execute("INSERT INTO Area (Area) VALUES (?)", {QString::fromUtf8(r)});
        for (const char *r : {"O'Brien's", "O'Brien's", "bravo", "Alpha", "ALPHA", "Alpha"})
            addSite({{"Area", QString::fromUtf8(r)}, {"Name", "x"}});
        const ReportModel m = build({ReportKind::RegionCounts, 0, {}, {}});
        QStringList rows;
        for (const QString &l : allLines(m))
            if (QRegularExpression("^\\d").match(l).hasMatch())
                rows << l;
        QCOMPARE(rows, QStringList({"1 Alpha 3", "2 bravo 1", "3 Empty 0", "4 O'Brien's 2"}));
        ReportFontMetrics fm;
        const ReportLine *row = findLine(m, "4 O'Brien");
        QCOMPARE(row->items[1].x, fm.width(" No    ", 10));
        QCOMPARE(row->items[2].x, fm.width(" No    ", 10) + fm.width(" Area                                     ", 10));
        QCOMPARE(findLine(m, "END OF REPORT")->items[0].x, fm.width(" No    ", 10));
        QVERIFY(allLines(m).first().startsWith("# of Sites per Tab as of "));
    }

    // The wait window's Cancel stops the reading: the report is not laid out.
    void cancelStopsReading()
    {
        db().begin();
        for (int i = 0; i < 30; ++i)
            addSite({{"Name", QStringLiteral("S%1").arg(i)}});
        db().commit();
        fx->wait.cancelAfterLines = 5;
        const ReportModel m = build({ReportKind::NotebookSites, 0, {}, {}});
        QVERIFY(m.cancelled);
        QVERIFY(m.pages.empty());
        QVERIFY(!fx->wait.cancelToken().requested()); // cleared at the end
        QVERIFY(!fx->wait.visible);
    }

    // The sample Book to PDF: pdftotext finds the columns lined up and a footer on every page.
    void pdfColumnsAndFooters()
    {
        fx->openShipped(QStringLiteral("SAMPLE.MDB"));
        const QString pdftotext = QStandardPaths::findExecutable("pdftotext");
        if (pdftotext.isEmpty())
            QFAIL("pdftotext (poppler-utils) is missing: run ./test.sh to install it");
        for (int kind : {int(ReportKind::NotebookSites), int(ReportKind::SitePage)}) {
            const qint64 first = db().scalar("SELECT MIN(ID) FROM Records").toLongLong();
            const ReportModel m = build({ReportKind(kind), first, {}, {}});
            const QString pdf = fx->folder.file(QStringLiteral("report%1.pdf").arg(kind));
            QCOMPARE(WriteReportPdf(m, pdf), QString());
            QProcess p;
            p.start(pdftotext, {"-layout", pdf, "-"});
            QVERIFY(p.waitForFinished(60000));
            QCOMPARE(p.exitCode(), 0);
            const QString text = QString::fromUtf8(p.readAllStandardOutput());
            const QStringList pages = text.split(QChar('\f'), Qt::SkipEmptyParts);
            QCOMPARE(pages.size(), qsizetype(m.pages.size()));
            for (qsizetype i = 0; i < pages.size(); ++i)
                QVERIFY2(pages[i].contains(QStringLiteral("Page : %1").arg(i + 1)), qPrintable(pages[i]));
            if (kind != int(ReportKind::NotebookSites))
                continue;
            // The TD1 and TD2 values of every row start in the same text column.
            QMap<int, int> td1Columns, td2Columns;
            static const QRegularExpression tds("(\\d{6}\\.\\d{2}\\d?) +(\\d{6}\\.\\d{2}\\d?)");
            int rows = 0;
            for (const QString &line : text.split('\n')) {
                const auto match = tds.match(line);
                if (!match.hasMatch())
                    continue;
                ++rows;
                td1Columns[int(match.capturedStart(1))]++;
                td2Columns[int(match.capturedStart(2))]++;
            }
            QVERIFY(rows > 10);
            QVERIFY2(td1Columns.size() == 1 && td2Columns.size() == 1,
                     qPrintable(QStringLiteral("%1 / %2 columns").arg(td1Columns.size()).arg(td2Columns.size())));
        }
    }

    // The sketch's printout: its line, then the picture at the page's width or
    // at half of the height below the line, proportions kept; painted where
    // the model puts it, on an image and in a PDF.
    void sketchPrintout_data()
    {
        QTest::addColumn<QSize>("picture");
        QTest::addColumn<bool>("fullWidth");
        QTest::newRow("wide picture: page width") << QSize(400, 200) << true;
        QTest::newRow("tall picture: half the page") << QSize(200, 400) << false;
        QTest::newRow("square picture: half the page") << QSize(300, 300) << false;
    }
    void sketchPrintout()
    {
        QFETCH(QSize, picture);
        QFETCH(bool, fullWidth);
        QImage red(picture, QImage::Format_RGB32);
        red.fill(Qt::red);
        const QPageLayout layout = SketchPrintoutLayout();
        const ReportModel m = SketchPrintout(5, QStringLiteral("Bob's [old] wreck"), red, layout);
        QCOMPARE(m.pages.size(), size_t(1));
        const ReportPage &page = m.pages[0];
        QCOMPARE(page.lines.size(), size_t(1));
        QCOMPARE(page.lines[0].items.at(0).text, QStringLiteral("Record 5"));
        QCOMPARE(page.lines[0].items.at(1).text, QStringLiteral("Bob's [old] wreck"));
        QVERIFY(page.lines[0].items.at(1).x > 0);
        QCOMPARE(page.drawings.size(), size_t(1));
        const QRectF area = layout.paintRect(QPageLayout::Point);
        const QRectF r = page.drawings[0].rect;
        QVERIFY(r.top() > page.lines[0].y);
        QCOMPARE(qRound(r.width() * picture.height()), qRound(r.height() * picture.width()));
        if (fullWidth)
            QCOMPARE(r.width(), area.width());
        else
            QCOMPARE(r.height(), (area.height() - r.top()) / 2);

        // Painted at 72 dots per inch the picture covers its rectangle and no more.
        QImage paper(area.size().toSize(), QImage::Format_RGB32);
        paper.setDotsPerMeterX(2835); // 72 dpi
        paper.setDotsPerMeterY(2835);
        paper.fill(Qt::white);
        {
            QPainter painter(&paper);
            PaintReportPage(painter, m, 0);
        }
        QCOMPARE(paper.pixel(r.center().toPoint()), qRgb(255, 0, 0));
        QCOMPARE(paper.pixel(qRound(r.right()) - 2, qRound(r.bottom()) - 2), qRgb(255, 0, 0));
        QCOMPARE(paper.pixel(qRound(r.center().x()), qRound(r.bottom()) + 3), qRgb(255, 255, 255));
        if (!fullWidth)
            QCOMPARE(paper.pixel(qRound(r.right()) + 3, qRound(r.center().y())), qRgb(255, 255, 255));

        const QString pdf = fx->folder.file(QStringLiteral("sketch.pdf"));
        QCOMPARE(WriteReportPdf(m, pdf), QString());
        QProcess p;
        p.start(QStandardPaths::findExecutable("pdftotext"), {"-layout", pdf, "-"});
        QVERIFY(p.waitForFinished(60000));
        const QString text = QString::fromUtf8(p.readAllStandardOutput());
        QVERIFY2(text.contains(QRegularExpression("Record 5 +Bob's \\[old\\] wreck")), qPrintable(text));
    }
};

QTEST_MAIN(TestReports)
#include "tst_reports.moc"

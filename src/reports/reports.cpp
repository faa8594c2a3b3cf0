#include "reports/reports.h"

#include "book/details.h"
#include "book/groupings.h"
#include "book/log.h"
#include "book/report_queries.h"
#include "book/selection.h"
#include "book/sites.h"
#include "platform/error.h"
#include "platform/number_text.h"
#include "reports/report_formats.h"

#include <QHash>

#include <algorithm>

namespace kelpo {

namespace {

const QString kEndOfReport = QStringLiteral("END OF REPORT");

QString text(const QVariant &v) { return ReportValueText(v); }

// The first line of every page heading: the title, the date and time, the
// Book's path in its own words, and what the report adds after it.
void headingTitleLine(ReportWriter &w, const QString &title, const ReportSetup &setup, const QString &after = {})
{
    w.line(10).at(0, title + GeneralDateText(setup.now) + QLatin1Char(' '));
    w.then(QStringLiteral("Site File  is "), false, true);
    w.then(setup.bookPath);
    w.then(after);
}

// The long reports read with the wait window: progress lines, events pumped
// now and then, and the Cancel polled per row.
class Reading {
  public:
    Reading(Wait *wait, const QString &line) : wait_(wait)
    {
        if (!wait_)
            return;
        wait_->cancelToken().reset();
        wait_->showText(QStringLiteral(" Printing..."));
        wait_->setLine(line);
        wait_->setCancel(true, QStringLiteral("Cancel"));
        pump_.now();
    }
    ~Reading()
    {
        if (wait_) {
            wait_->cancelToken().reset();
            wait_->close();
        }
    }
    // Shows the running count when due; false once the user has cancelled.
    bool row(const QString &line, qint64 count)
    {
        if (!wait_)
            return true;
        if (pump_.step())
            wait_->setLine(line + QString::number(count));
        return !wait_->cancelToken().requested();
    }

  private:
    Wait *wait_;
    EventPump pump_;
};

// ---- Site page ---------------------------------------------------------------------

void sitePage(Database &db, const ReportRequest &r, const ReportSetup &setup, ReportWriter &w, Wait &wait,
              ReportModel &model)
{
    Reading reading(&wait, QStringLiteral(" Reading Record "));
    w.beginHeading();
    headingTitleLine(w, QStringLiteral("Site Page Print Report "), setup);
    w.emptyLine(10);
    w.endHeading();

    constexpr double size = 12;
    auto p = [&](int n) { return w.metrics().blanks(n, size); };
    auto labelled = [](const QString &label, const QString &value) { return label + value; };
    auto unlabelled = [](const QVariant &v) { return text(v); };

    const SiteFields s = ReadSite(db, r.siteId);
    if (s.isEmpty())
        throw Error(err::NoCurrentRecord, QStringLiteral("No current record."));
    auto f = [&](const char *field) { return s.value(QString::fromLatin1(field)); };

    w.line(size).at(0, labelled(QStringLiteral("RECORD ID: "), ThousandsFormat(f("ID"))));
    w.at(p(40), labelled(QStringLiteral("Name: "), text(f("Name"))));

    const QString lon = RightTenFormat(text(f("LON")), true);
    w.line(size).at(0, labelled(QStringLiteral("TD1: "), TdFormat(f("TD1"))));
    w.at(p(30), labelled(QStringLiteral("TD2: "), TdFormat(f("TD2"))));
    w.at(p(60), labelled(QStringLiteral("LAT: "), RightTenFormat(text(f("LAT")), true)));
    w.at(p(90), unlabelled(f("L1")));
    w.at(p(105), labelled(QStringLiteral("LON: "), lon.isEmpty() ? lon : lon + QLatin1Char(' ')));
    w.at(p(120), unlabelled(f("L2")));

    w.line(size).at(0, labelled(QStringLiteral("Region: "), text(f("Area"))));
    w.at(p(30), labelled(QStringLiteral("Area: "), text(f("Category"))));
    w.at(p(60), labelled(QStringLiteral("Rating: "), text(f("SubCat"))));
    w.at(p(110), labelled(QStringLiteral("SiteType: "), text(f("SiteType"))));

    w.line(size).at(0, labelled(QStringLiteral("Depth: "), WholeFormat(f("Depth"))));
    w.at(p(20), GroupingTypeFormat(f("DepthType")));
    w.at(p(35), labelled(QStringLiteral("Distance: "), text(f("Distance"))));
    w.at(p(65), GroupingTypeFormat(f("DistanceType")));
    w.at(p(95), labelled(QStringLiteral("From: "), text(f("From"))));

    w.line(size).at(0, labelled(QStringLiteral("Source: "), text(f("Source"))));
    w.at(p(70), labelled(QStringLiteral("GRI: "), text(f("GRI"))));
    w.at(p(100), labelled(QStringLiteral("Chart: "), text(f("Chart"))));

    w.line(size).at(0, labelled(QStringLiteral("WaterBody: "), text(f("Description"))));

    w.line(size).at(0, QStringLiteral("Calc TD: ") + FlagFormat(f("TDCalc")) + QStringLiteral("Calc L/L: ") +
                           FlagFormat(f("Calc")) + QStringLiteral("Verified: ") + FlagFormat(f("Verified")) +
                           QStringLiteral("Center: ") + FlagFormat(f("Center")) + QStringLiteral("Freshwater: ") +
                           FlagFormat(f("Fresh")));

    bool breaks = false;
    const QString notes = WordCut(OneLineText(f("Notes"), 4000, &breaks), 120);
    w.line(size);
    if (!breaks)
        w.at(0, QStringLiteral("Notes: ") + notes);
    w.emptyLine(size);

    if (const std::optional<DetailFields> st = ReadSiteDetails(db, r.siteId)) {
        auto g = [&](const char *field) { return st->value(QString::fromLatin1(field)); };
        w.line(size).at(0, QStringLiteral("STRUCTURE"));
        w.keepWithNext(3);
        w.line(size).at(0, QStringLiteral("Description: ") + text(g("Description")));
        w.at(p(60), QStringLiteral("Length: ") + text(g("Length")));
        w.at(p(85), QStringLiteral("Tons: ") + text(g("Tons")));
        w.line(size).at(0, QStringLiteral("Built: ") + text(g("Built")));
        w.at(p(40), QStringLiteral("Salvaged: ") + text(g("Salvaged")));
        w.at(p(90), QStringLiteral("Lost: ") + text(g("Lost")));
        w.line(size).at(0, QStringLiteral("Cause: ") + text(g("Cause")));
        w.at(p(70), QStringLiteral("Research: ") + FlagFormat(g("Research")));
        w.at(p(105), QStringLiteral("SiteData: ") + text(g("SiteData")));
    }
    w.emptyLine(size);

    w.line(size).at(0, QStringLiteral("FISHING/DIVING LOG   "));
    w.keepWithNext(3); // with the first entry's heading and two of its lines
    qint64 count = 0;
    for (qint64 id : LogEntryIds(db, r.siteId)) {
        if (!reading.row(QStringLiteral(" Reading Record "), ++count)) {
            model.cancelled = true;
            return;
        }
        const LogFields e = ReadLogEntry(db, id);
        if (e.isEmpty())
            continue;
        auto g = [&](const char *field) { return text(e.value(QString::fromLatin1(field))); };
        w.line(size).at(0, QStringLiteral("                          LOG RECORD "));
        w.keepWithNext(2);
        w.line(size).at(0, QStringLiteral("Log ID: ") + g("ID"));
        w.at(p(25), QStringLiteral("Buddy: ") + g("Buddy"));
        w.at(p(95), QStringLiteral("DiveMaster: ") + g("DiveMaster"));
        w.line(size).at(0, QStringLiteral("Date: ") + g("Date"));
        w.at(p(30), QStringLiteral("Start Time: ") + g("StartTime"));
        w.at(p(70), QStringLiteral("End Time: ") + g("EndTime"));
        w.at(p(110), QStringLiteral("Bottom Time: ") + g("BottomTime"));
        w.line(size).at(0, QStringLiteral("Visability: ") + g("Visability"));
        w.at(p(60), QStringLiteral("RGroup: ") + g("RepetitiveGroup"));
        w.line(size).at(0, QStringLiteral("Qty: ") + g("Qty"));
        w.at(p(25), QStringLiteral("Catch: ") + g("Catch"));
        w.at(p(80), QStringLiteral("Tackle: ") + g("Tackle"));
        w.line(size).at(0, QStringLiteral("Seas: ") + g("Seas"));
        w.at(p(60), QStringLiteral("WaterTemp: ") + g("WaterTemp"));
        w.line(size).at(0, QStringLiteral("Skies: ") + g("Skies"));
        w.at(p(60), QStringLiteral("AirTemp: ") + g("AirTemp"));
        w.line(size).at(0, QStringLiteral("Moon: ") + g("Moon"));
        w.at(p(60), QStringLiteral("Tide: ") + g("Tide"));
        w.line(size).at(0, QStringLiteral("Wind Direction: ") + g("WindDir"));
        w.at(p(60), QStringLiteral("Wind Speed: ") + g("WindSpeed"));
        w.line(size).at(0, QStringLiteral("Barometer Direction: ") + g("BPressureDir"));
        w.at(p(60), QStringLiteral("Barometer Reading: ") + g("BPressure"));
        const QString comment = WordCut(OneLineText(e.value(QStringLiteral("Comment")), 4000), 130);
        w.line(size).at(0, comment.isEmpty() ? QStringLiteral("Comment:") : QStringLiteral("Comment: ") + comment);
    }
    w.line(size).at(0, kEndOfReport);
}

// ---- Site tables ----------------------------------------------------------------------

const QStringList &tableFields()
{
    static const QStringList fields{"ID",     "Name",     "TD1",   "TD2",   "LAT", "LON",
                                    "SubCat", "SiteType", "Depth", "Notes", "L1",  "L2"};
    return fields;
}

// Room between the text of one column and the next, in points.
constexpr double kColumnGap = 6;

// Columns at fixed stops in points, each as wide as the next one's start
// less the gap; the last takes the rest of the paper, at least its own width.
std::vector<ReportColumn> columnsAt(const std::vector<std::pair<QString, double>> &widths, double paperWidth)
{
    std::vector<ReportColumn> columns;
    double x = 0;
    for (size_t i = 0; i < widths.size(); ++i) {
        double w = widths[i].second;
        if (i + 1 == widths.size())
            w = std::max(w, paperWidth - x);
        columns.push_back({widths[i].first, x, w - kColumnGap});
        x += w;
    }
    return columns;
}

// The site tables' columns: number, name, the TDs, the position with its
// hemisphere letters, Rating, SiteType, Depth and the notes in the rest.
std::vector<ReportColumn> siteTableColumns(double paperWidth)
{
    // Room for a converted position's four decimals: "08553.6189 W".
    return columnsAt({{QStringLiteral("No"), 34},
                      {QStringLiteral("Site Name"), 140},
                      {QStringLiteral("TD1"), 60},
                      {QStringLiteral("TD2"), 60},
                      {QStringLiteral("Latitude"), 68},
                      {QStringLiteral("Longitude"), 76},
                      {QStringLiteral("Rating"), 50},
                      {QStringLiteral("SiteType"), 70},
                      {QStringLiteral("Depth"), 36},
                      {QStringLiteral("Notes"), 110}},
                     paperWidth);
}

// A position as a table shows it: the Book's text and its hemisphere letter ("3018.270 N").
QString positionCell(const QVariant &position, const QVariant &hemisphere)
{
    const QString p = text(position).trimmed();
    if (p.isEmpty())
        return {};
    const QString h = text(hemisphere).trimmed();
    return h.isEmpty() ? p : p + QLatin1Char(' ') + h;
}

void columnHeadings(ReportWriter &w, const std::vector<ReportColumn> &columns)
{
    w.line(10);
    for (const ReportColumn &c : columns)
        w.cell(c, c.heading, true, true);
}

void tableRow(ReportWriter &w, const std::vector<ReportColumn> &c, const QVariantList &v, bool tab)
{
    auto trimmedText = [](const QVariant &value) { return text(value).trimmed(); };
    w.line(10).cell(c[0], ThousandsFormat(v[0]).trimmed());
    w.cell(c[1], text(v[1]).left(tab ? 27 : 30).trimmed());
    w.cell(c[2], tab ? trimmedText(v[2]) : TdFormat(v[2]).trimmed());
    w.cell(c[3], tab ? trimmedText(v[3]) : TdFormat(v[3]).trimmed());
    w.cell(c[4], positionCell(v[4], v[10]));
    w.cell(c[5], positionCell(v[5], v[11]));
    w.cell(c[6], text(v[6]).left(15).trimmed());
    w.cell(c[7], text(v[7]).left(15).trimmed());
    w.cell(c[8], WholeFormat(v[8]));
    w.cell(c[9], OneLineText(v[9], 400).simplified());
}

void tableHeading(ReportWriter &w, const QString &title, const ReportSetup &setup, qint64 sites,
                  const std::vector<ReportColumn> &columns)
{
    w.beginHeading();
    headingTitleLine(w, title, setup, QStringLiteral(" Sites =") + SignedNumberText(double(sites)));
    w.emptyLine(10);
    columnHeadings(w, columns);
    w.endHeading();
}

// Both site tables start a new page after this many rows.
constexpr int kTableRowsPerPage = 44;

void tabSites(Database &db, const ReportRequest &r, const ReportSetup &setup, ReportWriter &w, ReportModel &model)
{
    const std::vector<ReportColumn> x = siteTableColumns(w.paperWidth());
    tableHeading(w, r.caption + QStringLiteral(" Tab Sites as of "), setup, qint64(r.ids.size()), x);
    w.setLinesPerPage(kTableRowsPerPage);
    int lines = 0;
    int sites = 0;
    ForEachListedSite(db, r.ids, tableFields(), [&](QVariantList &v) {
        if (model.limitReached)
            return;
        tableRow(w, x, v, true);
        ++sites;
        if (++lines >= kTableRowsPerPage) {
            w.pageBreak();
            lines = 0;
        } else if (sites > kTabReportLimit) {
            model.limitReached = true;
        }
    });
    w.pageFooter();
    w.line(10).at(0, model.limitReached ? QStringLiteral("END OF RESTRICTED REPORT") : kEndOfReport);
}

void notebookSites(Database &db, const ReportSetup &setup, ReportWriter &w, Wait &wait, ReportModel &model)
{
    Reading reading(&wait, QStringLiteral(" Reading Record "));
    const std::vector<ReportColumn> x = siteTableColumns(w.paperWidth());
    tableHeading(w, QStringLiteral("List of Sites as of "), setup, CountSites(db, Selection()), x);
    w.setLinesPerPage(kTableRowsPerPage);
    int lines = 0;
    qint64 count = 0;
    ForEachSelectedSite(db, Selection(), tableFields(), [&](const QVariantList &v) {
        if (model.cancelled)
            return;
        if (!reading.row(QStringLiteral(" Reading Record "), ++count)) {
            model.cancelled = true;
            return;
        }
        tableRow(w, x, v, false);
        if (++lines >= kTableRowsPerPage) {
            w.pageBreak();
            lines = 0;
        }
    });
    w.line(10).at(0, kEndOfReport);
}

// The Region Counts report starts a new page after this many lines; the
// Duplicate Sites report's pages are made to hold as many.
constexpr int kDuplicateLinesPerPage = 52;
constexpr int kCountLinesPerPage = 52;

// ---- Duplicate Sites -------------------------------------------------------------------

using DuplicateGroup = std::vector<DuplicateRow>;

// One pass of the Duplicate Sites report: the runs of sites that share their
// TDs (zero TDs passed over), or their position (empty positions passed over).
// False when the wait window's Cancel stopped it.
bool duplicateGroups(Database &db, DuplicateOrder order, Reading &reading, std::vector<DuplicateGroup> &groups)
{
    const bool loran = order == DuplicateOrder::Loran;
    const QString line = loran ? QStringLiteral(" Reading Loran Record ") : QStringLiteral(" Reading GPS Record ");
    auto isZero = [](const QVariant &v) { return v.isNull() || NumericValue(text(v)) == 0; };
    auto isEmpty = [](const QVariant &v) { return text(v).trimmed().isEmpty(); };
    auto same = [&](const DuplicateRow &a, const DuplicateRow &b) {
        if (loran)
            return NumericValue(text(a.td1)) == NumericValue(text(b.td1)) &&
                   NumericValue(text(a.td2)) == NumericValue(text(b.td2));
        auto key = [](const QVariant &v) { return text(v).trimmed().toCaseFolded(); };
        return key(a.lat) == key(b.lat) && key(a.lon) == key(b.lon) && key(a.l1) == key(b.l1) && key(a.l2) == key(b.l2);
    };
    DuplicateGroup run;
    auto close = [&] {
        if (run.size() > 1)
            groups.push_back(std::move(run));
        run.clear();
    };
    bool cancelled = false;
    qint64 count = 0;
    ForEachDuplicateCandidate(db, order, [&](const DuplicateRow &d) {
        if (cancelled)
            return;
        if (!reading.row(line, ++count)) {
            cancelled = true;
            return;
        }
        if (loran ? (isZero(d.td1) || isZero(d.td2)) : (isEmpty(d.lat) || isEmpty(d.lon)))
            return;
        if (!run.empty() && !same(run.back(), d))
            close();
        run.push_back(d);
    });
    close();
    return !cancelled;
}

// Sites that share their TDs, then sites that share their position, each
// pass under its own heading and each group numbered. A group of
// the second pass whose sites the first already listed together is not
// listed again.
void duplicateSites(Database &db, const ReportSetup &setup, ReportWriter &w, Wait &wait, ReportModel &model)
{
    Reading reading(&wait, QStringLiteral(" Reading Records "));
    std::vector<DuplicateGroup> byTds, byPosition;
    if (!duplicateGroups(db, DuplicateOrder::Loran, reading, byTds) ||
        !duplicateGroups(db, DuplicateOrder::Position, reading, byPosition)) {
        model.cancelled = true;
        return;
    }
    QHash<qint64, int> tdGroup;
    for (int g = 0; g < int(byTds.size()); ++g)
        for (const DuplicateRow &d : byTds[size_t(g)])
            tdGroup.insert(d.id, g);
    std::erase_if(byPosition, [&](const DuplicateGroup &group) {
        const int first = tdGroup.value(group.front().id, -1);
        return first >= 0 && std::all_of(group.begin(), group.end(),
                                         [&](const DuplicateRow &d) { return tdGroup.value(d.id, -1) == first; });
    });

    const std::vector<ReportColumn> c = columnsAt({{QStringLiteral("Group"), 48},
                                                   {QStringLiteral("No"), 38},
                                                   {QStringLiteral("Site Name"), 180},
                                                   {QStringLiteral("TD1"), 60},
                                                   {QStringLiteral("TD2"), 60},
                                                   {QStringLiteral("Latitude"), 68},
                                                   {QStringLiteral("Longitude"), 76},
                                                   {QStringLiteral("Region"), 110}},
                                                  w.paperWidth());
    w.beginHeading();
    headingTitleLine(w, QStringLiteral("List of Duplicate Sites as of "), setup);
    w.emptyLine(10);
    columnHeadings(w, c);
    w.endHeading();
    w.setLinesPerPage(kDuplicateLinesPerPage);

    if (byTds.empty() && byPosition.empty()) {
        w.line(10).at(0, QStringLiteral("No duplicate sites."));
        w.line(10).at(0, kEndOfReport);
        return;
    }
    // Each group's first row carries its number: the rows stay one table
    // that lines up, with no empty lines between the groups.
    int number = 0;
    auto row = [&](const DuplicateRow &d, bool first) {
        w.line(10).cell(c[0], first ? QString::number(++number) : QString());
        w.cell(c[1], QString::number(d.id));
        w.cell(c[2], text(d.name).trimmed());
        w.cell(c[3], TdFormat(d.td1).trimmed());
        w.cell(c[4], TdFormat(d.td2).trimmed());
        w.cell(c[5], positionCell(d.lat, d.l1));
        w.cell(c[6], positionCell(d.lon, d.l2));
        w.cell(c[7], text(d.area).trimmed());
    };
    auto pass = [&](const QString &heading, const QString &none, const std::vector<DuplicateGroup> &groups) {
        w.line(10).at(0, heading, true);
        // The heading stays with its first group (or its "none" line).
        w.keepWithNext(groups.empty() ? 1 : int(std::min<size_t>(groups.front().size(), 4)));
        if (groups.empty())
            w.line(10).at(0, none);
        for (const DuplicateGroup &group : groups) {
            for (size_t i = 0; i < group.size(); ++i) {
                row(group[i], i == 0);
                // A small group is kept on one page.
                if (i == 0 && group.size() <= 6)
                    w.keepWithNext(int(group.size()) - 1);
            }
        }
    };
    pass(QStringLiteral("Same TDs"), QStringLiteral("No sites share their TDs."), byTds);
    pass(QStringLiteral("Same position"), QStringLiteral("No other sites share their position."), byPosition);
    w.line(10).at(0, kEndOfReport);
}

// ---- Region Counts -----------------------------------------------------------------------

void regionCounts(Database &db, const ReportSetup &setup, ReportWriter &w, Wait &wait, ReportModel &model)
{
    Reading reading(&wait, QStringLiteral(" Reading Record "));
    ReportFontMetrics &m = w.metrics();
    const double x1 = m.width(QStringLiteral(" No    "), 10);
    const double x2 = x1 + m.width(QStringLiteral(" Area                                     "), 10);
    w.beginHeading();
    headingTitleLine(w, QStringLiteral("# of Sites per Tab as of "), setup);
    w.emptyLine(10);
    w.line(10).at(0, QStringLiteral("No     Region                                 Number of Sites"), true, false,
                  true);
    w.endHeading();

    w.setLinesPerPage(kCountLinesPerPage);
    int lines = 0;
    qint64 number = 0;
    // The Regions in the Books' order of text, each counted with its name
    // bound as itself: a quote in a name is only a character.
    for (const QString &region : GroupingItems(db, GroupingList::Regions)) {
        if (!reading.row(QStringLiteral(" Reading Record "), number + 1)) {
            model.cancelled = true;
            return;
        }
        if (++lines > kCountLinesPerPage) {
            w.pageBreak();
            lines = 1;
        }
        const qint64 count = CountSites(db, Selection::Region(region));
        w.line(10).at(0, QString::number(++number));
        w.at(x1, region.left(30));
        w.at(x2, QString::number(count));
    }
    w.line(10).at(x1, kEndOfReport);
}

} // namespace

QPageLayout DefaultLayoutFor(ReportKind kind)
{
    return DefaultReportLayout(kind == ReportKind::TabSites || kind == ReportKind::NotebookSites ||
                               kind == ReportKind::DuplicateSites);
}

QString ReportJobName(const ReportRequest &request)
{
    switch (request.kind) {
    case ReportKind::SitePage:
        return QStringLiteral("Site Page Print Report");
    case ReportKind::TabSites:
        return request.caption + QStringLiteral(" Tab Sites");
    case ReportKind::NotebookSites:
        return QStringLiteral("List of Sites");
    case ReportKind::DuplicateSites:
        return QStringLiteral("List of Duplicate Sites");
    case ReportKind::RegionCounts:
        return QStringLiteral("# of Sites per Tab");
    }
    return {};
}

ReportModel BuildReport(Database &db, const ReportRequest &request, const ReportSetup &setup, Wait &wait)
{
    ReportModel model;
    model.title = ReportJobName(request);
    ReportFontMetrics metrics;
    ReportWriter w(metrics, setup.layout ? *setup.layout : DefaultLayoutFor(request.kind));
    ReadTransaction snapshot(db);
    switch (request.kind) {
    case ReportKind::SitePage:
        sitePage(db, request, setup, w, wait, model);
        break;
    case ReportKind::TabSites:
        tabSites(db, request, setup, w, model);
        break;
    case ReportKind::NotebookSites:
        notebookSites(db, setup, w, wait, model);
        break;
    case ReportKind::DuplicateSites:
        duplicateSites(db, setup, w, wait, model);
        break;
    case ReportKind::RegionCounts:
        regionCounts(db, setup, w, wait, model);
        break;
    }
    if (!model.cancelled)
        w.finish(model);
    return model;
}

} // namespace kelpo

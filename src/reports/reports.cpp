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
    const QString notes = OneLineText(f("Notes"), 120, &breaks);
    w.line(size);
    if (!breaks)
        w.at(0, QStringLiteral("Notes: ") + notes);
    w.emptyLine(size);

    if (const std::optional<DetailFields> st = ReadSiteDetails(db, r.siteId)) {
        auto g = [&](const char *field) { return st->value(QString::fromLatin1(field)); };
        w.line(size).at(0, QStringLiteral("STRUCTURE"));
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
        const QString comment = OneLineText(e.value(QStringLiteral("Comment")), 130);
        w.line(size).at(0, comment.isEmpty() ? QStringLiteral("Comment:") : QStringLiteral("Comment: ") + comment);
    }
    w.line(size).at(0, kEndOfReport);
}

// ---- Site tables ----------------------------------------------------------------------

const QStringList &tableFields()
{
    static const QStringList fields{"ID", "Name", "TD1", "TD2", "LAT", "LON", "SubCat", "SiteType", "Depth", "Notes"};
    return fields;
}

// Column starts of the site tables: each at the sum of the widths of the
// heading texts of the columns before it.
std::vector<double> tableColumns(ReportFontMetrics &m)
{
    static const char *const widths[] = {" No      ",      " Site Name                                ",
                                         " TD1          ", " TD2          ",
                                         " Latitude     ", " Longitude    ",
                                         " Rating    ",    " SiteType  ",
                                         "Depth"};
    std::vector<double> x{0};
    for (const char *t : widths)
        x.push_back(x.back() + m.width(QString::fromLatin1(t), 10));
    return x;
}

void tableRow(ReportWriter &w, const std::vector<double> &x, const QVariantList &v, bool tab)
{
    auto trimmedText = [](const QVariant &value) { return text(value).trimmed(); };
    w.line(10).at(x[0], ThousandsFormat(v[0]));
    w.at(x[1], LeftFormat(text(v[1]).left(tab ? 27 : 30), 30));
    if (tab) {
        w.at(x[2], RightTenFormat(trimmedText(v[2]), false));
        w.at(x[3], RightTenFormat(trimmedText(v[3]), false));
        w.at(x[4], RightTenFormat(trimmedText(v[4]), true));
        w.at(x[5], RightTenFormat(trimmedText(v[5]), true));
    } else {
        w.at(x[2], TdFormat(v[2]));
        w.at(x[3], TdFormat(v[3]));
        w.at(x[4], RightTenFormat(text(v[4]), true));
        const QString lon = RightTenFormat(text(v[5]), true);
        w.at(x[5], lon.isEmpty() ? lon : lon + QLatin1Char(' '));
    }
    w.at(x[6], LeftFormat(text(v[6]).left(15), 15));
    const QString type = LeftFormat(text(v[7]).left(15), 15);
    w.at(x[7], type.isEmpty() ? type : QLatin1Char(' ') + type);
    w.at(x[8], WholeFormat(v[8]));
    w.at(x[9], OneLineText(v[9], 50));
}

void tableHeading(ReportWriter &w, const QString &title, const ReportSetup &setup, qint64 sites, const QString &columns)
{
    w.beginHeading();
    headingTitleLine(w, title, setup, QStringLiteral(" Sites =") + SignedNumberText(double(sites)));
    w.emptyLine(10);
    w.line(10).at(0, columns, true, false, true);
    w.endHeading();
}

// Both site tables start a new page after this many rows.
constexpr int kTableRowsPerPage = 44;

void tabSites(Database &db, const ReportRequest &r, const ReportSetup &setup, ReportWriter &w, ReportModel &model)
{
    const std::vector<double> x = tableColumns(w.metrics());
    tableHeading(w, r.caption + QStringLiteral(" Tab Sites as of "), setup, qint64(r.ids.size()),
                 QStringLiteral("No       Site Name                                   TD1           TD2             "
                                "Latitude    Longitude Rating    SiteType Depth Notes  "));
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
    const std::vector<double> x = tableColumns(w.metrics());
    tableHeading(w, QStringLiteral("List of Sites as of "), setup, CountSites(db, Selection()),
                 QStringLiteral("No       Site Name                                 TD1           TD2             "
                                "Latitude    Longitude Rating    SiteType Depth Notes  "));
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

// The Duplicate Sites and Region Counts reports start a new page after this many lines.
constexpr int kDuplicateLinesPerPage = 52;
constexpr int kCountLinesPerPage = 52;

// ---- Duplicate Sites -------------------------------------------------------------------

void duplicateSites(Database &db, const ReportSetup &setup, ReportWriter &w, Wait &wait, ReportModel &model)
{
    Reading reading(&wait, QStringLiteral(" Reading Records "));
    ReportFontMetrics &m = w.metrics();
    const double wCoord = m.width(QStringLiteral(" Coord 1      "), 10);
    std::vector<double> x{0, m.width(QStringLiteral(" No      "), 10)};
    x.push_back(x.back() + m.width(QStringLiteral(" site      Name                             "), 10));
    for (int i = 0; i < 3; ++i)
        x.push_back(x.back() + wCoord);
    x.push_back(x.back() + m.width(QStringLiteral(" Region            "), 10));

    w.setLinesPerPage(kDuplicateLinesPerPage + 1);
    bool headingSet = false;
    bool group = false;
    int lines = 0;
    auto row = [&](const DuplicateRow &d, bool before) {
        const QString name = text(d.name).left(45);
        w.line(10).at(x[0], QString::number(d.id));
        w.at(x[1], before ? LeftFormat(name, 45) : name);
        w.at(x[2], TdFormat(d.td1));
        w.at(x[3], TdFormat(d.td2));
        w.at(x[4], RightTenFormat(text(d.lat), true));
        w.at(x[5], RightTenFormat(text(d.lon), true));
        w.at(x[6], LeftFormat(text(d.area).left(15), 15));
    };
    auto duplicate = [&](const DuplicateRow &before, const DuplicateRow &d) {
        if (!headingSet) {
            w.beginHeading();
            headingTitleLine(w, QStringLiteral("List of Duplicate Sites as of "), setup);
            w.emptyLine(10);
            w.line(10).at(0,
                          QStringLiteral("No       Site Name                                   TD1            TD2    "
                                         "           Latitude      Longitude   Region      "),
                          true, false, true);
            w.endHeading();
            headingSet = true;
        }
        if (!group) {
            row(before, true);
            ++lines;
        }
        group = true;
        row(d, false);
        if (++lines > kDuplicateLinesPerPage) {
            w.pageBreak();
            lines = 0;
        }
    };
    auto isZero = [](const QVariant &v) { return v.isNull() || NumericValue(text(v)) == 0; };
    auto isEmpty = [](const QVariant &v) { return text(v).trimmed().isEmpty(); };

    // Each pass starts afresh: the last site of the Loran pass is no
    // neighbour of the first site of the position pass.
    for (const DuplicateOrder order : {DuplicateOrder::Loran, DuplicateOrder::Position}) {
        const bool loran = order == DuplicateOrder::Loran;
        const QString line = loran ? QStringLiteral(" Reading Loran Record ") : QStringLiteral(" Reading GPS Record ");
        std::optional<DuplicateRow> before;
        group = false;
        qint64 count = 0;
        ForEachDuplicateCandidate(db, order, [&](const DuplicateRow &d) {
            if (model.cancelled)
                return;
            if (!reading.row(line, ++count)) {
                model.cancelled = true;
                return;
            }
            if (loran ? (isZero(d.td1) || isZero(d.td2)) : (isEmpty(d.lat) || isEmpty(d.lon)))
                return;
            const bool same = before && (loran ? NumericValue(text(d.td1)) == NumericValue(text(before->td1)) &&
                                                     NumericValue(text(d.td2)) == NumericValue(text(before->td2))
                                               : text(d.lat) == text(before->lat).trimmed() &&
                                                     text(d.lon) == text(before->lon).trimmed());
            if (same)
                duplicate(*before, d);
            else
                group = false;
            before = d;
        });
        if (model.cancelled)
            return;
    }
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

#pragma once

#include <QDateTime>
#include <QFont>
#include <QHash>
#include <QPageLayout>
#include <QRectF>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

class QPainter;

namespace kelpo {

// The printed reports as pages of positioned text lines, built from the Book
// and laid out without a printer: a column starts at the printed width of
// blanks or heading texts in the report font, measured once for every
// printer. Positions and sizes are in points (1/72 inch) from the top left
// corner of the page's printable area.

// The report font: Liberation Sans has the widths of the classic printer font
// the layout was made for, so a column of the width of its heading text holds
// its values.
inline const QString kReportFontFamily = QStringLiteral("Liberation Sans");

struct ReportItem {
    double x = 0;
    QString text;
    bool bold = false;
    bool italic = false;
    bool underline = false;
};

// A column of a printed table: its heading and where its cells print, in
// points. Every cell of the column starts at x and prints inside width.
struct ReportColumn {
    QString heading;
    double x = 0;
    double width = 0;
};

struct ReportLine {
    double y = 0;     // baseline
    double size = 10; // font size in points
    std::vector<ReportItem> items;
    // The line's items joined with blanks where they stand apart, for tests and text checks.
    QString text() const;
};

// A picture on a page (a chart, a sketch): a rectangle in points and what
// draws into it. The painter is set up so that the rectangle it is given is
// where the picture goes on whatever device the page is painted on; the
// drawing keeps inside it.
struct ReportDrawing {
    QRectF rect;
    std::function<void(QPainter &, const QRectF &)> paint;
};

struct ReportPage {
    std::vector<ReportLine> lines;
    std::vector<ReportDrawing> drawings;
};

struct ReportModel {
    QString title; // the print job's name
    QString family = kReportFontFamily;
    QPageLayout layout; // the paper the pages were laid out for
    // The pages are drawn at this scale: a table wider than the paper is made
    // smaller as a whole instead of losing its right-hand columns.
    double scale = 1;
    std::vector<ReportPage> pages;
    // The Tab's Sites report stopped at its limit of sites.
    bool limitReached = false;
    // The wait window's Cancel stopped the reading: the model is incomplete
    // and is never printed.
    bool cancelled = false;
};

// Measures texts in the report font. Widths are those of the unhinted outline
// without kerning, so they hold on any printer resolution and match what the
// renderer draws.
class ReportFontMetrics {
  public:
    explicit ReportFontMetrics(const QString &family = kReportFontFamily);
    double width(const QString &text, double size, bool bold = false, bool italic = false);
    // The printed width of n blanks: the site page's positions.
    double blanks(int n, double size) { return n * width(QStringLiteral(" "), size); }
    double lineSpacing(double size);
    // The text as it prints within the width: whole when it fits, else cut
    // after the last whole word that leaves room for "…" (mid-word only when
    // the first word alone is too long), with "…" added.
    QString fit(const QString &text, double width, double size, bool bold = false);
    // A font of the report at a size in points for a painter whose unit is
    // 1/kUnitsPerPoint point.
    QFont font(double size, bool bold, bool italic, bool underline) const;
    static constexpr int kUnitsPerPoint = 10;

  private:
    double advance(QChar c, int style);
    QString family_;
    QHash<QChar, double> advances_[4]; // per style, at 1 pt
    double spacing_ = 0;               // at 1 pt
};

// Builds a report's lines and lays them out on pages. A report adds its body
// lines in order with forced breaks where its own rule starts a new page; the
// writer then places them on pages of the layout, each page beginning with the
// report's heading and ending with " Page :" and its number on its own line; a
// page that is full breaks by itself, so no line is cut off at the page foot.
class ReportWriter {
  public:
    ReportWriter(ReportFontMetrics &metrics, const QPageLayout &layout);

    ReportFontMetrics &metrics() { return metrics_; }
    // The width of the paper's printable area in points: tables fill it.
    double paperWidth() const;
    // Starts a line of the given font size.
    ReportWriter &line(double size);
    // Adds an item at x; an item that would overlap the one before it on the
    // line starts right after it instead.
    ReportWriter &at(double x, const QString &text, bool bold = false, bool italic = false, bool underline = false);
    // Adds an item right after the previous one.
    ReportWriter &then(const QString &text, bool bold = false, bool italic = false, bool underline = false);
    // A cell of a table: the text at the column's start, cut to its width.
    ReportWriter &cell(const ReportColumn &column, const QString &text, bool bold = false, bool underline = false);
    void emptyLine(double size) { line(size); }
    // The line just added stays on one page with the n lines after it, so a
    // heading is never left alone at a page's foot.
    void keepWithNext(int n);
    // The heading each page begins with: the lines added from now until endHeading().
    void beginHeading();
    void endHeading();
    // The report's own page break: " Page :" and the page number, then a new page.
    void pageBreak();
    // " Page :" and the page number here, in the flow (before a report's last line).
    void pageFooter();
    // The report's own rule puts this many lines of size 10 on a page below
    // the heading: the pages are made small enough to hold them.
    void setLinesPerPage(int n) { linesPerPage_ = n; }
    // Lays the lines out on pages.
    void finish(ReportModel &model);

  private:
    struct Entry {
        enum class Kind { Line, Break, Footer } kind = Kind::Line;
        ReportLine line;
        int keep = 0;     // lines after it that share its page
        double right = 0; // right edge of the last item's printed text
        double end = 0;   // where the next run-on item starts: after its blanks
    };
    std::vector<Entry> &target() { return inHeading_ ? heading_ : body_; }
    ReportFontMetrics &metrics_;
    QPageLayout layout_;
    std::vector<Entry> body_;
    std::vector<Entry> heading_;
    bool inHeading_ = false;
    int linesPerPage_ = 0;
};

// The page of a report: paper Letter with half-inch margins, upright for the
// site page, across for the tables.
QPageLayout DefaultReportLayout(bool landscape);

// "System general date format": the short date and the time with seconds.
QString GeneralDateText(const QDateTime &when);

} // namespace kelpo

#include "reports/report_model.h"

#include "platform/number_text.h"

#include <QFontMetricsF>
#include <QLocale>

#include <algorithm>

namespace kelpo {

QString ReportLine::text() const
{
    QString t;
    for (const ReportItem &item : items) {
        if (!t.isEmpty() && !t.endsWith(QLatin1Char(' ')) && !item.text.startsWith(QLatin1Char(' ')))
            t += QLatin1Char(' ');
        t += item.text;
    }
    return t;
}

// ---- Metrics ----------------------------------------------------------------------

namespace {
// Measured at a large size so that the advances keep their precision.
constexpr int kMeasureSize = 1000;
} // namespace

ReportFontMetrics::ReportFontMetrics(const QString &family) : family_(family)
{
    QFont f = font(0, false, false, false);
    f.setPixelSize(kMeasureSize);
    spacing_ = QFontMetricsF(f).lineSpacing() / kMeasureSize;
}

QFont ReportFontMetrics::font(double size, bool bold, bool italic, bool underline) const
{
    QFont f(family_);
    f.setPixelSize(std::max(1, int(size * kUnitsPerPoint + 0.5)));
    f.setBold(bold);
    f.setItalic(italic);
    f.setUnderline(underline);
    f.setKerning(false);
    f.setHintingPreference(QFont::PreferNoHinting);
    f.setStyleStrategy(QFont::StyleStrategy(QFont::ForceOutline | QFont::PreferQuality));
    return f;
}

double ReportFontMetrics::advance(QChar c, int style)
{
    auto &cache = advances_[style];
    const auto it = cache.constFind(c);
    if (it != cache.cend())
        return *it;
    QFont f = font(0, style & 1, style & 2, false);
    f.setPixelSize(kMeasureSize);
    const double a = QFontMetricsF(f).horizontalAdvance(c) / kMeasureSize;
    cache.insert(c, a);
    return a;
}

double ReportFontMetrics::width(const QString &text, double size, bool bold, bool italic)
{
    const int style = (bold ? 1 : 0) | (italic ? 2 : 0);
    double w = 0;
    for (QChar c : text)
        w += advance(c, style);
    return w * size;
}

double ReportFontMetrics::lineSpacing(double size) { return spacing_ * size; }

QString ReportFontMetrics::fit(const QString &text, double width, double size, bool bold)
{
    if (width <= 0 || this->width(text, size, bold) <= width)
        return text;
    const QString ellipsis(QChar(0x2026));
    const double room = width - this->width(ellipsis, size, bold);
    // The longest start that fits with the ellipsis after it.
    qsizetype fits = 0;
    double used = 0;
    for (const QChar c : text) {
        used += this->width(QString(c), size, bold);
        if (used > room)
            break;
        ++fits;
    }
    // Back to the end of the last whole word when there is one.
    qsizetype cut = fits;
    if (cut < text.size() && !text.at(cut).isSpace()) {
        qsizetype blank = cut;
        while (blank > 0 && !text.at(blank - 1).isSpace())
            --blank;
        if (blank > 0)
            cut = blank;
    }
    QString kept = text.left(cut);
    while (!kept.isEmpty() && kept.back().isSpace())
        kept.chop(1);
    while (!kept.isEmpty() && QStringLiteral(",;:-.").contains(kept.back()))
        kept.chop(1);
    return kept + ellipsis;
}

// ---- Writer -----------------------------------------------------------------------

ReportWriter::ReportWriter(ReportFontMetrics &metrics, const QPageLayout &layout) : metrics_(metrics), layout_(layout)
{
}

double ReportWriter::paperWidth() const { return layout_.paintRect(QPageLayout::Point).width(); }

ReportWriter &ReportWriter::line(double size)
{
    Entry e;
    e.line.size = size;
    target().push_back(std::move(e));
    return *this;
}

ReportWriter &ReportWriter::at(double x, const QString &text, bool bold, bool italic, bool underline)
{
    Entry &e = target().back();
    if (text.isEmpty())
        return *this;
    // Trailing blanks pad a column and are never drawn: the next column may
    // start on them, but not on printed text (a blank apart from it).
    if (x < e.right)
        x = e.right + metrics_.width(QStringLiteral(" "), e.line.size);
    e.line.items.push_back({x, text, bold, italic, underline});
    qsizetype visible = text.size();
    while (visible > 0 && text.at(visible - 1) == QLatin1Char(' '))
        --visible;
    e.right = x + metrics_.width(text.left(visible), e.line.size, bold, italic);
    e.end = x + metrics_.width(text, e.line.size, bold, italic);
    return *this;
}

ReportWriter &ReportWriter::then(const QString &text, bool bold, bool italic, bool underline)
{
    Entry &e = target().back();
    const double right = e.right;
    e.right = 0; // runs on right after the previous item, its blanks included
    at(e.end, text, bold, italic, underline);
    if (text.isEmpty())
        e.right = right;
    return *this;
}

ReportWriter &ReportWriter::cell(const ReportColumn &column, const QString &text, bool bold, bool underline)
{
    const double size = target().back().line.size;
    return at(column.x, metrics_.fit(text, column.width, size, bold), bold, false, underline);
}

void ReportWriter::keepWithNext(int n)
{
    if (!target().empty())
        target().back().keep = n;
}

void ReportWriter::beginHeading()
{
    heading_.clear();
    inHeading_ = true;
}

void ReportWriter::endHeading() { inHeading_ = false; }

void ReportWriter::pageBreak()
{
    Entry e;
    e.kind = Entry::Kind::Break;
    body_.push_back(std::move(e));
}

void ReportWriter::pageFooter()
{
    Entry e;
    e.kind = Entry::Kind::Footer;
    body_.push_back(std::move(e));
}

void ReportWriter::finish(ReportModel &model)
{
    model.layout = layout_;
    model.family = kReportFontFamily;
    const QRectF area = layout_.paintRect(QPageLayout::Point);
    // The heading's first line carries the Book's path, as long as it is: it
    // may run off the paper rather than make every page smaller.
    double widest = 1;
    for (const Entry &e : body_)
        widest = std::max(widest, e.right);
    for (size_t i = 1; i < heading_.size(); ++i)
        widest = std::max(widest, heading_[i].right);
    model.scale = std::min(1.0, area.width() / widest);
    if (linesPerPage_ > 0) {
        // The heading, the rows the report puts on a page and the footer fit the paper.
        double need = metrics_.lineSpacing(10) * (linesPerPage_ + 1);
        for (const Entry &h : heading_)
            need += metrics_.lineSpacing(h.line.size);
        model.scale = std::min(model.scale, area.height() / need);
    }
    const double height = area.height() / model.scale;

    constexpr double kFooterSize = 10;
    const double footerSpacing = metrics_.lineSpacing(kFooterSize);
    const double ascentShare = 0.8; // of the line spacing, above the baseline
    double cursor = 0;
    bool footerDone = false;
    bool bodyOnPage = false;
    model.pages.clear();

    auto place = [&](ReportLine line) {
        const double spacing = metrics_.lineSpacing(line.size);
        line.y = cursor + spacing * ascentShare;
        cursor += spacing;
        model.pages.back().lines.push_back(std::move(line));
    };
    auto footer = [&] {
        ReportLine l;
        l.size = kFooterSize;
        l.items.push_back({0, QStringLiteral(" Page :") + SignedNumberText(double(model.pages.size()))});
        place(std::move(l));
        footerDone = true;
    };
    auto newPage = [&] {
        model.pages.emplace_back();
        cursor = 0;
        footerDone = false;
        bodyOnPage = false;
        for (const Entry &h : heading_)
            place(h.line);
    };
    // The height of a line and the n lines after it, up to a break.
    auto keptHeight = [&](size_t i, int n) {
        double need = 0;
        for (size_t j = i; j < body_.size() && j <= i + size_t(n); ++j) {
            if (body_[j].kind != Entry::Kind::Line)
                break;
            need += metrics_.lineSpacing(body_[j].line.size);
        }
        return need;
    };
    newPage();
    for (size_t i = 0; i < body_.size(); ++i) {
        Entry &e = body_[i];
        switch (e.kind) {
        case Entry::Kind::Break:
            if (!bodyOnPage)
                break;
            if (!footerDone)
                footer();
            newPage();
            break;
        case Entry::Kind::Footer:
            if (!footerDone)
                footer();
            break;
        case Entry::Kind::Line:
            if (bodyOnPage && cursor + (e.keep > 0 ? keptHeight(i, e.keep) : metrics_.lineSpacing(e.line.size)) +
                                      (footerDone ? 0 : footerSpacing) >
                                  height + 0.01) {
                if (!footerDone)
                    footer();
                newPage();
            }
            place(std::move(e.line));
            bodyOnPage = true;
            break;
        }
    }
    if (!footerDone)
        footer();
    body_.clear();
}

QPageLayout DefaultReportLayout(bool landscape)
{
    return QPageLayout(QPageSize(QPageSize::Letter), landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                       QMarginsF(36, 36, 36, 36), QPageLayout::Point);
}

QString GeneralDateText(const QDateTime &when)
{
    const QLocale locale = QLocale::system();
    QString timeFormat = locale.timeFormat(QLocale::ShortFormat);
    if (!timeFormat.contains(QLatin1String("ss"))) {
        const qsizetype m = timeFormat.indexOf(QLatin1String("mm"));
        if (m >= 0)
            timeFormat.insert(m + 2, QLatin1String(":ss"));
    }
    return locale.toString(when.date(), QLocale::ShortFormat) + QLatin1Char(' ') +
           locale.toString(when.time(), timeFormat);
}

} // namespace kelpo

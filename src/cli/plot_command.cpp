#include "cli/plot_command.h"

#include "book/selection.h"
#include "cli/cli.h"
#include "platform/error.h"
#include "platform/number_text.h"
#include "platform/prompt.h"
#include "platform/wait.h"
#include "plot/chart_painter.h"
#include "plot/plot_controller.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QHash>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>

#include <optional>

namespace kelpo::cli {

const char *const kPlotHelp = "Usage: kelpo-cli plot BOOK --region R [--center LAT,LON] [--width MIN]\n"
                              "                      [--coastline FILE.cst] --output FILE.png|FILE.pdf\n"
                              "\n"
                              "Draws the chart of the plotting tool for the sites of the Region tab R: the\n"
                              "sites with their positions, the range rings (true distances, spaced to the\n"
                              "view: 1, 2, 5, 10 ... nautical miles), the grid and, with --coastline, the\n"
                              "outline of a coastline file, on a Mercator chart true to scale at the\n"
                              "centre. Positions are written as in the Book (2620.5 or \"26 20.5\" for\n"
                              "26 20.5'), longitudes west-positive as the tool counts them (8150.5); the\n"
                              "centre is the one the tool offers when it opens unless --center gives\n"
                              "another. --width is the chart's width in nautical miles (default 183.6).\n"
                              "A PNG is 1600 x 1000 pixels; a PDF is the printed chart page, with the edges\n"
                              "and the centre written under the chart. A coastline file with no point that\n"
                              "can be read is refused.\n"
                              "Prints the path of the file written. Exit status 0 when written, 1 when\n"
                              "the Region has no site with a position, 2 on a bad option or a failure.\n";

namespace {

const QString kCommand = QStringLiteral("plot");

void say(QTextStream &err, const QString &line)
{
    err << "kelpo-cli: plot: " << line << '\n';
    err.flush();
}

// A position as typed in the Book: digits with at most one point, blanks allowed.
bool positionText(const QString &text, double &value)
{
    static const QRegularExpression re(QStringLiteral("^\\s*\\d[\\d ]*(\\.\\d+)?\\s*$|^\\s*\\.\\d+\\s*$"));
    if (!re.match(text).hasMatch())
        return false;
    value = NumericValue(text);
    return value > 0;
}

} // namespace

int CommandPlot(const QStringList &words, QTextStream &out, QTextStream &err, const BookOpener &openBook)
{
    QStringList positionals;
    QHash<QString, QString> options;
    static const QStringList known{QStringLiteral("region"), QStringLiteral("center"), QStringLiteral("width"),
                                   QStringLiteral("coastline"), QStringLiteral("output")};
    for (int i = 0; i < words.size(); ++i) {
        const QString &w = words.at(i);
        if (w == QLatin1String("--help") || w == QLatin1String("-h")) {
            out << kPlotHelp;
            return kListed;
        }
        if (!w.startsWith(QLatin1String("--"))) {
            positionals << w;
            continue;
        }
        const QString name = w.mid(2);
        if (!known.contains(name)) {
            say(err, QStringLiteral("unknown option %1 (see kelpo-cli plot --help)").arg(w));
            return kFailed;
        }
        if (options.contains(name)) {
            say(err, QStringLiteral("option --%1 given twice").arg(name));
            return kFailed;
        }
        if (i + 1 >= words.size()) {
            say(err, QStringLiteral("option --%1 needs a value").arg(name));
            return kFailed;
        }
        options.insert(name, words.at(++i));
    }
    if (positionals.size() != 1) {
        say(err, positionals.isEmpty() ? QStringLiteral("the Book file is missing (see kelpo-cli plot --help)")
                                       : QStringLiteral("unexpected argument '%1'").arg(positionals.at(1)));
        return kFailed;
    }
    for (const char *required : {"region", "output"}) {
        if (!options.contains(QLatin1String(required))) {
            say(err,
                QStringLiteral("option --%1 is required (see kelpo-cli plot --help)").arg(QLatin1String(required)));
            return kFailed;
        }
    }
    std::optional<plot::Centre> centre;
    if (options.contains(QStringLiteral("center"))) {
        const QStringList parts = options.value(QStringLiteral("center")).split(QLatin1Char(','));
        plot::Centre c;
        if (parts.size() != 2 || !positionText(parts[0], c.lat) || !positionText(parts[1], c.lon)) {
            say(err, QStringLiteral("--center takes LAT,LON as positions such as 2630,8200 or \"26 30.5,82 00\", not "
                                    "'%1'")
                         .arg(options.value(QStringLiteral("center"))));
            return kFailed;
        }
        centre = c;
    }
    double width = plot::ChartModel::kDefaultExtent;
    if (options.contains(QStringLiteral("width"))) {
        bool ok = false;
        width = options.value(QStringLiteral("width")).trimmed().toDouble(&ok);
        if (!ok || !(width > 0) || !(width < 1e6)) {
            say(err, QStringLiteral("--width takes a number of nautical miles above 0, not '%1'")
                         .arg(options.value(QStringLiteral("width"))));
            return kFailed;
        }
    }
    const QString output = QFileInfo(options.value(QStringLiteral("output"))).absoluteFilePath();
    const QString suffix = QFileInfo(output).suffix().toLower();
    if (suffix != QLatin1String("png") && suffix != QLatin1String("pdf")) {
        say(err, QStringLiteral("--output must name a .png or .pdf file, not '%1'")
                     .arg(options.value(QStringLiteral("output"))));
        return kFailed;
    }
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
        say(err, QStringLiteral("the fonts of the chart are not available"));
        return kFailed;
    }

    const QString region = options.value(QStringLiteral("region"));
    plot::ChartModel model;
    {
        auto db = openBook(positionals.at(0));
        ReadTransaction snapshot(*db);
        model.sites = plot::ReadChartSites(*db, SelectedSiteIds(*db, Selection::Region(region)));
    }
    if (!centre)
        centre = plot::OpeningCentre(model.sites);
    if (model.sites.empty() || !centre) {
        say(err, QStringLiteral("no site of the Region %1 has a position").arg(region));
        return kNoneFound;
    }
    model.centre = *centre;

    std::optional<plot::Coastline> coast;
    if (options.contains(QStringLiteral("coastline"))) {
        QuietWait wait;
        try {
            coast = plot::ReadCoastlineFile(options.value(QStringLiteral("coastline")), wait);
        } catch (const Error &e) {
            say(err, QStringLiteral("%1: %2 (error %3)")
                         .arg(options.value(QStringLiteral("coastline")), e.text())
                         .arg(e.number()));
            return kFailed;
        }
        const QString problem = plot::CoastlineProblem(*coast, options.value(QStringLiteral("coastline")));
        if (!problem.isEmpty()) {
            say(err, problem.split(kLineBreak).join(QLatin1Char(' ')));
            return kFailed;
        }
        const QString notice = plot::CoastlineNotice(*coast);
        if (!notice.isEmpty())
            say(err, notice.split(kLineBreak).join(QLatin1Char(' ')));
    }
    const plot::Coastline *coastline = coast ? &*coast : nullptr;

    bool written = false;
    if (suffix == QLatin1String("png")) {
        const QSize size(1600, 1000);
        model.width = model.height = width;
        model.fitTo(QSizeF(size));
        QImage image(size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        {
            QPainter painter(&image);
            plot::PaintChart(painter, QRectF(QPointF(0, 0), QSizeF(size)), model, coastline);
        }
        written = image.save(output, "PNG");
    } else {
        model.width = model.height = width;
        model.fitTo(QSizeF(1600, 1000));
        QPdfWriter pdf(output);
        pdf.setTitle(QStringLiteral("Chart of %1").arg(region));
        pdf.setCreator(QStringLiteral("Kelpo"));
        pdf.setPageLayout(QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Landscape, QMarginsF(36, 36, 36, 36)));
        QPainter painter;
        if (painter.begin(&pdf)) {
            const QRect area = pdf.pageLayout().paintRectPixels(pdf.resolution());
            plot::PaintChartPage(painter, QRectF(QPointF(0, 0), QSizeF(area.size())), model, coastline);
            written = painter.end();
        }
    }
    if (!written) {
        say(err, QStringLiteral("cannot write %1").arg(output));
        return kFailed;
    }
    out << output << '\n';
    out.flush();
    return kListed;
}

} // namespace kelpo::cli

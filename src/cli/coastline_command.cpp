#include "cli/coastline_command.h"

#include "cli/cli.h"
#include "plot/cst_writer.h"
#include "plot/gshhg.h"
#include "plot/shoreline_maker.h"

#include <QFileInfo>
#include <QMap>

#include <cmath>
#include <optional>

namespace kelpo::cli {

const char *const kCoastlineHelp =
    "Usage: kelpo-cli coastline --north N --south S --west W --east E\n"
    "                           [--resolution crude|low|intermediate|high|full] --output FILE.cst\n"
    "                           [--shorelines FOLDER]\n"
    "\n"
    "Writes a coastline file for the plot tool's Load Coastline: the sea shores\n"
    "inside the box, taken from the GSHHG shorelines Debian installs in\n"
    "/usr/share/gmt-gshhg (packages gmt-gshhg-low, -high and -full) or in FOLDER.\n"
    "The edges are written as positions are in the Book: degrees and minutes, as\n"
    "in 2438.5 or \"24 38.5\" for 24 degrees 38.5 minutes; latitudes north,\n"
    "longitudes west (8150.5 is 81 degrees 50.5 minutes west). The box must lie\n"
    "north of the equator and west of Greenwich, as a coastline file holds no\n"
    "hemisphere.\n"
    "--resolution: crude (about 25 km), low (about 5 km), intermediate (about 1 km),\n"
    "high (about 200 m) or full (as surveyed), the choices of the Coastline from\n"
    "Shorelines window; default high when it is installed, else the finest one\n"
    "installed.\n"
    "The file is replaced whole, or left as it was when it cannot be written.\n"
    "Prints the path written; says on standard error how many points it holds.\n"
    "Exit status 0 when the file was written, 1 when no shore crosses the box (the\n"
    "file is written all the same), 2 on bad usage, shorelines that are not\n"
    "installed or cannot be read, or a file that cannot be written.\n";

namespace {

struct Usage {
    QString text;
};

void say(QTextStream &err, const QString &line)
{
    err << "kelpo-cli: " << line << '\n';
    err.flush();
}

// "--name value" and "--name=value"; each option at most once.
QMap<QString, QString> options(const QStringList &words, bool &help)
{
    static const QStringList known{QStringLiteral("north"),     QStringLiteral("south"),      QStringLiteral("west"),
                                   QStringLiteral("east"),      QStringLiteral("resolution"), QStringLiteral("output"),
                                   QStringLiteral("shorelines")};
    QMap<QString, QString> given;
    for (qsizetype i = 0; i < words.size(); ++i) {
        const QString &w = words[i];
        if (w == QLatin1String("--help") || w == QLatin1String("-h")) {
            help = true;
            continue;
        }
        if (!w.startsWith(QLatin1String("--")))
            throw Usage{QStringLiteral("coastline: unexpected argument '%1'").arg(w)};
        QString name = w.mid(2);
        QString value;
        const qsizetype equals = name.indexOf(QLatin1Char('='));
        if (equals >= 0) {
            value = name.mid(equals + 1);
            name = name.left(equals);
        } else {
            if (i + 1 >= words.size())
                throw Usage{QStringLiteral("coastline: option --%1 needs a value").arg(name)};
            value = words[++i];
        }
        if (!known.contains(name))
            throw Usage{QStringLiteral("coastline: unknown option --%1 (see kelpo-cli coastline --help)").arg(name)};
        if (given.contains(name))
            throw Usage{QStringLiteral("coastline: option --%1 given twice").arg(name)};
        given.insert(name, value);
    }
    return given;
}

QString required(const QMap<QString, QString> &given, const QString &name)
{
    if (!given.contains(name))
        throw Usage{QStringLiteral("coastline: option --%1 is required (see kelpo-cli coastline --help)").arg(name)};
    return given.value(name);
}

// An edge in degrees and minutes as the Book writes positions (2438.5 or
// "24 38.5"), as decimal degrees.
double edge(const QMap<QString, QString> &given, const QString &name)
{
    QString why;
    const std::optional<double> degrees = plot::EdgeDegrees(required(given, name), &why);
    if (!degrees)
        throw Usage{QStringLiteral("coastline: --%1 %2").arg(name, why)};
    return *degrees;
}

} // namespace

int CommandCoastline(const QStringList &args, QTextStream &out, QTextStream &err)
{
    try {
        bool help = false;
        const QMap<QString, QString> given = options(args, help);
        if (help) {
            out << kCoastlineHelp;
            return kListed;
        }
        const plot::ShorelineBox box{edge(given, QStringLiteral("north")), edge(given, QStringLiteral("south")),
                                     edge(given, QStringLiteral("west")), edge(given, QStringLiteral("east"))};
        const QString output = required(given, QStringLiteral("output"));
        if (output.trimmed().isEmpty())
            throw Usage{QStringLiteral("coastline: --output needs a file name")};
        const QString folder = given.value(QStringLiteral("shorelines"), plot::DefaultShorelineFolder());
        const QString problem = plot::ShorelineBoxProblem(box);
        if (!problem.isEmpty())
            throw Usage{QStringLiteral("coastline: ") + problem};

        std::optional<plot::ShorelineResolution> resolution;
        if (given.contains(QStringLiteral("resolution"))) {
            const QString name = given.value(QStringLiteral("resolution"));
            resolution = plot::ShorelineResolutionNamed(name);
            if (!resolution)
                throw Usage{
                    QStringLiteral("coastline: --resolution must be crude, low, intermediate, high or full, not '%1'")
                        .arg(name)};
        } else {
            resolution = plot::DefaultShorelineResolution(folder);
            if (!resolution) {
                say(err, QStringLiteral("no GSHHG shorelines are installed in %1 (Debian packages gmt-gshhg-low, "
                                        "gmt-gshhg-high, gmt-gshhg-full)")
                             .arg(folder));
                return kFailed;
            }
        }
        const QString file = plot::ShorelineFile(folder, *resolution);
        if (!QFileInfo(file).isFile()) {
            const char *package = *resolution == plot::ShorelineResolution::High   ? "gmt-gshhg-high"
                                  : *resolution == plot::ShorelineResolution::Full ? "gmt-gshhg-full"
                                                                                   : "gmt-gshhg-low";
            say(err, QStringLiteral("the %1 resolution of the shorelines is not installed: %2 is missing (Debian "
                                    "package %3)")
                         .arg(plot::ShorelineResolutionName(*resolution), file, QLatin1String(package)));
            return kFailed;
        }

        const plot::ShorelineExtract got = plot::ExtractShorelines(file, box);
        if (!got.error.isEmpty()) {
            say(err, got.error);
            return kFailed;
        }
        const QString failed = plot::WriteCoastlineFile(output, plot::CoastlineTitle(*resolution, box), got.pieces);
        if (!failed.isEmpty()) {
            say(err, failed);
            return kFailed;
        }
        out << QFileInfo(output).absoluteFilePath() << '\n';
        out.flush();
        const long long entries = plot::CoastlineEntryCount(got.pieces);
        if (entries == 0) {
            say(err, QStringLiteral("no sea shore crosses the box; %1 holds no points").arg(output));
            return kNoneFound;
        }
        say(err, QStringLiteral("%1 lines of shore points in %2 piece(s), %3 resolution")
                     .arg(entries)
                     .arg(got.pieces.size())
                     .arg(plot::ShorelineResolutionName(*resolution)));
        return kListed;
    } catch (const Usage &u) {
        say(err, u.text);
        return kFailed;
    }
}

} // namespace kelpo::cli

#include "cli/cli.h"
#include "cli/plot_command.h"

#include "book/book_file.h"
#include "book/book_session.h"
#include "cli/cli_prompt.h"
#include "cli/almanac_commands.h"
#include "cli/coastline_command.h"
#include "cli/log_output.h"
#include "book/sites.h"
#include "cli/site_output.h"
#include "cli/utility_commands.h"
#include "convert/asf_settings.h"
#include "convert/loran.h"
#include "jet/book_conversion.h"
#include "jet/jet_file.h"
#include "jet/jet_offer.h"
#include "convert/position_text.h"
#include "convert/td_conversion.h"
#include "notebook/notebook_controller.h"
#include "notebook/record_set.h"
#include "notebook/searches.h"
#include "platform/context.h"
#include "platform/database.h"
#include "platform/file_names.h"
#include "platform/folders.h"
#include "platform/number_text.h"
#include "reports/report_render.h"
#include "reports/reports.h"
#include "utilities/import_sites.h"
#include "utilities/statistics.h"
#include "waypoints/gpx_import.h"
#include "waypoints/gpx_reader.h"
#include "waypoints/gpx_writer.h"
#include "waypoints/import_region.h"
#include "waypoints/pcx5_import.h"
#include "waypoints/pcx5_reader.h"
#include "waypoints/pcx5_writer.h"
#include "waypoints/waypoint_format.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMap>
#include <QRegularExpression>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <exception>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <memory>
#include <optional>

namespace kelpo::cli {
namespace {

const QString kProgram = QStringLiteral("kelpo-cli");

// ---- Command-line words -------------------------------------------------------

enum class Arity { Flag, One, Many };

struct Args {
    QStringList positionals;
    QMap<QString, QStringList> options; // by name without the dashes
    QStringList order;                  // option names in the order given
    bool help = false;
};

// A usage fault: one line on the error stream and status 2.
struct UsageError {
    QString text;
};

bool looksLikeOption(const QString &a)
{
    // "-5" and "-.5" are numbers (to be refused by the number checks), not options.
    if (a.size() < 2 || !a.startsWith(QLatin1Char('-')))
        return false;
    const QChar c = a.at(1);
    return !(c.isDigit() || c == QLatin1Char('.'));
}

// Splits the words into positionals and options. `arity` names the options the
// command knows; "--name value" and "--name=value" both work, "--" ends the
// options, and a Many option takes every following word up to the next option.
Args parseArgs(const QStringList &words, const QMap<QString, Arity> &arity, const QString &command)
{
    Args a;
    bool optionsEnded = false;
    for (qsizetype i = 0; i < words.size(); ++i) {
        const QString &w = words[i];
        if (optionsEnded || !looksLikeOption(w)) {
            a.positionals << w;
            continue;
        }
        if (w == QLatin1String("--")) {
            optionsEnded = true;
            continue;
        }
        if (w == QLatin1String("--help") || w == QLatin1String("-h")) {
            a.help = true;
            continue;
        }
        if (!w.startsWith(QLatin1String("--")))
            throw UsageError{QStringLiteral("%1: unknown option %2 (see %3 %1 --help)").arg(command, w, kProgram)};
        QString name = w.mid(2);
        std::optional<QString> inlineValue;
        if (const qsizetype eq = name.indexOf(QLatin1Char('=')); eq >= 0) {
            inlineValue = name.mid(eq + 1);
            name.truncate(eq);
        }
        const auto known = arity.constFind(name);
        if (known == arity.cend())
            throw UsageError{QStringLiteral("%1: unknown option --%2 (see %3 %1 --help)").arg(command, name, kProgram)};
        if (a.options.contains(name))
            throw UsageError{QStringLiteral("%1: option --%2 given twice").arg(command, name)};
        QStringList values;
        switch (*known) {
        case Arity::Flag:
            if (inlineValue)
                throw UsageError{QStringLiteral("%1: option --%2 takes no value").arg(command, name)};
            break;
        case Arity::One:
            if (inlineValue) {
                values << *inlineValue;
            } else {
                if (i + 1 >= words.size())
                    throw UsageError{QStringLiteral("%1: option --%2 needs a value").arg(command, name)};
                values << words[++i];
            }
            break;
        case Arity::Many:
            if (inlineValue)
                values << *inlineValue;
            while (i + 1 < words.size() && !looksLikeOption(words[i + 1]))
                values << words[++i];
            if (values.isEmpty())
                throw UsageError{QStringLiteral("%1: option --%2 needs at least one value").arg(command, name)};
            break;
        }
        a.options.insert(name, values);
        a.order << name;
    }
    return a;
}

QString option(const Args &a, const QString &name) { return a.options.value(name).value(0); }

QString required(const Args &a, const QString &name, const QString &command)
{
    if (!a.options.contains(name))
        throw UsageError{QStringLiteral("%1: option --%2 is required (see %3 %1 --help)").arg(command, name, kProgram)};
    return option(a, name);
}

Format outputFormat(const Args &a, const QString &command)
{
    if (!a.options.contains(QStringLiteral("format")))
        return Format::Table;
    const QString f = option(a, QStringLiteral("format")).toLower();
    if (f == QLatin1String("table"))
        return Format::Table;
    if (f == QLatin1String("csv"))
        return Format::Csv;
    if (f == QLatin1String("json"))
        return Format::Json;
    throw UsageError{QStringLiteral("%1: --format must be table, csv or json, not '%2'")
                         .arg(command, option(a, QStringLiteral("format")))};
}

QString bookArgument(const Args &a, const QString &command, int expected = 1)
{
    if (a.positionals.isEmpty())
        throw UsageError{QStringLiteral("%1: the Book file is missing (see %2 %1 --help)").arg(command, kProgram)};
    if (a.positionals.size() > expected)
        throw UsageError{QStringLiteral("%1: unexpected argument '%2'").arg(command, a.positionals.at(expected))};
    return a.positionals.first();
}

// ---- Help ----------------------------------------------------------------------

const char *const kMainHelp = "Usage: kelpo-cli COMMAND ... [--help]\n"
                              "\n"
                              "Works on Kelpo Books from the command line; needs no display.\n"
                              "\n"
                              "Commands:\n"
                              "  new BOOK                      make a new, empty Book from the template\n"
                              "  info BOOK                     check the file and show the Notebook Statistics\n"
                              "  sites BOOK --region R | --letter L\n"
                              "                                list the sites of a Region tab or a letter tab\n"
                              "  search BOOK KIND ...          run a contents search: list, word, area, heading,\n"
                              "                                radius or symbols\n"
                              "  export BOOK --region R --kind K --format F ...\n"
                              "                                write a Region tab's sites as a PCX5 or GPX file\n"
                              "  import BOOK FILE [--kind K]   add the points of a PCX5 or GPX file to the\n"
                              "                                Import Region\n"
                              "  td2ll --gri G --td1 T --td2 T [--near POS]\n"
                              "                                Loran-C TDs to latitude and longitude\n"
                              "  ll2td --gri G --lat LAT --lon LON\n"
                              "                                latitude and longitude to Loran-C TDs\n"
                              "  convert-tds BOOK --region R [--apply]\n"
                              "                                give the Region's sites that have TDs and no\n"
                              "                                position their calculated positions\n"
                              "  convert OLD.MDB NEW.MDB       convert an old Book in the Jet format into a\n"
                              "                                new Book\n"
                              "  import-sites BOOK FROM.MDB [--allow-duplicates]\n"
                              "                                copy the sites of another Book into BOOK\n"
                              "  log BOOK --site ID            list the fish and dive log entries of a site\n"
                              "  report BOOK KIND --output FILE.pdf\n"
                              "                                print a report as a PDF file: page, tab, sites,\n"
                              "                                duplicates or counts\n"
                              "  plot BOOK --region R --output FILE.png|FILE.pdf\n"
                              "                                draw the chart of a Region's sites\n"
                              "  backup BOOK [--to FOLDER]     copy the Book and KELPO.INI into the backup folder\n"
                              "  compress BOOK                 compact the Book, keeping the old one as .BAK\n"
                              "  check BOOK                    check the Book for damage (0 whole, 1 damaged,\n"
                              "                                2 not a Book)\n"
                              "  repair BOOK                   rebuild a damaged Book with every row that can\n"
                              "                                be read\n"
                              "  coastline --north N --south S --west W --east E --output FILE.cst\n"
                              "                                make a coastline file from the GSHHG shorelines\n"
                              "  tides BOOK --site ID [--date D] [--days N] [--station NAME]\n"
                              "                                a site's tides, sun, moon and solunar periods\n"
                              "  moon --date D [--lat DEG --lon DEG]\n"
                              "                                the moon's phase, rising and setting\n"
                              "\n"
                              "Listings take --format table|csv|json (default table); the columns are\n"
                              "ID, Region, Area, Rating, SiteType, Name, LAT, L1, LON, L2, TD1, TD2, Depth.\n"
                              "Messages go to standard error. Exit status: 0 sites listed (or done),\n"
                              "1 none found, 2 bad usage, a missing file, a file that is not a Book or\n"
                              "a Book that cannot be read.\n"
                              "\n"
                              "Every command but new, import, convert-tds --apply, compress and repair\n"
                              "opens the Book read-only and never changes it; import and convert-tds\n"
                              "--apply write in one transaction; compress and repair replace the Book\n"
                              "whole, keeping the old file.\n"
                              "Run kelpo-cli COMMAND --help for the options of a command.\n";

const char *const kNewHelp = "Usage: kelpo-cli new BOOK\n"
                             "\n"
                             "Makes a new, empty Book from the template TEMP.TDB in the program folder.\n"
                             "\".MDB\" is added to a name that does not end with it (any case); a name\n"
                             "ending in \".\" gets \"MDB\". An existing file is never replaced.\n"
                             "Prints the path of the new Book.\n";

const char *const kLogHelp = "Usage: kelpo-cli log BOOK --site ID [--format table|csv|json]\n"
                             "\n"
                             "Lists the fish and dive log entries of the site with the number ID, in the\n"
                             "Log Book window's order, with every column of the Book's Log table. Dates\n"
                             "and times are written as 1997-06-14 and 08:30.\n"
                             "Exit status 0 when entries were listed, 1 when the site has none or there\n"
                             "is no such site.\n";

const char *const kInfoHelp = "Usage: kelpo-cli info BOOK\n"
                              "\n"
                              "Checks whether the file is a Kelpo Book (without upgrading or changing it)\n"
                              "and prints the figures of Utilities > Notebook Statistics: file size, the\n"
                              "numbers of Regions, Areas, Ratings, Site Types and sites, and the dates.\n"
                              "Exit status 0 for a Book, 2 otherwise (also when a figure cannot be read).\n";

const char *const kSitesHelp = "Usage: kelpo-cli sites BOOK (--region R | --letter L) [--format table|csv|json]\n"
                               "\n"
                               "Lists the sites of the Region tab R, or of the alphabetical tab L (the sites\n"
                               "whose names start with the letter L, any case), in the notebook's order.\n"
                               "Exit status 0 when sites were listed, 1 when the tab has none.\n";

const char *const kSearchHelp = "Usage: kelpo-cli search BOOK KIND [options] [--format table|csv|json]\n"
                                "\n"
                                "Runs a search of the notebook's table of contents and lists the sites found.\n"
                                "Kinds:\n"
                                "  list [--region R] [--area A] [--rating T] [--type S] [--symbols N...]\n"
                                "  word --word W [--fields all|F,F,...]\n"
                                "  area --north N --south S --west W --east E\n"
                                "  heading --start-lat A --start-lon B --end-lat C --end-lon D --range R\n"
                                "  radius --lat A --lon B --range R\n"
                                "  symbols N [N...]\n"
                                "Run kelpo-cli search KIND --help for one kind.\n"
                                "Exit status 0 when sites were listed, 1 when the search found none.\n";

const char *const kListHelp = "Usage: kelpo-cli search BOOK list [--region R] [--area A] [--rating T] [--type S]\n"
                              "                                  [--symbols N...] [--format table|csv|json]\n"
                              "\n"
                              "The search of the Region, Area, Rating and Site Type lists (contents page 1).\n"
                              "The texts are Like patterns (* any run, ? one character, case ignored).\n"
                              "--symbols limits the sites to those carrying any of up to five map symbols\n"
                              "(numbers 0 to 19), as the Include boxes of page 5 do.\n";

const char *const kWordHelp = "Usage: kelpo-cli search BOOK word --word W [--fields all|F,F,...] [--format ...]\n"
                              "\n"
                              "The word search (contents page 2): W is a Like pattern; use * before and after\n"
                              "a word to find it inside a text. --fields names the field boxes to search,\n"
                              "separated by commas (default all):\n"
                              "  Region, Area, Rating, SiteType, TD1, TD2, Latitude, Longitude, Site, GRI,\n"
                              "  Name, Waterbody, From, Chart, Depth, Source, Notes, Distance\n"
                              "TD1, TD2, Site, Depth and Distance compare the number the word starts with.\n"
                              "The sites come in the order of the name list (by name).\n";

const char *const kAreaHelp = "Usage: kelpo-cli search BOOK area --north N --south S --west W --east E [--format ...]\n"
                              "\n"
                              "The sites inside a box of latitudes and longitudes (contents page 6), each\n"
                              "written as degrees and minutes, e.g. 2640.5. North and south, west and east\n"
                              "may come in either order.\n";

const char *const kHeadingHelp = "Usage: kelpo-cli search BOOK heading --start-lat A --start-lon B --end-lat C\n"
                                 "                                     --end-lon D --range R [--format ...]\n"
                                 "\n"
                                 "The sites within R nautical miles to either side of the straight track from\n"
                                 "the start to the end point (contents page 7). Positions as in 2620.25.\n";

const char *const kRadiusHelp = "Usage: kelpo-cli search BOOK radius --lat A --lon B --range R [--format ...]\n"
                                "\n"
                                "The sites within R nautical miles of the point (contents page 8): the square\n"
                                "of R whole miles on each side of it. Positions as in 2620.5.\n";

const char *const kSymbolsHelp = "Usage: kelpo-cli search BOOK symbols N [N...] [--format table|csv|json]\n"
                                 "\n"
                                 "The sites carrying any of up to five map symbols (numbers 0 to 19; 0 is the\n"
                                 "empty symbol) as their first or second symbol (contents page 5).\n";

const char *const kExportHelp =
    "Usage: kelpo-cli export BOOK --region R --kind waypoint|track|route --format pcx5|gpx\n"
    "                        [--sites ID,ID,...] [--route-number N] [--route-name NAME]\n"
    "                        [--pcx-version TEXT] [--output FILE]\n"
    "\n"
    "Writes the file Tools > Export Waypoints writes for the Region tab R:\n"
    "  waypoint  every site of the tab, in the tab's order\n"
    "  track     the sites given by --sites in that order, as the export list holds\n"
    "  route     them (every site of the tab in its order without --sites)\n"
    "Sites without a readable position are left out. --pcx-version answers the\n"
    "version prompt of the PCX5 waypoint file (\"5 2.09\" or \"PCX5 2.09\"; default\n"
    "the stored version, else PCX5 2.09). --route-number and --route-name answer the\n"
    "route prompts (defaults 0 and the first 16 characters of R): a number from 0 to\n"
    "19 and a name of up to 16 characters; a GPX route takes the name, a GPX track\n"
    "the Region's name. Without --output the file is named as the program suggests:\n"
    "the first 8 characters of R without blanks at either end (characters a file\n"
    "name cannot hold made \"_\") and .WPT, .TRK, .RTE or .GPX, in the current folder.\n"
    "An existing file is replaced. Prints the path written.\n"
    "Exit status 0 when the file was written, 1 when it holds no site (the tab has\n"
    "none with a position; the file is written all the same), 2 on bad usage or a\n"
    "failure. Opens the Book read-only.\n";

const char *const kImportHelp = "Usage: kelpo-cli import BOOK FILE [--kind waypoint|track|route]\n"
                                "\n"
                                "Adds the points of a PCX5 or GPX file to the Book's Import Region, as\n"
                                "Tools > Import Waypoints does: Area Waypoint, the track's or the route's name,\n"
                                "Site Type Import. The file's format is told by its content, and so is the kind\n"
                                "of a PCX5 file (its W, R and T lines). --kind is the menu item chosen: for a\n"
                                "PCX5 file which lines are read (needed when the file holds several kinds); for\n"
                                "a GPX file only that kind of point (default every point). Texts longer than\n"
                                "Kelpo keeps are cut (names to 80 characters, notes to 65,535) and the cut is\n"
                                "reported. Everything is added in one transaction: a failure adds nothing.\n"
                                "Prints how many sites were added.\n"
                                "Exit status 0 when sites were added, 1 when the file held none, 2 on bad usage,\n"
                                "a file that is neither PCX5 nor GPX, a line that cannot be read or a failure.\n";

const char *const kImportSitesHelp = "Usage: kelpo-cli import-sites BOOK FROM.MDB [--allow-duplicates]\n"
                                     "\n"
                                     "Copies the sites of the Book FROM.MDB (or an upgrade file .UDB) into BOOK, as\n"
                                     "Utilities > Import Sites does, with their grouping items, units, sources,\n"
                                     "catch kinds, structure details and log entries, and keeps the load. A site\n"
                                     "without a name is not copied, nor, without --allow-duplicates, a site whose\n"
                                     "TDs and position BOOK holds already; the log entries of a site not copied\n"
                                     "stay in FROM.MDB. BOOK is made from the template TEMP.TDB when it does not\n"
                                     "exist. Everything is added in one transaction: a failure adds nothing.\n"
                                     "Prints how many rows of each table were added.\n"
                                     "Exit status 0 when the load was kept, 2 on bad usage, a file that is not a\n"
                                     "Book or a failure.\n";

const char *const kConvertHelp = "Usage: kelpo-cli convert OLD.MDB NEW.MDB\n"
                                 "\n"
                                 "Converts a Book kept in the old Jet (Access .MDB) format, as the earlier\n"
                                 "program wrote it, into a new Book NEW.MDB made from the template TEMP.TDB:\n"
                                 "every Book table's rows are copied with their numbers, positions, TDs,\n"
                                 "notes, dates, Yes/No fields and pictures' bytes. OLD.MDB is only read.\n"
                                 "NEW.MDB must not exist; it appears only once it is complete and checked.\n"
                                 "Prints how many rows of each table were copied and the tables that are no\n"
                                 "Book table (left out).\n"
                                 "Exit status 0 when converted, 2 on bad usage, a file that is not a Jet\n"
                                 "Book, one that cannot be read, or a failure.\n";

const char *const kReportHelp = "Usage: kelpo-cli report BOOK KIND [--site ID | --region R] --output FILE.pdf\n"
                                "\n"
                                "Writes one of the reports of File > Print as a PDF file, laid out as the\n"
                                "program prints it:\n"
                                "  page --site ID      the Site Page report of the site with the number ID\n"
                                "  tab --region R      the Tab's Sites report of a Region tab (at most 120 sites)\n"
                                "  sites               the Notebook Sites report: every site by site number\n"
                                "  duplicates          the Duplicate Sites report\n"
                                "  counts              the Region Counts report\n"
                                "The file is written whole or not at all; its path is printed. Needs no display.\n"
                                "Exit status 0 when the file was written, 1 when the site or the Region has no\n"
                                "site to print, 2 on bad usage or a failure. Opens the Book read-only.\n";
const char *const kTd2llHelp = "Usage: kelpo-cli td2ll --gri G --td1 T1 --td2 T2 [--near POSITION]\n"
                               "\n"
                               "Turns a Loran-C fix into a position: G names the chain and the two secondaries\n"
                               "the TDs belong to, as a site's GRI does (7980-W-X); T1 and T2 are the TDs in\n"
                               "microseconds. Prints one line LAT L1 LON L2 in the Book's form, the minutes with\n"
                               "four decimals: 4415.0833 N 06725.3833 W.\n"
                               "Most TD pairs fit two positions; the one within the chain's coverage is taken,\n"
                               "and when both are, the one nearer --near (\"4400 N,06700 W\": degrees and\n"
                               "minutes with the hemisphere letter, latitude first).\n"
                               "The chains are read from loran_chains.csv in the program folder; the ASF the\n"
                               "converter's Remember keeps for the pair (KELPO.INI, [ASF]) are applied, as in\n"
                               "every conversion of the program, and named on standard error.\n"
                               "Exit status 0 when the position was printed, 1 when the TDs give none (outside\n"
                               "the coverage, two positions that --near does not tell apart), 2 on bad usage,\n"
                               "a number that cannot be read or a chain or secondary the table does not know.\n";

const char *const kLl2tdHelp = "Usage: kelpo-cli ll2td --gri G --lat LATITUDE --lon LONGITUDE\n"
                               "\n"
                               "The Loran-C TDs of a position on the chain and secondaries G (7980-W-X).\n"
                               "Positions are degrees and minutes with the hemisphere letter:\n"
                               "--lat \"4415.0833 N\" --lon \"06725.3833 W\". Prints TD1 and TD2 with two decimals,\n"
                               "with the ASF remembered for the pair (see td2ll --help).\n"
                               "Exit status 0 when the TDs were printed, 1 when the position lies outside the\n"
                               "coverage of the pair, 2 on bad usage or a chain or secondary the table does\n"
                               "not know.\n";

const char *const kConvertTdsHelp = "Usage: kelpo-cli convert-tds BOOK --region R [--apply]\n"
                                    "\n"
                                    "Reports what converting the TDs of the Region tab R gives: for every site with\n"
                                    "TD1, TD2 and a GRI but neither latitude nor longitude, its calculated position\n"
                                    "and its distance in nautical miles from the nearest other site of the Region\n"
                                    "that has a position (those positions also choose between two solutions), or\n"
                                    "why it cannot be converted. Tab-separated columns: ID, Name, GRI, TD1, TD2,\n"
                                    "Position, Miles, Note. Each pair converts with the ASF remembered for it\n"
                                    "(see td2ll --help).\n"
                                    "Without --apply the Book is opened read-only and not changed. With --apply the\n"
                                    "converted positions are written, with Calc (Calculated Lat/Lon) set, in one\n"
                                    "transaction; a site without a position stays without one when it cannot be\n"
                                    "converted, and no position already stored is changed.\n"
                                    "Exit status 0 when sites were (or would be) converted, 1 when none could be,\n"
                                    "2 on bad usage or a failure (nothing written).\n";

// ---- The Book ------------------------------------------------------------------

// A failure after the words were understood: the message is already written.
struct Failed {
    int code = kFailed;
};

void say(QTextStream &err, const QString &line)
{
    err << kProgram << ": " << line << '\n';
    err.flush();
}

// Checks the file as opening a Book does, without upgrading or changing it, and
// opens it read-only. `check` receives what the look at the file found. A Book
// left with an unfinished change (its writer killed) is first rolled back to its
// last committed state, which is said on the error stream.
std::unique_ptr<Database> openBookReadOnly(const QString &path, QTextStream &err, book::BookCheck *checkOut = nullptr)
{
    const PathCheck where = CheckBookPath(path);
    if (!where.ok()) {
        say(err, where.text);
        throw Failed{};
    }
    if (Database::RecoverUnfinishedChange(path))
        say(err, QStringLiteral("%1 was left with an unfinished change (its writer stopped in the middle); the change "
                                "was rolled back and the Book is at its last committed state")
                     .arg(path));
    const book::BookCheck check = book::CheckBook(path);
    if (checkOut)
        *checkOut = check;
    switch (check.kind) {
    case book::BookCheck::Kind::Book:
        break;
    case book::BookCheck::Kind::JetBook:
        say(err, QStringLiteral("The file %1 is in the old Jet (.MDB) database format; convert it into a Book with "
                                "%2 convert first.")
                     .arg(path, kProgram));
        throw Failed{};
    case book::BookCheck::Kind::NotABook:
    case book::BookCheck::Kind::Failed:
        // A file that is no database, or a database without the Version row of a
        // Book, is no Book either; a Book that cannot be read says why.
        if (check.errorNumber == 0 || check.errorNumber == err::UnrecognizedFormat ||
            (check.title.isEmpty() &&
             (check.errorNumber == err::TableNotFound || check.errorNumber == err::NoCurrentRecord ||
              check.errorNumber == err::ItemNotFound))) {
            say(err, QStringLiteral("The file %1 is not a Kelpo Book file.").arg(path));
            throw Failed{};
        }
        say(err, QStringLiteral("%1: %2 (error %3)").arg(path, check.errorText).arg(check.errorNumber));
        throw Failed{};
    }
    return Database::open(path, Database::Mode::ReadOnly);
}

// Lists the selected sites; kNoneFound when there is none.
int listSites(Database &db, const Selection &selection, Format format, QTextStream &out)
{
    return WriteSites(db, selection, format, out) > 0 ? kListed : kNoneFound;
}

// ---- Commands --------------------------------------------------------------------

int commandNew(const Context &ctx, const QStringList &words, QTextStream &out, QTextStream &err)
{
    const QString command = QStringLiteral("new");
    const Args a = parseArgs(words, {}, command);
    if (a.help) {
        out << kNewHelp;
        return kListed;
    }
    const QString answer = bookArgument(a, command);
    if (answer.trimmed().isEmpty())
        throw UsageError{QStringLiteral("new: the Book file name is empty")};
    const QString path = NewBookFileName(answer);
    // The name goes to the file system byte for byte, whatever its encoding.
    const QByteArray native = NativeFromText(path);
    struct stat existing {};
    if (::lstat(native.constData(), &existing) == 0) {
        say(err, QStringLiteral("%1 already exists; a new Book never replaces a file").arg(path));
        return kFailed;
    }

    const QString templatePath = inFolder(programFolder(), book::kTemplateFile);
    auto templateMissing = [&] {
        ctx.prompt.message(
            lines({QStringLiteral("The TEMP.TDB file could not be"), QStringLiteral("located or is damaged. Restore"),
                   QStringLiteral("or re-install the software to"), QStringLiteral("correct this problem.")}),
            QStringLiteral("Required File Needed"), Prompt::Icon::Critical);
        return kFailed;
    };
    QFile in(templatePath);
    if (!in.open(QIODevice::ReadOnly))
        return templateMissing();
    const QByteArray bytes = in.readAll();
    in.close();

    // Created only if absent, so a file that appears meanwhile is not replaced either.
    const int fd = ::open(native.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) {
        if (errno == EEXIST)
            say(err, QStringLiteral("%1 already exists; a new Book never replaces a file").arg(path));
        else
            say(err, QStringLiteral("cannot create %1: %2").arg(path, QString::fromLocal8Bit(std::strerror(errno))));
        return kFailed;
    }
    QFile target;
    target.open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle);
    const bool written = target.write(bytes) == bytes.size() && target.flush();
    const QString writeError = target.errorString();
    target.close();
    if (!written) {
        ::unlink(native.constData());
        say(err, QStringLiteral("cannot write %1: %2").arg(path, writeError));
        return kFailed;
    }
    if (book::CheckBook(path).kind != book::BookCheck::Kind::Book) {
        ::unlink(native.constData());
        return templateMissing();
    }
    out << path << '\n';
    out.flush();
    return kListed;
}

int commandInfo(const QStringList &words, QTextStream &out, QTextStream &err)
{
    const QString command = QStringLiteral("info");
    const Args a = parseArgs(words, {}, command);
    if (a.help) {
        out << kInfoHelp;
        return kListed;
    }
    const QString path = bookArgument(a, command);
    book::BookCheck check;
    auto db = openBookReadOnly(path, err, &check);
    ReadTransaction snapshot(*db);
    out << "Kelpo Book: " << path << '\n';
    if (check.older)
        out << "Older version (Ver " << check.ver << "): the program offers to upgrade it when it opens it\n";
    const NotebookStatistics stats = GatherNotebookStatistics(*db, path);
    for (const QString &line : NotebookStatisticsLines(stats))
        out << line << '\n';
    out.flush();
    // A figure the Book would not give is a failure, not an empty line.
    if (!stats.readFailure.isEmpty()) {
        say(err, QStringLiteral("%1: %2").arg(path, stats.readFailure));
        return kFailed;
    }
    return kListed;
}

int commandSites(const QStringList &words, QTextStream &out, QTextStream &err)
{
    const QString command = QStringLiteral("sites");
    const Args a = parseArgs(words,
                             {{QStringLiteral("region"), Arity::One},
                              {QStringLiteral("letter"), Arity::One},
                              {QStringLiteral("format"), Arity::One}},
                             command);
    if (a.help) {
        out << kSitesHelp;
        return kListed;
    }
    const QString path = bookArgument(a, command);
    const Format format = outputFormat(a, command);
    const bool byRegion = a.options.contains(QStringLiteral("region"));
    const bool byLetter = a.options.contains(QStringLiteral("letter"));
    if (byRegion == byLetter)
        throw UsageError{QStringLiteral("sites: give either --region or --letter (see %1 sites --help)").arg(kProgram)};
    const QString caption = option(a, byRegion ? QStringLiteral("region") : QStringLiteral("letter"));
    if (byLetter && caption.size() != 1)
        throw UsageError{QStringLiteral("sites: --letter takes one character, not '%1'").arg(caption)};

    auto db = openBookReadOnly(path, err);
    ReadTransaction snapshot(*db);
    const int code = listSites(*db, tabSelection(caption, byLetter), format, out);
    if (code == kNoneFound)
        say(err, byRegion ? QStringLiteral("no sites in the Region %1").arg(caption)
                          : QStringLiteral("no site names start with %1").arg(caption));
    return code;
}

// ---- log ----------------------------------------------------------------------------

int commandLog(const QStringList &words, QTextStream &out, QTextStream &err)
{
    const QString command = QStringLiteral("log");
    const Args a =
        parseArgs(words, {{QStringLiteral("site"), Arity::One}, {QStringLiteral("format"), Arity::One}}, command);
    if (a.help) {
        out << kLogHelp;
        return kListed;
    }
    const QString path = bookArgument(a, command);
    const Format format = outputFormat(a, command);
    const QString siteText = required(a, QStringLiteral("site"), command);
    bool ok = false;
    const qint64 site = siteText.trimmed().toLongLong(&ok);
    if (!ok || site <= 0)
        throw UsageError{QStringLiteral("log: --site takes a site number, not '%1'").arg(siteText)};

    auto db = openBookReadOnly(path, err);
    ReadTransaction snapshot(*db);
    if (!SiteExists(*db, site)) {
        say(err, QStringLiteral("there is no site %1 in %2").arg(site).arg(path));
        return kNoneFound;
    }
    if (WriteLog(*db, site, format, out) > 0)
        return kListed;
    say(err, QStringLiteral("site %1 has no log entries").arg(site));
    return kNoneFound;
}

// ---- search -------------------------------------------------------------------------

struct SearchKind {
    const char *name;
    const char *help;
    QStringList options; // besides --format
};

const std::vector<SearchKind> &searchKinds()
{
    static const std::vector<SearchKind> kinds{
        {"list", kListHelp, {"region", "area", "rating", "type", "symbols"}},
        {"word", kWordHelp, {"word", "fields"}},
        {"area", kAreaHelp, {"north", "south", "west", "east"}},
        {"heading", kHeadingHelp, {"start-lat", "start-lon", "end-lat", "end-lon", "range"}},
        {"radius", kRadiusHelp, {"lat", "lon", "range"}},
        {"symbols", kSymbolsHelp, {}},
    };
    return kinds;
}

const SearchKind *findKind(const QString &name)
{
    for (const SearchKind &k : searchKinds())
        if (name == QLatin1String(k.name))
            return &k;
    return nullptr;
}

// A position as the coordinate boxes take it: digits with at most one period.
QString positionOption(const Args &a, const QString &name, const QString &command)
{
    static const QRegularExpression re(QStringLiteral("^(\\d+\\.?\\d*|\\.\\d+)$"));
    const QString v = required(a, name, command);
    if (!re.match(v).hasMatch())
        throw UsageError{QStringLiteral("%1: --%2 must be a position in degrees and minutes such as 2640.5, not '%3'")
                             .arg(command, name, v)};
    return v;
}

// A range in nautical miles: a plain decimal number.
QString rangeOption(const Args &a, const QString &command)
{
    static const QRegularExpression re(QStringLiteral("^[+-]?(\\d+\\.?\\d*|\\.\\d+)$"));
    const QString v = required(a, QStringLiteral("range"), command);
    if (!re.match(v).hasMatch())
        throw UsageError{QStringLiteral("%1: --range must be a number of nautical miles, not '%2'").arg(command, v)};
    return v;
}

// Up to five symbol numbers 0 to 19, one per Include box in order.
SymbolInclusion symbolOption(const QStringList &numbers, const QString &command)
{
    static const QRegularExpression re(QStringLiteral("^\\d{1,2}$"));
    if (numbers.size() > 5)
        throw UsageError{
            QStringLiteral("%1: at most five symbols can be included, not %2").arg(command).arg(numbers.size())};
    SymbolInclusion symbols;
    for (int slot = 0; slot < numbers.size(); ++slot) {
        const QString &n = numbers[slot];
        if (!re.match(n).hasMatch() || n.toInt() > 19)
            throw UsageError{QStringLiteral("%1: a symbol is a number from 0 to 19, not '%2'").arg(command, n)};
        symbols.drop(slot, n.toInt());
    }
    return symbols;
}

// The --fields name of a field box: "all" for "All Fields", else its caption
// without blanks and "#" ("SiteType", "Site", "Chart").
QString fieldName(int box)
{
    if (box == 0)
        return QStringLiteral("all");
    return fieldBoxCaption(box).remove(QLatin1Char(' ')).remove(QLatin1Char('#'));
}

// --fields: the field box names, or "all".
FieldChecks fieldsOption(const Args &a, const QString &command)
{
    FieldChecks checks{};
    if (!a.options.contains(QStringLiteral("fields"))) {
        checks[0] = true;
        return checks;
    }
    for (const QString &part : option(a, QStringLiteral("fields")).split(QLatin1Char(','))) {
        const QString f = part.trimmed();
        int box = -1;
        for (int b = 0; b < 19; ++b)
            if (f.compare(fieldName(b), Qt::CaseInsensitive) == 0)
                box = b;
        if (box < 0)
            throw UsageError{QStringLiteral("%1: unknown field '%2' (see %3 %1 --help)").arg(command, f, kProgram)};
        checks[size_t(box)] = true;
    }
    return checks;
}

void show(const Context &ctx, const SearchMessage &m)
{
    if (!m.isEmpty())
        ctx.prompt.message(m.text, m.title, m.icon, m.question ? Prompt::Buttons::YesNo : Prompt::Buttons::Ok);
}

int commandSearch(const Context &ctx, const QStringList &words, QTextStream &out, QTextStream &err)
{
    QMap<QString, Arity> arity{{QStringLiteral("format"), Arity::One}};
    for (const SearchKind &k : searchKinds())
        for (const QString &o : k.options)
            arity.insert(o, o == QLatin1String("symbols") ? Arity::Many : Arity::One);
    const Args a = parseArgs(words, arity, QStringLiteral("search"));

    // "search BOOK KIND" and, for help, "search KIND".
    const SearchKind *kind = findKind(a.positionals.value(1));
    if (!kind && a.help)
        kind = findKind(a.positionals.value(0));
    if (a.help) {
        out << (kind ? kind->help : kSearchHelp);
        return kListed;
    }
    if (a.positionals.isEmpty())
        throw UsageError{QStringLiteral("search: the Book file is missing (see %1 search --help)").arg(kProgram)};
    if (a.positionals.size() < 2)
        throw UsageError{QStringLiteral("search: the kind of search is missing (see %1 search --help)").arg(kProgram)};
    if (!kind)
        throw UsageError{QStringLiteral("search: unknown kind '%1'; the kinds are list, word, area, heading, radius "
                                        "and symbols")
                             .arg(a.positionals.at(1))};
    const QString command = QStringLiteral("search ") + QLatin1String(kind->name);
    for (const QString &o : a.order)
        if (o != QLatin1String("format") && !kind->options.contains(o))
            throw UsageError{QStringLiteral("%1: unknown option --%2 (see %3 %1 --help)").arg(command, o, kProgram)};
    const bool bySymbols = kind->name == QLatin1String("symbols");
    if (!bySymbols && a.positionals.size() > 2)
        throw UsageError{QStringLiteral("%1: unexpected argument '%2'").arg(command, a.positionals.at(2))};
    const QString path = a.positionals.at(0);
    const Format format = outputFormat(a, command);
    const QString name = QLatin1String(kind->name);

    // Every word is checked before the Book is opened.
    if (name == QLatin1String("list")) {
        const TocSelection sel{option(a, QStringLiteral("region")), option(a, QStringLiteral("area")),
                               option(a, QStringLiteral("rating")), option(a, QStringLiteral("type"))};
        const SymbolInclusion symbols = symbolOption(a.options.value(QStringLiteral("symbols")), command);
        auto db = openBookReadOnly(path, err);
        ReadTransaction snapshot(*db);
        const ListSearchResult r = listSearch(*db, sel, symbols, ListMatch::Patterns);
        switch (r.outcome) {
        case ListSearchResult::Outcome::Found:
            return listSites(*db, r.selection, format, out);
        case ListSearchResult::Outcome::NoMatch:
            show(ctx, r.message);
            return kNoneFound;
        case ListSearchResult::Outcome::NothingSelected:
        case ListSearchResult::Outcome::Failed:
            show(ctx, r.message);
            return kFailed;
        }
        return kFailed;
    }
    if (name == QLatin1String("word")) {
        const QString word = required(a, QStringLiteral("word"), command);
        const FieldChecks checks = fieldsOption(a, command);
        auto db = openBookReadOnly(path, err);
        const WordCriteria c = BuildWordCriteria(word, checks);
        if (c.selection.isEverySite()) {
            // An empty word or a pattern that cannot be used; without a message
            // the chosen fields gave no condition and nothing was searched.
            if (!c.message.isEmpty()) {
                show(ctx, c.message);
                return kFailed;
            }
            say(err, QStringLiteral("%1: the chosen fields give nothing to compare with '%2'").arg(command, word));
            return kNoneFound;
        }
        // The sites found stream out in the name list's order as they are read.
        ReadTransaction snapshot(*db);
        if (listSites(*db, nameListSelection(c.selection), format, out) == kListed)
            return kListed;
        show(ctx, {QStringLiteral("No matching records found."), {}, Prompt::Icon::None, false});
        return kNoneFound;
    }

    RangeSearchResult r;
    bool noRange = false;
    if (name == QLatin1String("area")) {
        const QString n = positionOption(a, QStringLiteral("north"), command);
        const QString s = positionOption(a, QStringLiteral("south"), command);
        const QString w = positionOption(a, QStringLiteral("west"), command);
        const QString e = positionOption(a, QStringLiteral("east"), command);
        auto db = openBookReadOnly(path, err);
        ReadTransaction snapshot(*db);
        r = areaSearch(*db, n, s, w, e);
        if (r.found)
            return listSites(*db, r.selection, format, out);
    } else if (name == QLatin1String("heading")) {
        const QString sLat = positionOption(a, QStringLiteral("start-lat"), command);
        const QString sLon = positionOption(a, QStringLiteral("start-lon"), command);
        const QString eLat = positionOption(a, QStringLiteral("end-lat"), command);
        const QString eLon = positionOption(a, QStringLiteral("end-lon"), command);
        const QString range = rangeOption(a, command);
        noRange = NumericValue(range) == 0;
        auto db = openBookReadOnly(path, err);
        ReadTransaction snapshot(*db);
        r = headingSearch(*db, sLat, sLon, eLat, eLon, range);
        if (r.found)
            return listSites(*db, r.selection, format, out);
    } else if (name == QLatin1String("radius")) {
        const QString lat = positionOption(a, QStringLiteral("lat"), command);
        const QString lon = positionOption(a, QStringLiteral("lon"), command);
        const QString range = rangeOption(a, command);
        noRange = NumericValue(range) == 0;
        auto db = openBookReadOnly(path, err);
        ReadTransaction snapshot(*db);
        r = radiusSearch(*db, lat, lon, range);
        if (r.found)
            return listSites(*db, r.selection, format, out);
    } else {
        if (a.positionals.size() < 3)
            throw UsageError{
                QStringLiteral("%1: give one to five symbol numbers (see %2 %1 --help)").arg(command, kProgram)};
        const SymbolInclusion symbols = symbolOption(a.positionals.mid(2), command);
        auto db = openBookReadOnly(path, err);
        ReadTransaction snapshot(*db);
        r = symbolSearch(*db, symbols);
        if (r.found)
            return listSites(*db, r.selection, format, out);
        if (!symbols.anyFlag()) {
            // Only the empty symbol 0 was given: nothing to search for.
            show(ctx, r.message);
            return kFailed;
        }
    }
    show(ctx, r.calculationError);
    show(ctx, r.message);
    // A range of 0 is a missing value, not a search that found nothing.
    return noRange ? kFailed : kNoneFound;
}

// ---- export and import ------------------------------------------------------------

std::optional<PcxKind> kindNamed(const QString &name)
{
    if (name.compare(QLatin1String("waypoint"), Qt::CaseInsensitive) == 0)
        return PcxKind::Waypoint;
    if (name.compare(QLatin1String("track"), Qt::CaseInsensitive) == 0)
        return PcxKind::Track;
    if (name.compare(QLatin1String("route"), Qt::CaseInsensitive) == 0)
        return PcxKind::Route;
    return std::nullopt;
}

PcxKind kindOption(const Args &a, const QString &command)
{
    const QString name = option(a, QStringLiteral("kind"));
    const std::optional<PcxKind> kind = kindNamed(name);
    if (!kind)
        throw UsageError{QStringLiteral("%1: --kind must be waypoint, track or route, not '%2'").arg(command, name)};
    return *kind;
}

// --sites: site numbers separated by commas (blanks allowed), in order.
std::vector<qint64> sitesOption(const QString &text, const QString &command)
{
    static const QRegularExpression number(QStringLiteral("^[0-9]{1,18}$"));
    std::vector<qint64> ids;
    for (const QString &part : text.split(QLatin1Char(','))) {
        const QString id = part.trimmed();
        if (!number.match(id).hasMatch())
            throw UsageError{QStringLiteral("%1: --sites takes site numbers separated by commas, not '%2'")
                                 .arg(command, id.left(40))};
        ids.push_back(id.toLongLong());
    }
    return ids;
}

// A prompt's answer given as an option: an empty one stops the export as the
// prompt does.
QString answerOption(const Args &a, const QString &name, const QString &fallback, const QString &command)
{
    if (!a.options.contains(name))
        return fallback;
    const QString answer = option(a, name);
    if (answer.trimmed().isEmpty())
        throw UsageError{QStringLiteral("%1: --%2 is empty: Can't Proceed without vital data.").arg(command, name)};
    return answer;
}

int commandExport(const QStringList &words, QTextStream &out, QTextStream &err)
{
    const QString command = QStringLiteral("export");
    const Args a = parseArgs(words,
                             {{QStringLiteral("region"), Arity::One},
                              {QStringLiteral("kind"), Arity::One},
                              {QStringLiteral("format"), Arity::One},
                              {QStringLiteral("sites"), Arity::One},
                              {QStringLiteral("route-number"), Arity::One},
                              {QStringLiteral("route-name"), Arity::One},
                              {QStringLiteral("pcx-version"), Arity::One},
                              {QStringLiteral("output"), Arity::One}},
                             command);
    if (a.help) {
        out << kExportHelp;
        return kListed;
    }
    const QString path = bookArgument(a, command);
    const QString region = required(a, QStringLiteral("region"), command);
    required(a, QStringLiteral("kind"), command);
    const PcxKind kind = kindOption(a, command);
    const QString formatName = required(a, QStringLiteral("format"), command).toLower();
    if (formatName != QLatin1String("pcx5") && formatName != QLatin1String("gpx"))
        throw UsageError{
            QStringLiteral("export: --format must be pcx5 or gpx, not '%1'").arg(option(a, QStringLiteral("format")))};
    const bool gpx = formatName == QLatin1String("gpx");
    const bool listed = a.options.contains(QStringLiteral("sites"));
    if (listed && kind == PcxKind::Waypoint)
        throw UsageError{
            QStringLiteral("export: --sites is for a track or a route; a waypoint file holds the whole tab")};
    if (kind != PcxKind::Route &&
        (a.options.contains(QStringLiteral("route-number")) || a.options.contains(QStringLiteral("route-name"))))
        throw UsageError{QStringLiteral("export: --route-number and --route-name are for a route")};
    if ((gpx || kind != PcxKind::Waypoint) && a.options.contains(QStringLiteral("pcx-version")))
        throw UsageError{QStringLiteral("export: --pcx-version is for a PCX5 waypoint file")};
    const std::vector<qint64> ids =
        listed ? sitesOption(option(a, QStringLiteral("sites")), command) : std::vector<qint64>{};
    const QString routeNumber = answerOption(a, QStringLiteral("route-number"), QStringLiteral("0"), command);
    const QString routeName =
        answerOption(a, QStringLiteral("route-name"), region.trimmed().left(kPcxRouteNameLength), command);
    if (kind == PcxKind::Route && !gpx) {
        for (const QString &fault : {PcxRouteNumberFault(routeNumber), PcxRouteNameFault(routeName)})
            if (!fault.isEmpty())
                throw UsageError{QStringLiteral("export: %1").arg(fault)};
    }
    QString pcxVersion;
    if (!gpx && kind == PcxKind::Waypoint) {
        const QString stored = LoadPcxVersion();
        const QString answer = answerOption(a, QStringLiteral("pcx-version"),
                                            stored.isEmpty() ? QStringLiteral("PCX5 2.09") : stored, command)
                                   .trimmed();
        pcxVersion =
            answer.startsWith(QLatin1String("PCX"), Qt::CaseInsensitive) ? answer : PcxVersionFromAnswer(answer);
    }
    QString target = option(a, QStringLiteral("output"));
    if (a.options.contains(QStringLiteral("output")) && target.isEmpty())
        throw UsageError{QStringLiteral("export: --output is empty")};
    if (target.isEmpty()) {
        target = PcxFileName(region, kind);
        if (gpx)
            target = target.left(target.size() - 3) + QStringLiteral("GPX");
    }
    target = QFileInfo(target).absoluteFilePath();

    auto db = openBookReadOnly(path, err);
    ReadTransaction snapshot(*db);
    const Selection tab = tabSelection(region, false);
    if (listed) {
        // The export list holds sites of the tab only.
        std::vector<qint64> onTab = SelectedSiteIds(*db, tab.narrowedBy(Selection::Sites(ids)));
        std::sort(onTab.begin(), onTab.end());
        for (qint64 id : ids)
            if (!std::binary_search(onTab.begin(), onTab.end(), id)) {
                say(err, QStringLiteral("export: site %1 is not on the Region tab %2").arg(id).arg(region));
                return kFailed;
            }
    }
    const QDateTime now = QDateTime::currentDateTime();
    qint64 skipped = 0;
    qint64 sites = 0;
    QString wrong;
    if (gpx) {
        const GpxList list = kind == PcxKind::Track ? GpxList::Track : GpxList::Route;
        const QString name = kind == PcxKind::Track ? region : routeName;
        const GpxDocument document =
            kind == PcxKind::Waypoint
                ? (listed ? GpxWaypointDocumentFromBook(*db, ids, now) : GpxWaypointDocumentFromBook(*db, tab, now))
                : (listed ? GpxListDocumentFromBook(*db, ids, list, name, now)
                          : GpxListDocumentFromBook(*db, tab, list, name, now));
        sites = document.written + document.skipped;
        skipped = document.skipped;
        wrong = WriteWaypointFile(target, document.bytes);
    } else {
        const QString routeLine = kind == PcxKind::Route ? PcxRouteLine(routeNumber, routeName) : QString();
        const PcxFile file = listed ? PcxFileFromBook(*db, ids, kind, pcxVersion, routeLine, now)
                                    : PcxFileFromBook(*db, tab, kind, pcxVersion, routeLine, now);
        sites = file.written + file.skipped;
        skipped = file.skipped;
        wrong = WriteWaypointFile(target, file.bytes);
    }
    if (!wrong.isEmpty()) {
        say(err, wrong);
        return kFailed;
    }
    out << target << '\n';
    out.flush();
    if (skipped > 0)
        say(err, QStringLiteral("%1 site(s) without a readable position were left out").arg(skipped));
    if (sites - skipped <= 0) {
        say(err, QStringLiteral("no site of the Region %1 went into the file").arg(region));
        return kNoneFound;
    }
    return kListed;
}

// Checks the Book as opening it does and opens it for writing. A Book of an
// older version is left to the program, which offers to upgrade it.
std::unique_ptr<Database> openBookForImport(const QString &path, QTextStream &err)
{
    book::BookCheck check;
    openBookReadOnly(path, err, &check);
    if (check.older) {
        say(err, QStringLiteral("%1 is a Book of an older version (Ver %2); open it in Kelpo once to upgrade it "
                                "before importing into it")
                     .arg(path, check.ver));
        throw Failed{};
    }
    // A Book this program may not change is refused before anything is read into it.
    if (const QString reason = ReadOnlyBookReason(path); !reason.isEmpty()) {
        say(err, reason + QStringLiteral(" Nothing was changed."));
        throw Failed{};
    }
    return Database::open(path, Database::Mode::ReadWrite);
}

int commandImport(QStringList words, QTextStream &out, QTextStream &err)
{
    const QString command = QStringLiteral("import");
    const Args a = parseArgs(words, {{QStringLiteral("kind"), Arity::One}}, command);
    if (a.help) {
        out << kImportHelp;
        return kListed;
    }
    if (a.positionals.isEmpty())
        throw UsageError{QStringLiteral("import: the Book file is missing (see %1 import --help)").arg(kProgram)};
    if (a.positionals.size() < 2)
        throw UsageError{QStringLiteral("import: the file to import is missing (see %1 import --help)").arg(kProgram)};
    if (a.positionals.size() > 2)
        throw UsageError{QStringLiteral("import: unexpected argument '%1'").arg(a.positionals.at(2))};
    const QString path = a.positionals.at(0);
    const QString file = a.positionals.at(1);
    std::optional<PcxKind> kind;
    if (a.options.contains(QStringLiteral("kind")))
        kind = kindOption(a, command);

    QFile in(file);
    if (!in.open(QIODevice::ReadOnly)) {
        say(err, QStringLiteral("cannot read %1: %2").arg(file, in.errorString()));
        return kFailed;
    }
    const QByteArray bytes = in.readAll();
    in.close();
    const WaypointFormat format = DetectWaypointFormat(bytes.left(64 * 1024));
    if (format == WaypointFormat::Unknown)
        throw UsageError{QStringLiteral("import: %1 is neither a PCX5 nor a GPX file").arg(file)};

    std::vector<GpxPoint> gpxPoints;
    std::vector<PcxPoint> pcxPoints;
    QString nothing;
    if (format == WaypointFormat::Gpx) {
        GpxReadResult r = ReadGpxBytes(bytes, file);
        if (!r.ok()) {
            say(err, r.error);
            return kFailed;
        }
        for (GpxPoint &p : r.points)
            if (!kind || p.kind == *kind)
                gpxPoints.push_back(std::move(p));
        if (gpxPoints.empty())
            nothing = r.points.empty() ? r.nothingToImport : GpxNothingToImport(file, *kind);
    } else {
        // The kind its lines are, whatever its name; --kind when it holds several.
        if (!kind) {
            const PcxContent content = ScanPcxText(bytes);
            const QList<PcxKind> kinds = content.kinds();
            if (kinds.size() > 1)
                throw UsageError{QStringLiteral("import: %1 holds %2 waypoint(s), %3 route point(s) and %4 track "
                                                "point(s); give --kind waypoint, track or route")
                                     .arg(file)
                                     .arg(content.waypoints)
                                     .arg(content.routePoints)
                                     .arg(content.trackPoints)};
            const QString suffix = file.right(3).toUpper();
            kind = !kinds.isEmpty()                 ? std::optional(kinds.first())
                   : suffix == QLatin1String("TRK") ? std::optional(PcxKind::Track)
                   : suffix == QLatin1String("RTE") ? std::optional(PcxKind::Route)
                                                    : std::optional(PcxKind::Waypoint);
        }
        PcxReadResult r = ReadPcxText(bytes, *kind, file);
        if (!r.ok()) {
            say(err, r.error);
            return kFailed;
        }
        pcxPoints = std::move(r.points);
        nothing = r.nothingToImport;
    }
    auto db = openBookForImport(path, err);
    if (gpxPoints.empty() && pcxPoints.empty()) {
        say(err, nothing);
        return kNoneFound;
    }
    const QDateTime now = QDateTime::currentDateTime();
    const PcxImportResult added =
        format == WaypointFormat::Gpx ? ImportGpxPoints(*db, gpxPoints, now) : ImportPcxPoints(*db, pcxPoints, now);
    out << "Added " << added.added << (added.added == 1 ? " site" : " sites") << " to the Import Region of " << path
        << '\n';
    out.flush();
    if (added.cut > 0)
        say(err, ImportCutText(added.cut));
    return kListed;
}

// ---- report --------------------------------------------------------------------------

int commandReport(const QStringList &words, QTextStream &out, QTextStream &err)
{
    const QString command = QStringLiteral("report");
    const Args a = parseArgs(words,
                             {{QStringLiteral("site"), Arity::One},
                              {QStringLiteral("region"), Arity::One},
                              {QStringLiteral("output"), Arity::One}},
                             command);
    if (a.help) {
        out << kReportHelp;
        return kListed;
    }
    if (a.positionals.isEmpty())
        throw UsageError{QStringLiteral("report: the Book file is missing (see %1 report --help)").arg(kProgram)};
    if (a.positionals.size() < 2)
        throw UsageError{QStringLiteral("report: the kind of report is missing: page, tab, sites, duplicates or "
                                        "counts (see %1 report --help)")
                             .arg(kProgram)};
    if (a.positionals.size() > 2)
        throw UsageError{QStringLiteral("report: unexpected argument '%1'").arg(a.positionals.at(2))};
    const QString path = a.positionals.at(0);
    const QString kind = a.positionals.at(1).toLower();
    static const QMap<QString, ReportKind> kinds{{QStringLiteral("page"), ReportKind::SitePage},
                                                 {QStringLiteral("tab"), ReportKind::TabSites},
                                                 {QStringLiteral("sites"), ReportKind::NotebookSites},
                                                 {QStringLiteral("duplicates"), ReportKind::DuplicateSites},
                                                 {QStringLiteral("counts"), ReportKind::RegionCounts}};
    if (!kinds.contains(kind))
        throw UsageError{QStringLiteral("report: unknown kind '%1'; the kinds are page, tab, sites, duplicates and "
                                        "counts")
                             .arg(a.positionals.at(1))};
    ReportRequest request;
    request.kind = kinds.value(kind);
    const bool page = request.kind == ReportKind::SitePage;
    const bool tab = request.kind == ReportKind::TabSites;
    if (page) {
        const QString siteText = required(a, QStringLiteral("site"), command);
        bool ok = false;
        request.siteId = siteText.trimmed().toLongLong(&ok);
        if (!ok || request.siteId <= 0)
            throw UsageError{QStringLiteral("report: --site takes a site number, not '%1'").arg(siteText)};
    } else if (a.options.contains(QStringLiteral("site"))) {
        throw UsageError{QStringLiteral("report: --site is for the page report")};
    }
    if (tab)
        request.caption = required(a, QStringLiteral("region"), command);
    else if (a.options.contains(QStringLiteral("region")))
        throw UsageError{QStringLiteral("report: --region is for the tab report")};
    QString target = required(a, QStringLiteral("output"), command);
    if (target.isEmpty())
        throw UsageError{QStringLiteral("report: --output is empty")};
    target = QFileInfo(target).absoluteFilePath();
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
        say(err, QStringLiteral("report: the fonts of the report are not available"));
        return kFailed;
    }

    auto db = openBookReadOnly(path, err);
    ReadTransaction snapshot(*db);
    if (page && !SiteExists(*db, request.siteId)) {
        say(err, QStringLiteral("there is no site %1 in %2").arg(request.siteId).arg(path));
        return kNoneFound;
    }
    if (tab) {
        request.ids = SelectedSiteIds(*db, tabSelection(request.caption, false));
        if (request.ids.empty()) {
            say(err, QStringLiteral("no sites in the Region %1").arg(request.caption));
            return kNoneFound;
        }
    }
    ReportSetup setup;
    setup.bookPath = path;
    QuietWait wait;
    const ReportModel model = BuildReport(*db, request, setup, wait);
    if (model.limitReached)
        say(err, QStringLiteral("the Tab's Sites report prints at most %1 sites; the rest were left out")
                     .arg(kTabReportLimit));
    const QString wrong = WriteReportPdf(model, target);
    if (!wrong.isEmpty()) {
        say(err, wrong);
        return kFailed;
    }
    out << target << '\n';
    out.flush();
    return kListed;
}

// ---- Loran-C conversion --------------------------------------------------------------

// A TD option: a plain number (digits and at most one period).
double tdOption(const Args &a, const QString &name, const QString &command)
{
    const QString text = required(a, name, command).trimmed();
    if (text.isEmpty() || CheckNumberEntry(text, false) != NumberEntry::Ok)
        throw UsageError{QStringLiteral("%1: --%2 must be a TD in microseconds such as 13128.4, not '%3'")
                             .arg(command, name, option(a, name))};
    return NumericValue(text);
}

// The ASF remembered for a pair (the converter's Remember), as every
// conversion of the program uses them; said on the error stream when not 0.
convert::Asf rememberedAsf(const convert::Pair &pair, QTextStream &err)
{
    const convert::Asf asf = convert::ReadAsf(pair);
    if (asf.secondary1 != 0 || asf.secondary2 != 0)
        say(err, QStringLiteral("converting with the ASF remembered for %1 in %2: %3 and %4 microseconds")
                     .arg(convert::GriText(pair), QDir::toNativeSeparators(convert::AsfSettingsPath()))
                     .arg(asf.secondary1)
                     .arg(asf.secondary2));
    return asf;
}

// The converter of the --gri option's chain and pair; a failure is said.
convert::Converter converterOption(const Args &a, const QString &command, QTextStream &err)
{
    const convert::PairRead pair = convert::ReadGri(required(a, QStringLiteral("gri"), command));
    if (!pair.pair)
        throw UsageError{QStringLiteral("%1: %2").arg(command, pair.message)};
    const convert::ChainTable::Read table = convert::ChainTable::loadShipped();
    if (!table.table) {
        say(err, table.message);
        throw Failed{};
    }
    convert::Converter::Made made = convert::Converter::make(*table.table, *pair.pair, rememberedAsf(*pair.pair, err));
    if (!made.converter) {
        say(err, made.message);
        throw Failed{};
    }
    return *made.converter;
}

void noPositionals(const Args &a, const QString &command)
{
    if (!a.positionals.isEmpty())
        throw UsageError{QStringLiteral("%1: unexpected argument '%2'").arg(command, a.positionals.first())};
}

int commandTd2ll(const QStringList &words, QTextStream &out, QTextStream &err)
{
    const QString command = QStringLiteral("td2ll");
    const Args a = parseArgs(words,
                             {{QStringLiteral("gri"), Arity::One},
                              {QStringLiteral("td1"), Arity::One},
                              {QStringLiteral("td2"), Arity::One},
                              {QStringLiteral("near"), Arity::One}},
                             command);
    if (a.help) {
        out << kTd2llHelp;
        return kListed;
    }
    noPositionals(a, command);
    const double td1 = tdOption(a, QStringLiteral("td1"), command);
    const double td2 = tdOption(a, QStringLiteral("td2"), command);
    std::vector<convert::GeoPoint> hint;
    if (a.options.contains(QStringLiteral("near"))) {
        const convert::PointRead near = convert::ReadPoint(option(a, QStringLiteral("near")));
        if (!near.point)
            throw UsageError{QStringLiteral("%1: --near: %2").arg(command, near.message)};
        hint.push_back(*near.point);
    }
    const convert::Converter converter = converterOption(a, command, err);
    const convert::PositionResult result = converter.position({td1, td2}, hint);
    if (!result.position) {
        say(err, result.message);
        return kNoneFound;
    }
    out << convert::BookTexts(*result.position).line() << '\n';
    out.flush();
    return kListed;
}

int commandLl2td(const QStringList &words, QTextStream &out, QTextStream &err)
{
    const QString command = QStringLiteral("ll2td");
    const Args a = parseArgs(
        words,
        {{QStringLiteral("gri"), Arity::One}, {QStringLiteral("lat"), Arity::One}, {QStringLiteral("lon"), Arity::One}},
        command);
    if (a.help) {
        out << kLl2tdHelp;
        return kListed;
    }
    noPositionals(a, command);
    const convert::CoordinateRead lat = convert::ReadCoordinate(required(a, QStringLiteral("lat"), command), true);
    if (!lat.degrees)
        throw UsageError{QStringLiteral("%1: %2").arg(command, lat.message)};
    const convert::CoordinateRead lon = convert::ReadCoordinate(required(a, QStringLiteral("lon"), command), false);
    if (!lon.degrees)
        throw UsageError{QStringLiteral("%1: %2").arg(command, lon.message)};
    const convert::Converter converter = converterOption(a, command, err);
    const convert::GeoPoint position{*lat.degrees, *lon.degrees};
    if (!converter.inCoverage(position)) {
        say(err, QStringLiteral("The position %1 lies outside the coverage of %2.")
                     .arg(convert::BookTexts(position).line(), convert::GriText(converter.pair())));
        return kNoneFound;
    }
    const convert::Tds tds = converter.tds(position);
    out << QStringLiteral("%1 %2").arg(tds.td1, 0, 'f', 2).arg(tds.td2, 0, 'f', 2) << '\n';
    out.flush();
    return kListed;
}

// A report field: tabs and line breaks inside a text shown as blanks.
QString reportField(QString text)
{
    for (QChar &c : text)
        if (c == QLatin1Char('\t') || c == QLatin1Char('\n') || c == QLatin1Char('\r'))
            c = QLatin1Char(' ');
    return text;
}

int commandConvertTds(const QStringList &words, QTextStream &out, QTextStream &err)
{
    const QString command = QStringLiteral("convert-tds");
    const Args a =
        parseArgs(words, {{QStringLiteral("region"), Arity::One}, {QStringLiteral("apply"), Arity::Flag}}, command);
    if (a.help) {
        out << kConvertTdsHelp;
        return kListed;
    }
    const QString path = bookArgument(a, command);
    const QString region = required(a, QStringLiteral("region"), command);
    const bool apply = a.options.contains(QStringLiteral("apply"));
    const convert::ChainTable::Read table = convert::ChainTable::loadShipped();
    if (!table.table) {
        say(err, table.message);
        return kFailed;
    }

    auto db = apply ? openBookForImport(path, err) : openBookReadOnly(path, err);
    std::vector<convert::SiteConversion> plan;
    {
        ReadTransaction snapshot(*db);
        plan = convert::PlanTdConversion(*db, Selection::Region(region), *table.table,
                                         [&](const convert::Pair &pair) { return rememberedAsf(pair, err); });
    }
    if (plan.empty()) {
        say(err, QStringLiteral("no site of the Region %1 has TDs and a GRI without a position").arg(region));
        return kNoneFound;
    }
    out << "ID\tName\tGRI\tTD1\tTD2\tPosition\tMiles\tNote\n";
    int converted = 0;
    for (const convert::SiteConversion &c : plan) {
        out << c.id << '\t' << reportField(c.name) << '\t' << reportField(c.gri) << '\t'
            << QString::number(c.td1, 'f', 2) << '\t' << QString::number(c.td2, 'f', 2) << '\t';
        if (c.converted()) {
            ++converted;
            out << c.texts.line() << '\t' << (c.fromOthers ? QString::number(*c.fromOthers, 'f', 1) : QString()) << '\t'
                << '\n';
        } else {
            out << '\t' << '\t' << reportField(c.message) << '\n';
        }
    }
    out.flush();
    const int failed = int(plan.size()) - converted;
    if (converted == 0) {
        say(err, QStringLiteral("none of the %1 site(s) with TDs and no position could be converted").arg(plan.size()));
        return kNoneFound;
    }
    if (!apply) {
        say(err, QStringLiteral("%1 site(s) would get a calculated position, %2 cannot be converted; nothing was "
                                "written (give --apply to write)")
                     .arg(converted)
                     .arg(failed));
        return kListed;
    }
    const int written = convert::ApplyTdConversion(*db, plan);
    say(err, QStringLiteral("%1 site(s) got a calculated position (Calc set) in %2; %3 cannot be converted")
                 .arg(written)
                 .arg(path)
                 .arg(failed));
    return kListed;
}

} // namespace

// The prompt of a command run without questions: the question that ends a load
// is answered by keeping it; every other message goes to the error stream.
class KeepingPrompt final : public Prompt {
  public:
    explicit KeepingPrompt(Prompt &messages) : messages_(messages) {}
    void beep() override {}
    Answer message(const QString &text, const QString &title, Icon icon, Buttons buttons) override
    {
        switch (buttons) {
        case Buttons::OkCancel:
            return Answer::Ok;
        case Buttons::YesNo:
        case Buttons::YesNoCancel:
            return Answer::Yes;
        default:
            return messages_.message(text, title, icon, buttons);
        }
    }
    QString input(const QString &, const QString &, const QString &) override { return {}; }
    QString openFile(const QString &, const QString &, const QString &) override { return {}; }
    QString saveFile(const QString &, const QString &, const QString &) override { return {}; }

  private:
    void setBusy(bool) override {}
    Prompt &messages_;
};

int commandImportSites(const Context &ctx, const QStringList &words, QTextStream &out)
{
    const QString command = QStringLiteral("import-sites");
    const Args a = parseArgs(words, {{QStringLiteral("allow-duplicates"), Arity::Flag}}, command);
    if (a.help) {
        out << kImportSitesHelp;
        return kListed;
    }
    const QString book = bookArgument(a, command, 2);
    if (a.positionals.size() < 2)
        throw UsageError{
            QStringLiteral("%1: the Book to import from is missing (see %2 %1 --help)").arg(command, kProgram)};
    const QString from = a.positionals.at(1);
    KeepingPrompt keeping(ctx.prompt);
    Settings settings = ctx.settings;
    settings.allowDups = a.options.contains(QStringLiteral("allow-duplicates"));
    const Context keep{keeping, ctx.wait, settings};
    ImportSites import(keep);
    import.convertJet = [&](const QString &path) { const QString converted = jet::OfferJetConversion(keep, path, false);
    if (!converted.isEmpty())
        out << "Converted the old Book " << path << " into " << converted << '\n';
    return converted;
};
const ImportSitesResult r = import.importFiles(from, book);
if (!r.committed)
    return kFailed;
static const char *const tables[][2] = {
    {"Area", "Regions"},         {"Categories", "Areas"}, {"SubCat", "Ratings"},
    {"SiteTypes", "Site Types"}, {"UOM", "Units"},        {"Source", "Sources"},
    {"Catch", "Catch kinds"},    {"Records", "Sites"},    {"Site", "Structure details"},
    {"Log", "Log entries"}};
out << "Imported " << r.source << " into " << r.destination << '\n';
for (const auto &t : tables)
    out << t[1] << " added: " << r.added.value(QString::fromLatin1(t[0])) << '\n';
if (r.logEntriesLeftBehind > 0)
    out << "Log entries of sites not copied, left in " << r.source << ": " << r.logEntriesLeftBehind << '\n';
out.flush();
return kListed;
} // namespace kelpo::cli

int commandConvert(const Context &ctx, const QStringList &words, QTextStream &out, QTextStream &err)
{
    const QString command = QStringLiteral("convert");
    const Args a = parseArgs(words, {}, command);
    if (a.help) {
        out << kConvertHelp;
        return kListed;
    }
    const QString old = bookArgument(a, command, 2);
    if (a.positionals.size() < 2)
        throw UsageError{
            QStringLiteral("%1: the new Book's file name is missing (see %2 %1 --help)").arg(command, kProgram)};
    const QString target = a.positionals.at(1);
    if (!IsJetDatabaseFile(old)) {
        say(err, QStringLiteral("%1 is not a file in the Jet (.MDB) database format").arg(old));
        return kFailed;
    }
    auto file = jet::JetFile::open(old);
    if (jet::CheckSourceBook(*file).kind != jet::SourceBookCheck::Kind::Book) {
        say(err, QStringLiteral("The file %1 is not a Kelpo Book file.").arg(old));
        return kFailed;
    }
    const jet::ConversionResult r =
        jet::ConvertToBook(ctx, *file, inFolder(programFolder(), book::kTemplateFile), target);
    if (!r.converted)
        return kFailed;
    out << "Converted " << old << " into " << target << '\n';
    for (auto it = r.rows.cbegin(); it != r.rows.cend(); ++it)
        out << it.key() << ": " << it.value() << " rows\n";
    if (!r.tablesLeftOut.isEmpty())
        out << "Left out (no Book table): " << r.tablesLeftOut.join(QStringLiteral(", ")) << '\n';
    out.flush();
    return kListed;
}

int RunCli(const QStringList &args, QTextStream &out, QTextStream &err)
{
    // The messages go to the error stream; nothing waits for a user.
    CliPrompt cliPrompt(err);
    QuietWait quietWait;
    Settings settings;
    const Context ctx{cliPrompt, quietWait, settings};
    QString command = args.value(0);
    try {
        if (args.isEmpty()) {
            err << kMainHelp;
            return kFailed;
        }
        const QStringList rest = args.mid(1);
        if (command == QLatin1String("--help") || command == QLatin1String("-h") || command == QLatin1String("help")) {
            out << kMainHelp;
            return kListed;
        }
        if (command == QLatin1String("new"))
            return commandNew(ctx, rest, out, err);
        if (command == QLatin1String("info"))
            return commandInfo(rest, out, err);
        if (command == QLatin1String("sites"))
            return commandSites(rest, out, err);
        if (command == QLatin1String("search"))
            return commandSearch(ctx, rest, out, err);
        if (command == QLatin1String("export"))
            return commandExport(rest, out, err);
        if (command == QLatin1String("import"))
            return commandImport(rest, out, err);
        if (command == QLatin1String("td2ll"))
            return commandTd2ll(rest, out, err);
        if (command == QLatin1String("ll2td"))
            return commandLl2td(rest, out, err);
        if (command == QLatin1String("convert-tds"))
            return commandConvertTds(rest, out, err);
        if (command == QLatin1String("convert"))
            return commandConvert(ctx, rest, out, err);
        if (command == QLatin1String("import-sites"))
            return commandImportSites(ctx, rest, out);
        if (command == QLatin1String("log"))
            return commandLog(rest, out, err);
        if (command == QLatin1String("report"))
            return commandReport(rest, out, err);
        if (command == QLatin1String("plot"))
            return CommandPlot(rest, out, err, [&err](const QString &path) { return openBookReadOnly(path, err); });
        if (const auto code = RunUtilityCommand(command, rest, out, err))
            return *code;
        if (command == QLatin1String("coastline"))
            return CommandCoastline(rest, out, err);
        if (const auto code = RunAlmanacCommand(command, rest, out, err,
                                                [&err](const QString &path) { return openBookReadOnly(path, err); }))
            return *code;
        throw UsageError{QStringLiteral("unknown command '%1' (see %2 --help)").arg(command, kProgram)};
    } catch (const UsageError &e) {
        say(err, e.text);
        return kFailed;
    } catch (const Failed &f) {
        return f.code;
    } catch (const Error &e) {
        say(err, QStringLiteral("%1 (error %2)").arg(e.text()).arg(e.number()));
        return kFailed;
    } catch (const std::exception &e) {
        say(err, QString::fromLocal8Bit(e.what()));
        return kFailed;
    }
}

} // namespace kelpo::cli

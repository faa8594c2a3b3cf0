#include "cli/almanac_commands.h"

#include "almanac/almanac_day.h"
#include "almanac/site_location.h"
#include "almanac/tides_controller.h"
#include "cli/cli_prompt.h"
#include "cli/site_output.h"
#include "platform/settings.h"

#include <QLocale>
#include <QMap>

#include <cmath>

namespace kelpo::cli {
namespace {

using namespace kelpo::almanac;

const QString kProgram = QStringLiteral("kelpo-cli");

const char *const kTidesHelp = "Usage: kelpo-cli tides BOOK --site ID [--date YYYY-MM-DD] [--days N] [--station NAME]\n"
                               "                       [--format table|csv|json]\n"
                               "\n"
                               "Lists, for the site's position, the high and low waters of the nearest tide\n"
                               "station (or the station NAME: a station's name, the start of one, or its\n"
                               "number), the sunrise, sunset and civil twilight, the moonrise, moonset and\n"
                               "the moon's meridian passages, the moon's phase and the solunar periods\n"
                               "(major: the moon's upper or lower passage +/- 1 hour; minor: moonrise or\n"
                               "moonset +/- 30 minutes), for N days (default 1) from the date (default\n"
                               "today). Times are the station's local time, or the zone set for the site's\n"
                               "Region in KELPO.INI; heights in feet and metres over the chart datum.\n"
                               "The harmonic constants are those of Debian's xtide-data. Dates from 1900 to\n"
                               "2100. The predictions are not for navigation.\n";

const char *const kMoonHelp = "Usage: kelpo-cli moon --date YYYY-MM-DD [--days N] [--lat DEG --lon DEG] [--zone ZONE]\n"
                              "                      [--format table|csv|json]\n"
                              "\n"
                              "The moon's phase (as the log names it) and lit fraction, and its principal\n"
                              "phases, for N days (default 1); with a position (decimal degrees, north and\n"
                              "east positive) also moonrise, moonset, its meridian passages and the\n"
                              "solunar periods. Times in UTC, or in ZONE (an IANA name such as\n"
                              "America/New_York).\n";

void say(QTextStream &err, const QString &line)
{
    err << kProgram << ": " << line << '\n';
    err.flush();
}

struct Usage {
    QString text;
};

struct Words {
    QStringList positionals;
    QMap<QString, QString> options;
    bool help = false;
};

Words parse(const QString &command, const QStringList &words, const QStringList &known)
{
    Words w;
    for (qsizetype i = 0; i < words.size(); ++i) {
        const QString &word = words[i];
        if (!word.startsWith(QLatin1String("--")) || word == QLatin1String("--")) {
            w.positionals << word;
            continue;
        }
        if (word == QLatin1String("--help")) {
            w.help = true;
            continue;
        }
        QString name = word.mid(2), value;
        const qsizetype eq = name.indexOf(QLatin1Char('='));
        if (eq >= 0) {
            value = name.mid(eq + 1);
            name = name.left(eq);
        } else if (i + 1 < words.size()) {
            value = words[++i];
        } else {
            throw Usage{QStringLiteral("%1: option --%2 needs a value").arg(command, name)};
        }
        if (!known.contains(name))
            throw Usage{QStringLiteral("%1: unknown option --%2 (see %3 %1 --help)").arg(command, name, kProgram)};
        if (w.options.contains(name))
            throw Usage{QStringLiteral("%1: option --%2 given twice").arg(command, name)};
        w.options.insert(name, value);
    }
    return w;
}

Format format(const QString &command, const Words &w)
{
    const QString f = w.options.value(QStringLiteral("format"), QStringLiteral("table")).toLower();
    if (f == QLatin1String("table"))
        return Format::Table;
    if (f == QLatin1String("csv"))
        return Format::Csv;
    if (f == QLatin1String("json"))
        return Format::Json;
    throw Usage{QStringLiteral("%1: --format must be table, csv or json, not '%2'").arg(command, f)};
}

QDate dateOption(const QString &command, const Words &w, bool required)
{
    if (!w.options.contains(QStringLiteral("date"))) {
        if (required)
            throw Usage{QStringLiteral("%1: option --date is required (see %2 %1 --help)").arg(command, kProgram)};
        return QDate::currentDate();
    }
    const QDate d = QDate::fromString(w.options.value(QStringLiteral("date")), QStringLiteral("yyyy-MM-dd"));
    if (!d.isValid())
        throw Usage{QStringLiteral("%1: --date must be a date written YYYY-MM-DD, not '%2'")
                        .arg(command, w.options.value(QStringLiteral("date")))};
    return d;
}

int daysOption(const QString &command, const Words &w)
{
    if (!w.options.contains(QStringLiteral("days")))
        return 1;
    bool ok = false;
    const int n = w.options.value(QStringLiteral("days")).toInt(&ok);
    if (!ok || n < 1 || n > 366)
        throw Usage{QStringLiteral("%1: --days must be a number from 1 to 366").arg(command)};
    return n;
}

double degreesOption(const QString &command, const Words &w, const QString &name, double limit)
{
    bool ok = false;
    const double v = QLocale::c().toDouble(w.options.value(name), &ok);
    if (!ok || !std::isfinite(v) || std::abs(v) > limit)
        throw Usage{QStringLiteral("%1: --%2 must be decimal degrees from -%3 to %3").arg(command, name).arg(limit)};
    return v;
}

// One row of the listing.
struct Row {
    QDate date;
    QString time;  // "06:42", or "06:42-08:42" for a period
    QString event; // "High water", "Sunrise", "Major period", "Moon phase"
    std::optional<double> metres;
    QString note; // the phase's name and lit fraction
};

void writeRows(const std::vector<Row> &rows, Format f, const QString &zoneName, QTextStream &out)
{
    constexpr double kFoot = 0.3048;
    auto ft = [&](const Row &r) { return r.metres ? QLocale::c().toString(*r.metres / kFoot, 'f', 2) : QString(); };
    auto m = [&](const Row &r) { return r.metres ? QLocale::c().toString(*r.metres, 'f', 3) : QString(); };
    switch (f) {
    case Format::Table:
        for (const Row &r : rows) {
            QString line = QStringLiteral("%1  %2  %3")
                               .arg(r.date.toString(Qt::ISODate), r.time.leftJustified(11), r.event.leftJustified(15));
            if (r.metres)
                line += QStringLiteral("%1 ft  %2 m").arg(ft(r).rightJustified(6), m(r).rightJustified(6));
            if (!r.note.isEmpty())
                line += r.note;
            out << line.trimmed() << '\n';
        }
        break;
    case Format::Csv:
        out << "Date,Time,Zone,Event,HeightFt,HeightM,Note\n";
        for (const Row &r : rows)
            out << r.date.toString(Qt::ISODate) << ',' << CsvField(r.time) << ',' << CsvField(zoneName) << ','
                << CsvField(r.event) << ',' << ft(r) << ',' << m(r) << ',' << CsvField(r.note) << '\n';
        break;
    case Format::Json:
        for (const Row &r : rows)
            out << "{\"date\":" << JsonString(r.date.toString(Qt::ISODate)) << ",\"time\":" << JsonString(r.time)
                << ",\"zone\":" << JsonString(zoneName) << ",\"event\":" << JsonString(r.event)
                << ",\"height_ft\":" << (r.metres ? ft(r) : QStringLiteral("null"))
                << ",\"height_m\":" << (r.metres ? m(r) : QStringLiteral("null"))
                << ",\"note\":" << (r.note.isEmpty() ? QStringLiteral("null") : JsonString(r.note)) << "}\n";
        break;
    }
    out.flush();
}

QString eventName(EventKind k)
{
    switch (k) {
    case EventKind::Rise:
        return QStringLiteral("Moonrise");
    case EventKind::Set:
        return QStringLiteral("Moonset");
    case EventKind::Transit:
        return QStringLiteral("Moon overhead");
    case EventKind::AntiTransit:
        return QStringLiteral("Moon underfoot");
    }
    return {};
}

// The moon's rows of a day: its events, phases, the phase's name and the periods.
void moonRows(const AlmanacDay &d, bool withEvents, std::vector<Row> &rows)
{
    auto hm = [&](const QDateTime &t) { return t.toTimeZone(d.zone).toString(QStringLiteral("HH:mm")); };
    if (withEvents)
        for (const BodyEvent &e : d.moon)
            rows.push_back({d.date, hm(e.when), eventName(e.kind), std::nullopt, {}});
    for (const PhaseEvent &p : d.phases)
        rows.push_back({d.date, hm(p.when), PrincipalPhaseName(p.phase) + QStringLiteral(" Moon"), std::nullopt, {}});
    rows.push_back({d.date, QString(), QStringLiteral("Moon phase"), std::nullopt,
                    QStringLiteral("%1, %2% lit").arg(d.phaseName).arg(qRound(d.illumination * 100))});
    if (withEvents)
        for (const SolunarPeriod &p : d.solunar)
            rows.push_back({d.date,
                            hm(p.start) + QLatin1Char('-') + hm(p.end),
                            p.major ? QStringLiteral("Major period") : QStringLiteral("Minor period"),
                            std::nullopt,
                            {}});
}

int commandTides(const QStringList &words, QTextStream &out, QTextStream &err,
                 const std::function<std::unique_ptr<Database>(const QString &)> &openBook)
{
    const QString command = QStringLiteral("tides");
    const Words w = parse(command, words,
                          {QStringLiteral("site"), QStringLiteral("date"), QStringLiteral("days"),
                           QStringLiteral("station"), QStringLiteral("format")});
    if (w.help) {
        out << kTidesHelp;
        return 0;
    }
    if (w.positionals.size() != 1)
        throw Usage{w.positionals.isEmpty()
                        ? QStringLiteral("tides: the Book file is missing (see %1 tides --help)").arg(kProgram)
                        : QStringLiteral("tides: unexpected argument '%1'").arg(w.positionals.at(1))};
    if (!w.options.contains(QStringLiteral("site")))
        throw Usage{QStringLiteral("tides: option --site is required (see %1 tides --help)").arg(kProgram)};
    bool ok = false;
    const qint64 id = w.options.value(QStringLiteral("site")).toLongLong(&ok);
    if (!ok || id <= 0)
        throw Usage{QStringLiteral("tides: --site must be a site number")};
    const Format f = format(command, w);
    const QDate first = dateOption(command, w, false);
    const int days = daysOption(command, w);
    if (!DateSupported(first) || !DateSupported(first.addDays(days - 1))) {
        say(err, SupportedRangeText());
        return 2;
    }
    std::unique_ptr<Database> db = openBook(w.positionals.first());
    const std::optional<SiteLocation> site = ReadSiteLocation(*db, id);
    if (!site) {
        say(err, QStringLiteral("The Book has no site %1.").arg(id));
        return 2;
    }
    CliPrompt prompt(err);
    TidesController c(prompt, settingsFilePath());
    if (!c.open(*site, first))
        return 2;
    if (w.options.contains(QStringLiteral("station")) &&
        !c.plan().chooseStation(w.options.value(QStringLiteral("station")))) {
        say(err, c.plan().database()
                     ? QStringLiteral("No tide station is named '%1' (or more than one name begins so).")
                           .arg(w.options.value(QStringLiteral("station")))
                     : c.plan().stationsProblem());
        return 2;
    }
    if (!c.plan().stationsProblem().isEmpty())
        say(err, c.plan().stationsProblem() + QStringLiteral(" The sun and the moon are listed without the tides."));
    if (!c.plan().distanceNote().isEmpty())
        say(err, c.plan().distanceNote());
    if (f == Format::Table) {
        out << site->id << ' ' << site->name << '\n';
        out << "Tide station: " << c.stationText() << '\n';
        out << c.zoneText() << '\n';
        out << TidesController::notForNavigation() << '\n';
    } else {
        say(err, TidesController::notForNavigation());
    }
    std::vector<Row> rows;
    QString zoneName;
    for (int i = 0; i < days; ++i) {
        c.setDate(first.addDays(i));
        const AlmanacDay &d = c.day();
        zoneName = QString::fromUtf8(d.zone.id());
        auto hm = [&](const QDateTime &t) { return t.toTimeZone(d.zone).toString(QStringLiteral("HH:mm")); };
        for (const TideEvent &e : d.tides)
            rows.push_back({d.date,
                            hm(e.when),
                            e.kind == TideKind::High ? QStringLiteral("High water") : QStringLiteral("Low water"),
                            e.height,
                            {}});
        if (d.civilDawn)
            rows.push_back({d.date, hm(*d.civilDawn), QStringLiteral("Civil dawn"), std::nullopt, {}});
        for (const BodyEvent &e : d.sun)
            if (e.kind == EventKind::Rise || e.kind == EventKind::Set)
                rows.push_back({d.date,
                                hm(e.when),
                                e.kind == EventKind::Rise ? QStringLiteral("Sunrise") : QStringLiteral("Sunset"),
                                std::nullopt,
                                {}});
        if (d.civilDusk)
            rows.push_back({d.date, hm(*d.civilDusk), QStringLiteral("Civil dusk"), std::nullopt, {}});
        moonRows(d, true, rows);
    }
    // Within a day the rows come in the order of their times; the phase's name last.
    std::stable_sort(rows.begin(), rows.end(), [](const Row &a, const Row &b) {
        if (a.date != b.date)
            return a.date < b.date;
        if (a.time.isEmpty() != b.time.isEmpty())
            return b.time.isEmpty();
        return a.time < b.time;
    });
    writeRows(rows, f, zoneName, out);
    return 0;
}

int commandMoon(const QStringList &words, QTextStream &out, QTextStream &err)
{
    const QString command = QStringLiteral("moon");
    const Words w = parse(command, words,
                          {QStringLiteral("date"), QStringLiteral("days"), QStringLiteral("lat"), QStringLiteral("lon"),
                           QStringLiteral("zone"), QStringLiteral("format")});
    if (w.help) {
        out << kMoonHelp;
        return 0;
    }
    if (!w.positionals.isEmpty())
        throw Usage{QStringLiteral("moon: unexpected argument '%1'").arg(w.positionals.first())};
    const Format f = format(command, w);
    const QDate first = dateOption(command, w, true);
    const int days = daysOption(command, w);
    if (!DateSupported(first) || !DateSupported(first.addDays(days - 1))) {
        say(err, SupportedRangeText());
        return 2;
    }
    const bool hasLat = w.options.contains(QStringLiteral("lat")), hasLon = w.options.contains(QStringLiteral("lon"));
    if (hasLat != hasLon)
        throw Usage{QStringLiteral("moon: --lat and --lon go together")};
    Place place;
    if (hasLat)
        place = {degreesOption(command, w, QStringLiteral("lat"), 90),
                 degreesOption(command, w, QStringLiteral("lon"), 180)};
    QTimeZone zone = QTimeZone::utc();
    if (w.options.contains(QStringLiteral("zone"))) {
        zone = QTimeZone(w.options.value(QStringLiteral("zone")).toUtf8());
        if (!zone.isValid())
            throw Usage{QStringLiteral("moon: '%1' is no time zone (an IANA name such as America/New_York)")
                            .arg(w.options.value(QStringLiteral("zone")))};
    }
    std::vector<Row> rows;
    for (int i = 0; i < days; ++i) {
        // Without a position only the phase is wanted: the risings are not computed.
        AlmanacDay d;
        if (hasLat) {
            d = ComputeDay(place, first.addDays(i), zone, nullptr);
        } else {
            d.date = first.addDays(i);
            d.zone = zone;
            d.span = DayIn(d.date, zone);
            d.phases = PhasesBetween(d.span.start, d.span.end);
            const QDateTime noon = QDateTime(d.date, QTime(12, 0), zone).toUTC();
            d.phaseName = PhaseName(d.span.start, d.span.end, noon);
            d.illumination = Illumination(JulianDay(noon));
        }
        std::vector<Row> day;
        moonRows(d, hasLat, day);
        std::stable_sort(day.begin(), day.end(), [](const Row &a, const Row &b) {
            if (a.time.isEmpty() != b.time.isEmpty())
                return b.time.isEmpty();
            return a.time < b.time;
        });
        rows.insert(rows.end(), day.begin(), day.end());
    }
    if (f == Format::Table)
        out << "Times in " << QString::fromUtf8(zone.id()) << '\n';
    writeRows(rows, f, QString::fromUtf8(zone.id()), out);
    return 0;
}

} // namespace

std::optional<int> RunAlmanacCommand(const QString &command, const QStringList &words, QTextStream &out,
                                     QTextStream &err,
                                     const std::function<std::unique_ptr<Database>(const QString &)> &openBook)
{
    try {
        if (command == QLatin1String("tides"))
            return commandTides(words, out, err, openBook);
        if (command == QLatin1String("moon"))
            return commandMoon(words, out, err);
    } catch (const Usage &u) {
        say(err, u.text);
        return 2;
    }
    return std::nullopt;
}

} // namespace kelpo::cli

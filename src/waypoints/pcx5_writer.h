#pragma once

#include "book/selection.h"
#include "platform/database.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>

#include <vector>

namespace kelpo {

// The three kinds of Garmin PCX5 file.
enum class PcxKind { Waypoint, Track, Route };

// What the route line holds: a route number from 0 to 19 (the routes a
// receiver keeps) and a name of up to 16 characters.
inline constexpr int kPcxLastRoute = 19;
inline constexpr qsizetype kPcxRouteNameLength = 16;
// The symbols written: Kelpo's, 0 to 19.
inline constexpr int kPcxLastSymbol = 19;

// The fields of a site a PCX5 line is made from, as the Book holds them (a
// null value stays null).
struct PcxSite {
    qint64 id = 0;
    QVariant l1, lat, l2, lon, name, sym1;
};

// The sites of a selection in its order, with the fields the PCX5 lines need.
std::vector<PcxSite> ReadPcxSites(Database &db, const Selection &selection);
// The listed sites in the list's order (a tab's record set, the export list);
// IDs the Book does not hold are passed over.
std::vector<PcxSite> ReadPcxSites(Database &db, const std::vector<qint64> &ids);

// A whole file as WritePcxFile writes it (the header, then one line per site
// that has a position, each line ended by CR LF, in Latin-1), made from the
// listed sites (or a selection's) read straight from the Book in their order.
// `progress`, when given, is called after each site with the number of sites
// read so far.
struct PcxFile {
    QByteArray bytes;
    qint64 written = 0; // sites written
    qint64 skipped = 0; // sites left out for want of a position
};
PcxFile PcxFileFromBook(Database &db, const std::vector<qint64> &ids, PcxKind kind, const QString &pcxVersion,
                        const QString &routeLine, const QDateTime &now,
                        const std::function<void(qint64)> &progress = {});
PcxFile PcxFileFromBook(Database &db, const Selection &selection, PcxKind kind, const QString &pcxVersion,
                        const QString &routeLine, const QDateTime &now,
                        const std::function<void(qint64)> &progress = {});

// The stored version text made from the answer to the version prompt: "PCX"
// and the answer without surrounding blanks ("5 2.09" gives "PCX5 2.09"); empty
// for an empty or blank answer, which stops the export.
QString PcxVersionFromAnswer(const QString &answer);

// The stored version as the exports use it: a value starting "FAILED" (what
// the settings reader once gave for a missing key) counts as not set, and the
// text ends at a NUL character. LoadPcxVersion reads DEFAULTS / PCX of
// KELPO.INI by this rule; SavePcxVersion writes it back (throws kelpo::Error
// when KELPO.INI cannot be written).
QString PcxVersionFromStored(const QString &stored);
QString LoadPcxVersion();
void SavePcxVersion(const QString &version);

// The route line "R  " + number + " " + name: the number is the answer's
// numeric value at least two digits wide (7 gives 07, a text without a number
// 00), the name the first 16 characters of its answer as PcxLatin1Text writes
// them. The prompts see that the number lies in 0-19 and the name fits
// (PcxRouteNumberFault, PcxRouteNameFault).
QString PcxRouteLine(const QString &numberAnswer, const QString &nameAnswer);

// What is wrong with an answer to the route prompts, as the message that
// says so; empty when it can be written. The number must be a whole number
// from 0 to 19; the name must not be longer than 16 characters.
QString PcxRouteNumberFault(const QString &numberAnswer);
QString PcxRouteNameFault(const QString &nameAnswer);

// The header block of a file, one entry per line. Only the waypoint file
// carries pcxVersion; track and route files always say "I  PCX5 2.09". The
// route file's block ends with routeLine and the waypoint heading.
QStringList PcxHeader(PcxKind kind, const QString &pcxVersion, const QString &routeLine = QString());

// A coordinate as written: hemisphere letter (`fallback` when null or blank;
// S or W for a southern or western letter in either case, any other letter N
// or E) and the numeric value of the text, rounded to four decimals, `digits`
// digits before the period ("N2620.5000", "W08156.5000").
QString PcxCoordinate(const QVariant &hemisphere, const QVariant &value, QChar fallback, int digits);

// Identifiers of the W line, always six characters (the identifier column)
// and never the same for two lines of a file. The waypoint file's record
// counter: 001WPT to 999WPT, then 1000WP to 9999WP, 10000W to 99999W, 100000 to
// 999999, then "Z" and the counter in base 36 (1,000,000 gives Z0LFLS). The
// route file's site ID left-aligned (12 gives 12 and four blanks), an ID past
// 999999 as the counter is.
QString PcxWaypointIdent(qint64 counter);
QString PcxRouteIdent(qint64 id);

// A site without a readable position cannot be sent to a receiver: its line
// would put a false point at 0 degrees. Sites whose LAT or LON is null, no
// number, negative or out of range (PositionDegrees) are therefore left out
// of every file (and take no waypoint number); a null Name is written as a
// blank description. Either way no column of a written line moves.
bool PcxHasPosition(const PcxSite &site);

// The W line (waypoint and route files) and the T line (track file), dated
// `now`. The description is the name in capitals, cut or padded to 16
// characters, written by PcxLatin1Text (a tab or line end as a blank, another
// script in Latin letters); the symbol Sym1 when it is one of 0 to 19, else 1.
QString PcxWaypointLine(const QString &ident, const PcxSite &site, const QDateTime &now);
QString PcxTrackLine(const PcxSite &site, const QDateTime &now);

// All lines of a file: the header and one line per site that has a position
// (waypoint file: numbered from 001WPT; route file: identified by site ID).
// `skipped`, when given, receives the number of sites left out.
QStringList PcxFileLines(PcxKind kind, const std::vector<PcxSite> &sites, const QString &pcxVersion,
                         const QString &routeLine, const QDateTime &now, qint64 *skipped = nullptr);

// The file name for a Region tab: the first 8 characters of its caption
// without blanks at either end ("Florida Keys" gives Florida.WPT) and ".WPT",
// ".TRK" or ".RTE". Characters a file name cannot hold (path
// separators, the characters Windows refuses, control characters) become "_",
// so a caption such as "../../x" or "a/b" names a file inside the export folder.
QString PcxFileName(const QString &caption, PcxKind kind);

// Writes the lines, each ended by CR LF, in Latin-1 (the receiver software's
// code page; a character outside it becomes "?"), replacing an existing file
// (as WriteWaypointFile does).
// Returns an empty text on success, otherwise what went wrong, naming the path.
QString WritePcxFile(const QString &path, const QStringList &lines);

} // namespace kelpo

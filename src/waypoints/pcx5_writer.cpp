#include "waypoints/pcx5_writer.h"

#include "platform/decimal.h"
#include "platform/number_text.h"
#include "platform/settings.h"
#include "waypoints/byte_out.h"
#include "waypoints/gpx_writer.h"
#include "waypoints/latin_text.h"
#include "waypoints/waypoint_format.h"

#include <QLocale>
#include <QRegularExpression>
#include <QSaveFile>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <cstdlib>

namespace kelpo {

namespace {

const QString kZero = QStringLiteral("+0.000000e+00");

// A line of words each starting at its column, blanks between.
QString placed(std::initializer_list<std::pair<int, QString>> words)
{
    QString line;
    for (const auto &[column, word] : words) {
        if (line.size() < column)
            line += QString(column - line.size(), QLatin1Char(' '));
        line += word;
    }
    return line;
}

QString datumLine(bool waypointFile)
{
    if (waypointFile)
        return placed({{0, QStringLiteral("M")},
                       {5, QStringLiteral("WGS84")},
                       {26, QStringLiteral("102")},
                       {30, kZero},
                       {44, kZero},
                       {58, kZero},
                       {72, kZero},
                       {86, kZero}});
    return placed({{0, QStringLiteral("M")},
                   {3, QStringLiteral("G")},
                   {5, QStringLiteral("WGS")},
                   {9, QStringLiteral("84")},
                   {26, QStringLiteral("121")},
                   {30, kZero},
                   {44, kZero},
                   {58, kZero},
                   {72, kZero},
                   {86, kZero}});
}

QString waypointHeading()
{
    return QStringLiteral("H  IDNT   LATITUDE    LONGITUDE    DATE      TIME     ALT   DESCRIPTION                   "
                          "           PROXIMITY     SYMBOL ;waypts");
}

QString trackHeading() { return QStringLiteral("H  LATITUDE    LONGITUDE    DATE      TIME     ALT    ;track"); }

// Appends `units` (at least 0) as ten-thousandths: the whole part with at
// least `digits` digits, a period and four decimals.
void appendUnits(ByteOut &text, unsigned long long units, int digits)
{
    char buffer[32];
    int n = 0;
    for (int i = 0; i < 4; ++i, units /= 10)
        buffer[n++] = char('0' + units % 10);
    buffer[n++] = '.';
    int whole = 0;
    do {
        buffer[n++] = char('0' + units % 10);
        units /= 10;
        ++whole;
    } while (units > 0);
    for (; whole < digits; ++whole)
        buffer[n++] = '0';
    std::reverse(buffer, buffer + n);
    text.raw(buffer, n);
}

// |value| rounded half away from zero to four decimals, as units of 1/10000;
// taken from the value's shortest decimal text so that 0.00005 steps round as
// written, not as their binary neighbours.
void appendFixedFour(ByteOut &out, double value, int digits)
{
    const bool negative = value < 0;
    const auto dec = detail::ToDecimal(std::fabs(value));
    long long units = -1;
    if (dec && dec->decimals <= 4) {
        units = dec->units;
        for (int i = dec->decimals; i < 4; ++i)
            units *= 10;
    } else if (dec && dec->decimals - 4 < 19) {
        long long drop = 1;
        for (int i = 4; i < dec->decimals; ++i)
            drop *= 10;
        units = dec->units / drop + ((dec->units % drop) * 2 >= drop ? 1 : 0);
    }
    if (units >= 0) {
        if (negative && units != 0)
            out.put('-');
        appendUnits(out, static_cast<unsigned long long>(units), digits);
        return;
    }
    QString text = QString::number(std::fabs(value), 'f', 4);
    const qsizetype intDigits = text.indexOf(QLatin1Char('.'));
    if (intDigits < digits)
        text.prepend(QString(digits - intDigits, QLatin1Char('0')));
    if (negative && text != QString(digits, QLatin1Char('0')) + QStringLiteral(".0000"))
        text.prepend(QLatin1Char('-'));
    out.raw(text.toLatin1());
}

// The date and time columns of a line ("05-JAN-98 14:05:00"). An export
// dates every line alike, so the text is made once per minute of `now`.
QByteArray stampText(const QDateTime &now)
{
    thread_local QDate lastDate;
    thread_local int lastMinute = -1;
    thread_local QByteArray last;
    const QDate date = now.date();
    const QTime time = now.time();
    const int minute = time.hour() * 60 + time.minute();
    if (date != lastDate || minute != lastMinute || last.isEmpty()) {
        last = (QLocale::c().toString(date, QStringLiteral("dd-MMM-yy")) + QLatin1Char(' ') +
                time.toString(QStringLiteral("HH:mm")) + QStringLiteral(":00"))
                   .toLatin1();
        lastDate = date;
        lastMinute = minute;
    }
    return last;
}

// Latin-1, the receiver software's code page: one byte per UTF-16 unit and
// "?" for a unit Latin-1 lacks.
void appendLatin1(ByteOut &out, QStringView text)
{
    char *o = out.room(text.size());
    for (const QChar c : text)
        *o++ = c.unicode() < 0x100 ? char(c.unicode()) : '?';
    out.grow(text.size());
}

// The fields of a site a line is made from. Plain ASCII fields (nearly all)
// are written byte by byte; any other text goes through QString and Latin-1.
struct PcxRow {
    qint64 id = 0;
    FieldText l1, lat, l2, lon, name, sym1;
};

PcxRow rowOf(const PcxSite &site)
{
    return PcxRow{site.id,
                  FieldText::fromVariant(site.l1),
                  FieldText::fromVariant(site.lat),
                  FieldText::fromVariant(site.l2),
                  FieldText::fromVariant(site.lon),
                  FieldText::fromVariant(site.name),
                  FieldText::fromVariant(site.sym1)};
}

// The row of a statement reading pcxFields().
PcxRow rowOf(const Statement &st)
{
    return PcxRow{st.value(0).toLongLong(), st.fieldText(1), st.fieldText(2), st.fieldText(3),
                  st.fieldText(4),          st.fieldText(5), st.fieldText(6)};
}

// A site is written when both its texts read as a position, as the GPX
// export reads them; a text that is no number, negative or out of range would
// put a false point on the receiver.
bool readable(const FieldText &hemisphere, const FieldText &text, bool latitude)
{
    // The plain digit texts nearly every Book holds are judged on their
    // digits: whole minutes below 60, degrees below the limit. Anything else
    // (and the limit itself) the way PositionDegrees reads it.
    if (text.isAscii()) {
        long long whole = 0;
        int digits = 0;
        qsizetype at = 0, point = -1, last = -1;
        bool plain = true;
        for (const char c : text.ascii()) {
            if (c == ' ') {
                ++at;
                continue;
            }
            if (c >= '0' && c <= '9') {
                if (point < 0) {
                    whole = whole * 10 + (c - '0');
                    plain = plain && ++digits <= 9;
                }
                last = at;
            } else if (c == '.' && point < 0 && last >= 0) {
                point = at;
            } else {
                plain = false;
                break;
            }
            ++at;
        }
        if (plain && last >= 0 && (point < 0 || last > point) && whole % 100 < 60 &&
            whole / 100 < (latitude ? 90 : 180))
            return true;
    }
    return PositionDegrees(hemisphere, text, latitude).has_value();
}

bool hasPosition(const PcxRow &row) { return readable(row.l1, row.lat, true) && readable(row.l2, row.lon, false); }

// The hemisphere letter written for a stored one: the fallback (N for a
// latitude, W for a longitude) when it is empty, S or W for a southern or
// western one in either case, else N or E, as the GPX export reads it; one
// letter always, so no column moves.
char hemisphereLetter(const FieldText &hemisphere, char fallback)
{
    const bool latitude = fallback == 'N' || fallback == 'S';
    QChar first;
    if (hemisphere.isAscii()) {
        const std::string_view letter = TrimmedAscii(hemisphere.ascii());
        if (!letter.empty())
            first = QLatin1Char(letter.front());
    } else if (!hemisphere.isNull()) {
        const QString letterText = hemisphere.toString().trimmed();
        if (!letterText.isEmpty())
            first = letterText.at(0);
    }
    if (first.isNull())
        return fallback;
    const char negative = latitude ? 'S' : 'W';
    if (first.toUpper() == QLatin1Char(negative))
        return negative;
    return latitude ? 'N' : 'E';
}

// Appends a coordinate as PcxCoordinate writes it.
void appendCoordinate(ByteOut &out, const FieldText &hemisphere, const FieldText &value, char fallback, int digits)
{
    out.put(hemisphereLetter(hemisphere, fallback));
    double number = 0.0;
    if (value.isAscii()) {
        number = NumericValue(TrimmedAscii(value.ascii()));
    } else if (!value.isNull()) {
        const QString valueText = value.toString();
        number = NumericValue(QStringView(valueText).trimmed());
    }
    appendFixedFour(out, number, digits);
}

// The columns every W and T line has: latitude, longitude, date and time, altitude.
void appendPlace(ByteOut &line, const PcxRow &site, const QByteArray &stamp)
{
    appendCoordinate(line, site.l1, site.lat, 'N', 4);
    line.raw("  ");
    appendCoordinate(line, site.l2, site.lon, 'W', 5);
    line.raw("  ");
    line.raw(stamp);
    line.raw(" -9999 ");
}

// The symbol column: one of Kelpo's symbols 0 to 19 right-aligned in two
// characters; " 1" for none and for any other value, which the column cannot
// hold or a receiver would read as another symbol.
void appendSymbol(ByteOut &line, const FieldText &sym1)
{
    int symbol = -1;
    if (sym1.isAscii()) {
        const std::string_view text = TrimmedAscii(sym1.ascii());
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), symbol);
        if (error != std::errc() || end != text.data() + text.size())
            symbol = -1;
    }
    if (symbol < 0 || symbol > kPcxLastSymbol)
        symbol = 1;
    if (symbol < 10)
        line.put(' ');
    else
        line.put(char('0' + symbol / 10));
    line.put(char('0' + symbol % 10));
}

void appendWaypointLine(ByteOut &line, std::string_view ident, const PcxRow &site, const QByteArray &stamp)
{
    line.raw("W  ");
    line.raw(ident);
    line.put(' ');
    appendPlace(line, site, stamp);
    // The description: the name in capitals, its first 16 characters, then
    // blanks to the proximity column. A control character (a tab, a line end)
    // is written as a blank; a name in another script in Latin letters.
    qsizetype nameSize = 0;
    if (site.name.isAscii()) {
        const std::string_view name = site.name.ascii().substr(0, 16);
        char *o = line.room(qsizetype(name.size()));
        for (const char c : name)
            *o++ = c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : (c < 0x20 || c == 0x7f) ? ' ' : c;
        line.grow(qsizetype(name.size()));
        nameSize = qsizetype(name.size());
    } else if (!site.name.isNull()) {
        const QString name = PcxLatin1Text(PcxLatin1Text(site.name.toString()).toUpper()).left(16);
        appendLatin1(line, name);
        nameSize = name.size();
    }
    line.fill(16 - nameSize + 24, ' ');
    line.raw(" 0.0000e+00       ");
    appendSymbol(line, site.sym1);
}

void appendTrackLine(ByteOut &line, const PcxRow &site, const QByteArray &stamp)
{
    line.raw("T  ");
    appendPlace(line, site, stamp);
}

// "Z" and the number in base 36, at least five digits: the identifiers past
// what six decimal digits hold (Z0LFLS for 1,000,000, six characters up to
// 60,466,175).
int base36Ident(char *out, qint64 n)
{
    char digits[16];
    int size = 0;
    for (quint64 v = quint64(n); v > 0 || size < 5; v /= 36)
        digits[size++] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ"[v % 36];
    out[0] = 'Z';
    for (int i = 0; i < size; ++i)
        out[1 + i] = digits[size - 1 - i];
    return size + 1;
}

// The waypoint file's identifier of record `n` (see PcxWaypointIdent).
int waypointIdent(char *out, qint64 n)
{
    if (n < 0 || n > 999999)
        return base36Ident(out, n < 0 ? 0 : n);
    const int digits = n <= 999 ? 3 : n <= 9999 ? 4 : n <= 99999 ? 5 : 6;
    for (int i = digits - 1; i >= 0; --i, n /= 10)
        out[i] = char('0' + n % 10);
    std::memcpy(out + digits, "WPT", size_t(6 - digits));
    return 6;
}

// The route file's identifier of site `id` (see PcxRouteIdent).
int routeIdent(char *out, qint64 id)
{
    if (id < 0 || id > 999999)
        return base36Ident(out, id < 0 ? 0 : id);
    int size = int(std::to_chars(out, out + 6, id).ptr - out);
    for (; size < 6; ++size)
        out[size] = ' ';
    return size;
}

// Appends one site's line to a file of `kind`; false when the site has no
// position and is left out. `counter` numbers the waypoint file's lines.
bool appendSiteLine(ByteOut &out, PcxKind kind, const PcxRow &site, qint64 &counter, const QByteArray &stamp)
{
    if (!hasPosition(site))
        return false;
    char ident[16];
    switch (kind) {
    case PcxKind::Waypoint:
        appendWaypointLine(out, std::string_view(ident, size_t(waypointIdent(ident, ++counter))), site, stamp);
        break;
    case PcxKind::Track:
        appendTrackLine(out, site, stamp);
        break;
    case PcxKind::Route:
        appendWaypointLine(out, std::string_view(ident, size_t(routeIdent(ident, site.id))), site, stamp);
        break;
    }
    return true;
}

void appendHeader(ByteOut &out, PcxKind kind, const QString &pcxVersion, const QString &routeLine)
{
    for (const QString &line : PcxHeader(kind, pcxVersion, routeLine)) {
        appendLatin1(out, line);
        out.raw("\r\n");
    }
}

} // namespace

namespace {

const QStringList &pcxFields()
{
    static const QStringList fields{QStringLiteral("ID"),  QStringLiteral("L1"),  QStringLiteral("LAT"),
                                    QStringLiteral("L2"),  QStringLiteral("LON"), QStringLiteral("Name"),
                                    QStringLiteral("Sym1")};
    return fields;
}

PcxSite pcxSite(const QVariantList &v) { return PcxSite{v[0].toLongLong(), v[1], v[2], v[3], v[4], v[5], v[6]}; }

// The same taking the row's values.
PcxSite takePcxSite(QVariantList &v)
{
    return PcxSite{v[0].toLongLong(), std::move(v[1]), std::move(v[2]), std::move(v[3]),
                   std::move(v[4]),   std::move(v[5]), std::move(v[6])};
}

// About the bytes of a waypoint line with its line end.
constexpr qsizetype kLineBytes = 124;

template <typename ForEachRow>
PcxFile pcxFileFrom(const ForEachRow &forEachRow, qsizetype expectedSites, PcxKind kind, const QString &pcxVersion,
                    const QString &routeLine, const QDateTime &now, const std::function<void(qint64)> &progress)
{
    PcxFile file;
    ByteOut out(1024 + expectedSites * kLineBytes);
    appendHeader(out, kind, pcxVersion, routeLine);
    const QByteArray stamp = stampText(now);
    qint64 counter = 0;
    forEachRow([&](const Statement &st) {
        const PcxRow row = rowOf(st);
        const qsizetype at = out.size();
        if (appendSiteLine(out, kind, row, counter, stamp)) {
            out.raw("\r\n");
            ++file.written;
        } else {
            out.truncate(at);
            ++file.skipped;
        }
        if (progress)
            progress(file.written + file.skipped);
    });
    file.bytes = out.take();
    return file;
}

} // namespace

std::vector<PcxSite> ReadPcxSites(Database &db, const Selection &selection)
{
    std::vector<PcxSite> sites;
    ForEachSelectedSite(db, selection, pcxFields(), [&](const QVariantList &v) { sites.push_back(pcxSite(v)); });
    return sites;
}

std::vector<PcxSite> ReadPcxSites(Database &db, const std::vector<qint64> &ids)
{
    std::vector<PcxSite> sites;
    sites.reserve(ids.size());
    ForEachListedSite(db, ids, pcxFields(), [&](QVariantList &v) { sites.push_back(takePcxSite(v)); });
    return sites;
}

PcxFile PcxFileFromBook(Database &db, const std::vector<qint64> &ids, PcxKind kind, const QString &pcxVersion,
                        const QString &routeLine, const QDateTime &now, const std::function<void(qint64)> &progress)
{
    PcxFile file = pcxFileFrom([&](const auto &f) { ForEachListedSiteRow(db, ids, pcxFields(), f); },
                               qsizetype(ids.size()), kind, pcxVersion, routeLine, now, progress);
    return file;
}

PcxFile PcxFileFromBook(Database &db, const Selection &selection, PcxKind kind, const QString &pcxVersion,
                        const QString &routeLine, const QDateTime &now, const std::function<void(qint64)> &progress)
{
    return pcxFileFrom([&](const auto &f) { ForEachSelectedSiteRow(db, selection, pcxFields(), f); }, 0, kind,
                       pcxVersion, routeLine, now, progress);
}

QString PcxVersionFromAnswer(const QString &answer)
{
    const QString trimmed = answer.trimmed();
    return trimmed.isEmpty() ? QString() : QStringLiteral("PCX") + trimmed;
}

QString PcxVersionFromStored(const QString &stored)
{
    if (stored.startsWith(QLatin1String("FAILED")))
        return QString();
    const qsizetype nul = stored.indexOf(QChar(0));
    return nul < 0 ? stored : stored.left(nul);
}

QString LoadPcxVersion() { return PcxVersionFromStored(ReadPCX()); }

void SavePcxVersion(const QString &version) { SavePCX(version); }

QString PcxRouteLine(const QString &numberAnswer, const QString &nameAnswer)
{
    const double value = std::round(NumericValue(numberAnswer));
    QString number;
    if (!std::isfinite(value) || std::fabs(value) > 1e15)
        number = QStringLiteral("00");
    else {
        const long long n = static_cast<long long>(value);
        number = QStringLiteral("%1").arg(std::llabs(n), 2, 10, QLatin1Char('0'));
        if (n < 0)
            number.prepend(QLatin1Char('-'));
    }
    return QStringLiteral("R  ") + number + QLatin1Char(' ') + PcxLatin1Text(nameAnswer.left(kPcxRouteNameLength));
}

QString PcxRouteNumberFault(const QString &numberAnswer)
{
    static const QRegularExpression whole(QStringLiteral("^\\s*[0-9]{1,2}\\s*$"));
    if (whole.match(numberAnswer).hasMatch() && numberAnswer.trimmed().toInt() <= kPcxLastRoute)
        return QString();
    return QStringLiteral("The route number must be a whole number from 0 to %1.").arg(kPcxLastRoute);
}

QString PcxRouteNameFault(const QString &nameAnswer)
{
    if (nameAnswer.size() <= kPcxRouteNameLength)
        return QString();
    return QStringLiteral("The route name can hold at most %1 characters; \"%2\" has %3.")
        .arg(kPcxRouteNameLength)
        .arg(nameAnswer.left(40))
        .arg(nameAnswer.size());
}

QStringList PcxHeader(PcxKind kind, const QString &pcxVersion, const QString &routeLine)
{
    const bool waypointFile = kind == PcxKind::Waypoint;
    QStringList lines{QString(),
                      QStringLiteral("H  SOFTWARE NAME & VERSION"),
                      QStringLiteral("I  ") + (waypointFile ? PcxLatin1Text(pcxVersion) : QStringLiteral("PCX5 2.09")),
                      QString(),
                      placed({{0, QStringLiteral("H")},
                              {3, QStringLiteral("R")},
                              {5, QStringLiteral("DATUM")},
                              {26, QStringLiteral("IDX")},
                              {30, QStringLiteral("DA")},
                              {44, QStringLiteral("DF")},
                              {58, QStringLiteral("DX")},
                              {72, QStringLiteral("DY")},
                              {86, QStringLiteral("DZ")}}),
                      datumLine(waypointFile),
                      QString(),
                      QStringLiteral("H  COORDINATE SYSTEM"),
                      QStringLiteral("U  LAT LON DM"),
                      QString()};
    switch (kind) {
    case PcxKind::Waypoint:
        lines << waypointHeading();
        break;
    case PcxKind::Track:
        lines << trackHeading();
        break;
    case PcxKind::Route:
        lines << routeLine << QString() << waypointHeading();
        break;
    }
    return lines;
}

QString PcxCoordinate(const QVariant &hemisphere, const QVariant &value, QChar fallback, int digits)
{
    ByteOut out;
    appendCoordinate(out, FieldText::fromVariant(hemisphere), FieldText::fromVariant(value), fallback.toLatin1(),
                     digits);
    return QString::fromLatin1(out.take());
}

QString PcxWaypointIdent(qint64 counter)
{
    char ident[16];
    return QString::fromLatin1(ident, waypointIdent(ident, counter));
}

QString PcxRouteIdent(qint64 id)
{
    char ident[16];
    return QString::fromLatin1(ident, routeIdent(ident, id));
}

bool PcxHasPosition(const PcxSite &site) { return hasPosition(rowOf(site)); }

QString PcxWaypointLine(const QString &ident, const PcxSite &site, const QDateTime &now)
{
    ByteOut line(128);
    const QByteArray identBytes = ident.toLatin1();
    appendWaypointLine(line, std::string_view(identBytes.constData(), size_t(identBytes.size())), rowOf(site),
                       stampText(now));
    return QString::fromLatin1(line.take());
}

QString PcxTrackLine(const PcxSite &site, const QDateTime &now)
{
    ByteOut line(64);
    appendTrackLine(line, rowOf(site), stampText(now));
    return QString::fromLatin1(line.take());
}

QStringList PcxFileLines(PcxKind kind, const std::vector<PcxSite> &sites, const QString &pcxVersion,
                         const QString &routeLine, const QDateTime &now, qint64 *skipped)
{
    QStringList lines = PcxHeader(kind, pcxVersion, routeLine);
    const QByteArray stamp = stampText(now);
    qint64 counter = 0;
    qint64 left = 0;
    ByteOut line(128);
    for (const PcxSite &site : sites) {
        line.truncate(0);
        if (appendSiteLine(line, kind, rowOf(site), counter, stamp))
            lines << QString::fromLatin1(line.at(0), line.size());
        else
            ++left;
    }
    if (skipped)
        *skipped = left;
    return lines;
}

QString PcxFileName(const QString &caption, PcxKind kind)
{
    static const QString refused = QStringLiteral("/\\:*?\"<>|");
    // Blanks at either end of the 8 characters would end up around the dot.
    QString name = caption.left(8).trimmed();
    for (QChar &c : name) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7f || refused.contains(c))
            c = QLatin1Char('_');
    }
    if (name.isEmpty())
        name = QStringLiteral("_");
    static const char *const extensions[] = {".WPT", ".TRK", ".RTE"};
    return name + QLatin1String(extensions[int(kind)]);
}

QString WritePcxFile(const QString &path, const QStringList &lines)
{
    qsizetype size = 0;
    for (const QString &line : lines)
        size += line.size() + 2;
    ByteOut bytes(size);
    for (const QString &line : lines) {
        appendLatin1(bytes, line);
        bytes.raw("\r\n");
    }
    return WriteWaypointFile(path, bytes.take());
}

} // namespace kelpo

#include "waypoints/pcx5_writer.h"

#include "platform/decimal.h"
#include "platform/number_text.h"
#include "platform/settings.h"
#include "waypoints/byte_out.h"
#include "waypoints/waypoint_format.h"

#include <QLocale>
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

bool hasPosition(const PcxRow &row) { return !row.lat.isNull() && !row.lon.isNull(); }

// Appends a coordinate as PcxCoordinate writes it.
void appendCoordinate(ByteOut &out, const FieldText &hemisphere, const FieldText &value, char fallback, int digits)
{
    if (hemisphere.isAscii()) {
        const std::string_view letter = TrimmedAscii(hemisphere.ascii());
        if (letter.empty())
            out.put(fallback);
        else
            out.raw(letter);
    } else {
        const QString letterText = hemisphere.toString();
        const QStringView letter = QStringView(letterText).trimmed();
        if (letter.isEmpty())
            out.put(fallback);
        else
            appendLatin1(out, letter);
    }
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

void appendWaypointLine(ByteOut &line, std::string_view ident, const PcxRow &site, const QByteArray &stamp)
{
    line.raw("W  ");
    line.raw(ident);
    line.put(' ');
    appendPlace(line, site, stamp);
    // The description: the name in capitals, its first 16 characters, then
    // blanks to the proximity column.
    qsizetype nameSize = 0;
    if (site.name.isAscii()) {
        const std::string_view name = site.name.ascii().substr(0, 16);
        char *o = line.room(qsizetype(name.size()));
        for (const char c : name)
            *o++ = c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c;
        line.grow(qsizetype(name.size()));
        nameSize = qsizetype(name.size());
    } else if (!site.name.isNull()) {
        const QString name = site.name.toString().toUpper().left(16);
        appendLatin1(line, name);
        nameSize = name.size();
    }
    line.fill(16 - nameSize + 24, ' ');
    line.raw(" 0.0000e+00       ");
    if (site.sym1.isAscii()) {
        std::string_view sym = TrimmedAscii(site.sym1.ascii());
        if (sym.empty())
            sym = "1";
        if (sym.size() < 2)
            line.put(' ');
        line.raw(sym);
    } else {
        const QString symText = site.sym1.toString();
        QStringView sym = QStringView(symText).trimmed();
        if (sym.isEmpty())
            sym = u"1";
        if (sym.size() < 2)
            line.put(' ');
        appendLatin1(line, sym);
    }
}

void appendTrackLine(ByteOut &line, const PcxRow &site, const QByteArray &stamp)
{
    line.raw("T  ");
    appendPlace(line, site, stamp);
}

// Appends one site's line to a file of `kind`; false when the site has no
// position and is left out. `counter` numbers the waypoint file's lines.
bool appendSiteLine(ByteOut &out, PcxKind kind, const PcxRow &site, qint64 &counter, const QByteArray &stamp)
{
    if (!hasPosition(site))
        return false;
    char ident[32];
    switch (kind) {
    case PcxKind::Waypoint: {
        const qint64 n = ++counter;
        int size = int(std::to_chars(ident, ident + 24, n).ptr - ident);
        if (size < 3) {
            std::memmove(ident + 3 - size, ident, size_t(size));
            std::memset(ident, '0', size_t(3 - size));
            size = 3;
        }
        std::memcpy(ident + size, "WPT", 3);
        appendWaypointLine(out, std::string_view(ident, size_t(size) + 3), site, stamp);
        break;
    }
    case PcxKind::Track:
        appendTrackLine(out, site, stamp);
        break;
    case PcxKind::Route: {
        int size = int(std::to_chars(ident, ident + 24, site.id).ptr - ident);
        for (; size < 6; ++size)
            ident[size] = ' ';
        appendWaypointLine(out, std::string_view(ident, size_t(size)), site, stamp);
        break;
    }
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
    return QStringLiteral("R  ") + number + QLatin1Char(' ') + nameAnswer.left(16);
}

QStringList PcxHeader(PcxKind kind, const QString &pcxVersion, const QString &routeLine)
{
    const bool waypointFile = kind == PcxKind::Waypoint;
    QStringList lines{QString(),
                      QStringLiteral("H  SOFTWARE NAME & VERSION"),
                      QStringLiteral("I  ") + (waypointFile ? pcxVersion : QStringLiteral("PCX5 2.09")),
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
    if (counter < 0)
        return QStringLiteral("%1WPT").arg(counter, 3, 10, QLatin1Char('0'));
    QString ident = QString::number(counter);
    if (ident.size() < 3)
        ident.prepend(QString(3 - ident.size(), QLatin1Char('0')));
    ident += QLatin1String("WPT");
    return ident;
}

QString PcxRouteIdent(qint64 id) { return QString::number(id).leftJustified(6, QLatin1Char(' ')); }

bool PcxHasPosition(const PcxSite &site) { return !site.lat.isNull() && !site.lon.isNull(); }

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
    QString name = caption.left(8);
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

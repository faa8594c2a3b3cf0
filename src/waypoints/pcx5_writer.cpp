#include "waypoints/pcx5_writer.h"

#include "platform/decimal.h"
#include "platform/number_text.h"
#include "platform/settings.h"

#include <QLocale>
#include <QSaveFile>

#include <cmath>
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
void appendUnits(QString &text, unsigned long long units, int digits)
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
    while (n > 0)
        text += QLatin1Char(buffer[--n]);
}

// |value| rounded half away from zero to four decimals, as units of 1/10000;
// taken from the value's shortest decimal text so that 0.00005 steps round as
// written, not as their binary neighbours.
void appendFixedFour(QString &out, double value, int digits)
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
            out += QLatin1Char('-');
        appendUnits(out, static_cast<unsigned long long>(units), digits);
        return;
    }
    QString text = QString::number(std::fabs(value), 'f', 4);
    const qsizetype intDigits = text.indexOf(QLatin1Char('.'));
    if (intDigits < digits)
        text.prepend(QString(digits - intDigits, QLatin1Char('0')));
    if (negative && text != QString(digits, QLatin1Char('0')) + QStringLiteral(".0000"))
        text.prepend(QLatin1Char('-'));
    out += text;
}

// The date and time columns of a line ("05-JAN-98 14:05:00"). An export
// dates every line alike, so the text is made once per minute of `now`.
QString stampText(const QDateTime &now)
{
    thread_local QDate lastDate;
    thread_local int lastMinute = -1;
    thread_local QString last;
    const QDate date = now.date();
    const QTime time = now.time();
    const int minute = time.hour() * 60 + time.minute();
    if (date != lastDate || minute != lastMinute || last.isEmpty()) {
        last = QLocale::c().toString(date, QStringLiteral("dd-MMM-yy")) + QLatin1Char(' ') +
               time.toString(QStringLiteral("HH:mm")) + QStringLiteral(":00");
        lastDate = date;
        lastMinute = minute;
    }
    return last;
}

// Appends a coordinate as PcxCoordinate writes it.
void appendCoordinate(QString &out, const QVariant &hemisphere, const QVariant &value, QChar fallback, int digits)
{
    const QString letterText = hemisphere.isNull() ? QString() : hemisphere.toString();
    const QStringView letter = QStringView(letterText).trimmed();
    if (letter.isEmpty())
        out += fallback;
    else
        out += letter;
    const QString valueText = value.isNull() ? QString() : value.toString();
    appendFixedFour(out, value.isNull() ? 0.0 : NumericValue(QStringView(valueText).trimmed()), digits);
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
    QString out;
    appendCoordinate(out, hemisphere, value, fallback, digits);
    return out;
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
    const QString name = site.name.isNull() ? QString() : site.name.toString().toUpper().left(16);
    const QString symText = site.sym1.isNull() ? QString() : site.sym1.toString();
    QStringView sym = QStringView(symText).trimmed();
    if (sym.isEmpty())
        sym = u"1";
    QString line;
    line.reserve(128);
    line += QLatin1String("W  ");
    line += ident;
    line += QLatin1Char(' ');
    appendCoordinate(line, site.l1, site.lat, QLatin1Char('N'), 4);
    line += QLatin1String("  ");
    appendCoordinate(line, site.l2, site.lon, QLatin1Char('W'), 5);
    line += QLatin1String("  ");
    line += stampText(now);
    line += QLatin1String(" -9999 ");
    line += name;
    line.resize(line.size() + 16 - name.size() + 24, QLatin1Char(' '));
    line += QLatin1String(" 0.0000e+00       ");
    if (sym.size() < 2)
        line += QLatin1Char(' ');
    line += sym;
    return line;
}

QString PcxTrackLine(const PcxSite &site, const QDateTime &now)
{
    QString line;
    line.reserve(64);
    line += QLatin1String("T  ");
    appendCoordinate(line, site.l1, site.lat, QLatin1Char('N'), 4);
    line += QLatin1String("  ");
    appendCoordinate(line, site.l2, site.lon, QLatin1Char('W'), 5);
    line += QLatin1String("  ");
    line += stampText(now);
    line += QLatin1String(" -9999 ");
    return line;
}

QStringList PcxFileLines(PcxKind kind, const std::vector<PcxSite> &sites, const QString &pcxVersion,
                         const QString &routeLine, const QDateTime &now, qint64 *skipped)
{
    QStringList lines = PcxHeader(kind, pcxVersion, routeLine);
    qint64 counter = 0;
    qint64 left = 0;
    for (const PcxSite &site : sites) {
        if (!PcxHasPosition(site)) {
            ++left;
            continue;
        }
        switch (kind) {
        case PcxKind::Waypoint:
            lines << PcxWaypointLine(PcxWaypointIdent(++counter), site, now);
            break;
        case PcxKind::Track:
            lines << PcxTrackLine(site, now);
            break;
        case PcxKind::Route:
            lines << PcxWaypointLine(PcxRouteIdent(site.id), site, now);
            break;
        }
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
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return QStringLiteral("Cannot create %1: %2").arg(path, file.errorString());
    // Latin-1 by hand, one byte per UTF-16 unit and "?" for a unit Latin-1
    // lacks, as QString::toLatin1 writes it, into one buffer of the file's size.
    qsizetype size = 0;
    for (const QString &line : lines)
        size += line.size() + 2;
    QByteArray bytes(size, Qt::Uninitialized);
    char *out = bytes.data();
    for (const QString &line : lines) {
        for (const QChar c : line)
            *out++ = c.unicode() < 0x100 ? char(c.unicode()) : '?';
        *out++ = '\r';
        *out++ = '\n';
    }
    if (file.write(bytes) != bytes.size() || !file.commit())
        return QStringLiteral("Cannot write %1: %2").arg(path, file.errorString());
    return QString();
}

} // namespace kelpo

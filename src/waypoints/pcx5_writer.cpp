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

// |value| rounded half away from zero to four decimals, as units of 1/10000;
// taken from the value's shortest decimal text so that 0.00005 steps round as
// written, not as their binary neighbours.
QString fixedFour(double value, int digits)
{
    const bool negative = value < 0;
    QString text;
    const auto dec = detail::ToDecimal(std::fabs(value));
    if (dec && dec->decimals <= 4) {
        long long units = dec->units;
        for (int i = dec->decimals; i < 4; ++i)
            units *= 10;
        text = QString::number(units / 10000) + QLatin1Char('.') +
               QStringLiteral("%1").arg(units % 10000, 4, 10, QLatin1Char('0'));
    } else if (dec && dec->decimals - 4 < 19) {
        long long drop = 1;
        for (int i = 4; i < dec->decimals; ++i)
            drop *= 10;
        const long long units = dec->units / drop + ((dec->units % drop) * 2 >= drop ? 1 : 0);
        text = QString::number(units / 10000) + QLatin1Char('.') +
               QStringLiteral("%1").arg(units % 10000, 4, 10, QLatin1Char('0'));
    } else {
        text = QString::number(std::fabs(value), 'f', 4);
    }
    const qsizetype intDigits = text.indexOf(QLatin1Char('.'));
    if (intDigits < digits)
        text.prepend(QString(digits - intDigits, QLatin1Char('0')));
    if (negative && text != QString(digits, QLatin1Char('0')) + QStringLiteral(".0000"))
        text.prepend(QLatin1Char('-'));
    return text;
}

QString dateText(const QDateTime &now) { return QLocale::c().toString(now.date(), QStringLiteral("dd-MMM-yy")); }
QString timeText(const QDateTime &now) { return now.time().toString(QStringLiteral("HH:mm")) + QStringLiteral(":00"); }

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
    ForEachListedSite(db, ids, pcxFields(), [&](const QVariantList &v) { sites.push_back(pcxSite(v)); });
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
    QString letter = hemisphere.isNull() ? QString() : hemisphere.toString().trimmed();
    if (letter.isEmpty())
        letter = fallback;
    const double v = value.isNull() ? 0.0 : NumericValue(value.toString().trimmed());
    return letter + fixedFour(v, digits);
}

QString PcxWaypointIdent(qint64 counter) { return QStringLiteral("%1WPT").arg(counter, 3, 10, QLatin1Char('0')); }

QString PcxRouteIdent(qint64 id) { return QString::number(id).leftJustified(6, QLatin1Char(' ')); }

bool PcxHasPosition(const PcxSite &site) { return !site.lat.isNull() && !site.lon.isNull(); }

QString PcxWaypointLine(const QString &ident, const PcxSite &site, const QDateTime &now)
{
    const QString name = site.name.isNull() ? QString() : site.name.toString().toUpper().left(16);
    QString sym = site.sym1.isNull() ? QString() : site.sym1.toString().trimmed();
    if (sym.isEmpty())
        sym = QStringLiteral("1");
    return QStringLiteral("W  ") + ident + QLatin1Char(' ') + PcxCoordinate(site.l1, site.lat, QLatin1Char('N'), 4) +
           QStringLiteral("  ") + PcxCoordinate(site.l2, site.lon, QLatin1Char('W'), 5) + QStringLiteral("  ") +
           dateText(now) + QLatin1Char(' ') + timeText(now) + QStringLiteral(" -9999 ") +
           name.leftJustified(16, QLatin1Char(' ')) + QString(24, QLatin1Char(' ')) + QStringLiteral(" 0.0000e+00") +
           QString(7, QLatin1Char(' ')) + sym.rightJustified(2, QLatin1Char(' '));
}

QString PcxTrackLine(const PcxSite &site, const QDateTime &now)
{
    return QStringLiteral("T  ") + PcxCoordinate(site.l1, site.lat, QLatin1Char('N'), 4) + QStringLiteral("  ") +
           PcxCoordinate(site.l2, site.lon, QLatin1Char('W'), 5) + QStringLiteral("  ") + dateText(now) +
           QLatin1Char(' ') + timeText(now) + QStringLiteral(" -9999 ");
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
    QByteArray bytes;
    for (const QString &line : lines) {
        QByteArray encoded = line.toLatin1(); // Qt writes "?" for a character Latin-1 lacks
        bytes += encoded;
        bytes += "\r\n";
    }
    if (file.write(bytes) != bytes.size() || !file.commit())
        return QStringLiteral("Cannot write %1: %2").arg(path, file.errorString());
    return QString();
}

} // namespace kelpo

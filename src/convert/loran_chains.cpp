/*
 * Reads the Loran chain table, a CSV text whose first non-blank line not starting with # is a
 * header. Each later line gives one station: GRI, chain name, role, station name, latitude,
 * longitude, coding delay and emission delay. Rows are grouped into chains by GRI, and a chain's
 * first row must be its master. Parsing stops at the first bad line with a message naming its line
 * number, so a table is either read whole or not at all; load adds the file's path to that
 * message.
 */
#include "convert/loran_chains.h"

#include "platform/folders.h"

#include <QFile>
#include <QLocale>
#include <QRegularExpression>
#include <QStringList>

#include <cmath>

namespace kelpo::convert {

namespace {

// The fields of one CSV line; a field may be quoted ("a, b"), "" inside quotes is one quote.
QStringList csvFields(const QString &line)
{
    QStringList fields;
    QString field;
    bool quoted = false;
    // A quote outside a quoted run opens one anywhere in a field, and an unclosed quote takes the
    // rest of the line. Fields are trimmed after joining, so a, "b, c" ,d gives three fields: a,
    // then b, c as one field, then d.
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line.at(i);
        if (quoted) {
            if (c == QLatin1Char('"') && i + 1 < line.size() && line.at(i + 1) == QLatin1Char('"')) {
                field += c;
                ++i;
            } else if (c == QLatin1Char('"')) {
                quoted = false;
            } else {
                field += c;
            }
        } else if (c == QLatin1Char('"')) {
            quoted = true;
        } else if (c == QLatin1Char(',')) {
            fields << field.trimmed();
            field.clear();
        } else {
            field += c;
        }
    }
    // The last field is always added, so an empty line gives one empty field.
    fields << field.trimmed();
    return fields;
}

std::optional<double> number(const QString &text)
{
    bool ok = false;
    // The C locale makes the decimal mark a dot whatever the system language; infinities and NaN
    // are refused.
    const double value = QLocale::c().toDouble(text, &ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

// "42 42 50.716 N" (degrees, minutes, seconds and the hemisphere letter) or
// signed decimal degrees.
std::optional<double> angle(const QString &text, bool latitude)
{
    const double limit = latitude ? 90 : 180;
    // Decimal degrees are tried first; a number beyond the limit is refused outright rather than
    // tried as the DMS form.
    if (const auto plain = number(text))
        return std::fabs(*plain) <= limit ? plain : std::nullopt;
    static const QRegularExpression dms(QStringLiteral("^(\\d+)\\s+(\\d+)\\s+(\\d+(?:\\.\\d*)?)\\s*([NSEWnsew])$"));
    const auto m = dms.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    const QChar letter = m.captured(4).at(0).toUpper();
    const bool fits = latitude ? (letter == QLatin1Char('N') || letter == QLatin1Char('S'))
                               : (letter == QLatin1Char('E') || letter == QLatin1Char('W'));
    const double minutes = m.captured(2).toDouble();
    const double seconds = m.captured(3).toDouble();
    // "42 42 50.716 N" gives 42 + 42/60 + 50.716/3600 ≈ 42.71409. The whole value is checked
    // against the limit, so "90 0 1 N" is refused.
    const double degrees = m.captured(1).toDouble() + minutes / 60 + seconds / 3600;
    if (!fits || minutes >= 60 || seconds >= 60 || degrees > limit)
        return std::nullopt;
    return letter == QLatin1Char('S') || letter == QLatin1Char('W') ? -degrees : degrees;
}

} // namespace

// Returns the first station with the role, or null. The pointer points into stations and becomes
// invalid when that vector grows.
const Station *Chain::station(QChar role) const
{
    for (const Station &s : stations)
        if (s.role == role)
            return &s;
    return nullptr;
}

// Roles other than M in table order, for example "W, X, Y".
QString Chain::secondaryLetters() const
{
    QStringList letters;
    for (const Station &s : stations)
        if (s.role != QLatin1Char('M'))
            letters << QString(s.role);
    return letters.join(QStringLiteral(", "));
}

ChainTable::Read ChainTable::parse(const QByteArray &text)
{
    ChainTable table;
    const QStringList lines = QString::fromUtf8(text).split(QLatin1Char('\n'));
    bool header = true;
    // i counts every line, skipped ones included, so i + 1 is the line number an editor shows;
    // trimming also drops the \r of CRLF files.
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString line = lines.at(i).trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        // The header's content is not checked.
        if (header) { // the column names
            header = false;
            continue;
        }
        const auto bad = [&](const QString &why) {
            return Read{std::nullopt, QStringLiteral("Line %1 of the chain table: %2").arg(i + 1).arg(why)};
        };
        const QStringList f = csvFields(line);
        if (f.size() != 8)
            return bad(QStringLiteral("8 fields expected, %1 found.").arg(f.size()));
        bool griOk = false;
        const int gri = f.at(0).toInt(&griOk);
        if (!griOk || gri <= 0)
            return bad(QStringLiteral("\"%1\" is not a GRI.").arg(f.at(0)));
        // The role letter may be in either case and is stored in upper case.
        if (f.at(2).size() != 1 || !QStringLiteral("MVWXYZ").contains(f.at(2).at(0).toUpper()))
            return bad(QStringLiteral("\"%1\" is not a station role (M, V, W, X, Y or Z).").arg(f.at(2)));
        Station s;
        s.role = f.at(2).at(0).toUpper();
        s.name = f.at(3);
        const auto lat = angle(f.at(4), true);
        const auto lon = angle(f.at(5), false);
        const auto coding = number(f.at(6));
        const auto emission = number(f.at(7));
        if (!lat || !lon)
            return bad(QStringLiteral("the position of %1 cannot be read.").arg(s.name));
        if (!coding || !emission || *coding < 0 || *emission < 0)
            return bad(QStringLiteral("the delays of %1 cannot be read.").arg(s.name));
        s.position = {*lat, *lon};
        s.codingDelay = *coding;
        s.emissionDelay = *emission;

        // Rows of a chain need not be adjacent, since rows with the same GRI join one chain; the
        // chain's name comes only from its master's row.
        auto chain =
            std::find_if(table.chains_.begin(), table.chains_.end(), [&](const Chain &c) { return c.gri == gri; });
        if (chain == table.chains_.end()) {
            if (s.role != QLatin1Char('M'))
                return bad(QStringLiteral("chain %1 must start with its master (M).").arg(gri));
            table.chains_.push_back(Chain{gri, f.at(1), {}});
            chain = std::prev(table.chains_.end());
        } else if (s.role == QLatin1Char('M') || chain->station(s.role)) {
            return bad(QStringLiteral("chain %1 has a second station %2.").arg(gri).arg(s.role));
        }
        chain->stations.push_back(s);
    }
    // Three stations are the master and two secondaries, the fewest a pair of TDs needs.
    for (const Chain &c : table.chains_)
        if (c.stations.size() < 3)
            return Read{std::nullopt,
                        QStringLiteral("Chain %1 of the chain table has fewer than two secondaries.").arg(c.gri)};
    if (table.chains_.empty())
        return Read{std::nullopt, QStringLiteral("The chain table holds no chain.")};
    return Read{std::move(table), {}};
}

ChainTable::Read ChainTable::load(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return Read{std::nullopt,
                    QStringLiteral("The Loran chain table %1 cannot be read: %2.").arg(path, file.errorString())};
    Read read = parse(file.readAll());
    if (!read.table)
        read.message = QStringLiteral("%1 (%2)").arg(read.message, path);
    return read;
}

ChainTable::Read ChainTable::loadShipped() { return load(inFolder(programFolder(), fileName())); }

QString ChainTable::fileName() { return QStringLiteral("loran_chains.csv"); }

const Chain *ChainTable::chain(int gri) const
{
    for (const Chain &c : chains_)
        if (c.gri == gri)
            return &c;
    return nullptr;
}

} // namespace kelpo::convert

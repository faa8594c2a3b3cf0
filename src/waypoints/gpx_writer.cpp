#include "waypoints/gpx_writer.h"

#include "geo/position.h"
#include "platform/field_text.h"
#include "platform/number_text.h"
#include "waypoints/byte_out.h"
#include "waypoints/garmin_symbols.h"
#include "waypoints/waypoint_format.h"

#include <QLocale>
#include <QRegularExpression>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <string_view>

namespace kelpo {

namespace {

bool isBlank(const QVariant &v) { return v.isNull() || v.toString().trimmed().isEmpty(); }

QString timeText(const QDateTime &now)
{
    return QLocale::c().toString(now.toUTC(), QStringLiteral("yyyy-MM-ddTHH:mm:ssZ"));
}

// The document is written straight into UTF-8 bytes, indented by two blanks
// per level, one element per line.
class GpxOut : public ByteOut {
  public:
    using ByteOut::ByteOut;

    void indent(int level)
    {
        static constexpr char blanks[] = "                        ";
        raw(blanks, qsizetype(level) * 2);
    }

    // One ASCII character of character data at o, moving o on.
    static void escapedAscii(char c, char *&o)
    {
        switch (c) {
        case '<':
            std::memcpy(o, "&lt;", 4), o += 4;
            break;
        case '>':
            std::memcpy(o, "&gt;", 4), o += 4;
            break;
        case '&':
            std::memcpy(o, "&amp;", 5), o += 5;
            break;
        case '"':
            std::memcpy(o, "&quot;", 6), o += 6;
            break;
        default:
            if (c >= 0x20 || c == '\t' || c == '\n' || c == '\r')
                *o++ = c;
            break;
        }
    }

    // Character data: <, >, & and " as entities; the control characters and
    // the noncharacters U+FFFE and U+FFFF, which XML 1.0 cannot hold, are left
    // out; an unpaired surrogate becomes U+FFFD.
    void escaped(const QString &text)
    {
        const char16_t *p = reinterpret_cast<const char16_t *>(text.utf16());
        const char16_t *const end = p + text.size();
        // At most six bytes per unit (&quot;; three for any character).
        char *const start = room(text.size() * 6);
        char *o = start;
        for (; p < end; ++p) {
            const char16_t c = *p;
            if (c < 0x80) {
                escapedAscii(char(c), o);
            } else if (c < 0x800) {
                *o++ = char(0xC0 | (c >> 6));
                *o++ = char(0x80 | (c & 0x3F));
            } else if (QChar::isHighSurrogate(c) && p + 1 < end && QChar::isLowSurrogate(p[1])) {
                const char32_t u = QChar::surrogateToUcs4(c, p[1]);
                ++p;
                *o++ = char(0xF0 | (u >> 18));
                *o++ = char(0x80 | ((u >> 12) & 0x3F));
                *o++ = char(0x80 | ((u >> 6) & 0x3F));
                *o++ = char(0x80 | (u & 0x3F));
            } else if (QChar::isSurrogate(c)) {
                std::memcpy(o, "\xEF\xBF\xBD", 3), o += 3;
            } else if (c < 0xFFFE) {
                *o++ = char(0xE0 | (c >> 12));
                *o++ = char(0x80 | ((c >> 6) & 0x3F));
                *o++ = char(0x80 | (c & 0x3F));
            }
        }
        grow(o - start);
    }

    // The same for ASCII text.
    void escaped(std::string_view text)
    {
        char *const start = room(qsizetype(text.size()) * 6);
        char *o = start;
        for (const char c : text)
            escapedAscii(c, o);
        grow(o - start);
    }

    void escaped(const FieldText &text)
    {
        if (text.isAscii())
            escaped(text.ascii());
        else
            escaped(text.toString());
    }

    // <name>text</name> on its own line at `level`.
    template <typename Text> void textElement(int level, std::string_view name, const Text &text)
    {
        indent(level);
        raw("<");
        raw(name.data(), qsizetype(name.size()));
        raw(">");
        escaped(text);
        raw("</");
        raw(name.data(), qsizetype(name.size()));
        raw(">\n");
    }

    void degrees(double value)
    {
        // to_chars, not printf: the program runs under the user's locale,
        // whose decimal comma would make the file unreadable.
        char buffer[48];
        const int n =
            int(std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 9).ptr - buffer);
        // A value that rounds to zero is written unsigned, as GpxDegreesText does.
        const bool zero = std::all_of(buffer, buffer + n, [](char c) { return c == '-' || c == '0' || c == '.'; });
        const int from = zero && buffer[0] == '-' ? 1 : 0;
        raw(buffer + from, n - from);
    }
};

// The fields of a site a point is made from (see GpxSite). Plain ASCII fields
// (nearly all) are written byte by byte; any other text goes through QString.
struct GpxRow {
    qint64 id = 0;
    FieldText l1, lat, l2, lon, name, notes, sym1, siteType;
    FieldText region, area, rating, td1, td2, gri, depth, depthType;
};

GpxRow rowOf(const GpxSite &site)
{
    auto f = [](const QVariant &v) { return FieldText::fromVariant(v); };
    return GpxRow{site.id,       f(site.l1),   f(site.lat),      f(site.l2),     f(site.lon),      f(site.name),
                  f(site.notes), f(site.sym1), f(site.siteType), f(site.region), f(site.area),     f(site.rating),
                  f(site.td1),   f(site.td2),  f(site.gri),      f(site.depth),  f(site.depthType)};
}

// The row of a statement reading gpxFields().
GpxRow rowOf(const Statement &st)
{
    return GpxRow{st.value(0).toLongLong(), st.fieldText(1),  st.fieldText(2),  st.fieldText(3),  st.fieldText(4),
                  st.fieldText(5),          st.fieldText(6),  st.fieldText(7),  st.fieldText(8),  st.fieldText(9),
                  st.fieldText(10),         st.fieldText(11), st.fieldText(12), st.fieldText(13), st.fieldText(14),
                  st.fieldText(15),         st.fieldText(16)};
}

QVariant variantOf(const FieldText &text) { return text.isNull() ? QVariant() : QVariant(text.toString()); }

// Degrees from a number read from a position text: nothing when it is no
// position (minutes of 60 or more, more than 90 or 180 degrees).
std::optional<double> positionDegrees(double value, bool negative, bool latitude)
{
    const double whole = geo::DegreesPart(value);
    const double minutes = geo::MinutesPart(value);
    const double degrees = whole + minutes / 60;
    if (minutes >= 60 || degrees > (latitude ? 90 : 180))
        return std::nullopt;
    return negative ? -degrees : degrees;
}

} // namespace

// A position text of digits with at most one period between them (blanks
// anywhere), as nearly every Book holds, is read here; any other text the way
// GpxDegrees reads it.
std::optional<double> PositionDegrees(const FieldText &hemisphere, const FieldText &text, bool latitude)
{
    if (!text.isAscii() || !(hemisphere.isAscii() || hemisphere.isNull()))
        return GpxDegrees(variantOf(hemisphere), variantOf(text), latitude);
    char digits[24];
    std::size_t n = 0;
    int point = -1;
    for (const char c : text.ascii()) {
        if (c == ' ')
            continue;
        if (n == sizeof digits || !((c >= '0' && c <= '9') || (c == '.' && point < 0)))
            return GpxDegrees(variantOf(hemisphere), variantOf(text), latitude);
        if (c == '.')
            point = int(n);
        digits[n++] = c;
    }
    if (n == 0)
        return std::nullopt; // blank
    if (point == 0 || point == int(n) - 1)
        return GpxDegrees(variantOf(hemisphere), variantOf(text), latitude);
    double value = 0;
    std::from_chars(digits, digits + n, value);
    const std::string_view letter = TrimmedAscii(hemisphere.ascii());
    const char south = latitude ? 'S' : 'W';
    const bool negative =
        letter.empty() ? !latitude : letter.size() == 1 && (letter[0] == south || letter[0] == south + ('a' - 'A'));
    return positionDegrees(value, negative, latitude);
}

namespace {

void textElement(GpxOut &out, int level, std::string_view name, const FieldText &value)
{
    if (!value.isNull())
        out.textElement(level, name, value);
}

// A text other programs show, without the blanks at either end (a name
// padded to a column by an old import); left out when blank.
void shownElement(GpxOut &out, int level, std::string_view name, const FieldText &value)
{
    if (value.isAscii()) {
        const std::string_view text = TrimmedAscii(value.ascii());
        if (!text.empty())
            out.textElement(level, name, text);
    } else if (!value.isNull()) {
        const QString text = value.toString().trimmed();
        if (!text.isEmpty())
            out.textElement(level, name, text);
    }
}

// The site's symbol as receivers name it; nothing for none.
void symbolElement(GpxOut &out, int level, const FieldText &sym1)
{
    int symbol = -1;
    if (sym1.isAscii()) {
        const std::string_view text = TrimmedAscii(sym1.ascii());
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), symbol);
        if (error != std::errc() || end != text.data() + text.size())
            symbol = -1;
    } else if (!sym1.isNull()) {
        bool ok = false;
        symbol = sym1.toString().trimmed().toInt(&ok);
        if (!ok)
            symbol = -1;
    }
    const std::string_view name = GarminSymbolText(symbol);
    if (!name.empty())
        out.textElement(level, "sym", name);
}

// The time and elevation a site's Notes carry from an import.
GpxPointFacts factsOf(const FieldText &notes)
{
    if (notes.isNull())
        return {};
    if (notes.isAscii()) {
        const std::string_view text = notes.ascii();
        if (text.find("Time ") == std::string_view::npos && text.find("levation ") == std::string_view::npos)
            return {};
    }
    return GpxPointFactsOf(notes.toString());
}

// The depth in metres of a site whose unit says what it is.
std::optional<double> depthMetres(const FieldText &depth, const FieldText &unit)
{
    if (depth.isNull() || unit.isNull())
        return std::nullopt;
    double value = 0;
    if (depth.isAscii()) {
        const std::string_view text = TrimmedAscii(depth.ascii());
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
        if (error != std::errc() || end != text.data() + text.size())
            return std::nullopt;
    } else {
        bool ok = false;
        value = QLocale::c().toDouble(depth.toString().trimmed(), &ok);
        if (!ok)
            return std::nullopt;
    }
    if (!std::isfinite(value))
        return std::nullopt;
    const QString wide = unit.isAscii() ? QString() : unit.toString();
    const std::string_view u = unit.isAscii() ? TrimmedAscii(unit.ascii()) : std::string_view();
    static constexpr std::pair<std::string_view, double> units[] = {
        {"meters", 1.0}, {"feet", 0.3048}, {"fathoms", 1.8288}};
    for (const auto &[name, metres] : units) {
        const bool same =
            unit.isAscii()
                ? u.size() == name.size() &&
                      std::equal(u.begin(), u.end(), name.begin(), [](char a, char b) { return (a | 0x20) == b; })
                : wide.trimmed().compare(QLatin1String(name.data(), qsizetype(name.size())), Qt::CaseInsensitive) == 0;
        if (same)
            return value * metres;
    }
    return std::nullopt;
}

void numberElement(GpxOut &out, int level, std::string_view name, double value)
{
    out.textElement(level, name, NumberText(std::round(value * 1000) / 1000));
}

// One point at `level`: the position as attributes, then the children in the
// order the schema asks (ele, time, name, desc, sym, type, extensions).
bool writePoint(GpxOut &out, int level, std::string_view element, const GpxRow &site, const QByteArray &time)
{
    const auto lat = PositionDegrees(site.l1, site.lat, true);
    const auto lon = PositionDegrees(site.l2, site.lon, false);
    if (!lat || !lon)
        return false;
    out.indent(level);
    out.raw("<");
    out.raw(element);
    out.raw(" lat=\"");
    out.degrees(*lat);
    out.raw("\" lon=\"");
    out.degrees(*lon);
    out.raw("\">\n");
    const GpxPointFacts facts = factsOf(site.notes);
    if (facts.elevation)
        numberElement(out, level + 1, "ele", *facts.elevation);
    if (facts.time.isValid())
        out.textElement(level + 1, "time", GpxTimeText(facts.time));
    else
        out.textElement(level + 1, "time", std::string_view(time.constData(), size_t(time.size())));
    shownElement(out, level + 1, "name", site.name);
    shownElement(out, level + 1, "desc", site.notes);
    symbolElement(out, level + 1, site.sym1);
    shownElement(out, level + 1, "type", site.siteType);
    out.indent(level + 1);
    out.raw("<extensions>\n");
    // Garmin's waypoint extension carries the depth (waypoints only).
    if (element == "wpt") {
        if (const std::optional<double> depth = depthMetres(site.depth, site.depthType)) {
            out.indent(level + 2);
            out.raw("<gpxx:WaypointExtension>\n");
            numberElement(out, level + 3, "gpxx:Depth", *depth);
            out.indent(level + 2);
            out.raw("</gpxx:WaypointExtension>\n");
        }
    }
    out.indent(level + 2);
    out.raw("<kelpo:site>\n");
    // The Book's own texts: an element left out is a null field, an empty one
    // an empty text; the position texts come back exactly as stored.
    const int field = level + 3;
    textElement(out, field, "kelpo:region", site.region);
    textElement(out, field, "kelpo:area", site.area);
    textElement(out, field, "kelpo:rating", site.rating);
    textElement(out, field, "kelpo:siteType", site.siteType);
    textElement(out, field, "kelpo:name", site.name);
    textElement(out, field, "kelpo:notes", site.notes);
    textElement(out, field, "kelpo:sym1", site.sym1);
    textElement(out, field, "kelpo:td1", site.td1);
    textElement(out, field, "kelpo:td2", site.td2);
    textElement(out, field, "kelpo:gri", site.gri);
    textElement(out, field, "kelpo:depth", site.depth);
    textElement(out, field, "kelpo:depthType", site.depthType);
    textElement(out, field, "kelpo:l1", site.l1);
    textElement(out, field, "kelpo:lat", site.lat);
    textElement(out, field, "kelpo:l2", site.l2);
    textElement(out, field, "kelpo:lon", site.lon);
    out.indent(level + 2);
    out.raw("</kelpo:site>\n");
    out.indent(level + 1);
    out.raw("</extensions>\n");
    out.indent(level);
    out.raw("</");
    out.raw(element);
    out.raw(">\n");
    return true;
}

void startDocument(GpxOut &out, const QString &time)
{
    out.raw("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
            "<gpx xmlns=\"");
    out.raw(kGpx11Namespace, qsizetype(std::strlen(kGpx11Namespace)));
    out.raw("\" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" xmlns:gpxx=\"");
    out.raw(kGarminGpxNamespace, qsizetype(std::strlen(kGarminGpxNamespace)));
    out.raw("\" xmlns:kelpo=\"");
    out.raw(kKelpoGpxNamespace, qsizetype(std::strlen(kKelpoGpxNamespace)));
    out.raw("\" version=\"1.1\" creator=\"Kelpo\" xsi:schemaLocation=\"");
    out.raw(kGpx11Namespace, qsizetype(std::strlen(kGpx11Namespace)));
    out.raw(" http://www.topografix.com/GPX/1/1/gpx.xsd\">\n"
            "  <metadata>\n");
    out.textElement(2, "time", time);
    out.raw("  </metadata>\n");
}

// About what a point takes, so that the document grows in few steps.
qsizetype expectedSize(size_t sites) { return qsizetype(sites) * 900 + 1024; }

} // namespace

namespace {

const QStringList &gpxFields()
{
    static const QStringList fields{QStringLiteral("ID"),    QStringLiteral("L1"),       QStringLiteral("LAT"),
                                    QStringLiteral("L2"),    QStringLiteral("LON"),      QStringLiteral("Name"),
                                    QStringLiteral("Notes"), QStringLiteral("Sym1"),     QStringLiteral("SiteType"),
                                    QStringLiteral("Area"),  QStringLiteral("Category"), QStringLiteral("SubCat"),
                                    QStringLiteral("TD1"),   QStringLiteral("TD2"),      QStringLiteral("GRI"),
                                    QStringLiteral("Depth"), QStringLiteral("DepthType")};
    return fields;
}

GpxSite gpxSite(QVariantList &&v)
{
    return GpxSite{v[0].toLongLong(), std::move(v[1]),  std::move(v[2]),  std::move(v[3]),  std::move(v[4]),
                   std::move(v[5]),   std::move(v[6]),  std::move(v[7]),  std::move(v[8]),  std::move(v[9]),
                   std::move(v[10]),  std::move(v[11]), std::move(v[12]), std::move(v[13]), std::move(v[14]),
                   std::move(v[15]),  std::move(v[16])};
}

} // namespace

std::vector<GpxSite> ReadGpxSites(Database &db, const Selection &selection)
{
    std::vector<GpxSite> sites;
    ForEachSelectedSite(db, selection, gpxFields(),
                        [&](const QVariantList &v) { sites.push_back(gpxSite(QVariantList(v))); });
    return sites;
}

std::vector<GpxSite> ReadGpxSites(Database &db, const std::vector<qint64> &ids)
{
    std::vector<GpxSite> sites;
    sites.reserve(ids.size());
    ForEachListedSite(db, ids, gpxFields(), [&](QVariantList &v) { sites.push_back(gpxSite(std::move(v))); });
    return sites;
}

std::optional<double> GpxDegrees(const QVariant &hemisphere, const QVariant &text, bool latitude)
{
    if (isBlank(text))
        return std::nullopt;
    QString digits = text.toString();
    digits.remove(QLatin1Char(' '));
    bool ok = false;
    const double value = QLocale::c().toDouble(digits, &ok);
    if (!ok || !std::isfinite(value) || value < 0)
        return std::nullopt;
    const double whole = geo::DegreesPart(value);
    const double minutes = geo::MinutesPart(value);
    const double degrees = whole + minutes / 60;
    if (minutes >= 60 || degrees > (latitude ? 90 : 180))
        return std::nullopt;
    const QString letter = hemisphere.toString().trimmed().toUpper();
    const bool negative = letter.isEmpty() ? !latitude : letter == (latitude ? QLatin1String("S") : QLatin1String("W"));
    return negative ? -degrees : degrees;
}

BookPosition BookPositionFromDegrees(double degrees, bool latitude)
{
    // Thousandths of a minute, so that 59.9996 minutes carries into the degrees.
    const long long units = std::llround(std::fabs(degrees) * 60000.0);
    const long long whole = units / 60000;
    const long long minutes = units % 60000;
    BookPosition p;
    p.hemisphere = latitude ? (degrees < 0 ? QStringLiteral("S") : QStringLiteral("N"))
                            : (degrees < 0 ? QStringLiteral("W") : QStringLiteral("E"));
    if (units == 0)
        p.hemisphere = latitude ? QStringLiteral("N") : QStringLiteral("E");
    p.text = QStringLiteral("%1%2.%3")
                 .arg(whole, latitude ? 2 : 3, 10, QLatin1Char('0'))
                 .arg(minutes / 1000, 2, 10, QLatin1Char('0'))
                 .arg(minutes % 1000, 3, 10, QLatin1Char('0'));
    return p;
}

QString GpxDegreesText(double degrees) { return QString::number(degrees, 'f', 9); }

QString GpxTimeText(const QDateTime &time)
{
    const QDateTime utc = time.toUTC();
    return utc.time().msec() == 0 ? utc.toString(Qt::ISODate) : utc.toString(Qt::ISODateWithMs);
}

QString GpxPointLine(const QDateTime &time, std::optional<double> elevation)
{
    QStringList parts;
    if (time.isValid())
        parts << QStringLiteral("Time ") + GpxTimeText(time);
    if (elevation)
        parts << (parts.isEmpty() ? QStringLiteral("Elevation ") : QStringLiteral("elevation ")) +
                     NumberText(*elevation) + QStringLiteral(" m");
    return parts.join(QStringLiteral(", "));
}

GpxPointFacts GpxPointFactsOf(QStringView notes)
{
    static const QRegularExpression line(
        QStringLiteral("^(?:Time (\\S+?))?(?:(?:^|, )[Ee]levation (-?[0-9]+(?:\\.[0-9]+)?) m)?$"));
    const QList<QStringView> lines = notes.split(QLatin1Char('\n'));
    for (qsizetype i = lines.size() - 1; i >= 0; --i) {
        const QStringView text = lines[i].trimmed();
        if (text.isEmpty())
            continue;
        const QRegularExpressionMatch m = line.match(text.toString());
        if (!m.hasMatch())
            continue;
        GpxPointFacts facts;
        if (m.hasCaptured(1))
            facts.time = QDateTime::fromString(m.captured(1), Qt::ISODateWithMs);
        if (m.hasCaptured(2))
            facts.elevation = QLocale::c().toDouble(m.captured(2));
        if (facts.time.isValid() || facts.elevation)
            return facts;
    }
    return {};
}

namespace {

// A row source calls its argument with each site's GpxRow in order.
template <typename Rows>
GpxDocument waypointDocument(const Rows &rows, qsizetype expected, const QDateTime &now,
                             const std::function<void(qint64)> &progress)
{
    GpxOut out(expectedSize(size_t(expected)));
    const QString time = timeText(now);
    startDocument(out, time);
    const QByteArray timeBytes = time.toLatin1();
    GpxDocument document;
    rows([&](const GpxRow &site) {
        if (writePoint(out, 1, "wpt", site, timeBytes))
            ++document.written;
        else
            ++document.skipped;
        if (progress)
            progress(document.written + document.skipped);
    });
    out.raw("</gpx>\n");
    document.bytes = out.take();
    return document;
}

template <typename Rows>
GpxDocument listDocument(GpxList list, const QString &name, const Rows &rows, qsizetype expected, const QDateTime &now,
                         const std::function<void(qint64)> &progress)
{
    GpxOut out(expectedSize(size_t(expected)));
    const QString time = timeText(now);
    startDocument(out, time);
    const QByteArray timeBytes = time.toLatin1();
    const bool track = list == GpxList::Track;
    const bool named = !name.trimmed().isEmpty();
    const std::string_view element = track ? "trkpt" : "rtept";
    const int pointLevel = track ? 3 : 2;
    if (track)
        out.raw("  <trk");
    else
        out.raw("  <rte");
    // An element without children closes itself: <rte/>, <trkseg/>.
    qsizetype open = out.size();
    out.raw(">\n");
    if (named)
        out.textElement(2, "name", name);
    if (track) {
        out.raw("    <trkseg");
        open = out.size();
        out.raw(">\n");
    }
    GpxDocument document;
    rows([&](const GpxRow &site) {
        if (writePoint(out, pointLevel, element, site, timeBytes))
            ++document.written;
        else
            ++document.skipped;
        if (progress)
            progress(document.written + document.skipped);
    });
    const bool points = document.written > 0;
    if (!points && (track || !named)) {
        out.truncate(open);
        out.raw("/>\n");
    } else if (track) {
        out.raw("    </trkseg>\n");
    }
    if (track)
        out.raw("  </trk>\n");
    else if (points || named)
        out.raw("  </rte>\n");
    out.raw("</gpx>\n");
    document.bytes = out.take();
    return document;
}

auto sitesRows(const std::vector<GpxSite> &sites)
{
    return [&sites](const auto &f) {
        for (const GpxSite &site : sites)
            f(rowOf(site));
    };
}

auto listedRows(Database &db, const std::vector<qint64> &ids)
{
    return [&db, &ids](const auto &f) {
        ForEachListedSiteRow(db, ids, gpxFields(), [&](const Statement &st) { f(rowOf(st)); });
    };
}

auto selectedRows(Database &db, const Selection &selection)
{
    return [&db, &selection](const auto &f) {
        ForEachSelectedSiteRow(db, selection, gpxFields(), [&](const Statement &st) { f(rowOf(st)); });
    };
}

} // namespace

QByteArray GpxWaypointDocument(const std::vector<GpxSite> &sites, const QDateTime &now, qint64 *skipped)
{
    GpxDocument document = waypointDocument(sitesRows(sites), qsizetype(sites.size()), now, {});
    if (skipped)
        *skipped = document.skipped;
    return std::move(document.bytes);
}

QByteArray GpxListDocument(GpxList list, const QString &name, const std::vector<GpxSite> &sites, const QDateTime &now,
                           qint64 *skipped)
{
    GpxDocument document = listDocument(list, name, sitesRows(sites), qsizetype(sites.size()), now, {});
    if (skipped)
        *skipped = document.skipped;
    return std::move(document.bytes);
}

GpxDocument GpxWaypointDocumentFromBook(Database &db, const std::vector<qint64> &ids, const QDateTime &now,
                                        const std::function<void(qint64)> &progress)
{
    return waypointDocument(listedRows(db, ids), qsizetype(ids.size()), now, progress);
}

GpxDocument GpxWaypointDocumentFromBook(Database &db, const Selection &selection, const QDateTime &now,
                                        const std::function<void(qint64)> &progress)
{
    return waypointDocument(selectedRows(db, selection), 0, now, progress);
}

GpxDocument GpxListDocumentFromBook(Database &db, const std::vector<qint64> &ids, GpxList list, const QString &name,
                                    const QDateTime &now, const std::function<void(qint64)> &progress)
{
    return listDocument(list, name, listedRows(db, ids), qsizetype(ids.size()), now, progress);
}

GpxDocument GpxListDocumentFromBook(Database &db, const Selection &selection, GpxList list, const QString &name,
                                    const QDateTime &now, const std::function<void(qint64)> &progress)
{
    return listDocument(list, name, selectedRows(db, selection), 0, now, progress);
}

QString WriteGpxFile(const QString &path, const QByteArray &document) { return WriteWaypointFile(path, document); }

} // namespace kelpo

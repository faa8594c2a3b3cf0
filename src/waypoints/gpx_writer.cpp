#include "waypoints/gpx_writer.h"

#include "geo/position.h"
#include "platform/number_text.h"

#include <QLocale>
#include <QSaveFile>
#include <QXmlStreamWriter>

#include <cmath>

namespace kelpo {

namespace {

const QString kGpx = QLatin1String(kGpx11Namespace);
const QString kKelpo = QLatin1String(kKelpoGpxNamespace);

bool isBlank(const QVariant &v) { return v.isNull() || v.toString().trimmed().isEmpty(); }

QString timeText(const QDateTime &now)
{
    return QLocale::c().toString(now.toUTC(), QStringLiteral("yyyy-MM-ddTHH:mm:ssZ"));
}

void textElement(QXmlStreamWriter &xml, const QString &ns, const QString &name, const QVariant &value)
{
    if (!value.isNull())
        xml.writeTextElement(ns, name, value.toString());
}

// One point: the position as attributes, then the children in the order the
// schema asks (time, name, desc, sym, type, extensions).
bool writePoint(QXmlStreamWriter &xml, const QString &element, const GpxSite &site, const QString &time)
{
    const auto lat = GpxDegrees(site.l1, site.lat, true);
    const auto lon = GpxDegrees(site.l2, site.lon, false);
    if (!lat || !lon)
        return false;
    xml.writeStartElement(kGpx, element);
    xml.writeAttribute(QStringLiteral("lat"), GpxDegreesText(*lat));
    xml.writeAttribute(QStringLiteral("lon"), GpxDegreesText(*lon));
    xml.writeTextElement(kGpx, QStringLiteral("time"), time);
    if (!isBlank(site.name))
        xml.writeTextElement(kGpx, QStringLiteral("name"), site.name.toString());
    if (!isBlank(site.notes))
        xml.writeTextElement(kGpx, QStringLiteral("desc"), site.notes.toString());
    if (!isBlank(site.sym1))
        xml.writeTextElement(kGpx, QStringLiteral("sym"), site.sym1.toString());
    if (!isBlank(site.siteType))
        xml.writeTextElement(kGpx, QStringLiteral("type"), site.siteType.toString());
    xml.writeStartElement(kGpx, QStringLiteral("extensions"));
    xml.writeStartElement(kKelpo, QStringLiteral("site"));
    // The Book's own texts: an element left out is a null field, an empty one
    // an empty text; the position texts come back exactly as stored.
    textElement(xml, kKelpo, QStringLiteral("region"), site.region);
    textElement(xml, kKelpo, QStringLiteral("area"), site.area);
    textElement(xml, kKelpo, QStringLiteral("rating"), site.rating);
    textElement(xml, kKelpo, QStringLiteral("siteType"), site.siteType);
    textElement(xml, kKelpo, QStringLiteral("name"), site.name);
    textElement(xml, kKelpo, QStringLiteral("notes"), site.notes);
    textElement(xml, kKelpo, QStringLiteral("sym1"), site.sym1);
    textElement(xml, kKelpo, QStringLiteral("td1"), site.td1);
    textElement(xml, kKelpo, QStringLiteral("td2"), site.td2);
    textElement(xml, kKelpo, QStringLiteral("gri"), site.gri);
    textElement(xml, kKelpo, QStringLiteral("depth"), site.depth);
    textElement(xml, kKelpo, QStringLiteral("l1"), site.l1);
    textElement(xml, kKelpo, QStringLiteral("lat"), site.lat);
    textElement(xml, kKelpo, QStringLiteral("l2"), site.l2);
    textElement(xml, kKelpo, QStringLiteral("lon"), site.lon);
    xml.writeEndElement();
    xml.writeEndElement();
    xml.writeEndElement();
    return true;
}

void startDocument(QXmlStreamWriter &xml, const QString &time)
{
    xml.setAutoFormatting(true);
    xml.setAutoFormattingIndent(2);
    xml.writeStartDocument();
    xml.writeDefaultNamespace(kGpx);
    xml.writeNamespace(QStringLiteral("http://www.w3.org/2001/XMLSchema-instance"), QStringLiteral("xsi"));
    xml.writeNamespace(kKelpo, QStringLiteral("kelpo"));
    xml.writeStartElement(kGpx, QStringLiteral("gpx"));
    xml.writeAttribute(QStringLiteral("version"), QStringLiteral("1.1"));
    xml.writeAttribute(QStringLiteral("creator"), QStringLiteral("Kelpo"));
    xml.writeAttribute(QStringLiteral("http://www.w3.org/2001/XMLSchema-instance"), QStringLiteral("schemaLocation"),
                       kGpx + QStringLiteral(" http://www.topografix.com/GPX/1/1/gpx.xsd"));
    xml.writeStartElement(kGpx, QStringLiteral("metadata"));
    xml.writeTextElement(kGpx, QStringLiteral("time"), time);
    xml.writeEndElement();
}

} // namespace

namespace {

const QStringList &gpxFields()
{
    static const QStringList fields{
        QStringLiteral("ID"),       QStringLiteral("L1"),   QStringLiteral("LAT"),      QStringLiteral("L2"),
        QStringLiteral("LON"),      QStringLiteral("Name"), QStringLiteral("Notes"),    QStringLiteral("Sym1"),
        QStringLiteral("SiteType"), QStringLiteral("Area"), QStringLiteral("Category"), QStringLiteral("SubCat"),
        QStringLiteral("TD1"),      QStringLiteral("TD2"),  QStringLiteral("GRI"),      QStringLiteral("Depth")};
    return fields;
}

GpxSite gpxSite(const QVariantList &v)
{
    return GpxSite{v[0].toLongLong(),
                   v[1],
                   v[2],
                   v[3],
                   v[4],
                   v[5],
                   v[6],
                   v[7],
                   v[8],
                   v[9],
                   v[10],
                   v[11],
                   v[12],
                   v[13],
                   v[14],
                   v[15]};
}

} // namespace

std::vector<GpxSite> ReadGpxSites(Database &db, const Selection &selection)
{
    std::vector<GpxSite> sites;
    ForEachSelectedSite(db, selection, gpxFields(), [&](const QVariantList &v) { sites.push_back(gpxSite(v)); });
    return sites;
}

std::vector<GpxSite> ReadGpxSites(Database &db, const std::vector<qint64> &ids)
{
    std::vector<GpxSite> sites;
    sites.reserve(ids.size());
    ForEachListedSite(db, ids, gpxFields(), [&](const QVariantList &v) { sites.push_back(gpxSite(v)); });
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

QByteArray GpxWaypointDocument(const std::vector<GpxSite> &sites, const QDateTime &now, qint64 *skipped)
{
    QByteArray bytes;
    QXmlStreamWriter xml(&bytes);
    const QString time = timeText(now);
    startDocument(xml, time);
    qint64 left = 0;
    for (const GpxSite &site : sites)
        if (!writePoint(xml, QStringLiteral("wpt"), site, time))
            ++left;
    xml.writeEndDocument();
    if (skipped)
        *skipped = left;
    return bytes;
}

QByteArray GpxListDocument(GpxList list, const QString &name, const std::vector<GpxSite> &sites, const QDateTime &now,
                           qint64 *skipped)
{
    QByteArray bytes;
    QXmlStreamWriter xml(&bytes);
    const QString time = timeText(now);
    startDocument(xml, time);
    const bool track = list == GpxList::Track;
    xml.writeStartElement(kGpx, track ? QStringLiteral("trk") : QStringLiteral("rte"));
    if (!name.trimmed().isEmpty())
        xml.writeTextElement(kGpx, QStringLiteral("name"), name);
    if (track)
        xml.writeStartElement(kGpx, QStringLiteral("trkseg"));
    qint64 left = 0;
    for (const GpxSite &site : sites)
        if (!writePoint(xml, track ? QStringLiteral("trkpt") : QStringLiteral("rtept"), site, time))
            ++left;
    xml.writeEndDocument();
    if (skipped)
        *skipped = left;
    return bytes;
}

QString WriteGpxFile(const QString &path, const QByteArray &document)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return QStringLiteral("Cannot create %1: %2").arg(path, file.errorString());
    if (file.write(document) != document.size() || !file.commit())
        return QStringLiteral("Cannot write %1: %2").arg(path, file.errorString());
    return QString();
}

} // namespace kelpo

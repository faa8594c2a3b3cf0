#include "waypoints/waypoint_format.h"

#include <QSaveFile>
#include <QStringDecoder>
#include <QXmlStreamReader>

namespace kelpo {

namespace {

bool isGpx(const QByteArray &head)
{
    // The reader stops at the first element; a head cut mid-document is fine.
    QXmlStreamReader xml(head);
    while (!xml.atEnd()) {
        switch (xml.readNext()) {
        case QXmlStreamReader::StartElement:
            return xml.name() == QLatin1String("gpx");
        case QXmlStreamReader::Invalid:
            return false;
        default:
            break;
        }
    }
    return false;
}

bool isPcx5(const QByteArray &head)
{
    if (head.contains('\0'))
        return false;
    qsizetype pos = 0;
    while (pos < head.size() && (head.at(pos) == '\r' || head.at(pos) == '\n'))
        ++pos;
    if (pos >= head.size() || !QByteArrayView("HIMUWTR").contains(head.at(pos)))
        return false;
    if (pos + 1 == head.size())
        return true;
    const char next = head.at(pos + 1);
    return next == ' ' || next == '\t' || next == '\r' || next == '\n';
}

} // namespace

WaypointFormat DetectWaypointFormat(const QByteArray &head)
{
    QByteArray text = head;
    if (text.startsWith("\xEF\xBB\xBF"))
        text.remove(0, 3);
    const bool utf16 = head.startsWith("\xFF\xFE") || head.startsWith("\xFE\xFF");
    if (utf16) {
        // A PCX5 file saved as UTF-16 by an editor: its text read as such.
        QStringDecoder decoder(head.startsWith("\xFF\xFE") ? QStringConverter::Utf16LE : QStringConverter::Utf16BE);
        const QString decoded = decoder(head.mid(2));
        if (isPcx5(decoded.toLatin1()))
            return WaypointFormat::Pcx5;
    }
    if (isPcx5(text))
        return WaypointFormat::Pcx5;
    const QByteArray trimmed = text.trimmed();
    if ((utf16 || trimmed.startsWith('<')) && isGpx(utf16 ? head : trimmed))
        return WaypointFormat::Gpx;
    return WaypointFormat::Unknown;
}

QString WriteWaypointFile(const QString &path, const QByteArray &bytes)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return QStringLiteral("Cannot create %1: %2").arg(path, file.errorString());
    if (file.write(bytes) != bytes.size() || !file.commit())
        return QStringLiteral("Cannot write %1: %2").arg(path, file.errorString());
    return QString();
}

} // namespace kelpo

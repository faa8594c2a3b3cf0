#include "waypoints/pcx5_reader.h"

#include "platform/number_text.h"

#include <QFile>
#include <QRegularExpression>

#include <cmath>

namespace kelpo {

namespace {

// The piece of `length` characters from 1-based column `from`, shortened to
// what the line holds.
QString cut(const QString &line, qsizetype from, qsizetype length)
{
    if (from - 1 >= line.size())
        return QString();
    return line.mid(from - 1, length);
}

// A ddmm.mmmm (or dddmm.mmmm) value with its hemisphere: the letter one of the
// two given, the text a plain unsigned number whose degrees and minutes lie in
// range. Returns what is wrong, or an empty text.
QString checkCoordinate(const QString &letter, const QString &text, QLatin1StringView letters, int maxDegrees,
                        const char *what)
{
    static const QRegularExpression number(QStringLiteral("^[0-9]+(\\.[0-9]+)?$"));
    if (letter.size() != 1 || !letters.contains(letter.at(0)))
        return QStringLiteral("the %1 hemisphere \"%2\" is not %3 or %4")
            .arg(QLatin1String(what), letter, QString(letters.at(0)), QString(letters.at(1)));
    const QString value = text.trimmed();
    if (!number.match(value).hasMatch())
        return QStringLiteral("the %1 \"%2\" is not a number").arg(QLatin1String(what), value.left(40));
    const double v = NumericValue(value);
    const double degrees = std::floor(v / 100);
    const double minutes = v - degrees * 100;
    if (degrees > maxDegrees || minutes >= 60 || (degrees == maxDegrees && minutes > 0))
        return QStringLiteral("the %1 \"%2\" is out of range").arg(QLatin1String(what), value);
    return QString();
}

} // namespace

PcxReadResult ReadPcxText(const QByteArray &bytes, PcxKind kind, const QString &fileName)
{
    PcxReadResult result;
    const QString text = QString::fromLatin1(bytes);
    const QChar pointLetter = QLatin1Char(kind == PcxKind::Track ? 'T' : 'W');
    QString routeName;
    qint64 lineNumber = 0;
    qsizetype pos = 0;
    while (pos < text.size()) {
        qsizetype end = pos;
        while (end < text.size() && text.at(end) != QLatin1Char('\r') && text.at(end) != QLatin1Char('\n'))
            ++end;
        const QString line = text.mid(pos, end - pos);
        pos = end;
        if (pos < text.size()) {
            const bool cr = text.at(pos) == QLatin1Char('\r');
            ++pos;
            if (cr && pos < text.size() && text.at(pos) == QLatin1Char('\n'))
                ++pos;
        }
        ++lineNumber;

        if (line.isEmpty())
            continue;
        const QChar first = line.at(0);
        if (kind == PcxKind::Route && first == QLatin1Char('R')) {
            routeName = cut(line, 7, 19);
            if (!routeName.trimmed().isEmpty() && !result.routeNames.contains(routeName))
                result.routeNames << routeName;
            continue;
        }
        if (first != pointLetter)
            continue;

        PcxPoint p;
        p.line = lineNumber;
        if (kind == PcxKind::Track) {
            p.l1 = cut(line, 4, 1);
            p.lat = cut(line, 5, 10);
            p.l2 = cut(line, 16, 1);
            p.lon = cut(line, 17, 11);
            p.name = cut(line, 29, 18);
            p.category = QStringLiteral("Track");
        } else {
            p.l1 = cut(line, 11, 1);
            p.lat = cut(line, 12, 10);
            p.l2 = cut(line, 23, 1);
            p.lon = cut(line, 24, 11);
            const QString symbol = line.right(2);
            if (kind == PcxKind::Waypoint) {
                p.name = cut(line, 61, 40);
                p.source = cut(line, 4, 3);
                if (StartsWithNumber(symbol) && CheckNumberEntry(symbol, true) == NumberEntry::Ok)
                    p.sym1 = static_cast<int>(NumericValue(symbol));
                p.category = QStringLiteral("Waypoint");
            } else {
                p.name = cut(line, 61, 16);
                p.sym1 = static_cast<int>(NumericValue(symbol));
                p.category = routeName;
            }
        }
        QString wrong = checkCoordinate(p.l1, p.lat, QLatin1StringView("NS"), 90, "latitude");
        if (wrong.isEmpty())
            wrong = checkCoordinate(p.l2, p.lon, QLatin1StringView("EW"), 180, "longitude");
        if (!wrong.isEmpty()) {
            PcxReadResult failed;
            failed.error = QStringLiteral("%1, line %2: %3.").arg(fileName).arg(lineNumber).arg(wrong);
            return failed;
        }
        result.points.push_back(std::move(p));
    }
    return result;
}

PcxReadResult ReadPcxFile(const QString &path, PcxKind kind)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        PcxReadResult failed;
        failed.error = QStringLiteral("Cannot read %1: %2").arg(path, file.errorString());
        return failed;
    }
    return ReadPcxText(file.readAll(), kind, path);
}

} // namespace kelpo

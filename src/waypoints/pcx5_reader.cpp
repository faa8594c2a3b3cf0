#include "waypoints/pcx5_reader.h"

#include "platform/number_text.h"
#include "waypoints/gpx_writer.h"

#include <QFile>
#include <QLocale>
#include <QRegularExpression>
#include <QStringDecoder>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace kelpo {

namespace {

// How a file writes its positions, as its U line says: the documented
// ddmm.mmmm ("LAT LON DM", also when no U line comes), decimal degrees ("LAT
// LON DEG") or degrees, minutes and seconds ("LAT LON DMS").
enum class Units { Dm, Deg, Dms };

const QRegularExpression &plainNumber()
{
    static const QRegularExpression number(QStringLiteral("^[0-9]+(\\.[0-9]+)?$"));
    return number;
}

// The value of a text plainNumber() matched; infinity when a double cannot
// hold it, so that a run of thousands of digits is out of range, not 0.
double plainValue(const QString &text)
{
    bool ok = false;
    const double v = QLocale::c().toDouble(text, &ok);
    return ok && std::isfinite(v) ? v : std::numeric_limits<double>::infinity();
}

bool isNumber(const QString &text)
{
    bool ok = false;
    QLocale::c().toDouble(text, &ok);
    return ok;
}

// The piece of `length` characters from 1-based column `from`, shortened to
// what the line holds.
QString cut(const QString &line, qsizetype from, qsizetype length)
{
    if (from - 1 >= line.size())
        return QString();
    return line.mid(from - 1, length);
}

QString hemisphereFault(const QString &letter, QLatin1StringView letters, const char *what)
{
    return QStringLiteral("the %1 hemisphere \"%2\" is not %3 or %4")
        .arg(QLatin1String(what), letter.left(40), QString(letters.at(0)), QString(letters.at(1)));
}

// A ddmm.mmmm (or dddmm.mmmm) value with its hemisphere: the letter one of the
// two given, the text an unsigned number (blanks inside it are passed over, as
// the Book reads a position) whose degrees and minutes lie in range. Returns
// what is wrong, or an empty text.
QString checkCoordinate(const QString &letter, const QString &text, QLatin1StringView letters, int maxDegrees,
                        const char *what)
{
    if (letter.size() != 1 || !letters.contains(letter.at(0)))
        return hemisphereFault(letter, letters, what);
    QString value = text.trimmed();
    value.remove(QLatin1Char(' '));
    if (!plainNumber().match(value).hasMatch())
        return QStringLiteral("the %1 \"%2\" is not a number").arg(QLatin1String(what), text.trimmed().left(40));
    const double v = plainValue(value);
    const double degrees = std::floor(v / 100);
    const double minutes = v - degrees * 100;
    if (degrees > maxDegrees || minutes >= 60 || (degrees == maxDegrees && minutes > 0))
        return QStringLiteral("the %1 \"%2\" is out of range").arg(QLatin1String(what), value.left(40));
    return QString();
}

// The coordinate system a U line names; nothing for one Kelpo cannot read.
std::optional<Units> unitsOf(const QString &line)
{
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    const QStringList words = line.mid(1).split(blanks, Qt::SkipEmptyParts);
    if (words.contains(QLatin1String("DMS"), Qt::CaseInsensitive))
        return Units::Dms;
    if (words.contains(QLatin1String("DEG"), Qt::CaseInsensitive))
        return Units::Deg;
    if (words.contains(QLatin1String("DM"), Qt::CaseInsensitive))
        return Units::Dm;
    return std::nullopt;
}

// A point line read by its fields: the words between blanks, or the fields
// between tabs when the line has tabs.
class FieldLine {
  public:
    FieldLine(const QString &line, Units units) : units_(units), tabs_(line.contains(QLatin1Char('\t')))
    {
        static const QRegularExpression blanks(QStringLiteral("\\s+"));
        if (tabs_) {
            for (const QString &field : line.split(QLatin1Char('\t')))
                fields_ << field.trimmed();
        } else {
            fields_ = line.split(blanks, Qt::SkipEmptyParts);
        }
    }

    // Reads the point; returns what is wrong, or an empty text.
    QString read(PcxKind kind, PcxPoint &p)
    {
        next_ = 1;
        QString ident;
        if (kind != PcxKind::Track)
            ident = take();
        QString wrong = coordinate(true, p.l1, p.lat);
        if (wrong.isEmpty())
            wrong = coordinate(false, p.l2, p.lon);
        if (!wrong.isEmpty())
            return wrong;

        static const QRegularExpression date(QStringLiteral("^[0-9]{1,2}-[A-Za-z]{3}-[0-9]{2,4}$"));
        static const QRegularExpression time(QStringLiteral("^[0-9]{1,2}:[0-9]{2}(:[0-9]{2})?$"));
        QString when;
        if (date.match(peek()).hasMatch())
            when = take();
        if (time.match(peek()).hasMatch())
            when = (when + QLatin1Char(' ') + take()).trimmed();
        if (!peek().isEmpty() && StartsWithNumber(peek()) && CheckNumberEntry(peek(), true) == NumberEntry::Ok)
            take(); // the altitude
        if (kind == PcxKind::Track) {
            p.name = when;
            return QString();
        }
        p.ident = ident.left(40);

        QStringList rest = fields_.mid(next_);
        QString symbol;
        if (tabs_) {
            if (rest.size() >= 2)
                symbol = rest.last();
            rest = rest.mid(0, 1);
        } else {
            static const QRegularExpression whole(QStringLiteral("^[0-9]+$"));
            if (!rest.isEmpty() && whole.match(rest.last()).hasMatch())
                symbol = rest.takeLast();
            if (!symbol.isEmpty() && !rest.isEmpty() && isNumber(rest.last()))
                rest.removeLast(); // the proximity
        }
        const QString description = rest.join(QLatin1Char(' ')).trimmed();
        p.name = (description.isEmpty() ? ident : description).left(40).trimmed();
        // A symbol that is no whole number a field can hold stays empty (a
        // route point's is 0).
        bool whole = false;
        const int number = symbol.toInt(&whole);
        if (kind == PcxKind::Waypoint) {
            p.source = p.ident;
            if (whole)
                p.sym1 = number;
        } else {
            p.sym1 = whole ? number : 0;
        }
        return QString();
    }

  private:
    QString peek() const { return next_ < fields_.size() ? fields_.at(next_) : QString(); }
    QString take() { return next_ < fields_.size() ? fields_.at(next_++) : QString(); }

    // One coordinate: its hemisphere letter (or, in degrees, a sign) and its
    // value, made into the Book's texts.
    QString coordinate(bool latitude, QString &letter, QString &text)
    {
        const char *what = latitude ? "latitude" : "longitude";
        const QLatin1StringView letters(latitude ? "NS" : "EW");
        const int limit = latitude ? 90 : 180;
        if (next_ >= fields_.size())
            return QStringLiteral("the line holds no %1").arg(QLatin1String(what));
        QString word = take();
        const QString written = word.left(40);
        QString hemisphere;
        if (!word.isEmpty() && word.at(0).isLetter()) {
            hemisphere = word.left(1).toUpper();
            word = word.mid(1).trimmed();
            if (!letters.contains(hemisphere.at(0)))
                return hemisphereFault(hemisphere, letters, what);
            if (word.isEmpty())
                word = take(); // a blank between the letter and the value
        } else if (units_ == Units::Dm) {
            return hemisphereFault(word.left(1), letters, what);
        }
        bool negative = false;
        if (hemisphere.isEmpty() && (word.startsWith(QLatin1Char('-')) || word.startsWith(QLatin1Char('+')))) {
            negative = word.startsWith(QLatin1Char('-'));
            word = word.mid(1);
        }

        if (units_ == Units::Dm) {
            const QString wrong = checkCoordinate(hemisphere, word, letters, limit, what);
            if (wrong.isEmpty()) {
                letter = hemisphere;
                text = word;
            }
            return wrong;
        }

        // Degrees, or degrees, minutes and seconds: written with °, ', " or :
        // between them, or as words of their own.
        static const QRegularExpression marks(QStringLiteral("[\\x{00B0}'\":\\s]+"));
        QStringList parts = word.split(marks, Qt::SkipEmptyParts);
        if (units_ == Units::Dms && !tabs_) {
            while (parts.size() < 3 && plainNumber().match(peek()).hasMatch())
                parts << take();
        }
        const qsizetype most = units_ == Units::Deg ? 1 : 3;
        if (parts.isEmpty() || parts.size() > most)
            return QStringLiteral("the %1 \"%2\" is not a number").arg(QLatin1String(what), written);
        double degrees = 0;
        double scale = 1;
        for (qsizetype i = 0; i < parts.size(); ++i) {
            if (!plainNumber().match(parts[i]).hasMatch())
                return QStringLiteral("the %1 \"%2\" is not a number").arg(QLatin1String(what), written);
            const double v = plainValue(parts[i]);
            if (i > 0 && v >= 60)
                return QStringLiteral("the %1 \"%2\" is out of range").arg(QLatin1String(what), written);
            degrees += v / scale;
            scale *= 60;
        }
        if (!(degrees <= limit))
            return QStringLiteral("the %1 \"%2\" is out of range").arg(QLatin1String(what), written);
        if (hemisphere == QLatin1String(latitude ? "S" : "W"))
            negative = true;
        const BookPosition position = BookPositionFromDegrees(negative ? -degrees : degrees, latitude);
        letter = position.hemisphere;
        text = position.text;
        return QString();
    }

    Units units_;
    bool tabs_;
    QStringList fields_;
    qsizetype next_ = 1;
};

// A point line read by the column rules of the documented layout. Each piece
// loses the blanks that pad it to its columns.
QString readColumns(const QString &line, PcxKind kind, const QString &routeName, PcxPoint &p)
{
    if (kind == PcxKind::Track) {
        p.l1 = cut(line, 4, 1);
        p.lat = cut(line, 5, 10);
        p.l2 = cut(line, 16, 1);
        p.lon = cut(line, 17, 11);
        p.name = cut(line, 29, 18).trimmed();
        p.category = QStringLiteral("Track");
    } else {
        p.l1 = cut(line, 11, 1);
        p.lat = cut(line, 12, 10);
        p.l2 = cut(line, 23, 1);
        p.lon = cut(line, 24, 11);
        // The description runs to the proximity column; a point without one
        // is named by its identifier.
        p.ident = cut(line, 4, 6).trimmed();
        const QString description = cut(line, 61, 40).trimmed();
        p.name = description.isEmpty() ? p.ident : description;
        const QString symbol = line.right(2);
        if (kind == PcxKind::Waypoint) {
            p.source = p.ident;
            if (StartsWithNumber(symbol) && CheckNumberEntry(symbol, true) == NumberEntry::Ok)
                p.sym1 = static_cast<int>(NumericValue(symbol));
            p.category = QStringLiteral("Waypoint");
        } else {
            p.sym1 = static_cast<int>(NumericValue(symbol));
            p.category = routeName;
        }
    }
    QString wrong = checkCoordinate(p.l1, p.lat, QLatin1StringView("NS"), 90, "latitude");
    if (wrong.isEmpty())
        wrong = checkCoordinate(p.l2, p.lon, QLatin1StringView("EW"), 180, "longitude");
    p.lat = p.lat.trimmed();
    p.lon = p.lon.trimmed();
    return wrong;
}

// The route name of an R line: columns 7-25 in the documented layout ("R  ",
// a number of two or more digits, a blank, the name); otherwise the words
// after the route number, when there is one.
QString routeNameOf(const QString &line, bool byColumns)
{
    static const QRegularExpression documented(QStringLiteral("^R  -?[0-9]{2,} "));
    if (byColumns && !line.contains(QLatin1Char('\t')) && documented.match(line).hasMatch())
        return cut(line, 7, 19).trimmed();
    static const QRegularExpression numbered(QStringLiteral("^R\\s+-?[0-9]+(\\s+|$)"));
    const QRegularExpressionMatch m = numbered.match(line);
    const QString name = (m.hasMatch() ? line.mid(m.capturedLength()) : line.mid(1)).trimmed();
    return name.left(19);
}

} // namespace

QString PcxNothingToImport(const QString &fileName, PcxKind kind, bool otherPoints)
{
    switch (kind) {
    case PcxKind::Waypoint:
        return otherPoints ? QStringLiteral("%1 holds no waypoint lines Kelpo can read; its lines are track points: "
                                            "import it as a track.")
                                 .arg(fileName)
                           : QStringLiteral("%1 holds no waypoint lines Kelpo can read.").arg(fileName);
    case PcxKind::Track:
        return otherPoints ? QStringLiteral("%1 holds no track lines Kelpo can read; its lines are waypoints: "
                                            "import it as waypoints or a route.")
                                 .arg(fileName)
                           : QStringLiteral("%1 holds no track lines Kelpo can read.").arg(fileName);
    case PcxKind::Route:
        return otherPoints ? QStringLiteral("%1 holds no route lines Kelpo can read; its lines are track points: "
                                            "import it as a track.")
                                 .arg(fileName)
                           : QStringLiteral("%1 holds no route lines Kelpo can read.").arg(fileName);
    }
    return QString();
}

QString PcxTextOf(const QByteArray &bytes)
{
    const auto decoded = [&](QStringConverter::Encoding encoding) {
        QStringDecoder decoder(encoding, QStringConverter::Flag::Default);
        return QString(decoder(bytes));
    };
    if (bytes.startsWith("\xFF\xFE"))
        return decoded(QStringConverter::Utf16LE);
    if (bytes.startsWith("\xFE\xFF"))
        return decoded(QStringConverter::Utf16BE);
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return decoded(QStringConverter::Utf8);
    return QString::fromLatin1(bytes);
}

QList<PcxKind> PcxContent::kinds() const
{
    QList<PcxKind> kinds;
    if (waypoints > 0)
        kinds << PcxKind::Waypoint;
    if (routePoints > 0)
        kinds << PcxKind::Route;
    if (trackPoints > 0)
        kinds << PcxKind::Track;
    return kinds;
}

PcxContent ScanPcxText(const QByteArray &bytes)
{
    PcxContent content;
    const QString text = PcxTextOf(bytes);
    bool inRoute = false;
    bool lineStart = true;
    for (const QChar c : text) {
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            lineStart = true;
            continue;
        }
        if (!lineStart)
            continue;
        lineStart = false;
        switch (c.unicode()) {
        case 'R':
            ++content.routes;
            inRoute = true;
            break;
        case 'W':
            ++(inRoute ? content.routePoints : content.waypoints);
            break;
        case 'T':
            ++content.trackPoints;
            break;
        default:
            break;
        }
    }
    return content;
}

PcxReadResult ReadPcxText(const QByteArray &bytes, PcxKind kind, const QString &fileName)
{
    PcxReadResult result;
    const QString text = PcxTextOf(bytes);
    const QChar pointLetter = QLatin1Char(kind == PcxKind::Track ? 'T' : 'W');
    const QChar otherLetter = QLatin1Char(kind == PcxKind::Track ? 'W' : 'T');
    bool otherPoints = false;
    Units units = Units::Dm;
    QString routeName;
    bool inRoute = false;
    qint64 lineNumber = 0;
    qsizetype pos = 0;
    auto fail = [&](const QString &wrong) {
        PcxReadResult failed;
        failed.error = QStringLiteral("%1, line %2: %3.").arg(fileName).arg(lineNumber).arg(wrong);
        return failed;
    };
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
        if (first == QLatin1Char('U')) {
            const std::optional<Units> named = unitsOf(line);
            if (!named)
                return fail(QStringLiteral("the coordinate system \"%1\" is not one Kelpo reads (LAT LON DM, DEG "
                                           "or DMS)")
                                .arg(line.mid(1).trimmed().left(40)));
            units = *named;
            continue;
        }
        if (first == QLatin1Char('R'))
            inRoute = true;
        if (kind == PcxKind::Route && first == QLatin1Char('R')) {
            routeName = routeNameOf(line, units == Units::Dm);
            if (!routeName.trimmed().isEmpty() && !result.routeNames.contains(routeName))
                result.routeNames << routeName;
            continue;
        }
        if (first == otherLetter)
            otherPoints = true;
        if (first != pointLetter)
            continue;

        PcxPoint p;
        p.line = lineNumber;
        p.kind = kind;
        p.inRoute = inRoute;
        QString wrong;
        const bool tabs = line.contains(QLatin1Char('\t'));
        if (units == Units::Dm && !tabs) {
            wrong = readColumns(line, kind, routeName, p);
            if (!wrong.isEmpty()) {
                // Another program's layout: the same values, other columns.
                PcxPoint q;
                q.line = lineNumber;
                q.kind = kind;
                q.inRoute = inRoute;
                if (FieldLine(line, units).read(kind, q).isEmpty()) {
                    p = q;
                    wrong.clear();
                }
            }
        } else {
            wrong = FieldLine(line, units).read(kind, p);
        }
        if (!wrong.isEmpty())
            return fail(wrong);
        p.category = kind == PcxKind::Waypoint ? QStringLiteral("Waypoint")
                     : kind == PcxKind::Track  ? QStringLiteral("Track")
                                               : routeName;
        if (p.name.isEmpty()) {
            static const char *const words[] = {"Waypoint ", "Track point ", "Route point "};
            p.name = QLatin1String(words[int(kind)]) + QString::number(result.points.size() + 1);
        }
        result.points.push_back(std::move(p));
    }
    if (result.points.empty())
        result.nothingToImport = PcxNothingToImport(fileName, kind, otherPoints);
    return result;
}

PcxReadResult ReadPcxParts(const QByteArray &bytes, const QList<PcxKind> &parts, const QString &fileName)
{
    PcxReadResult result;
    for (PcxKind kind : parts) {
        PcxReadResult part = ReadPcxText(bytes, kind, fileName);
        if (!part.ok())
            return part;
        for (PcxPoint &p : part.points) {
            if (kind == PcxKind::Track || p.inRoute == (kind == PcxKind::Route))
                result.points.push_back(std::move(p));
        }
        if (kind == PcxKind::Route)
            result.routeNames = part.routeNames;
    }
    std::stable_sort(result.points.begin(), result.points.end(),
                     [](const PcxPoint &a, const PcxPoint &b) { return a.line < b.line; });
    if (result.points.empty())
        result.nothingToImport =
            PcxNothingToImport(fileName, parts.isEmpty() ? PcxKind::Waypoint : parts.first(), false);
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

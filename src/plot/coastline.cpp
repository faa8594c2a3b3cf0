#include "plot/coastline.h"

#include "plot/mercator.h"

#include "platform/error.h"
#include "platform/number_text.h"
#include "platform/prompt.h"
#include "platform/wait.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <algorithm>

#include <charconv>
#include <cmath>
#include <limits>

namespace kelpo::plot {

namespace {

std::string_view trimmed(std::string_view s)
{
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v'; };
    while (!s.empty() && blank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && blank(s.back()))
        s.remove_suffix(1);
    return s;
}

// A plain decimal number of degrees (digits, at most one point) as minutes of arc.
bool degreesToMinutes(std::string_view text, double &minutes)
{
    text = trimmed(text);
    if (text.empty())
        return false;
    for (char c : text) {
        if (!(c >= '0' && c <= '9') && c != '.')
            return false;
    }
    double degrees = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), degrees, std::chars_format::fixed);
    if (ec != std::errc() || end != text.data() + text.size() || !(degrees <= 360))
        return false;
    minutes = degrees * 60;
    return true;
}

constexpr double kBreak = std::numeric_limits<double>::quiet_NaN();

} // namespace

bool ParseCoastPoint(std::string_view line, double &latMinutes, double &lonMinutes)
{
    if (line.size() <= 4)
        return false;
    const std::string_view rest = line.substr(4);
    size_t sign = rest.find('+');
    if (sign == std::string_view::npos)
        sign = rest.find('-');
    if (sign == std::string_view::npos)
        return false;
    return degreesToMinutes(rest.substr(0, sign), latMinutes) && degreesToMinutes(rest.substr(sign + 1), lonMinutes);
}

Coastline ParseCoastline(std::string_view text, const std::function<bool(qint64)> &progress)
{
    Coastline coast;
    size_t pos = 0;
    // Lines end in CR LF, LF, or a CR alone (as some older programs write them).
    auto nextLine = [&](std::string_view &line) {
        if (pos >= text.size())
            return false;
        size_t end = text.find('\n', pos);
        if (end == std::string_view::npos)
            end = text.size();
        line = text.substr(pos, end - pos);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (const size_t cr = line.find('\r'); cr != std::string_view::npos) {
            line = line.substr(0, cr);
            end = pos + cr;
        }
        pos = end + 1;
        return true;
    };
    std::string_view line;
    if (!nextLine(line))
        return coast;
    if (!nextLine(line))
        return coast;
    coast.headed = true;
    const double announced = NumericValue(line);
    coast.announced = announced > 0 && announced < 9e18 ? qint64(announced) : 0;
    // The count is a hint for the arrays, never trusted beyond what the text could hold.
    const size_t room = (text.size() - std::min(pos, text.size())) / 2 + 1;
    const size_t hint = std::min<size_t>(size_t(coast.announced), room);
    coast.lon.reserve(hint);
    coast.lat.reserve(hint);
    coast.mercator.reserve(hint);
    unsigned counter = 0;
    while (nextLine(line)) {
        if (line.empty()) {
            coast.lon.push_back(kBreak);
            coast.lat.push_back(kBreak);
            coast.mercator.push_back(kBreak);
        } else {
            double lat = 0, lon = 0;
            if (ParseCoastPoint(line, lat, lon)) {
                coast.lon.push_back(lon);
                coast.lat.push_back(lat);
                coast.mercator.push_back(IsometricLatitude(lat));
                ++coast.points;
            } else {
                ++coast.skipped;
            }
        }
        if (progress && (++counter & 0xfff) == 0 && !progress(qint64(std::min(pos, text.size())))) {
            coast.cancelled = true;
            return coast;
        }
    }
    return coast;
}

Coastline ReadCoastlineFile(const QString &path, Wait &wait)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        const bool missing = !QFileInfo::exists(path);
        throw Error(missing ? err::FileNotFound : err::PathFileAccess,
                    missing ? QStringLiteral("File not found") : QStringLiteral("Path/File access error"));
    }
    // A mapped file is read in place; where mapping fails the text is read whole.
    QByteArray copy;
    qint64 size = file.size();
    const char *data = size > 0 ? reinterpret_cast<const char *>(file.map(0, size)) : nullptr;
    if (!data) {
        copy = file.readAll();
        if (file.error() != QFileDevice::NoError)
            throw Error(err::PathFileAccess, QStringLiteral("Path/File access error"));
        data = copy.constData();
        size = copy.size();
    }
    const std::string_view text(data, size_t(size));

    wait.cancelToken().reset();
    wait.showText(QStringLiteral(" Loading "));
    wait.setLine(QString());
    wait.setCancel(true);
    EventPump pump;
    const Coastline coast = ParseCoastline(text, [&](qint64 done) {
        if (pump.step()) {
            wait.setLine(QStringLiteral(" Read %1 %").arg(size > 0 ? done * 100 / size : 100));
            pump.now();
        }
        return !wait.cancelToken().requested();
    });
    wait.cancelToken().reset();
    wait.close();
    return coast;
}

QString CoastlineProblem(const Coastline &coast, const QString &path)
{
    if (coast.points > 0 || coast.cancelled)
        return {};
    const QString name = QFileInfo(path).fileName();
    if (!coast.headed && coast.skipped == 0)
        return QStringLiteral("The coastline file %1 is empty: it holds no title line, no count and no points.")
            .arg(name);
    const QString layout = QStringLiteral("A point line holds four characters, the latitude, a + or -, and the "
                                          "longitude, in degrees: \"    27.55830-082.12345\".");
    if (coast.skipped > 0)
        return QStringLiteral("The coastline file %1 holds no point that can be read: none of its %2 point lines is "
                              "one.")
                   .arg(name)
                   .arg(coast.skipped) +
               kLineBreak + layout;
    if (coast.entries() == 0)
        return QStringLiteral("The coastline file %1 holds no point lines after its title line and count.").arg(name) +
               kLineBreak + layout;
    return QStringLiteral("The coastline file %1 holds no points: after its title line and count it has only empty "
                          "lines.")
               .arg(name) +
           kLineBreak + layout;
}

QString CoastlineNotice(const Coastline &coast)
{
    QStringList lines;
    if (coast.entries() != coast.announced)
        lines << QStringLiteral("The coastline file announces %1 points and holds %2;")
                     .arg(coast.announced)
                     .arg(coast.entries())
              << QStringLiteral("the %1 points it holds were loaded.").arg(coast.entries());
    if (coast.skipped > 0)
        lines << (coast.skipped == 1
                      ? QStringLiteral("1 line could not be read and was skipped.")
                      : QStringLiteral("%1 lines could not be read and were skipped.").arg(coast.skipped));
    return lines.join(kLineBreak);
}

} // namespace kelpo::plot

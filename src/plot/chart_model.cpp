#include "plot/chart_model.h"

#include "geo/position.h"
#include "platform/number_text.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace kelpo::plot {

namespace {

// Chart arithmetic in floating point leaves 29.999999999 where 30 is meant;
// positions are kept to a millionth of a minute (about 2 mm).
double tidy(double minutes) { return std::round(minutes * 1e6) / 1e6; }

// Pan and zoom keep the centre to a thousandth of a minute, so the status
// line shows a readable centre.
double toThousandths(double value) { return std::round(value * 1000) / 1000; }

QString minutesText(double minutes)
{
    if (minutes == 0)
        return QStringLiteral("00");
    if (minutes < 10)
        return QStringLiteral(" 0") + NumberText(minutes);
    return SignedNumberText(minutes);
}

} // namespace

double ArcMinutes(double ddmm)
{
    if (ddmm < 0)
        return -ArcMinutes(-ddmm);
    return geo::TotalMinutes(ddmm);
}

double PositionFromArcMinutes(double minutes)
{
    if (minutes < 0)
        return -PositionFromArcMinutes(-minutes);
    const double degrees = std::floor(tidy(minutes) / 60);
    return degrees * 100 + tidy(minutes - degrees * 60);
}

ChartSite::ChartSite(double lonValue, double latValue, qint64 siteId, QString siteTag)
    : lon(lonValue), lat(latValue), id(siteId), tag(std::move(siteTag)), lonMinutes(ArcMinutes(lonValue)),
      latMinutes(ArcMinutes(latValue))
{
}

std::optional<Centre> OpeningCentre(const std::vector<ChartSite> &sites)
{
    if (sites.empty())
        return std::nullopt;
    if (sites.size() == 1)
        return Centre{geo::RoundHalfEven(sites.front().lon), geo::RoundHalfEven(sites.front().lat)};
    // The smallest values start at 0 and take the first value met while still 0.
    double minLon = 0, maxLon = 0, minLat = 0, maxLat = 0;
    for (const ChartSite &s : sites) {
        minLon = (minLon == 0 || s.lon < minLon) ? s.lon : minLon;
        minLat = (minLat == 0 || s.lat < minLat) ? s.lat : minLat;
        maxLon = std::max(maxLon, s.lon);
        maxLat = std::max(maxLat, s.lat);
    }
    auto middle = [](double low, double high, double limit, double replacement) {
        double c = std::trunc(geo::RoundHalfEven(low + high) / 2);
        if (std::fmod(std::fabs(c), 100) > 59)
            c = (std::trunc(c / 100) + (c < 0 ? -1 : 1)) * 100;
        if (c > limit)
            c = replacement;
        return c;
    };
    return Centre{middle(minLon, maxLon, 18000, 8200), middle(minLat, maxLat, 9000, 2800)};
}

QPointF ChartModel::toChart(double lonMinutes, double latMinutes) const
{
    return {width / 2 + (centreLonMinutes() - lonMinutes), height / 2 + (centreLatMinutes() - latMinutes)};
}

QPointF ChartModel::minutesAt(QPointF p) const
{
    return {centreLonMinutes() + width / 2 - p.x(), centreLatMinutes() + height / 2 - p.y()};
}

bool ChartModel::inView(QPointF p) const { return p.x() > 0 && p.x() < width && p.y() > 0 && p.y() < height; }

QPointF ChartModel::toPixels(QPointF p, QSizeF surface) const
{
    return {p.x() * surface.width() / width, p.y() * surface.height() / height};
}

QPointF ChartModel::toChartFromPixels(QPointF pixel, QSizeF surface) const
{
    return {pixel.x() * width / surface.width(), pixel.y() * height / surface.height()};
}

std::vector<int> ChartModel::drawnSites() const
{
    std::vector<int> drawn;
    double lastLon = 0, lastLat = 0;
    bool any = false;
    for (int i = 0; i < int(sites.size()); ++i) {
        const ChartSite &s = sites[size_t(i)];
        if (!inView(toChart(s.lonMinutes, s.latMinutes)))
            continue;
        const double lon = geo::RoundHalfEven(s.lon), lat = geo::RoundHalfEven(s.lat);
        if (any && lon == lastLon && lat == lastLat)
            continue;
        drawn.push_back(i);
        lastLon = lon;
        lastLat = lat;
        any = true;
    }
    return drawn;
}

QString ChartModel::label(const ChartSite &s) const
{
    if (labelMode == LabelMode::Number)
        return SignedNumberText(double(s.id));
    return SignedNumberText(geo::RoundHalfEven(s.lat)) + QLatin1Char('-') + SignedNumberText(geo::RoundHalfEven(s.lon));
}

std::vector<double> ChartModel::ringRadii(bool surfaceWider) const
{
    std::vector<double> radii;
    const double extent = surfaceWider ? width : height;
    if (!(rangeIncrement > 0))
        return radii;
    for (long k = 0;; ++k) {
        const double r = double(k) * rangeIncrement;
        if (r > extent)
            break;
        radii.push_back(r);
    }
    return radii;
}

std::array<QLineF, 4> ChartModel::diagonals() const
{
    const QPointF c(width / 2, height / 2);
    return {QLineF(c, QPointF(0, 0)), QLineF(c, QPointF(width, 0)), QLineF(c, QPointF(width, height)),
            QLineF(c, QPointF(0, height))};
}

std::vector<GridLine> ChartModel::gridLines() const
{
    std::vector<GridLine> lines;
    auto label = [](double minutes) {
        const double degrees = std::floor(minutes / 60);
        const double m = tidy(minutes - degrees * 60);
        return NumberText(degrees) + QLatin1Char(' ') + (m == 0 ? QStringLiteral("00") : SignedNumberText(m));
    };
    // Longitudes in view run from the right edge (lonc - W/2) to the left (lonc + W/2).
    const double lonLow = centreLonMinutes() - width / 2, lonHigh = centreLonMinutes() + width / 2;
    for (double m = std::floor(lonLow / 10) * 10; m <= lonHigh; m += 10) {
        const double x = toChart(m, 0).x();
        if (x > 0 && x < width)
            lines.push_back({true, x, label(m)});
    }
    const double latLow = centreLatMinutes() - height / 2, latHigh = centreLatMinutes() + height / 2;
    for (double m = std::floor(latLow / 10) * 10; m <= latHigh; m += 10) {
        const double y = toChart(0, m).y();
        if (y > 0 && y < height)
            lines.push_back({false, y, label(m)});
    }
    return lines;
}

QString EdgeText(double minutes)
{
    minutes = tidy(minutes);
    const double degrees = std::floor(minutes / 60);
    return SignedNumberText(degrees) + minutesText(tidy(minutes - degrees * 60));
}

EdgeTexts ChartModel::edgeTexts() const
{
    const double dx = geo::RoundHalfEven(width / 2) + 1;
    const double dy = geo::RoundHalfEven(height / 2) + 1;
    return {EdgeText(centreLonMinutes() + dx), EdgeText(centreLonMinutes() - dx), EdgeText(centreLatMinutes() + dy),
            EdgeText(centreLatMinutes() - dy)};
}

QString ChartModel::statusText() const
{
    const EdgeTexts e = edgeTexts();
    return QStringLiteral("L=%1, R=%2, T=%3, B=%4, Center=%5-%6, Increments=%7")
        .arg(e.left, e.right, e.top, e.bottom, NumberText(centre.lon), NumberText(centre.lat),
             SignedNumberText(rangeIncrement));
}

void ChartModel::zoomIn()
{
    width /= kZoomFactor;
    height /= kZoomFactor;
}

void ChartModel::zoomOut()
{
    width *= kZoomFactor;
    height *= kZoomFactor;
}

void ChartModel::setCentreMinutes(double lonMinutes, double latMinutes)
{
    centre.lon = toThousandths(PositionFromArcMinutes(lonMinutes));
    centre.lat = toThousandths(PositionFromArcMinutes(latMinutes));
}

void ChartModel::zoomAbout(QPointF pixel, QSizeF surface, double factor)
{
    if (surface.isEmpty() || !(factor > 0))
        return;
    const QPointF fixed = minutesAt(toChartFromPixels(pixel, surface));
    width /= factor;
    height /= factor;
    const QPointF at = toChartFromPixels(pixel, surface);
    setCentreMinutes(fixed.x() - width / 2 + at.x(), fixed.y() - height / 2 + at.y());
}

void ChartModel::panByPixels(QPointF delta, QSizeF surface)
{
    if (surface.isEmpty())
        return;
    const QPointF d = toChartFromPixels(delta, surface);
    // Dragging to the right brings the west (larger longitudes) into view.
    setCentreMinutes(centreLonMinutes() + d.x(), centreLatMinutes() + d.y());
}

std::optional<int> ChartModel::siteAt(QPointF pixel, QSizeF surface, double tolerancePixels) const
{
    std::optional<int> best;
    double bestDistance = tolerancePixels * tolerancePixels;
    for (int i : drawnSites()) {
        const ChartSite &s = sites[size_t(i)];
        const QPointF d = toPixels(toChart(s.lonMinutes, s.latMinutes), surface) - pixel;
        const double distance = QPointF::dotProduct(d, d);
        if (distance <= bestDistance) {
            bestDistance = distance;
            best = i;
        }
    }
    return best;
}

bool ChartModel::onCentre(QPointF pixel, QSizeF surface, double tolerancePixels) const
{
    const QPointF d = toPixels(QPointF(width / 2, height / 2), surface) - pixel;
    return std::fabs(d.x()) <= tolerancePixels && std::fabs(d.y()) <= tolerancePixels;
}

} // namespace kelpo::plot

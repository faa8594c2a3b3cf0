#include "plot/chart_model.h"

#include "plot/mercator.h"

#include "geo/position.h"
#include "platform/number_text.h"

#include <GeographicLib/Geodesic.hpp>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

namespace kelpo::plot {

namespace {

constexpr double kMetresPerMile = 1852.0;
constexpr double kRadiansPerMinute = std::numbers::pi / 10800;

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
      latMinutes(ArcMinutes(latValue)), mercator(IsometricLatitude(latMinutes))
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

double ChartModel::unitsPerIsometric() const
{
    // The radius of the centre's parallel, in miles: a radian of longitude
    // (and of isometric latitude) is that long on the chart.
    const double phi = centreLatMinutes() * kRadiansPerMinute;
    const double s = std::sin(phi);
    const double e2 = kEccentricity * kEccentricity;
    return kEquatorRadius * std::cos(phi) / std::sqrt(1 - e2 * s * s) / kMetresPerMile;
}

double ChartModel::unitsPerLonMinute() const { return unitsPerIsometric() * kRadiansPerMinute; }

QPointF ChartModel::toChart(double lonMinutes, double latMinutes) const
{
    return toChartIsometric(lonMinutes, IsometricLatitude(latMinutes));
}

QPointF ChartModel::toChartIsometric(double lonMinutes, double isometric) const
{
    const double k = unitsPerIsometric();
    return {width / 2 + (centreLonMinutes() - lonMinutes) * k * kRadiansPerMinute,
            height / 2 + (IsometricLatitude(centreLatMinutes()) - isometric) * k};
}

QPointF ChartModel::minutesAt(QPointF p) const
{
    const double k = unitsPerIsometric();
    return {centreLonMinutes() + (width / 2 - p.x()) / (k * kRadiansPerMinute),
            LatitudeFromIsometric(IsometricLatitude(centreLatMinutes()) + (height / 2 - p.y()) / k)};
}

bool ChartModel::inView(QPointF p) const { return p.x() > 0 && p.x() < width && p.y() > 0 && p.y() < height; }

void ChartModel::fitTo(QSizeF surface)
{
    if (surface.isEmpty())
        return;
    const double span = std::max(width, height);
    if (surface.width() >= surface.height()) {
        width = span;
        height = span * surface.height() / surface.width();
    } else {
        height = span;
        width = span * surface.width() / surface.height();
    }
}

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
    // The projection's constants once for all the sites.
    const double k = unitsPerIsometric(), kx = k * kRadiansPerMinute;
    const double x0 = width / 2 + centreLonMinutes() * kx, y0 = height / 2 + IsometricLatitude(centreLatMinutes()) * k;
    for (int i = 0; i < int(sites.size()); ++i) {
        const ChartSite &s = sites[size_t(i)];
        if (!inView(QPointF(x0 - s.lonMinutes * kx, y0 - s.mercator * k)))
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

double ChartModel::ringSpacing() const
{
    if (rangeIncrement > 0)
        return rangeIncrement;
    const double wanted = std::max(width, height) / kRingsAcross;
    double step = 0.1;
    for (int i = 0; step < wanted && i < 60; ++i)
        step *= (i % 3 == 1) ? 2.5 : 2; // 0.1, 0.2, 0.5, 1, 2, 5, 10 ...
    return tidy(step);
}

std::vector<double> ChartModel::ringRadii() const
{
    std::vector<double> radii;
    const double step = ringSpacing();
    if (!(step > 0))
        return radii;
    const double reach = std::hypot(width / 2, height / 2);
    for (long k = 1; double(k) * step <= reach && k < 100000; ++k)
        radii.push_back(double(k) * step);
    return radii;
}

const std::vector<QPointF> &ChartModel::ringOutline(double radius) const
{
    // The outline relative to the centre depends on its latitude alone.
    const double latitude = centreLatMinutes();
    if (ringCache_.latitude != latitude) {
        ringCache_.latitude = latitude;
        ringCache_.rings.clear();
    }
    for (const auto &[r, outline] : ringCache_.rings)
        if (r == radius)
            return outline;
    // A view can ask for many rings while the centre stays: keep a few hundred.
    if (ringCache_.rings.size() > 400)
        ringCache_.rings.clear();
    const GeographicLib::Geodesic &earth = GeographicLib::Geodesic::WGS84();
    const double lat = latitude / 60;
    const double k = unitsPerIsometric();
    const double centreIsometric = IsometricLatitude(latitude);
    std::vector<QPointF> outline;
    outline.reserve(121);
    for (int i = 0; i <= 120; ++i) {
        double lat2 = 0, lon2 = 0;
        earth.Direct(lat, 0, i * 3.0, radius * kMetresPerMile, lat2, lon2);
        // East-positive degrees from the centre's meridian: east is to the right.
        outline.emplace_back(lon2 * 60 * kRadiansPerMinute * k, (centreIsometric - IsometricLatitude(lat2 * 60)) * k);
    }
    ringCache_.rings.emplace_back(radius, std::move(outline));
    return ringCache_.rings.back().second;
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
    // Longitudes in view run from the right edge to the left.
    const double lonLow = rightMinutes(), lonHigh = leftMinutes();
    for (double m = std::floor(lonLow / 10) * 10; m <= lonHigh; m += 10) {
        const double x = toChart(m, centreLatMinutes()).x();
        if (x > 0 && x < width)
            lines.push_back({true, x, label(m)});
    }
    const double latLow = bottomMinutes(), latHigh = topMinutes();
    for (double m = std::floor(latLow / 10) * 10; m <= latHigh; m += 10) {
        const double y = toChart(centreLonMinutes(), m).y();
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
    const double lonc = centreLonMinutes(), latc = centreLatMinutes();
    const double dx = geo::RoundHalfEven(leftMinutes() - lonc) + 1;
    const double up = geo::RoundHalfEven(topMinutes() - latc) + 1;
    const double down = geo::RoundHalfEven(latc - bottomMinutes()) + 1;
    return {EdgeText(lonc + dx), EdgeText(lonc - dx), EdgeText(latc + up), EdgeText(latc - down)};
}

QString ChartModel::statusText() const
{
    const EdgeTexts e = edgeTexts();
    return QStringLiteral("L=%1, R=%2, T=%3, B=%4, Center=%5-%6, Increments=%7")
        .arg(e.left, e.right, e.top, e.bottom, NumberText(centre.lon), NumberText(centre.lat),
             SignedNumberText(ringSpacing()));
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

void ChartModel::placeAt(QPointF minutes, QPointF chartPoint)
{
    // The scale follows the centre's latitude: a few steps settle it.
    for (int i = 0; i < 4; ++i) {
        const double k = unitsPerIsometric();
        const double lon = minutes.x() - (width / 2 - chartPoint.x()) / (k * kRadiansPerMinute);
        const double lat = LatitudeFromIsometric(IsometricLatitude(minutes.y()) - (height / 2 - chartPoint.y()) / k);
        setCentreMinutes(lon, lat);
    }
}

void ChartModel::zoomAbout(QPointF pixel, QSizeF surface, double factor)
{
    if (surface.isEmpty() || !(factor > 0))
        return;
    const QPointF fixed = minutesAt(toChartFromPixels(pixel, surface));
    width /= factor;
    height /= factor;
    placeAt(fixed, toChartFromPixels(pixel, surface));
}

void ChartModel::panByPixels(QPointF delta, QSizeF surface, std::optional<QPointF> from)
{
    if (surface.isEmpty())
        return;
    // What was under the pointer comes to lie under it again after the move:
    // dragging to the right brings the west (larger longitudes) into view.
    const QPointF start = from ? toChartFromPixels(*from, surface) : QPointF(width / 2, height / 2);
    placeAt(minutesAt(start), start + toChartFromPixels(delta, surface));
}

std::optional<int> ChartModel::siteAt(QPointF pixel, QSizeF surface, double tolerancePixels) const
{
    std::optional<int> best;
    double bestDistance = tolerancePixels * tolerancePixels;
    for (int i : drawnSites()) {
        const ChartSite &s = sites[size_t(i)];
        const QPointF d = toPixels(toChartIsometric(s.lonMinutes, s.mercator), surface) - pixel;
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

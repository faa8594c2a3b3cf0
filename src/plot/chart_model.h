#pragma once

#include <QLineF>
#include <QPointF>
#include <QSizeF>
#include <QString>

#include <array>
#include <optional>
#include <vector>

namespace kelpo::plot {

// The chart of the plotting tool without a screen: the view (centre, extents,
// what is shown), where a position lands, which sites are drawn, the rings,
// grid and edge texts, and which site a click hits. One unit of the chart is
// one minute of arc on both axes; longitudes count west-positive, so a larger
// longitude lies further left.

// A position value ddmm.mmm in minutes of arc: the digits before the last two
// of its whole part are degrees, the rest minutes with the fraction carried:
// 2620.5 gives 1580.5, 2659.7 gives 1619.7. A negative value gives the
// negative of its magnitude's minutes.
double ArcMinutes(double ddmm);
// Minutes of arc back to a position value: 1580.5 gives 2620.5.
double PositionFromArcMinutes(double minutes);

// One site on the chart: its position values as the Book holds them and the
// text its marker shows when clicked.
struct ChartSite {
    ChartSite() = default;
    ChartSite(double lonValue, double latValue, qint64 siteId, QString siteTag = {});
    double lon = 0; // position value, west-positive
    double lat = 0;
    qint64 id = 0;
    QString tag;
    double lonMinutes = 0; // the same in minutes of arc, computed once
    double latMinutes = 0;
};

// The centre the tool opens on, as whole position values (ddmm): half the sum
// of the smallest and largest longitude and latitude, a minutes part over 59
// moved on to the next whole degree (8183 gives 8200), a longitude over 18000
// replaced by 8200 and a latitude over 9000 by 2800; one site gives its own
// position rounded to whole minutes. Empty when there is no site.
struct Centre {
    double lon = 0;
    double lat = 0;
};
std::optional<Centre> OpeningCentre(const std::vector<ChartSite> &sites);

enum class LabelMode { Position, Number };

// The texts of the view's edges as ddmm with the degrees and the minutes
// apart (" 28 03"): read with their blanks ignored each gives the edge.
struct EdgeTexts {
    QString left, right, top, bottom;
};

struct GridLine {
    bool vertical = false; // a line of longitude (top to bottom) or of latitude
    double at = 0;         // its x (vertical) or y on the chart, in units
    QString label;         // "81 00", "81  10"
};

class ChartModel {
  public:
    static constexpr double kDefaultExtent = 183.6;
    static constexpr double kZoomFactor = 1.3;

    std::vector<ChartSite> sites;
    Centre centre;                  // position values; a typed fraction is carried through
    double width = kDefaultExtent;  // W: the view's extent in minutes
    double height = kDefaultExtent; // H
    double rangeIncrement = 1;      // ring spacing in minutes (nautical miles)
    bool rings = true;
    bool grid = true;
    LabelMode labelMode = LabelMode::Position;

    double centreLonMinutes() const { return ArcMinutes(centre.lon); }
    double centreLatMinutes() const { return ArcMinutes(centre.lat); }

    // Where a position in minutes lands on the chart: x = W/2 + (lonc - lon),
    // y = H/2 + (latc - lat).
    QPointF toChart(double lonMinutes, double latMinutes) const;
    // The position in minutes (lon, lat) at a point of the chart.
    QPointF minutesAt(QPointF chartPoint) const;
    // Inside the view, edges excluded: 0 < x < W and 0 < y < H.
    bool inView(QPointF chartPoint) const;

    // The same for a surface of the given size in pixels, which shows the
    // whole view stretched to it.
    QPointF toPixels(QPointF chartPoint, QSizeF surface) const;
    QPointF toChartFromPixels(QPointF pixel, QSizeF surface) const;

    // The sites drawn, as indexes into sites in table order: those inside the
    // view, less a site whose position rounded to whole minutes equals that of
    // the site drawn just before it.
    std::vector<int> drawnSites() const;
    // The site label: the latitude and longitude rounded to whole minutes,
    // " 2620- 8157", or the site number.
    QString label(const ChartSite &site) const;

    // The ring radii: 0, the increment, twice it ... up to the view's extent
    // along the longer side of the surface (W when it is wider than tall).
    std::vector<double> ringRadii(bool surfaceWider) const;
    // The grid: first the four lines from the centre to the corners, then
    // the lines of every whole 10 minutes of longitude and latitude in view.
    std::array<QLineF, 4> diagonals() const;
    std::vector<GridLine> gridLines() const;
    // The centre mark's radius in units: 0.0125 below a view height of 5, else 0.25.
    double centreMarkRadius() const { return height < 5 ? 0.0125 : 0.25; }

    // L and R: the centre longitude plus and minus half of W rounded plus one
    // minute; T and B the centre latitude plus and minus half of H rounded
    // plus one minute; minutes carried into degrees at 60.
    EdgeTexts edgeTexts() const;
    // The tool bar's status line: "L=..., R=..., T=..., B=..., Center=8200-2630, Increments= 1".
    QString statusText() const;

    // Zoom In and Zoom Out: W and H divided or multiplied by 1.3.
    void zoomIn();
    void zoomOut();
    // Zooms by factor (over 1 zooms in) keeping the position under a pixel of
    // the surface where it is (the mouse wheel).
    void zoomAbout(QPointF pixel, QSizeF surface, double factor);
    // Moves the view by a drag of the given pixels: the chart follows the pointer.
    void panByPixels(QPointF delta, QSizeF surface);

    // The drawn site whose position lies nearest to the pixel, within the
    // given distance in pixels; empty when none does.
    std::optional<int> siteAt(QPointF pixel, QSizeF surface, double tolerancePixels) const;
    // The pointer is on the centre mark.
    bool onCentre(QPointF pixel, QSizeF surface, double tolerancePixels) const;

  private:
    void setCentreMinutes(double lonMinutes, double latMinutes);
};

// An edge or centre position value in minutes of arc as the edge texts write
// it: " 28 03", " 81  10", " 28 03.5".
QString EdgeText(double minutes);

} // namespace kelpo::plot

#pragma once

#include "plot/mercator.h"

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
// grid and edge texts, and which site a click hits.
//
// The chart is a Mercator projection of the WGS84 ellipsoid, true to scale at
// the latitude of the view's centre: one unit of the chart is one nautical
// mile there in every direction, so a ring of ten miles is round and ten
// miles across. Positions come in minutes of arc; longitudes count
// west-positive, so a larger longitude lies further left.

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
    double mercator = 0; // the isometric latitude of latMinutes, computed once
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
    // Without a spacing of the user's, the rings are this many to the view's longer side.
    static constexpr double kRingsAcross = 20;

    std::vector<ChartSite> sites;
    Centre centre;                  // position values; a typed fraction is carried through
    double width = kDefaultExtent;  // W: the view's extent across, in nautical miles
    double height = kDefaultExtent; // H: and down
    double rangeIncrement = 0;      // ring spacing the user set, in nautical miles; 0: chosen from the view
    bool rings = true;
    bool grid = true;
    LabelMode labelMode = LabelMode::Position;

    double centreLonMinutes() const { return ArcMinutes(centre.lon); }
    double centreLatMinutes() const { return ArcMinutes(centre.lat); }

    // The projection: chart units (nautical miles) per minute of longitude,
    // and per radian of isometric latitude; the same at the centre's
    // latitude, where one minute of latitude is about one unit.
    double unitsPerLonMinute() const;
    double unitsPerIsometric() const;

    // Where a position in minutes lands on the chart: the centre at (W/2,
    // H/2), x growing east, y growing south.
    QPointF toChart(double lonMinutes, double latMinutes) const;
    // The same with the latitude's isometric latitude already known.
    QPointF toChartIsometric(double lonMinutes, double isometric) const;
    // The position in minutes (lon, lat) at a point of the chart.
    QPointF minutesAt(QPointF chartPoint) const;
    // Inside the view, edges excluded: 0 < x < W and 0 < y < H.
    bool inView(QPointF chartPoint) const;

    // The view takes the proportions of a surface (the window, a page, an
    // image), its longer side keeping the longer of the extents, so that the
    // chart is drawn without stretching.
    void fitTo(QSizeF surface);

    // The same for a surface of the given size in pixels, which shows the
    // whole view.
    QPointF toPixels(QPointF chartPoint, QSizeF surface) const;
    QPointF toChartFromPixels(QPointF pixel, QSizeF surface) const;

    // The sites drawn, as indexes into sites in table order: those inside the
    // view, less a site whose position rounded to whole minutes equals that of
    // the site drawn just before it.
    std::vector<int> drawnSites() const;
    // The site label: the latitude and longitude rounded to whole minutes,
    // " 2620- 8157", or the site number.
    QString label(const ChartSite &site) const;

    // The ring spacing in nautical miles: the user's, or else the first of
    // 1, 2, 5, 10, 20, 50 ... (0.5, 0.2, 0.1 below a mile) that puts at most
    // kRingsAcross rings across the view's longer side.
    double ringSpacing() const;
    // The ring radii: the spacing, twice it ... up to the view's farthest corner.
    std::vector<double> ringRadii() const;
    // A ring as the chart draws it: the points at the given distance (nautical
    // miles along the ellipsoid's geodesics) from the centre, every 3
    // degrees of bearing from north, as chart offsets from the centre.
    const std::vector<QPointF> &ringOutline(double radius) const;

    // The grid: first the four lines from the centre to the corners, then
    // the lines of every whole 10 minutes of longitude and latitude in view.
    std::array<QLineF, 4> diagonals() const;
    std::vector<GridLine> gridLines() const;
    // The centre mark's radius in units: 0.0125 below a view height of 5, else 0.25.
    double centreMarkRadius() const { return height < 5 ? 0.0125 : 0.25; }

    // The minutes of the view's edges: longitudes left and right, latitudes top and bottom.
    double leftMinutes() const { return minutesAt(QPointF(0, height / 2)).x(); }
    double rightMinutes() const { return minutesAt(QPointF(width, height / 2)).x(); }
    double topMinutes() const { return minutesAt(QPointF(width / 2, 0)).y(); }
    double bottomMinutes() const { return minutesAt(QPointF(width / 2, height)).y(); }

    // L and R: the centre longitude plus and minus the view's half width in
    // minutes of longitude, rounded, plus one; T and B the same for the
    // latitudes of the top and bottom edges; minutes carried into degrees at 60.
    EdgeTexts edgeTexts() const;
    // The tool bar's status line: "L=..., R=..., T=..., B=..., Center=8200-2630, Increments= 10".
    QString statusText() const;

    // Zoom In and Zoom Out: W and H divided or multiplied by 1.3.
    void zoomIn();
    void zoomOut();
    // Zooms by factor (over 1 zooms in) keeping the position under a pixel of
    // the surface where it is (the mouse wheel).
    void zoomAbout(QPointF pixel, QSizeF surface, double factor);
    // Moves the view by a drag of the given pixels: the chart follows the
    // pointer, which was at `from` (the centre when not given).
    void panByPixels(QPointF delta, QSizeF surface, std::optional<QPointF> from = std::nullopt);

    // The drawn site whose position lies nearest to the pixel, within the
    // given distance in pixels; empty when none does.
    std::optional<int> siteAt(QPointF pixel, QSizeF surface, double tolerancePixels) const;
    // The pointer is on the centre mark.
    bool onCentre(QPointF pixel, QSizeF surface, double tolerancePixels) const;

  private:
    void setCentreMinutes(double lonMinutes, double latMinutes);
    // Moves the centre so that the position (minutes) lands on the chart point.
    void placeAt(QPointF minutes, QPointF chartPoint);

    // The ring outlines of one centre latitude, by radius.
    struct RingCache {
        double latitude = -1;
        std::vector<std::pair<double, std::vector<QPointF>>> rings;
    };
    mutable RingCache ringCache_;
};

// An edge or centre position value in minutes of arc as the edge texts write
// it: " 28 03", " 81  10", " 28 03.5".
QString EdgeText(double minutes);

} // namespace kelpo::plot

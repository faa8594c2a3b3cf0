#pragma once

#include "plot/chart_model.h"
#include "plot/coastline.h"

#include <QFontMetricsF>
#include <QRectF>
#include <QStringList>

#include <vector>

class QPainter;

namespace kelpo::plot {

// The one drawing of the chart, on any painter (the tool's surface, an
// image, a printer, a PDF): white paper, the coastline in blue, the grey
// range rings, the black grid with its labels, the centre mark, then the
// sites' red marks and labels on top. The whole view is stretched to the
// target rectangle, in the painter's device coordinates, and nothing is
// drawn outside it. Line widths and letters are sized for the device's
// resolution, so a printout looks like the screen.
void PaintChart(QPainter &painter, const QRectF &target, const ChartModel &model, const Coastline *coast);

// A grid line's label where the chart draws it: its text from the baseline
// point, inside its rectangle.
struct GridLabel {
    QString text;
    QPointF baseline;
    QRectF rect;
};
// Where the grid's labels go on the target for letters of the given metrics:
// each longitude's at the top right of its line, each latitude's at the left
// above its line, or below it where that place is outside the chart, moved
// along the line past labels in its way (a latitude line close to the top
// meets the longitudes' labels there). A label that finds no free place inside
// the target is left out, so that none overlap.
std::vector<GridLabel> PlaceGridLabels(const ChartModel &model, const QRectF &target, const QFontMetricsF &metrics,
                                       double scale);

// The chart colours, for the pictures' tests.
inline constexpr unsigned kCoastColour = 0xff0000ff; // blue
inline constexpr unsigned kSiteColour = 0xffff0000;  // red

// The two lines printed under the chart: "Top Latitude = 28 03, Bottom
// Latitude = ..." and "Center=8200-2630, Increments= 1".
QStringList ChartPageLines(const ChartModel &model);

// A printed chart page on a page of the given rectangle (device coordinates):
// the chart at the top across the full width, or the height of the page less
// a line of text when that would be taller, proportions kept (one minute the
// same length both ways); then the two lines in 10 point letters at the left,
// ending at 95 % of the page height.
void PaintChartPage(QPainter &painter, const QRectF &page, const ChartModel &model, const Coastline *coast);

} // namespace kelpo::plot

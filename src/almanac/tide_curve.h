#pragma once

#include "almanac/almanac_day.h"

#include <QFont>
#include <QRectF>

class QPainter;

namespace kelpo::almanac {

// Draws a day into a rectangle, on the screen, a printer or a PDF alike: the
// tide curve of the station (heights in feet or metres) with its high and
// low waters, the night shaded from sunset to sunrise, the solunar periods
// as bars along the foot and the hours of the local day along the bottom (a
// day the clocks change has 23 or 25 of them). Without a tide the sun, the
// moon and the periods are drawn alone.
void PaintTideDay(QPainter &painter, const QRectF &rect, const AlmanacDay &day, bool metres, const QFont &font);

} // namespace kelpo::almanac

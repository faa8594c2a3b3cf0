#pragma once

#include "plot/gshhg.h"

#include <QByteArray>
#include <QString>

#include <vector>

namespace kelpo::plot {

// A coastline outline file (.cst) as the plot tool's Load Coastline reads it:
// line 1 a title, line 2 the number of entries that follow, then one point per
// line (four blank characters, the latitude, a minus sign and the longitude,
// both in decimal degrees with five decimals, the longitude west-positive and
// three digits before the point: "    24.54612-081.80012"), and one empty line
// between separate pieces of the outline. Lines end in CR LF. The count on
// line 2 counts the empty lines too, as each one takes an entry when read.
// Consecutive points that come out as the same text are written once; a piece
// left with fewer than two points is left out.
QByteArray CoastlineText(const QString &title, const std::vector<ShorelinePiece> &pieces);

// The number of entries (point lines and the empty lines between pieces) of
// CoastlineText for these pieces.
long long CoastlineEntryCount(const std::vector<ShorelinePiece> &pieces);

// Writes CoastlineText to path whole or not at all: an existing file is
// replaced only once the new one is complete. Returns "" when written, else
// why not.
QString WriteCoastlineFile(const QString &path, const QString &title, const std::vector<ShorelinePiece> &pieces);

} // namespace kelpo::plot

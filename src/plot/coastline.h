#pragma once

#include <QString>

#include <functional>
#include <string_view>
#include <vector>

namespace kelpo {
class Wait;
}

namespace kelpo::plot {

// A coastline outline file (.cst): line 1 any text, line 2 the number of
// points it announces, then one point per line: four characters ignored, the
// latitude, a "+" (or, on a line without one, a "-"), the longitude, both in
// decimal degrees as magnitudes (longitudes west-positive). An empty line
// breaks the outline into separate pieces.
//
// The points are kept in minutes of arc, converted exactly (27.55830 degrees
// are 1653.498 minutes), in two flat arrays; a break is NaN in both.
struct Coastline {
    std::vector<double> lon; // minutes of arc, west-positive
    std::vector<double> lat;
    // The isometric latitude of each point (NaN at a break), as the chart
    // plots it; a coastline made by hand may leave it empty.
    std::vector<double> mercator;
    qint64 announced = 0; // the count on line 2: a hint, never a limit
    qint64 skipped = 0;   // point lines that could not be read
    qint64 points = 0;    // points read (entries that are no break)
    bool headed = false;  // the title line and the count were there
    bool cancelled = false;

    // Entries read: points and breaks, as the count on line 2 counts them.
    qint64 entries() const { return qint64(lon.size()); }
    bool isBreak(size_t i) const { return lon[i] != lon[i]; }
};

// Reads one point line (line ending removed). False for a line of fewer than
// five characters, one whose text after the first four has neither sign, or
// one whose two parts are not plain decimal numbers of at most 360 degrees.
bool ParseCoastPoint(std::string_view line, double &latMinutes, double &lonMinutes);

// Reads a whole file's text; lines may end in CR LF, LF or a CR alone. progress, when given, is called every few
// thousand lines with the number of bytes read so far and returns false to
// cancel (the result is then marked cancelled).
Coastline ParseCoastline(std::string_view text, const std::function<bool(qint64 bytesDone)> &progress = {});

// Reads a coastline file, showing " Loading " and the points read in the
// wait window, whose Cancel stops the reading (cancelled set). Throws
// kelpo::Error when the file cannot be opened or read.
Coastline ReadCoastlineFile(const QString &path, Wait &wait);

// Why a file read gave no coastline to draw (empty, no points, no point that
// can be read), naming the file; empty when it holds points.
QString CoastlineProblem(const Coastline &coast, const QString &path);

// What the user is told after a load: the points the file announced when it
// holds more or fewer, and how many lines were skipped; empty when the file
// was read as announced.
QString CoastlineNotice(const Coastline &coast);
inline const QString kCoastlineNoticeTitle = QStringLiteral("Coastline File");

} // namespace kelpo::plot

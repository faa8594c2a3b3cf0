#pragma once

#include <QString>
#include <QStringList>

#include <cstddef>
#include <functional>
#include <optional>
#include <vector>

namespace kelpo::plot {

// The GSHHG shorelines (Global Self-consistent, Hierarchical, High-resolution
// Geography) as Debian ships them: binned netCDF files, one per resolution, in
// /usr/share/gmt-gshhg (gmt-gshhg-low: crude, low and intermediate;
// gmt-gshhg-high: high; gmt-gshhg-full: full).
enum class ShorelineResolution { Crude, Low, Intermediate, High, Full };

// The letter of the resolution in the file names (c, l, i, h, f).
char ShorelineLetter(ShorelineResolution resolution);
// "crude", "low", "intermediate", "high", "full".
QString ShorelineResolutionName(ShorelineResolution resolution);
// The resolution a name gives (as ShorelineResolutionName writes it, any case).
std::optional<ShorelineResolution> ShorelineResolutionNamed(const QString &name);

// The folder the shoreline files are installed in.
QString DefaultShorelineFolder();
// The file of a resolution in a folder: binned_GSHHS_<letter>.nc.
QString ShorelineFile(const QString &folder, ShorelineResolution resolution);
// The resolutions whose files are in the folder, coarsest first.
std::vector<ShorelineResolution> InstalledShorelineResolutions(const QString &folder = DefaultShorelineFolder());
// The resolution a coastline is made at when none is asked for: high when it is
// installed, else the finest installed one below it (full only when it is the
// only one). Empty when none is installed.
std::optional<ShorelineResolution> DefaultShorelineResolution(const QString &folder = DefaultShorelineFolder());

// A box of the chart in decimal degrees: latitudes north-positive, longitudes
// west-positive as the system counts them (81.8 is 81°48' W).
struct ShorelineBox {
    double north = 0;
    double south = 0;
    double west = 0;
    double east = 0;
};

// A point of a shoreline in decimal degrees, longitude west-positive.
struct ShorelinePoint {
    double latitude = 0;
    double longitude = 0;
};

// One unbroken run of shoreline inside the box.
using ShorelinePiece = std::vector<ShorelinePoint>;

struct ShorelineExtract {
    std::vector<ShorelinePiece> pieces;
    bool cancelled = false;
    // Empty when the extraction worked; otherwise why not, in the user's terms.
    QString error;
    std::size_t pointCount() const;
};

// Called as the extraction goes through the bins of the box: bins done and
// bins in all. Returning false stops the extraction (Cancel).
using ShorelineProgress = std::function<bool(std::size_t done, std::size_t total)>;

// What is wrong with a box for a coastline file, or "" when it is fine: north
// above south, west of east by less than 180 degrees, latitudes 0 to 90 and
// longitudes 0 to 180 west (a coastline file keeps neither hemisphere sign).
QString ShorelineBoxProblem(const ShorelineBox &box);

// The shorelines between land and the sea (GSHHG level 1; lake shores are left
// out) that cross the box, clipped to its edges, from one binned GSHHG file.
// A shore that leaves the box and comes back gives two pieces. A file that
// cannot be read, or holds what a binned shoreline file cannot hold, gives an
// error and no pieces. The file is read in a child process: the HDF5 library
// that netCDF-4 files are read with can crash on a damaged file, and then only
// the child ends and the error says the file is damaged. Progress and Cancel
// work while the child reads.
ShorelineExtract ExtractShorelines(const QString &file, const ShorelineBox &box,
                                   const ShorelineProgress &progress = {});

// The same in this process: what the child runs. Every count and position of
// the file is checked before it is used, so only a fault inside the netCDF or
// HDF5 libraries can end the process.
ShorelineExtract ExtractShorelinesInProcess(const QString &file, const ShorelineBox &box,
                                            const ShorelineProgress &progress = {});

// The same in this process from a file already in memory (the fuzz target).
ShorelineExtract ExtractShorelinesFromMemory(const QByteArray &bytes, const ShorelineBox &box);

} // namespace kelpo::plot

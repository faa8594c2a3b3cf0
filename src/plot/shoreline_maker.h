#pragma once

#include "plot/gshhg.h"
#include "platform/context.h"

#include <QString>

#include <optional>
#include <vector>

namespace kelpo::plot {

// Making a coastline file from the shorelines, as the "Coastline from
// Shorelines" window and the plot tool offer it: the window's texts, their
// reading and the making itself with progress and Cancel in the wait window.

// A box edge in degrees and minutes as the Book writes positions ("2438.5",
// "24 38.5") as decimal degrees; nothing when the text is no such position.
// problem says why (its minutes reach 60, or it is not a number).
std::optional<double> EdgeDegrees(const QString &text, QString *problem = nullptr);
// Decimal degrees as the Book writes positions: 24.5 gives "2430", 81.675 "8140.5".
QString EdgePositionText(double degrees);

// Line 1 of a coastline file made from the shorelines: what it holds.
QString CoastlineTitle(ShorelineResolution resolution, const ShorelineBox &box);

// The texts of the window.
struct ShorelineForm {
    QString north;
    QString south;
    QString west;
    QString east;
    ShorelineResolution resolution = ShorelineResolution::High;
    QString output;
};

// What making a coastline needs.
struct ShorelineRequest {
    ShorelineBox box;
    ShorelineResolution resolution = ShorelineResolution::High;
    QString shorelineFile;
    QString output;
};

// The box the window starts from when no view is given: the sample Book's
// Regions, Florida and the Carolinas.
ShorelineBox DefaultCoastlineBox();
// The file the window offers to write: COAST.CST in the folder of KELPO.INI.
QString DefaultCoastlineFile();

// The window's texts for a box, the default resolution and file.
ShorelineForm FormForBox(const ShorelineBox &box, const QString &folder = DefaultShorelineFolder());

struct ReadForm {
    std::optional<ShorelineRequest> request;
    QString problem; // what to tell the user when there is no request
};
// Reads the window's texts: each edge a position, the box one a coastline file
// can hold, the resolution installed, a file named.
ReadForm ReadShorelineForm(const ShorelineForm &form, const QString &folder = DefaultShorelineFolder());

enum class CoastlineOutcome { Written, NoShore, Cancelled, Failed };

// Reads the shorelines of the box and writes the coastline file, showing the
// bins read in the wait window, whose Cancel stops it with nothing written.
// A failure or a box without shore is told through the prompt (titled
// "Coastline from Shorelines") and writes nothing.
CoastlineOutcome MakeCoastline(const Context &ctx, const ShorelineRequest &request);

inline const QString kShorelineTitle = QStringLiteral("Coastline from Shorelines");

} // namespace kelpo::plot

#pragma once

#include "platform/context.h"
#include "plot/chart_model.h"

#include <vector>

namespace kelpo::plot {

// The plotting tool's flows without its window: the sites of the tab, the
// centre it opens on, New Center, Set Increments and the choice of the
// coastline file. Questions and messages go through the prompt.

// The site table: the sites of the list (a tab's record set, in its order)
// that have a longitude, each with the text its marker shows when clicked:
// the name, "TD1= ... TD2= ... Depth= ..." and "Lat=... Lon=...".
std::vector<ChartSite> ReadChartSites(Database &db, const std::vector<qint64> &ids);

// Opening: the opening centre, then the questions "Enter Center Latitude:"
// and "Enter Center Longitude:" with it as the answers offered. False, after
// the "No Data to Plot" message, when there is no site with a longitude or an
// answer is empty or 0: the tool does not open.
bool OpenChart(Prompt &prompt, ChartModel &model);

// New Center: the two questions with the current centre offered; an answer
// of 0 or empty beeps and changes nothing further (a latitude already
// answered is kept). A fraction is kept as typed. True when anything changed.
bool AskNewCenter(Prompt &prompt, ChartModel &model);

// Set Increments: the ring spacing in nautical miles, asked the same way;
// "auto" (offered while the spacing follows the view) lets it follow the
// view again.
bool AskIncrements(Prompt &prompt, ChartModel &model);
inline const QString kAutomaticIncrement = QStringLiteral("auto");

// The coastline file: the ICoast setting when set, else the file the user
// picks ("Select a CST Coast/State Outline file."), remembered as ICoast;
// empty when the user cancels, which simply stops.
QString CoastlinePath(const Context &ctx);

// Options > Coastline Files: picks a file ("Set the CST Coast/State Outline
// file.") and remembers it as ICoast. The chosen path, or empty on Cancel.
QString ChooseCoastlineFile(const Context &ctx);

inline const QString kCoastlineFilter = QStringLiteral("Outline File (*.cst)|*.cst|All Files (*.*)|*.*");

} // namespace kelpo::plot

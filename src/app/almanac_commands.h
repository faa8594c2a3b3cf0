#pragma once

#include "logbook/log_controller.h"
#include "platform/database.h"

namespace kelpo {

// What the log window of a site proposes for Moon and Tide: the almanac of
// the site's position (the nearest tide station within 100 nm) at an entry's
// date and start time. Empty for a site without a position.
LogController::ConditionsSource LogConditionsSource(Database &db, qint64 siteId);

} // namespace kelpo

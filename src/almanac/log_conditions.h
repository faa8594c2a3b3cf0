#pragma once

#include "almanac/almanac_day.h"
#include "almanac/site_location.h"

#include <QDate>
#include <QTime>

#include <memory>

namespace kelpo::almanac {

class SitePlan;

// What the almanac proposes for a log entry of a site: the moon's phase and
// the tide's state at the entry's date and start time (the site's local
// time). The tide comes from the nearest station within kStationReachNm only.
class LogConditions {
  public:
    LogConditions(const SiteLocation &site, const QString &iniPath);
    ~LogConditions();
    // Nothing for a site without a position or a day outside 1900 to 2100.
    Conditions at(const QDate &date, const QTime &start) const;

  private:
    std::unique_ptr<SitePlan> plan_;
    std::unique_ptr<TidePredictor> tide_;
};

} // namespace kelpo::almanac

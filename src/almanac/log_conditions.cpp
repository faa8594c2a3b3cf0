#include "almanac/log_conditions.h"

#include "almanac/tides_controller.h"

namespace kelpo::almanac {

LogConditions::LogConditions(const SiteLocation &site, const QString &iniPath)
{
    if (!site.hasPosition())
        return;
    plan_ = std::make_unique<SitePlan>(site, iniPath);
    if (plan_->station() && plan_->database() && plan_->stationDistanceNm() <= kStationReachNm)
        tide_ = std::make_unique<TidePredictor>(*plan_->database(), *plan_->station());
}

LogConditions::~LogConditions() = default;

Conditions LogConditions::at(const QDate &date, const QTime &start) const
{
    if (!plan_ || !date.isValid() || !start.isValid() || !DateSupported(date))
        return {};
    const QTimeZone zone = plan_->zone().zone;
    return ConditionsAt(QDateTime(date, start, zone), zone, tide_.get());
}

} // namespace kelpo::almanac

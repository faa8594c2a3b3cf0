#include "almanac/tides_controller.h"

#include "almanac/almanac_settings.h"
#include "platform/error.h"
#include "platform/prompt.h"

#include <QLocale>

#include <algorithm>
#include <cmath>

namespace kelpo::almanac {

namespace {

constexpr double kFoot = 0.3048;
const QString kTitle = QStringLiteral("Tides & Moon");

QString eventName(EventKind k, bool moon)
{
    switch (k) {
    case EventKind::Rise:
        return moon ? QStringLiteral("Moonrise") : QStringLiteral("Sunrise");
    case EventKind::Set:
        return moon ? QStringLiteral("Moonset") : QStringLiteral("Sunset");
    case EventKind::Transit:
        return moon ? QStringLiteral("Moon overhead") : QStringLiteral("Solar noon");
    case EventKind::AntiTransit:
        return moon ? QStringLiteral("Moon underfoot") : QStringLiteral("Solar midnight");
    }
    return {};
}

} // namespace

// ---- SitePlan ----

SitePlan::SitePlan(const SiteLocation &site, const QString &iniPath) : site_(site), iniPath_(iniPath)
{
    db_ = TideDatabase::shared(TideFile(iniPath), problem_);
    if (db_ && site_.hasPosition()) {
        nearby_ = db_->nearest(*site_.latitude, *site_.longitude, kNearbyCount);
        if (!nearby_.empty())
            station_ = nearby_.front().station;
    }
}

double SitePlan::stationDistanceNm() const
{
    if (!station_ || !site_.hasPosition())
        return 0;
    return DistanceNm(*site_.latitude, *site_.longitude, station_->latitude, station_->longitude);
}

void SitePlan::chooseNearby(int index)
{
    if (index >= 0 && size_t(index) < nearby_.size())
        station_ = nearby_[size_t(index)].station;
}

bool SitePlan::chooseStation(const QString &key)
{
    if (!db_)
        return false;
    const TideStation *s = db_->find(key);
    if (s)
        station_ = s;
    return s != nullptr;
}

QString SitePlan::distanceNote() const
{
    if (!station_)
        return {};
    const double nm = stationDistanceNm();
    if (nm <= kStationReachNm)
        return {};
    return QStringLiteral("The nearest tide station, %1, is %2 nm from this site, more than %3 nm: "
                          "its tides may not be the site's.")
        .arg(station_->name)
        .arg(qRound(nm))
        .arg(qRound(kStationReachNm));
}

ZoneChoice SitePlan::zone() const
{
    const QString region = RegionZone(iniPath_, site_.region);
    if (!region.isEmpty()) {
        QTimeZone z(region.toUtf8());
        if (z.isValid())
            return {z, ZoneChoice::From::Region};
    }
    if (station_) {
        QTimeZone z(station_->zone.toUtf8());
        if (z.isValid())
            return {z, ZoneChoice::From::Station};
    }
    return {QTimeZone::systemTimeZone(), ZoneChoice::From::Computer};
}

bool SitePlan::setRegionZone(const QString &ianaName)
{
    if (!ianaName.isEmpty() && !QTimeZone(ianaName.toUtf8()).isValid())
        return false;
    SaveRegionZone(iniPath_, site_.region, ianaName);
    return true;
}

// ---- TidesController ----

TidesController::TidesController(Prompt &prompt, const QString &iniPath) : prompt_(prompt), iniPath_(iniPath)
{
    metres_ = ReadAlmanacSettings(iniPath).metres;
}

QString TidesController::notForNavigation()
{
    return QStringLiteral("Predictions for planning a trip only: not for navigation.");
}

bool TidesController::open(const SiteLocation &site, const QDate &date)
{
    if (!site.hasPosition()) {
        prompt_.beep();
        prompt_.message(QStringLiteral("Site %1%2 has no position.\nTides & Moon needs the site's latitude and "
                                       "longitude: type them on its page first.")
                            .arg(site.id)
                            .arg(site.name.isEmpty() ? QString() : QStringLiteral(", ") + site.name),
                        kTitle, Prompt::Icon::Information);
        return false;
    }
    plan_ = std::make_unique<SitePlan>(site, iniPath_);
    predictor_.reset();
    day_.reset();
    date_ = date;
    if (date_.year() < kFirstYear)
        date_ = QDate(kFirstYear, 1, 1);
    else if (date_.year() > kLastYear)
        date_ = QDate(kLastYear, 12, 31);
    return true;
}

bool TidesController::setDate(const QDate &date)
{
    if (!DateSupported(date)) {
        prompt_.beep();
        prompt_.message(SupportedRangeText(), QStringLiteral("Date Out of Range"), Prompt::Icon::Information);
        return false;
    }
    date_ = date;
    day_.reset();
    return true;
}

void TidesController::chooseNearby(int index)
{
    plan_->chooseNearby(index);
    predictor_.reset();
    day_.reset();
}

void TidesController::setMetres(bool metres)
{
    metres_ = metres;
    try {
        SaveUnits(iniPath_, metres);
    } catch (const Error &) {
        // The choice still holds for this window; only remembering it failed.
    }
}

bool TidesController::setRegionZone(const QString &ianaName)
{
    bool ok = false;
    try {
        ok = plan_->setRegionZone(ianaName);
    } catch (const Error &e) {
        prompt_.message(QStringLiteral("The time zone cannot be kept in the settings file: %1").arg(e.text()), kTitle,
                        Prompt::Icon::Warning);
        return false;
    }
    day_.reset();
    return ok;
}

const AlmanacDay &TidesController::day() const
{
    if (!day_) {
        const TideStation *s = plan_->station();
        if (s && plan_->database() && (!predictor_ || &predictor_->station() != s))
            predictor_ = std::make_unique<TidePredictor>(*plan_->database(), *s);
        day_ = ComputeDay(plan_->place(), date_, plan_->zone().zone, s ? predictor_.get() : nullptr);
    }
    return *day_;
}

QString TidesController::heightText(double metres) const
{
    if (metres_)
        return QStringLiteral("%1 m").arg(QLocale::c().toString(metres, 'f', 2));
    return QStringLiteral("%1 ft").arg(QLocale::c().toString(metres / kFoot, 'f', 1));
}

QString TidesController::timeText(const QDateTime &when) const
{
    return when.toTimeZone(day().zone).toString(QStringLiteral("HH:mm"));
}

QString TidesController::stationText() const
{
    const TideStation *s = plan_->station();
    if (!s)
        return plan_->stationsProblem().isEmpty() ? QStringLiteral("No tide station") : plan_->stationsProblem();
    return QStringLiteral("%1 (%2, %3 nm)")
        .arg(s->name, s->reference ? QStringLiteral("reference") : QStringLiteral("subordinate"))
        .arg(QLocale::c().toString(plan_->stationDistanceNm(), 'f', 1));
}

QString TidesController::zoneText() const
{
    const ZoneChoice z = plan_->zone();
    const QString abbreviation = z.zone.abbreviation(QDateTime(date_, QTime(12, 0), z.zone));
    const QString from = z.from == ZoneChoice::From::Region
                             ? QStringLiteral("set for Region %1").arg(plan_->site().region)
                         : z.from == ZoneChoice::From::Station ? QStringLiteral("the station's zone")
                                                               : QStringLiteral("the computer's zone");
    return QStringLiteral("Times in %1 (%2), %3.").arg(QString::fromUtf8(z.zone.id()), abbreviation, from);
}

QStringList TidesController::dayLines() const
{
    const AlmanacDay &d = day();
    QStringList out;
    const SiteLocation &site = plan_->site();
    out << QStringLiteral("%1 %2, %3")
               .arg(site.id)
               .arg(site.name, QLocale::c().toString(d.date, QStringLiteral("dddd, MMMM d, yyyy")));
    out << zoneText();
    out << QStringLiteral("Tide station: %1").arg(stationText());
    if (!plan_->distanceNote().isEmpty())
        out << plan_->distanceNote();
    if (d.hasTide) {
        if (d.tides.empty())
            out << QStringLiteral("No high or low water this day.");
        for (const TideEvent &e : d.tides)
            out << QStringLiteral("%1  %2  %3")
                       .arg(timeText(e.when),
                            e.kind == TideKind::High ? QStringLiteral("High water") : QStringLiteral("Low water "),
                            heightText(e.height));
    }
    auto addEvents = [&](const std::vector<BodyEvent> &events, bool moon) {
        for (const BodyEvent &e : events)
            if (e.kind == EventKind::Rise || e.kind == EventKind::Set || (!moon && e.kind == EventKind::Transit))
                out << QStringLiteral("%1  %2").arg(timeText(e.when), eventName(e.kind, moon));
    };
    if (d.civilDawn)
        out << QStringLiteral("%1  Civil twilight begins").arg(timeText(*d.civilDawn));
    addEvents(d.sun, false);
    if (d.civilDusk)
        out << QStringLiteral("%1  Civil twilight ends").arg(timeText(*d.civilDusk));
    addEvents(d.moon, true);
    for (const PhaseEvent &p : d.phases)
        out << QStringLiteral("%1  %2 Moon").arg(timeText(p.when), PrincipalPhaseName(p.phase));
    out << QStringLiteral("Moon: %1, %2% lit").arg(d.phaseName).arg(qRound(d.illumination * 100));
    for (const SolunarPeriod &p : d.solunar)
        out << QStringLiteral("%1-%2  %3 period")
                   .arg(timeText(p.start), timeText(p.end),
                        p.major ? QStringLiteral("Major") : QStringLiteral("Minor"));
    out << notForNavigation();
    return out;
}

} // namespace kelpo::almanac

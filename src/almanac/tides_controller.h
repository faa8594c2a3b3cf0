#pragma once

#include "almanac/almanac_day.h"
#include "almanac/site_location.h"
#include "almanac/tide_database.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QTimeZone>

#include <memory>
#include <optional>
#include <vector>

namespace kelpo {
class Prompt;
}

namespace kelpo::almanac {

// Beyond this a station's tides are said not to be the site's.
inline constexpr double kStationReachNm = 100;
// How many stations the list of nearest stations offers.
inline constexpr int kNearbyCount = 10;

// Which zone a site's times are shown in: the Region's own setting, else the
// chosen tide station's zone from the harmonic file, else the computer's.
struct ZoneChoice {
    QTimeZone zone;
    enum class From { Region, Station, Computer } from = From::Computer;
};

// The stations, zone and station choice of a site, shared by the "Tides &
// Moon" window, kelpo-cli and the log's proposals. The harmonic file is read
// once per run; when it is missing or damaged the sun and moon are still
// given and `stationsProblem()` says why the tides are not.
class SitePlan {
  public:
    SitePlan(const SiteLocation &site, const QString &iniPath);

    const SiteLocation &site() const { return site_; }
    Place place() const { return {*site_.latitude, *site_.longitude}; }
    const QString &stationsProblem() const { return problem_; }
    const TideDatabase *database() const { return db_.get(); }
    const std::vector<NearbyStation> &nearby() const { return nearby_; }
    const TideStation *station() const { return station_; }
    double stationDistanceNm() const;
    // Chooses one of nearby(); or any station by number or name (false when none matches).
    void chooseNearby(int index);
    bool chooseStation(const QString &key);
    // "" within kStationReachNm; otherwise the words saying the station is far.
    QString distanceNote() const;
    ZoneChoice zone() const;
    // The Region's zone setting ("" for the station's); false for a name that is no zone.
    bool setRegionZone(const QString &ianaName);
    const QString &iniPath() const { return iniPath_; }

  private:
    SiteLocation site_;
    QString iniPath_;
    std::shared_ptr<const TideDatabase> db_;
    QString problem_;
    std::vector<NearbyStation> nearby_;
    const TideStation *station_ = nullptr;
};

// The "Tides & Moon" window's flow without widgets: the day shown, stepping
// and choosing days, the station, the units and the zone, and the texts the
// window, the printout and kelpo-cli show.
class TidesController {
  public:
    TidesController(Prompt &prompt, const QString &iniPath);

    // Opens on a site and a day; a site without a position is refused with a
    // message ("... has no position ..."), a day outside the supported years
    // is replaced by the nearest supported day.
    bool open(const SiteLocation &site, const QDate &date);
    SitePlan &plan() { return *plan_; }
    const SitePlan &plan() const { return *plan_; }

    QDate date() const { return date_; }
    // Refuses (with the supported range in a message) a day outside 1900 to 2100.
    bool setDate(const QDate &date);
    bool nextDay() { return setDate(date_.addDays(1)); }
    bool previousDay() { return setDate(date_.addDays(-1)); }
    void chooseNearby(int index);
    bool metres() const { return metres_; }
    void setMetres(bool metres);
    bool setRegionZone(const QString &ianaName);

    // The day shown, computed when first asked for.
    const AlmanacDay &day() const;
    // "2.3 ft", "0.70 m".
    QString heightText(double metres) const;
    // "06:42" in the zone shown.
    QString timeText(const QDateTime &when) const;
    // "Pensacola, Florida (reference, 3.2 nm)".
    QString stationText() const;
    // "Times in America/Chicago (CDT), the station's zone."
    QString zoneText() const;
    // The day as lines of text: the heading, the station, the tides, the sun,
    // the moon and the solunar periods.
    QStringList dayLines() const;

    static QString notForNavigation();

  private:
    Prompt &prompt_;
    QString iniPath_;
    std::unique_ptr<SitePlan> plan_;
    QDate date_;
    bool metres_ = false;
    mutable std::optional<AlmanacDay> day_;
    mutable std::unique_ptr<TidePredictor> predictor_;
};

} // namespace kelpo::almanac

#pragma once

#include <QString>

#include <memory>
#include <vector>

namespace kelpo::almanac {

// One tidal constituent of the harmonic file: its speed and, for every year
// the file covers, its equilibrium argument and node factor.
struct Constituent {
    QString name;
    double speed = 0;               // degrees per hour
    std::vector<float> equilibrium; // degrees, per year from TideDatabase::startYear()
    std::vector<float> nodeFactor;
};

// A tide station of the harmonic file. Heights are kept in metres whatever
// unit the file gives them in.
struct TideStation {
    int index = -1; // its place in TideDatabase::stations()
    QString name;
    QString stationId; // NOAA's number, "8724580"
    double latitude = 0, longitude = 0;
    QString zone; // IANA name, "America/New_York"
    bool reference = true;
    // Reference station: mean level over the chart datum and the constituents.
    double datum = 0;
    struct Term {
        int constituent = 0;
        double amplitude = 0; // metres
        double epoch = 0;     // degrees
    };
    std::vector<Term> terms;
    // Subordinate station: its reference station and the offsets of its high
    // and low waters (minutes; metres added after the ratio).
    int referenceIndex = -1;
    int highTimeAdd = 0, lowTimeAdd = 0;
    double highLevelAdd = 0, highLevelRatio = 1, lowLevelAdd = 0, lowLevelRatio = 1;
};

struct NearbyStation {
    const TideStation *station = nullptr;
    double distanceNm = 0;
};

// The tide stations of a harmonic constants file (XTide's TCD format, read
// with libtcd), held in memory: reading the file takes a few tens of
// milliseconds, after which nothing refers to the file or to libtcd's state.
// Current stations (knots) are left out.
class TideDatabase {
  public:
    // Reads the file; null with the reason in `error` when it is missing,
    // unreadable or no harmonic file.
    static std::shared_ptr<const TideDatabase> load(const QString &path, QString &error);
    // The file read once per run of the program and kept.
    static std::shared_ptr<const TideDatabase> shared(const QString &path, QString &error);

    const QString &path() const { return path_; }
    const std::vector<TideStation> &stations() const { return stations_; }
    const std::vector<Constituent> &constituents() const { return constituents_; }
    int startYear() const { return startYear_; }
    int yearCount() const { return yearCount_; }

    // The station whose name (case not counting) or number is `key`; a name
    // may also be the start of the station's name when only one begins so.
    const TideStation *find(const QString &key) const;
    // The `count` stations nearest to a position (degrees), nearest first,
    // with their great-circle distances in nautical miles.
    std::vector<NearbyStation> nearest(double latitude, double longitude, int count) const;

  private:
    QString path_;
    std::vector<TideStation> stations_;
    std::vector<Constituent> constituents_;
    int startYear_ = 0;
    int yearCount_ = 0;
};

// Where the harmonic file is: the setting (KELPO.INI [TIDES] File) when
// given, otherwise the newest harmonics file the xtide-data package installed.
QString DefaultTideFile();

// Great-circle distance in nautical miles between two positions in degrees.
double DistanceNm(double lat1, double lon1, double lat2, double lon2);

} // namespace kelpo::almanac

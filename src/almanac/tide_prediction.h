#pragma once

#include "almanac/tide_database.h"

#include <QDateTime>

#include <vector>

namespace kelpo::almanac {

enum class TideKind { High, Low };

struct TideEvent {
    TideKind kind;
    QDateTime when; // UTC
    double height;  // metres over the chart datum
};

// The state of the tide at an instant, as the log keeps it.
enum class TideState { Rising, High, Falling, Low };
QString TideStateName(TideState state);

// The tide of one station. A reference station's height is the sum of its
// constituents (XTide's and NOAA's harmonic method: the node factor and the
// equilibrium argument of the year the instant falls in); its high and low
// waters are the turning points of that curve. A subordinate station's high
// and low waters are its reference station's moved by its time offsets and
// scaled and raised by its height offsets; between them its curve follows a
// half cosine.
class TidePredictor {
  public:
    TidePredictor(const TideDatabase &db, const TideStation &station);

    const TideStation &station() const { return station_; }
    // Height in metres over the chart datum.
    double height(const QDateTime &when) const;
    // Heights every `stepSeconds` from `from` to `to`, both included.
    std::vector<std::pair<QDateTime, double>> curve(const QDateTime &from, const QDateTime &to, int stepSeconds) const;
    // High and low waters with instants in [from, to), in order.
    std::vector<TideEvent> events(const QDateTime &from, const QDateTime &to) const;
    // Rising or falling at an instant; High or Low within `slackMinutes` of a
    // high or low water.
    TideState state(const QDateTime &when, int slackMinutes = 30) const;
    // Whether the harmonic file covers the instant's year.
    bool covers(const QDateTime &when) const;

  private:
    struct YearTerms {
        int year = 0;
        double start = 0, end = 0;             // seconds since the epoch: the year's start and the next one's (UTC)
        std::vector<double> amp, speed, phase; // metres, radians per second, radians
    };
    const YearTerms &terms(double secs) const;
    double harmonicHeight(double secs) const;
    double harmonicSlope(double secs) const;
    std::vector<TideEvent> referenceEvents(double from, double to) const;
    std::vector<TideEvent> subordinateEvents(double from, double to) const;
    double between(const std::vector<TideEvent> &waters, double secs) const;

    const TideDatabase &db_;
    const TideStation &station_;
    const TideStation &harmonic_; // the station whose constituents are summed
    mutable std::vector<YearTerms> cache_;
};

} // namespace kelpo::almanac

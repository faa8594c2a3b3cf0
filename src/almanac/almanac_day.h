#pragma once

#include "almanac/astro.h"
#include "almanac/tide_prediction.h"

#include <QDate>
#include <QDateTime>
#include <QTimeZone>

#include <optional>
#include <vector>

namespace kelpo::almanac {

// The days the almanac answers for: the years of the harmonic file's
// equilibrium tables and of the astronomical series' stated accuracy.
inline constexpr int kFirstYear = 1900;
inline constexpr int kLastYear = 2100;
bool DateSupported(const QDate &date);
// "Tides and the sun and moon are given for January 1, 1900 to December 31, 2100."
QString SupportedRangeText();

// A local calendar day of a zone: from its first instant to the first
// instant of the next day, 23 or 25 hours on the days the clocks change.
struct LocalDay {
    QDateTime start, end; // UTC
};
LocalDay DayIn(const QDate &date, const QTimeZone &zone);

// Solunar periods, the common rule: a major period from one hour before to
// one hour after the moon's upper or lower meridian passage (transit and
// anti-transit), a minor period from half an hour before to half an hour
// after moonrise and moonset.
struct SolunarPeriod {
    bool major = false;
    EventKind around = EventKind::Transit; // the moon's event it is centred on
    QDateTime start, centre, end;          // UTC
};
std::vector<SolunarPeriod> SolunarPeriods(const std::vector<BodyEvent> &moonEvents);
inline constexpr int kMajorHalfMinutes = 60;
inline constexpr int kMinorHalfMinutes = 30;

// What a place has on a day: the sun's and the moon's events, the moon's
// phase and the solunar periods, and the tide of a station when one is given.
struct AlmanacDay {
    QDate date;
    QTimeZone zone;
    LocalDay span;
    std::vector<BodyEvent> sun, moon;
    std::optional<QDateTime> civilDawn, civilDusk;
    QString phaseName;              // the log's Moon names
    std::vector<PhaseEvent> phases; // principal phases falling on the day
    double illumination = 0;        // at local noon, 0 to 1
    std::vector<SolunarPeriod> solunar;
    bool hasTide = false;
    std::vector<TideEvent> tides;
    struct Sample {
        QDateTime when; // UTC
        double height;  // metres
    };
    std::vector<Sample> curve; // every 10 minutes through the day, both ends included
};
AlmanacDay ComputeDay(const Place &place, const QDate &date, const QTimeZone &zone, const TidePredictor *tide);

// The moon's name and the tide's state at an instant, for the log; nothing
// outside the supported dates.
struct Conditions {
    QString moon;                  // empty when unknown
    std::optional<TideState> tide; // absent without a station
};
Conditions ConditionsAt(const QDateTime &when, const QTimeZone &zone, const TidePredictor *tide);

} // namespace kelpo::almanac

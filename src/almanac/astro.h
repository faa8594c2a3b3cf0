#pragma once

#include <QDateTime>

#include <optional>
#include <vector>

namespace kelpo::almanac {

// The sun and the moon as seen from a place on the earth: positions from the
// textbook series (Meeus, Astronomical Algorithms, 2nd ed., chapters 12, 22,
// 25, 47 and 49), rising, setting and meridian passages, and the moon's phases.
// Times are instants (UTC); the caller shows them in the place's zone.

// Julian Day of an instant, and back.
double JulianDay(const QDateTime &utc);
QDateTime FromJulianDay(double jd);
// Terrestrial minus universal time in seconds (the Espenak-Meeus polynomials).
double DeltaT(double year);

struct Equatorial {
    double ra = 0;  // right ascension, degrees
    double dec = 0; // declination, degrees
    double distanceKm = 0;
};

// Apparent geocentric positions at a Julian Day (UT).
Equatorial SunPosition(double jdUt);
Equatorial MoonPosition(double jdUt);
// The moon's apparent ecliptic longitude, latitude (degrees) and distance (km).
struct Ecliptic {
    double longitude = 0, latitude = 0, distanceKm = 0;
};
Ecliptic MoonEcliptic(double jdUt);
double SunLongitude(double jdUt);

// Greenwich apparent sidereal time in degrees.
double SiderealTime(double jdUt);

struct Place {
    double latitude = 0;  // degrees north
    double longitude = 0; // degrees east (west negative)
};

enum class Body { Sun, Moon };

// Geocentric altitude of the body's centre in degrees.
double Altitude(Body body, const Place &place, double jdUt);
// Local hour angle of the body in degrees, -180 to 180.
double HourAngle(Body body, const Place &place, double jdUt);

// What a day of a place holds for one body: the instants between `from` and
// `to` (a local day of 23, 24 or 25 hours) at which the body rises, sets and
// crosses the meridian above and below the pole. A body can rise twice or not
// at all in a day.
enum class EventKind { Rise, Set, Transit, AntiTransit };
struct BodyEvent {
    EventKind kind;
    QDateTime when; // UTC
};
// The altitude a rising or setting is reckoned at: the sun's upper limb with
// refraction (-0.833 degrees), the moon's upper limb with refraction and its
// parallax (0.7275 parallax - 0.5667 degrees), as the almanacs reckon them.
std::vector<BodyEvent> BodyEvents(Body body, const Place &place, const QDateTime &from, const QDateTime &to);
// Instants between `from` and `to` at which the sun's centre crosses `altitude`
// (-6 for civil twilight); rising true for the morning crossing.
std::vector<QDateTime> SunCrossings(const Place &place, const QDateTime &from, const QDateTime &to, double altitude,
                                    bool rising);

// --- The moon's phases ---
enum class Phase { New = 0, FirstQuarter = 1, Full = 2, LastQuarter = 3 };
struct PhaseEvent {
    Phase phase;
    QDateTime when; // UTC
};
// The principal phases (Meeus ch. 49) whose instants lie in [from, to).
std::vector<PhaseEvent> PhasesBetween(const QDateTime &from, const QDateTime &to);
// The moon's age as the excess of its longitude over the sun's (0 new, 90
// first quarter, 180 full, 270 last quarter), degrees 0 to 360.
double Elongation(double jdUt);
// Illuminated fraction of the disc, 0 to 1.
double Illumination(double jdUt);

// The eight names the log keeps: "New", "Waxing Crescent", "First Quarter",
// "Waxing Gibbous", "Full", "Waning Gibbous", "Last Quarter", "Waning Crescent".
// A principal phase names the whole local day it falls on (from `dayStart` to
// `dayEnd`); between them the moon is a crescent or gibbous, waxing or waning.
QString PhaseName(const QDateTime &dayStart, const QDateTime &dayEnd, const QDateTime &at);
QString PrincipalPhaseName(Phase phase);

} // namespace kelpo::almanac

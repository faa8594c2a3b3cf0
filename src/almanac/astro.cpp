#include "almanac/astro.h"

#include <QTimeZone>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>

namespace kelpo::almanac {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kRad = kPi / 180;
constexpr double kJ2000 = 2451545.0;
constexpr double kUnixEpochJd = 2440587.5;

double sind(double d) { return std::sin(d * kRad); }
double cosd(double d) { return std::cos(d * kRad); }
double norm360(double d)
{
    d = std::fmod(d, 360.0);
    return d < 0 ? d + 360 : d;
}
double norm180(double d)
{
    d = norm360(d);
    return d > 180 ? d - 360 : d;
}

// Julian centuries of terrestrial time since J2000 for a Julian Day in UT.
double centuriesTt(double jdUt)
{
    const double year = 2000 + (jdUt - kJ2000) / 365.25;
    return (jdUt + DeltaT(year) / 86400 - kJ2000) / 36525;
}

struct Nutation {
    double longitude = 0; // degrees
    double obliquity = 0; // true obliquity, degrees
};

// Nutation in longitude and the true obliquity of the ecliptic to about 0.5
// arc second (Meeus ch. 22, the shortened series).
Nutation nutation(double t)
{
    const double omega = 125.04452 - 1934.136261 * t;
    const double l = 280.4665 + 36000.7698 * t;
    const double lm = 218.3165 + 481267.8813 * t;
    const double dpsi = -17.20 * sind(omega) - 1.32 * sind(2 * l) - 0.23 * sind(2 * lm) + 0.21 * sind(2 * omega);
    const double deps = 9.20 * cosd(omega) + 0.57 * cosd(2 * l) + 0.10 * cosd(2 * lm) - 0.09 * cosd(2 * omega);
    const double eps0 =
        23.0 + 26.0 / 60 + 21.448 / 3600 - (46.8150 * t + 0.00059 * t * t - 0.001813 * t * t * t) / 3600;
    return {dpsi / 3600, eps0 + deps / 3600};
}

Equatorial toEquatorial(double lambda, double beta, double eps, double distance)
{
    const double ra = std::atan2(sind(lambda) * cosd(eps) - std::tan(beta * kRad) * sind(eps), cosd(lambda)) / kRad;
    const double dec = std::asin(sind(beta) * cosd(eps) + cosd(beta) * sind(eps) * sind(lambda)) / kRad;
    return {norm360(ra), dec, distance};
}

// The periodic terms of the moon's longitude and distance (Meeus table 47.A):
// multiples of D, M, M', F; longitude in 1e-6 degree, distance in 1e-3 km.
struct LrTerm {
    signed char d, m, mp, f;
    int l, r;
};
constexpr std::array<LrTerm, 60> kLr{{
    {0, 0, 1, 0, 6288774, -20905355},
    {2, 0, -1, 0, 1274027, -3699111},
    {2, 0, 0, 0, 658314, -2955968},
    {0, 0, 2, 0, 213618, -569925},
    {0, 1, 0, 0, -185116, 48888},
    {0, 0, 0, 2, -114332, -3149},
    {2, 0, -2, 0, 58793, 246158},
    {2, -1, -1, 0, 57066, -152138},
    {2, 0, 1, 0, 53322, -170733},
    {2, -1, 0, 0, 45758, -204586},
    {0, 1, -1, 0, -40923, -129620},
    {1, 0, 0, 0, -34720, 108743},
    {0, 1, 1, 0, -30383, 104755},
    {2, 0, 0, -2, 15327, 10321},
    {0, 0, 1, 2, -12528, 0},
    {0, 0, 1, -2, 10980, 79661},
    {4, 0, -1, 0, 10675, -34782},
    {0, 0, 3, 0, 10034, -23210},
    {4, 0, -2, 0, 8548, -21636},
    {2, 1, -1, 0, -7888, 24208},
    {2, 1, 0, 0, -6766, 30824},
    {1, 0, -1, 0, -5163, -8379},
    {1, 1, 0, 0, 4987, -16675},
    {2, -1, 1, 0, 4036, -12831},
    {2, 0, 2, 0, 3994, -10445},
    {4, 0, 0, 0, 3861, -11650},
    {2, 0, -3, 0, 3665, 14403},
    {0, 1, -2, 0, -2689, -7003},
    {2, 0, -1, 2, -2602, 0},
    {2, -1, -2, 0, 2390, 10056},
    {1, 0, 1, 0, -2348, 6322},
    {2, -2, 0, 0, 2236, -9884},
    {0, 1, 2, 0, -2120, 5751},
    {0, 2, 0, 0, -2069, 0},
    {2, -2, -1, 0, 2048, -4950},
    {2, 0, 1, -2, -1773, 4130},
    {2, 0, 0, 2, -1595, 0},
    {4, -1, -1, 0, 1215, -3958},
    {0, 0, 2, 2, -1110, 0},
    {3, 0, -1, 0, -892, 3258},
    {2, 1, 1, 0, -810, 2616},
    {4, -1, -2, 0, 759, -1897},
    {0, 2, -1, 0, -713, -2117},
    {2, 2, -1, 0, -700, 2354},
    {2, 1, -2, 0, 691, 0},
    {2, -1, 0, -2, 596, 0},
    {4, 0, 1, 0, 549, -1423},
    {0, 0, 4, 0, 537, -1117},
    {4, -1, 0, 0, 520, -1571},
    {1, 0, -2, 0, -487, -1739},
    {2, 1, 0, -2, -399, 0},
    {0, 0, 2, -2, -381, -4421},
    {1, 1, 1, 0, 351, 0},
    {3, 0, -2, 0, -340, 0},
    {4, 0, -3, 0, 330, 0},
    {2, -1, 2, 0, 327, 0},
    {0, 2, 1, 0, -323, 1165},
    {1, 1, -1, 0, 299, 0},
    {2, 0, 3, 0, 294, 0},
    {2, 0, -1, -2, 0, 8752},
}};

// The periodic terms of the moon's latitude (Meeus table 47.B), 1e-6 degree.
struct BTerm {
    signed char d, m, mp, f;
    int b;
};
constexpr std::array<BTerm, 60> kB{{
    {0, 0, 0, 1, 5128122}, {0, 0, 1, 1, 280602},  {0, 0, 1, -1, 277693}, {2, 0, 0, -1, 173237}, {2, 0, -1, 1, 55413},
    {2, 0, -1, -1, 46271}, {2, 0, 0, 1, 32573},   {0, 0, 2, 1, 17198},   {2, 0, 1, -1, 9266},   {0, 0, 2, -1, 8822},
    {2, -1, 0, -1, 8216},  {2, 0, -2, -1, 4324},  {2, 0, 1, 1, 4200},    {2, 1, 0, -1, -3359},  {2, -1, -1, 1, 2463},
    {2, -1, 0, 1, 2211},   {2, -1, -1, -1, 2065}, {0, 1, -1, -1, -1870}, {4, 0, -1, -1, 1828},  {0, 1, 0, 1, -1794},
    {0, 0, 0, 3, -1749},   {0, 1, -1, 1, -1565},  {1, 0, 0, 1, -1491},   {0, 1, 1, 1, -1475},   {0, 1, 1, -1, -1410},
    {0, 1, 0, -1, -1344},  {1, 0, 0, -1, -1335},  {0, 0, 3, 1, 1107},    {4, 0, 0, -1, 1021},   {4, 0, -1, 1, 833},
    {0, 0, 1, -3, 777},    {4, 0, -2, 1, 671},    {2, 0, 0, -3, 607},    {2, 0, 2, -1, 596},    {2, -1, 1, -1, 491},
    {2, 0, -2, 1, -451},   {0, 0, 3, -1, 439},    {2, 0, 2, 1, 422},     {2, 0, -3, -1, 421},   {2, 1, -1, 1, -366},
    {2, 1, 0, 1, -351},    {4, 0, 0, 1, 331},     {2, -1, 1, 1, 315},    {2, -2, 0, -1, 302},   {0, 0, 1, 3, -283},
    {2, 1, 1, -1, -229},   {1, 1, 0, -1, 223},    {1, 1, 0, 1, 223},     {0, 1, -2, -1, -220},  {2, 1, -1, -1, -220},
    {1, 0, 1, 1, -185},    {2, -1, -2, -1, 181},  {0, 1, 2, 1, -177},    {4, 0, -2, -1, 176},   {4, -1, -1, -1, 166},
    {1, 0, 1, -1, -164},   {4, 0, 1, -1, 132},    {1, 0, -1, -1, -119},  {4, -1, 0, -1, 115},   {2, -2, 0, 1, 107},
}};

// The refinement of a crossing between two samples: bisection to a second.
double refine(const std::function<double(double)> &f, double a, double b, double fa)
{
    for (int i = 0; i < 40 && (b - a) * 86400 > 0.5; ++i) {
        const double m = (a + b) / 2;
        const double fm = f(m);
        if ((fm < 0) == (fa < 0)) {
            a = m;
            fa = fm;
        } else {
            b = m;
        }
    }
    return (a + b) / 2;
}

// The altitude a rising or setting is reckoned at.
double horizon(Body body, double jdUt)
{
    if (body == Body::Sun)
        return -0.8333;
    const double parallax = std::asin(6378.14 / MoonEcliptic(jdUt).distanceKm) / kRad;
    return 0.7275 * parallax - 0.5667;
}

Equatorial position(Body body, double jdUt) { return body == Body::Sun ? SunPosition(jdUt) : MoonPosition(jdUt); }

// Samples every few minutes between two Julian Days and calls back at each
// sign change of f with the refined instant and the direction (true upward).
void crossings(double from, double to, double stepDays, const std::function<double(double)> &f,
               const std::function<void(double, bool)> &found)
{
    double t0 = from;
    double f0 = f(t0);
    while (t0 < to) {
        const double t1 = std::min(t0 + stepDays, to);
        const double f1 = f(t1);
        if ((f0 < 0) != (f1 < 0)) {
            const double t = refine(f, t0, t1, f0);
            if (t >= from && t < to)
                found(t, f1 > f0);
        }
        t0 = t1;
        f0 = f1;
    }
}

} // namespace

double JulianDay(const QDateTime &utc) { return double(utc.toMSecsSinceEpoch()) / 86400000.0 + kUnixEpochJd; }

QDateTime FromJulianDay(double jd)
{
    return QDateTime::fromMSecsSinceEpoch(qint64(std::llround((jd - kUnixEpochJd) * 86400000.0)), QTimeZone::utc());
}

double DeltaT(double y)
{
    if (y < 1920) {
        const double t = y - 1900;
        return -2.79 + 1.494119 * t - 0.0598939 * t * t + 0.0061966 * t * t * t - 0.000197 * t * t * t * t;
    }
    if (y < 1941) {
        const double t = y - 1920;
        return 21.20 + 0.84493 * t - 0.076100 * t * t + 0.0020936 * t * t * t;
    }
    if (y < 1961) {
        const double t = y - 1950;
        return 29.07 + 0.407 * t - t * t / 233 + t * t * t / 2547;
    }
    if (y < 1986) {
        const double t = y - 1975;
        return 45.45 + 1.067 * t - t * t / 260 - t * t * t / 718;
    }
    if (y < 2005) {
        const double t = y - 2000;
        return 63.86 + 0.3345 * t - 0.060374 * t * t + 0.0017275 * t * t * t + 0.000651814 * t * t * t * t +
               0.00002373599 * t * t * t * t * t;
    }
    if (y < 2050) {
        const double t = y - 2000;
        return 62.92 + 0.32217 * t + 0.005589 * t * t;
    }
    const double u = (y - 1820) / 100;
    return -20 + 32 * u * u - 0.5628 * (2150 - y);
}

double SunLongitude(double jdUt)
{
    const double t = centuriesTt(jdUt);
    const double l0 = 280.46646 + 36000.76983 * t + 0.0003032 * t * t;
    const double m = 357.52911 + 35999.05029 * t - 0.0001537 * t * t;
    const double c = (1.914602 - 0.004817 * t - 0.000014 * t * t) * sind(m) + (0.019993 - 0.000101 * t) * sind(2 * m) +
                     0.000289 * sind(3 * m);
    const double omega = 125.04 - 1934.136 * t;
    return norm360(l0 + c - 0.00569 - 0.00478 * sind(omega));
}

Equatorial SunPosition(double jdUt)
{
    const double t = centuriesTt(jdUt);
    const double m = 357.52911 + 35999.05029 * t - 0.0001537 * t * t;
    const double e = 0.016708634 - 0.000042037 * t - 0.0000001267 * t * t;
    const double c = (1.914602 - 0.004817 * t - 0.000014 * t * t) * sind(m) + (0.019993 - 0.000101 * t) * sind(2 * m) +
                     0.000289 * sind(3 * m);
    const double r = 1.000001018 * (1 - e * e) / (1 + e * cosd(m + c));
    const double eps = nutation(t).obliquity;
    return toEquatorial(SunLongitude(jdUt), 0, eps, r * 149597870.7);
}

Ecliptic MoonEcliptic(double jdUt)
{
    const double t = centuriesTt(jdUt);
    const double t2 = t * t, t3 = t2 * t, t4 = t3 * t;
    const double lp = 218.3164477 + 481267.88123421 * t - 0.0015786 * t2 + t3 / 538841 - t4 / 65194000;
    const double d = 297.8501921 + 445267.1114034 * t - 0.0018819 * t2 + t3 / 545868 - t4 / 113065000;
    const double m = 357.5291092 + 35999.0502909 * t - 0.0001536 * t2 + t3 / 24490000;
    const double mp = 134.9633964 + 477198.8675055 * t + 0.0087414 * t2 + t3 / 69699 - t4 / 14712000;
    const double f = 93.2720950 + 483202.0175233 * t - 0.0036539 * t2 - t3 / 3526000 + t4 / 863310000;
    const double a1 = 119.75 + 131.849 * t;
    const double a2 = 53.09 + 479264.290 * t;
    const double a3 = 313.45 + 481266.484 * t;
    const double e = 1 - 0.002516 * t - 0.0000074 * t2;
    auto eFactor = [e](int mm) { return mm == 0 ? 1.0 : (std::abs(mm) == 1 ? e : e * e); };
    double sl = 0, sr = 0, sb = 0;
    for (const LrTerm &x : kLr) {
        const double arg = x.d * d + x.m * m + x.mp * mp + x.f * f;
        const double k = eFactor(x.m);
        sl += x.l * k * sind(arg);
        sr += x.r * k * cosd(arg);
    }
    for (const BTerm &x : kB) {
        const double arg = x.d * d + x.m * m + x.mp * mp + x.f * f;
        sb += x.b * eFactor(x.m) * sind(arg);
    }
    sl += 3958 * sind(a1) + 1962 * sind(lp - f) + 318 * sind(a2);
    sb += -2235 * sind(lp) + 382 * sind(a3) + 175 * sind(a1 - f) + 175 * sind(a1 + f) + 127 * sind(lp - mp) -
          115 * sind(lp + mp);
    const Nutation n = nutation(t);
    return {norm360(lp + sl / 1e6 + n.longitude), sb / 1e6, 385000.56 + sr / 1000};
}

Equatorial MoonPosition(double jdUt)
{
    const Ecliptic ec = MoonEcliptic(jdUt);
    return toEquatorial(ec.longitude, ec.latitude, nutation(centuriesTt(jdUt)).obliquity, ec.distanceKm);
}

double SiderealTime(double jdUt)
{
    const double t = (jdUt - kJ2000) / 36525;
    const double mean = 280.46061837 + 360.98564736629 * (jdUt - kJ2000) + 0.000387933 * t * t - t * t * t / 38710000;
    const Nutation n = nutation(t);
    return norm360(mean + n.longitude * cosd(n.obliquity));
}

double HourAngle(Body body, const Place &place, double jdUt)
{
    return norm180(SiderealTime(jdUt) + place.longitude - position(body, jdUt).ra);
}

double Altitude(Body body, const Place &place, double jdUt)
{
    const Equatorial p = position(body, jdUt);
    const double h = SiderealTime(jdUt) + place.longitude - p.ra;
    const double s = sind(place.latitude) * sind(p.dec) + cosd(place.latitude) * cosd(p.dec) * cosd(h);
    return std::asin(std::clamp(s, -1.0, 1.0)) / kRad;
}

std::vector<BodyEvent> BodyEvents(Body body, const Place &place, const QDateTime &from, const QDateTime &to)
{
    std::vector<BodyEvent> events;
    const double a = JulianDay(from), b = JulianDay(to);
    const double step = 5.0 / 1440;
    crossings(
        a, b, step, [&](double jd) { return Altitude(body, place, jd) - horizon(body, jd); },
        [&](double jd, bool up) {
            events.push_back({up ? EventKind::Rise : EventKind::Set, FromJulianDay(jd)});
        });
    // Upper transit: the hour angle's sine goes from negative to positive
    // with the body south (cosine positive); the lower one with it north.
    crossings(
        a, b, step, [&](double jd) { return sind(HourAngle(body, place, jd)); },
        [&](double jd, bool up) {
            const bool upper = cosd(HourAngle(body, place, jd)) > 0;
            if (upper == up)
                events.push_back({upper ? EventKind::Transit : EventKind::AntiTransit, FromJulianDay(jd)});
        });
    std::sort(events.begin(), events.end(), [](const BodyEvent &x, const BodyEvent &y) { return x.when < y.when; });
    return events;
}

std::vector<QDateTime> SunCrossings(const Place &place, const QDateTime &from, const QDateTime &to, double altitude,
                                    bool rising)
{
    std::vector<QDateTime> out;
    crossings(
        JulianDay(from), JulianDay(to), 5.0 / 1440,
        [&](double jd) { return Altitude(Body::Sun, place, jd) - altitude; },
        [&](double jd, bool up) {
            if (up == rising)
                out.push_back(FromJulianDay(jd));
        });
    return out;
}

namespace {

// The instant of a principal phase in lunation k (k + 0, .25, .5, .75) by
// Meeus ch. 49, in Julian Ephemeris Days.
double phaseJde(double k, Phase phase)
{
    const double t = k / 1236.85;
    const double t2 = t * t, t3 = t2 * t, t4 = t3 * t;
    double jde = 2451550.09766 + 29.530588861 * k + 0.00015437 * t2 - 0.000000150 * t3 + 0.00000000073 * t4;
    const double e = 1 - 0.002516 * t - 0.0000074 * t2;
    const double m = 2.5534 + 29.10535670 * k - 0.0000014 * t2 - 0.00000011 * t3;
    const double mp = 201.5643 + 385.81693528 * k + 0.0107582 * t2 + 0.00001238 * t3 - 0.000000058 * t4;
    const double f = 160.7108 + 390.67050284 * k - 0.0016118 * t2 - 0.00000227 * t3 + 0.000000011 * t4;
    const double om = 124.7746 - 1.56375588 * k + 0.0020672 * t2 + 0.00000215 * t3;
    double c = 0;
    if (phase == Phase::New || phase == Phase::Full) {
        const bool isNew = phase == Phase::New;
        c = (isNew ? -0.40720 : -0.40614) * sind(mp) + (isNew ? 0.17241 : 0.17302) * e * sind(m) +
            (isNew ? 0.01608 : 0.01614) * sind(2 * mp) + (isNew ? 0.01039 : 0.01043) * sind(2 * f) +
            (isNew ? 0.00739 : 0.00734) * e * sind(mp - m) - (isNew ? 0.00514 : 0.00515) * e * sind(mp + m) +
            (isNew ? 0.00208 : 0.00209) * e * e * sind(2 * m) - 0.00111 * sind(mp - 2 * f) -
            0.00057 * sind(mp + 2 * f) + 0.00056 * e * sind(2 * mp + m) - 0.00042 * sind(3 * mp) +
            0.00042 * e * sind(m + 2 * f) + 0.00038 * e * sind(m - 2 * f) - 0.00024 * e * sind(2 * mp - m) -
            0.00017 * sind(om) - 0.00007 * sind(mp + 2 * m) + 0.00004 * sind(2 * mp - 2 * f) + 0.00004 * sind(3 * m) +
            0.00003 * sind(mp + m - 2 * f) + 0.00003 * sind(2 * mp + 2 * f) - 0.00003 * sind(mp + m + 2 * f) +
            0.00003 * sind(mp - m + 2 * f) - 0.00002 * sind(mp - m - 2 * f) - 0.00002 * sind(3 * mp + m) +
            0.00002 * sind(4 * mp);
    } else {
        c = -0.62801 * sind(mp) + 0.17172 * e * sind(m) - 0.01183 * e * sind(mp + m) + 0.00862 * sind(2 * mp) +
            0.00804 * sind(2 * f) + 0.00454 * e * sind(mp - m) + 0.00204 * e * e * sind(2 * m) -
            0.00180 * sind(mp - 2 * f) - 0.00070 * sind(mp + 2 * f) - 0.00040 * sind(3 * mp) -
            0.00034 * e * sind(2 * mp - m) + 0.00032 * e * sind(m + 2 * f) + 0.00032 * e * sind(m - 2 * f) -
            0.00028 * e * e * sind(mp + 2 * m) + 0.00027 * e * sind(2 * mp + m) - 0.00017 * sind(om) -
            0.00005 * sind(mp - m - 2 * f) + 0.00004 * sind(2 * mp + 2 * f) - 0.00004 * sind(mp + m + 2 * f) +
            0.00004 * sind(mp - 2 * m) + 0.00003 * sind(mp + m - 2 * f) + 0.00003 * sind(3 * m) +
            0.00002 * sind(2 * mp - 2 * f) + 0.00002 * sind(mp - m + 2 * f) - 0.00002 * sind(3 * mp + m);
        const double w = 0.00306 - 0.00038 * e * cosd(m) + 0.00026 * cosd(mp) - 0.00002 * cosd(mp - m) +
                         0.00002 * cosd(mp + m) + 0.00002 * cosd(2 * f);
        c += phase == Phase::FirstQuarter ? w : -w;
    }
    static constexpr std::array<double, 14> kCoef{325e-6, 165e-6, 164e-6, 126e-6, 110e-6, 62e-6, 60e-6,
                                                  56e-6,  47e-6,  42e-6,  40e-6,  37e-6,  35e-6, 23e-6};
    const std::array<double, 14> arg{299.77 + 0.107408 * k - 0.009173 * t2,
                                     251.88 + 0.016321 * k,
                                     251.83 + 26.651886 * k,
                                     349.42 + 36.412478 * k,
                                     84.66 + 18.206239 * k,
                                     141.74 + 53.303771 * k,
                                     207.14 + 2.453732 * k,
                                     154.84 + 7.306860 * k,
                                     34.52 + 27.261239 * k,
                                     207.19 + 0.121824 * k,
                                     291.34 + 1.844379 * k,
                                     161.72 + 24.198154 * k,
                                     239.56 + 25.513099 * k,
                                     331.55 + 3.592518 * k};
    for (size_t i = 0; i < kCoef.size(); ++i)
        c += kCoef[i] * sind(arg[i]);
    return jde + c;
}

} // namespace

std::vector<PhaseEvent> PhasesBetween(const QDateTime &from, const QDateTime &to)
{
    std::vector<PhaseEvent> out;
    const double a = JulianDay(from), b = JulianDay(to);
    // Lunation numbers are counted from the new moon of 2000 January 6.
    const double k0 = std::floor((a - 2451550.09766) / 29.530588861) - 1;
    for (double k = k0;; k += 1) {
        bool past = false;
        for (int q = 0; q < 4; ++q) {
            const double jde = phaseJde(k + q / 4.0, Phase(q));
            const double year = 2000 + (jde - kJ2000) / 365.25;
            const double jd = jde - DeltaT(year) / 86400;
            if (jd >= b) {
                past = true;
                break;
            }
            if (jd >= a)
                out.push_back({Phase(q), FromJulianDay(jd)});
        }
        if (past)
            break;
    }
    return out;
}

double Elongation(double jdUt) { return norm360(MoonEcliptic(jdUt).longitude - SunLongitude(jdUt)); }

double Illumination(double jdUt)
{
    // The phase angle from the elongation, the moon's latitude and the
    // distances (Meeus ch. 48).
    const Ecliptic moon = MoonEcliptic(jdUt);
    const double sunKm = SunPosition(jdUt).distanceKm;
    const double psi =
        std::acos(std::clamp(cosd(moon.latitude) * cosd(moon.longitude - SunLongitude(jdUt)), -1.0, 1.0));
    const double i = std::atan2(sunKm * std::sin(psi), moon.distanceKm - sunKm * std::cos(psi));
    return (1 + std::cos(i)) / 2;
}

QString PrincipalPhaseName(Phase phase)
{
    switch (phase) {
    case Phase::New:
        return QStringLiteral("New");
    case Phase::FirstQuarter:
        return QStringLiteral("First Quarter");
    case Phase::Full:
        return QStringLiteral("Full");
    case Phase::LastQuarter:
        return QStringLiteral("Last Quarter");
    }
    return {};
}

QString PhaseName(const QDateTime &dayStart, const QDateTime &dayEnd, const QDateTime &at)
{
    const std::vector<PhaseEvent> principal = PhasesBetween(dayStart, dayEnd);
    if (!principal.empty())
        return PrincipalPhaseName(principal.front().phase);
    const double e = Elongation(JulianDay(at));
    if (e < 90)
        return QStringLiteral("Waxing Crescent");
    if (e < 180)
        return QStringLiteral("Waxing Gibbous");
    if (e < 270)
        return QStringLiteral("Waning Gibbous");
    return QStringLiteral("Waning Crescent");
}

} // namespace kelpo::almanac

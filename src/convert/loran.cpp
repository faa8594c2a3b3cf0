#include "convert/loran.h"

#include "convert/position_text.h"

#include <GeographicLib/Geodesic.hpp>

#include <QRegularExpression>

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace kelpo::convert {

namespace {

constexpr double kMicrosecondsPerMetre = kRefractiveIndex / kSpeedOfLight * 1e6;
constexpr double kDegrees = 180 / std::numbers::pi;
// How near a station a solution must be for the search round that station.
constexpr double kNearStation = 250e3;
// Mean earth radius of the spherical first guess.
constexpr double kSphereRadius = 6371008.8;

const GeographicLib::Geodesic &wgs84() { return GeographicLib::Geodesic::WGS84(); }

// Below about a microsecond the phase factor's formula has no meaning; a point
// that close to a station is held at that distance.
double heldTime(double t) { return std::max(t, 1.0); }

double phaseFactorSlope(double t)
{
    t = heldTime(t);
    return t >= 537 ? -129.04398 / (t * t) + 0.00064576438 : -2.7412979 / (t * t) + 0.00032774624;
}

using Vec = std::array<double, 3>;

Vec unitVector(const GeoPoint &p)
{
    const double lat = p.lat / kDegrees, lon = p.lon / kDegrees;
    return {std::cos(lat) * std::cos(lon), std::cos(lat) * std::sin(lon), std::sin(lat)};
}

GeoPoint pointOf(const Vec &v)
{
    return {std::atan2(v[2], std::hypot(v[0], v[1])) * kDegrees, std::atan2(v[1], v[0]) * kDegrees};
}

double dot(const Vec &a, const Vec &b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
Vec cross(const Vec &a, const Vec &b)
{
    return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}
Vec scaled(const Vec &a, double k) { return {a[0] * k, a[1] * k, a[2] * k}; }
Vec minus(const Vec &a, const Vec &b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }
Vec plus(const Vec &a, const Vec &b) { return {a[0] + b[0], a[1] + b[1], a[2] + b[2]}; }
double norm(const Vec &a) { return std::sqrt(dot(a, a)); }
Vec normalised(const Vec &a) { return scaled(a, 1 / norm(a)); }
double angleBetween(const Vec &a, const Vec &b) { return std::atan2(norm(cross(a, b)), dot(a, b)); }

QString positionText(const GeoPoint &p) { return BookTexts(p).line(); }

// The smallest distance from a point to the points of a hint.
double distanceFrom(const GeoPoint &p, const std::vector<GeoPoint> &hint)
{
    double best = INFINITY;
    for (const GeoPoint &h : hint)
        best = std::min(best, Distance(p, h));
    return best;
}

} // namespace

double SecondaryPhaseFactor(double t)
{
    t = heldTime(t);
    return t >= 537 ? 129.04398 / t - 0.40758 + 0.00064576438 * t : 2.7412979 / t - 0.011402 + 0.00032774624 * t;
}

double Distance(const GeoPoint &a, const GeoPoint &b)
{
    double s = 0;
    wgs84().Inverse(a.lat, a.lon, b.lat, b.lon, s);
    return s;
}

double PropagationTime(const GeoPoint &a, const GeoPoint &b) { return Distance(a, b) * kMicrosecondsPerMetre; }

double ComputedEmissionDelay(const Chain &chain, const Station &secondary)
{
    const double t = PropagationTime(chain.master().position, secondary.position);
    return secondary.codingDelay + t + SecondaryPhaseFactor(t);
}

PairRead ReadGri(QStringView text)
{
    static const QRegularExpression form(
        QStringLiteral("^\\s*(\\d{4})\\s*[-/ ]?\\s*([A-Za-z])\\s*[-/ ]?\\s*([A-Za-z])\\s*$"));
    const auto m = form.match(text);
    if (!m.hasMatch())
        return {std::nullopt, QStringLiteral("\"%1\" does not name a Loran chain and two secondaries: write the "
                                             "GRI and the secondaries as 7980-W-X.")
                                  .arg(text.toString())};
    Pair p{m.captured(1).toInt(), m.captured(2).at(0).toUpper(), m.captured(3).at(0).toUpper()};
    if (p.secondary1 == p.secondary2)
        return {std::nullopt, QStringLiteral("\"%1\" names the secondary %2 twice: the two TDs need two different "
                                             "secondaries.")
                                  .arg(text.toString())
                                  .arg(p.secondary1)};
    return {p, {}};
}

QString GriText(const Pair &pair)
{
    return QStringLiteral("%1-%2-%3").arg(pair.gri).arg(pair.secondary1).arg(pair.secondary2);
}

Converter::Made Converter::make(const ChainTable &table, const Pair &pair, const Asf &asf, const Coverage &coverage)
{
    const Chain *chain = table.chain(pair.gri);
    if (!chain)
        return {std::nullopt, QStringLiteral("The chain table knows no Loran chain with the GRI %1.").arg(pair.gri)};
    for (QChar role : {pair.secondary1, pair.secondary2})
        if (role == QLatin1Char('M') || !chain->station(role))
            return {std::nullopt, QStringLiteral("Chain %1 (%2) has no secondary %3; its secondaries are %4.")
                                      .arg(chain->gri)
                                      .arg(chain->name)
                                      .arg(role)
                                      .arg(chain->secondaryLetters())};
    if (pair.secondary1 == pair.secondary2)
        return {std::nullopt, QStringLiteral("The two TDs need two different secondaries.")};
    return {Converter(*chain, pair, asf, coverage), {}};
}

Converter::Converter(const Chain &chain, const Pair &pair, const Asf &asf, const Coverage &coverage)
    : chain_(chain), pair_(pair), asf_(asf), coverage_(coverage), master_(chain.master()),
      first_(*chain.station(pair.secondary1)), second_(*chain.station(pair.secondary2))
{
}

// The partial derivatives of the two TDs in microseconds per metre north and east.
struct Converter::Jacobian {
    double n1 = 0, e1 = 0, n2 = 0, e2 = 0;
    double determinant() const { return n1 * e2 - e1 * n2; }
};

Converter::Jacobian Converter::jacobian(const GeoPoint &p, Tds *tds) const
{
    // The time of travel from a station with its phase factor, and that
    // quantity's change per metre north and east of p.
    struct Leg {
        double time = 0, north = 0, east = 0;
    };
    const auto leg = [&](const Station &s) {
        double distance = 0, azimuth = 0, azimuthThere = 0;
        wgs84().Inverse(p.lat, p.lon, s.position.lat, s.position.lon, distance, azimuth, azimuthThere);
        const double t = distance * kMicrosecondsPerMetre;
        const double k = -(1 + phaseFactorSlope(t)) * kMicrosecondsPerMetre;
        return Leg{t + SecondaryPhaseFactor(t), k * std::cos(azimuth / kDegrees), k * std::sin(azimuth / kDegrees)};
    };
    const Leg m = leg(master_), s1 = leg(first_), s2 = leg(second_);
    if (tds) {
        tds->td1 = first_.emissionDelay + s1.time - m.time + asf_.secondary1;
        tds->td2 = second_.emissionDelay + s2.time - m.time + asf_.secondary2;
    }
    return {s1.north - m.north, s1.east - m.east, s2.north - m.north, s2.east - m.east};
}

Tds Converter::tds(const GeoPoint &position) const
{
    Tds t;
    jacobian(position, &t);
    return t;
}

double Converter::fixSpread(const GeoPoint &position) const
{
    const Jacobian j = jacobian(position, nullptr);
    const double det = j.determinant();
    if (det == 0)
        return INFINITY;
    // sqrt(trace((J^T J)^-1)) = |J|_F / |det J| for a 2 x 2 matrix.
    const double frobenius = std::sqrt(j.n1 * j.n1 + j.e1 * j.e1 + j.n2 * j.n2 + j.e2 * j.e2);
    return 0.1 * frobenius / std::fabs(det);
}

bool Converter::inCoverage(const GeoPoint &position) const
{
    for (const Station *s : {&master_, &first_, &second_})
        if (Distance(position, s->position) > coverage_.range)
            return false;
    return fixSpread(position) <= coverage_.spread;
}

std::vector<GeoPoint> Converter::sphericalSolutions(const Tds &target) const
{
    // On a sphere, with r the angle from the master to x and a_i the angle
    // differences the TDs give: x.m = cos r and x.s_i = cos(r + a_i), so
    // x.(s_i - m cos a_i) = -sin r sin a_i. x is then on the great circle
    // normal to w = sin a2 g1 - sin a1 g2, where (x.m)^2 + (sin r)^2 = 1 fixes it.
    const Vec m = unitVector(master_.position), s1 = unitVector(first_.position), s2 = unitVector(second_.position);
    const auto angleOf = [&](double td, const Station &s, double asf) {
        return (td - s.emissionDelay - asf) / kMicrosecondsPerMetre / kSphereRadius;
    };
    // Near a baseline's extension the sphere may have no room for a TD the
    // ellipsoid allows: such a difference is held just inside the baseline.
    const auto held = [&](double a, const Vec &s) {
        const double baseline = angleBetween(m, s) * (1 - 1e-6);
        return std::clamp(a, -baseline, baseline);
    };
    const double a1 = held(angleOf(target.td1, first_, asf_.secondary1), s1);
    const double a2 = held(angleOf(target.td2, second_, asf_.secondary2), s2);
    const Vec g1 = minus(s1, scaled(m, std::cos(a1))), g2 = minus(s2, scaled(m, std::cos(a2)));

    std::vector<Vec> tries;
    if (std::max(std::fabs(std::sin(a1)), std::fabs(std::sin(a2))) < 1e-12) {
        // On both perpendicular bisectors.
        const Vec n = cross(minus(s1, m), minus(s2, m));
        if (norm(n) == 0)
            return {};
        tries = {normalised(n), scaled(normalised(n), -1)};
    } else {
        const Vec w = minus(scaled(g1, std::sin(a2)), scaled(g2, std::sin(a1)));
        if (norm(w) < 1e-15)
            return {};
        const Vec wn = normalised(w);
        // Two unit vectors spanning the plane normal to w.
        Vec e1 = cross(wn, std::fabs(wn[0]) < 0.9 ? Vec{1, 0, 0} : Vec{0, 1, 0});
        e1 = normalised(e1);
        const Vec e2 = cross(wn, e1);
        const bool firstBigger = std::fabs(std::sin(a1)) >= std::fabs(std::sin(a2));
        const Vec v = firstBigger ? scaled(g1, -1 / std::sin(a1)) : scaled(g2, -1 / std::sin(a2));
        const double p1 = dot(e1, m), p2 = dot(e2, m), q1 = dot(e1, v), q2 = dot(e2, v);
        const double a11 = p1 * p1 + q1 * q1, a12 = p1 * p2 + q1 * q2, a22 = p2 * p2 + q2 * q2;
        // a11 c^2 + 2 a12 c s + a22 s^2 = 1 with c = cos t, s = sin t.
        const double amplitude = std::hypot((a11 - a22) / 2, a12);
        if (amplitude < 1e-15)
            return {};
        const double phase = std::atan2(a12, (a11 - a22) / 2);
        const double c = (1 - (a11 + a22) / 2) / amplitude;
        if (std::fabs(c) > 1 + 1e-9)
            return {};
        const double spread = std::acos(std::clamp(c, -1.0, 1.0));
        for (double twice : {phase + spread, phase - spread})
            for (double half : {0.0, std::numbers::pi}) {
                const double t = twice / 2 + half;
                tries.push_back(plus(scaled(e1, std::cos(t)), scaled(e2, std::sin(t))));
            }
    }
    std::vector<GeoPoint> found;
    for (const Vec &x : tries) {
        const double r = angleBetween(x, m);
        if (std::fabs(angleBetween(x, s1) - r - a1) > 1e-4 || std::fabs(angleBetween(x, s2) - r - a2) > 1e-4)
            continue; // a root of the squared equation only
        found.push_back(pointOf(x));
    }
    return found;
}

std::optional<GeoPoint> Converter::refine(GeoPoint p, const Tds &target) const
{
    const auto miss = [&](const Tds &t) { return std::hypot(t.td1 - target.td1, t.td2 - target.td2); };
    Tds at;
    Jacobian j = jacobian(p, &at);
    for (int iteration = 0; iteration < 40; ++iteration) {
        const double det = j.determinant();
        if (!std::isfinite(det) || std::fabs(det) < 1e-30)
            return std::nullopt;
        const double f1 = at.td1 - target.td1, f2 = at.td2 - target.td2;
        const double north = -(j.e2 * f1 - j.e1 * f2) / det;
        const double east = -(-j.n2 * f1 + j.n1 * f2) / det;
        const double step = std::hypot(north, east);
        const double azimuth = std::atan2(east, north) * kDegrees;
        // Halve a step that makes the TDs fit worse (far from the solution the
        // lines of position are curved).
        double length = std::min(step, 1000e3);
        for (int halving = 0;; ++halving) {
            GeoPoint next;
            wgs84().Direct(p.lat, p.lon, azimuth, length, next.lat, next.lon);
            Tds there;
            const Jacobian jn = jacobian(next, &there);
            if (miss(there) <= miss(at) || halving == 30) {
                p = next;
                at = there;
                j = jn;
                break;
            }
            length /= 2;
        }
        if (step < 1e-5 && miss(at) < 1e-6)
            return p;
    }
    return miss(at) < 1e-6 ? std::optional<GeoPoint>(p) : std::nullopt;
}

QString Converter::tdText(const Tds &tds) const
{
    return QStringLiteral("TD1 %1 and TD2 %2 (%3)").arg(tds.td1, 0, 'f', 2).arg(tds.td2, 0, 'f', 2).arg(GriText(pair_));
}

PositionResult Converter::position(const Tds &target, const std::vector<GeoPoint> &hint) const
{
    PositionResult result;
    if (!std::isfinite(target.td1) || !std::isfinite(target.td2)) {
        result.message = QStringLiteral("The TDs are not numbers.");
        return result;
    }
    // A TD can only lie within a baseline's time of its emission delay.
    for (const auto &[td, s, asf] :
         {std::tuple{target.td1, &first_, asf_.secondary1}, std::tuple{target.td2, &second_, asf_.secondary2}}) {
        const double baseline = PropagationTime(master_.position, s->position);
        const double low = s->emissionDelay + asf - baseline - SecondaryPhaseFactor(baseline);
        const double high = s->emissionDelay + asf + baseline + SecondaryPhaseFactor(baseline);
        if (td <= low || td >= high) {
            result.message = QStringLiteral("%1 lie outside the coverage of chain %2: a TD of secondary %3 lies "
                                            "between %4 and %5.")
                                 .arg(tdText(target))
                                 .arg(chain_.gri)
                                 .arg(s->role)
                                 .arg(low, 0, 'f', 2)
                                 .arg(high, 0, 'f', 2);
            return result;
        }
    }

    std::vector<GeoPoint> guesses = sphericalSolutions(target);
    // Close to a station the sphere may miss a solution: Newton's method also
    // starts from the middle of the three stations and from near each of them.
    const Vec m = unitVector(master_.position), s1 = unitVector(first_.position), s2 = unitVector(second_.position);
    const Vec middle = normalised(plus(plus(m, s1), s2));
    guesses.push_back(pointOf(middle));
    for (const Vec &s : {m, s1, s2})
        guesses.push_back(pointOf(normalised(plus(scaled(s, 0.95), scaled(middle, 0.05)))));
    std::vector<GeoPoint> found; // in and out of coverage
    bool unsettled = false;
    const auto tryFrom = [&](const GeoPoint &guess) {
        const auto p = refine(guess, target);
        if (!p) {
            unsettled = true;
            return;
        }
        if (std::none_of(found.begin(), found.end(), [&](const GeoPoint &q) { return Distance(*p, q) < 1.0; }))
            found.push_back(*p);
    };
    for (const GeoPoint &guess : guesses)
        tryFrom(guess);
    // Near a station a TD's lines of position close round it, and both their
    // crossings with the other TD's lines lie near it: starts on rings round
    // a station that a solution is near find the one the other starts miss.
    for (const Station *s : {&master_, &first_, &second_}) {
        if (std::none_of(found.begin(), found.end(),
                         [&](const GeoPoint &q) { return Distance(q, s->position) < kNearStation; }))
            continue;
        for (double radius : {kNearStation / 10, kNearStation / 2})
            for (int bearing = 0; bearing < 360; bearing += 60) {
                GeoPoint start;
                wgs84().Direct(s->position.lat, s->position.lon, bearing, radius, start.lat, start.lon);
                tryFrom(start);
            }
    }
    std::vector<GeoPoint> solutions;
    std::copy_if(found.begin(), found.end(), std::back_inserter(solutions),
                 [&](const GeoPoint &p) { return inCoverage(p); });
    if (solutions.empty()) {
        if (unsettled && found.empty()) {
            result.outcome = Outcome::NoConvergence;
            result.message = QStringLiteral("%1 could not be turned into a position: the calculation did not settle.")
                                 .arg(tdText(target));
        } else {
            result.message = QStringLiteral("%1 give no position within the coverage of chain %2.")
                                 .arg(tdText(target))
                                 .arg(chain_.gri);
        }
        return result;
    }
    if (!hint.empty())
        std::sort(solutions.begin(), solutions.end(),
                  [&](const GeoPoint &a, const GeoPoint &b) { return distanceFrom(a, hint) < distanceFrom(b, hint); });
    result.candidates = solutions;
    if (solutions.size() == 1) {
        result.outcome = Outcome::Converted;
        result.position = solutions.front();
        return result;
    }
    const double apart = Distance(solutions[0], solutions[1]);
    if (apart < kTooClose) {
        result.outcome = Outcome::TooClose;
        result.message = QStringLiteral("%1 fit two positions only %2 nautical miles apart, too close to tell apart.")
                             .arg(tdText(target))
                             .arg(apart / kMetresPerNauticalMile, 0, 'f', 2);
        return result;
    }
    if (!hint.empty() && distanceFrom(solutions[0], hint) <= kHintRatio * distanceFrom(solutions[1], hint)) {
        result.outcome = Outcome::Converted;
        result.position = solutions.front();
        return result;
    }
    result.outcome = Outcome::Ambiguous;
    result.message = QStringLiteral("%1 fit two positions, %2 and %3; %4")
                         .arg(tdText(target), positionText(solutions[0]), positionText(solutions[1]),
                              hint.empty() ? QStringLiteral("give a position near the site to choose one.")
                                           : QStringLiteral("neither is clearly nearer the position given."));
    return result;
}

} // namespace kelpo::convert

#pragma once

#include "convert/loran_chains.h"

#include <QString>
#include <QStringView>

#include <optional>
#include <vector>

namespace kelpo::convert {

// The Loran-C signal model: a time difference is
//   TD = ED + [T_S + SF(T_S)] - [T_M + SF(T_M)] + ASF
// where T is the geodesic distance on WGS84 travelled at c / n, SF the
// seawater secondary phase factor and ASF the additional secondary factor the
// user gives for an area.
inline constexpr double kSpeedOfLight = 299792458.0; // m/s
inline constexpr double kRefractiveIndex = 1.000338;

// The seawater secondary phase factor in microseconds of a propagation time in microseconds.
double SecondaryPhaseFactor(double t);
// The propagation time in microseconds along the geodesic from a to b.
double PropagationTime(const GeoPoint &a, const GeoPoint &b);
// The geodesic distance in metres.
double Distance(const GeoPoint &a, const GeoPoint &b);
// A secondary's emission delay computed from the station positions: its coding
// delay + the baseline's propagation time + its secondary phase factor.
double ComputedEmissionDelay(const Chain &chain, const Station &secondary);

inline constexpr double kMetresPerNauticalMile = 1852.0;

// A chain and the two secondaries whose TDs a site keeps.
struct Pair {
    int gri = 0;
    QChar secondary1;
    QChar secondary2;
};

// A GRI text read as a chain and pair: "7980-W-X", also "7980 W X", "7980/W/X"
// and "7980WX", letters in either case.
struct PairRead {
    std::optional<Pair> pair;
    QString message;
};
PairRead ReadGri(QStringView text);
// The pair as the Book writes it: "7980-W-X".
QString GriText(const Pair &pair);

// Two time differences in microseconds.
struct Tds {
    double td1 = 0;
    double td2 = 0;
};

// Additional secondary factors in microseconds, added to TD1 and TD2.
struct Asf {
    double secondary1 = 0;
    double secondary2 = 0;
};

// What became of a conversion of TDs into a position.
enum class Outcome {
    Converted,       // one position; `position` holds it
    Ambiguous,       // two positions fit and the hint does not tell which; `candidates` holds both
    OutsideCoverage, // no position within the chain's coverage fits the TDs
    NoConvergence,   // the calculation did not settle
    TooClose,        // two positions fit, too close to each other to tell apart
};

struct PositionResult {
    Outcome outcome = Outcome::OutsideCoverage;
    std::optional<GeoPoint> position;
    std::vector<GeoPoint> candidates; // every position within coverage that fits, nearest the hint first
    QString message;                  // empty when converted
    bool ok() const { return outcome == Outcome::Converted; }
};

// Where a position counts as within a chain's coverage: every station of the
// pair within `range` metres, and the fix's spread (Converter::fixSpread) no
// more than `spread` metres.
struct Coverage {
    double range = 1200 * kMetresPerNauticalMile;
    double spread = 500;
};

// The forward (position to TDs) and inverse (TDs to position) conversion for
// one pair of one chain. The inverse starts from the exact solutions on a
// sphere and refines each by Newton's method on the two TD equations; of the
// solutions that lie within coverage it keeps the one nearest the hint.
class Converter {
  public:
    struct Made;
    // The converter of a pair; an unknown chain or secondary gives a message.
    static Made make(const ChainTable &table, const Pair &pair, const Asf &asf = {}, const Coverage &coverage = {});

    const Chain &chain() const { return chain_; }
    const Pair &pair() const { return pair_; }

    // The TDs at a position.
    Tds tds(const GeoPoint &position) const;
    // The position of the TDs: the solution nearest the hint (the site's
    // neighbours, or a position the user gives); with no hint, the only
    // solution within coverage.
    PositionResult position(const Tds &tds, const std::vector<GeoPoint> &hint = {}) const;

    // Within the coverage the converter was made with.
    bool inCoverage(const GeoPoint &position) const;
    // The spread of the fix in metres (distance root mean square) for TDs
    // uncertain by 0.1 us each; infinite where the lines of position do not cross.
    double fixSpread(const GeoPoint &position) const;

    // Two solutions nearer than this to each other cannot be told apart.
    static constexpr double kTooClose = 2 * kMetresPerNauticalMile;
    // The nearer solution must be at most this part of the farther one's
    // distance from the hint to be chosen.
    static constexpr double kHintRatio = 0.5;

  private:
    struct Jacobian;
    Converter(const Chain &chain, const Pair &pair, const Asf &asf, const Coverage &coverage);
    Jacobian jacobian(const GeoPoint &position, Tds *tds) const;
    std::optional<GeoPoint> refine(GeoPoint start, const Tds &target) const;
    std::vector<GeoPoint> sphericalSolutions(const Tds &target) const;
    QString tdText(const Tds &tds) const;

    Chain chain_;
    Pair pair_;
    Asf asf_;
    Coverage coverage_;
    Station master_, first_, second_;
};

struct Converter::Made {
    std::optional<Converter> converter;
    QString message;
};

} // namespace kelpo::convert

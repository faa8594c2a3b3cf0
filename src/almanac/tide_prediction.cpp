#include "almanac/tide_prediction.h"

#include <QDate>
#include <QTimeZone>

#include <algorithm>
#include <cmath>

namespace kelpo::almanac {

namespace {

constexpr double kRad = 3.14159265358979323846 / 180;

double seconds(const QDateTime &t) { return double(t.toMSecsSinceEpoch()) / 1000.0; }
QDateTime instant(double secs)
{
    return QDateTime::fromMSecsSinceEpoch(qint64(std::llround(secs * 1000)), QTimeZone::utc());
}
int yearOf(double secs) { return instant(secs).date().year(); }

} // namespace

QString TideStateName(TideState state)
{
    switch (state) {
    case TideState::Rising:
        return QStringLiteral("Rising");
    case TideState::High:
        return QStringLiteral("High");
    case TideState::Falling:
        return QStringLiteral("Falling");
    case TideState::Low:
        return QStringLiteral("Low");
    }
    return {};
}

TidePredictor::TidePredictor(const TideDatabase &db, const TideStation &station)
    : db_(db), station_(station),
      harmonic_(station.reference ? station : db.stations().at(size_t(station.referenceIndex)))
{
}

bool TidePredictor::covers(const QDateTime &when) const
{
    const int y = when.toUTC().date().year() - db_.startYear();
    return y >= 0 && y < db_.yearCount();
}

const TidePredictor::YearTerms &TidePredictor::terms(double secs) const
{
    // The year an instant falls in is looked up among the years kept first:
    // the curve is evaluated many thousand times a year.
    for (const YearTerms &t : cache_)
        if (secs >= t.start && secs < t.end)
            return t;
    const int year = yearOf(secs);
    if (cache_.size() > 4)
        cache_.erase(cache_.begin());
    YearTerms t;
    t.year = year;
    t.start = seconds(QDateTime(QDate(year, 1, 1), QTime(0, 0), QTimeZone::utc()));
    t.end = seconds(QDateTime(QDate(year + 1, 1, 1), QTime(0, 0), QTimeZone::utc()));
    const int y = std::clamp(year - db_.startYear(), 0, db_.yearCount() - 1);
    for (const TideStation::Term &term : harmonic_.terms) {
        const Constituent &c = db_.constituents().at(size_t(term.constituent));
        t.amp.push_back(term.amplitude * c.nodeFactor[size_t(y)]);
        t.speed.push_back(c.speed * kRad / 3600);
        t.phase.push_back((c.equilibrium[size_t(y)] - term.epoch) * kRad);
    }
    cache_.push_back(std::move(t));
    return cache_.back();
}

double TidePredictor::harmonicHeight(double secs) const
{
    const YearTerms &t = terms(secs);
    const double dt = secs - t.start;
    double h = harmonic_.datum;
    for (size_t i = 0; i < t.amp.size(); ++i)
        h += t.amp[i] * std::cos(t.speed[i] * dt + t.phase[i]);
    return h;
}

double TidePredictor::harmonicSlope(double secs) const
{
    const YearTerms &t = terms(secs);
    const double dt = secs - t.start;
    double d = 0;
    for (size_t i = 0; i < t.amp.size(); ++i)
        d -= t.amp[i] * t.speed[i] * std::sin(t.speed[i] * dt + t.phase[i]);
    return d;
}

std::vector<TideEvent> TidePredictor::referenceEvents(double from, double to) const
{
    // The slope is sampled every 10 minutes and each change of its sign is
    // narrowed down to a second: turning points closer together than that
    // are ripples, not tides.
    std::vector<TideEvent> out;
    constexpr double step = 600;
    double t0 = from;
    double d0 = harmonicSlope(t0);
    while (t0 < to) {
        const double t1 = std::min(t0 + step, to);
        const double d1 = harmonicSlope(t1);
        if ((d0 > 0 && d1 <= 0) || (d0 < 0 && d1 >= 0)) {
            double a = t0, b = t1, da = d0;
            while (b - a > 1) {
                const double m = (a + b) / 2;
                const double dm = harmonicSlope(m);
                if ((dm > 0) == (da > 0)) {
                    a = m;
                    da = dm;
                } else {
                    b = m;
                }
            }
            const double t = (a + b) / 2;
            if (t >= from && t < to)
                out.push_back({d0 > 0 ? TideKind::High : TideKind::Low, instant(t), harmonicHeight(t)});
        }
        t0 = t1;
        d0 = d1;
    }
    return out;
}

std::vector<TideEvent> TidePredictor::subordinateEvents(double from, double to) const
{
    // The reference's waters a little beyond the range, so that offsets of
    // a few hours bring in the ones that fall inside it.
    const double margin = 6 * 3600;
    std::vector<TideEvent> out;
    for (TideEvent e : referenceEvents(from - margin, to + margin)) {
        const bool high = e.kind == TideKind::High;
        const double t = seconds(e.when) + 60.0 * (high ? station_.highTimeAdd : station_.lowTimeAdd);
        if (t < from || t >= to)
            continue;
        e.when = instant(t);
        e.height = high ? e.height * station_.highLevelRatio + station_.highLevelAdd
                        : e.height * station_.lowLevelRatio + station_.lowLevelAdd;
        out.push_back(e);
    }
    return out;
}

std::vector<TideEvent> TidePredictor::events(const QDateTime &from, const QDateTime &to) const
{
    const double a = seconds(from), b = seconds(to);
    return station_.reference ? referenceEvents(a, b) : subordinateEvents(a, b);
}

double TidePredictor::between(const std::vector<TideEvent> &waters, double t) const
{
    // Between the subordinate waters on either side: a half cosine from one to the other.
    for (size_t i = 1; i < waters.size(); ++i) {
        const double t0 = seconds(waters[i - 1].when), t1 = seconds(waters[i].when);
        if (t >= t0 && t <= t1 && t1 > t0) {
            const double x = (t - t0) / (t1 - t0);
            const double h0 = waters[i - 1].height, h1 = waters[i].height;
            return h0 + (h1 - h0) * (1 - std::cos(x * 3.14159265358979323846)) / 2;
        }
    }
    return waters.empty() ? harmonicHeight(t) : waters.front().height;
}

double TidePredictor::height(const QDateTime &when) const
{
    const double t = seconds(when);
    if (station_.reference)
        return harmonicHeight(t);
    return between(subordinateEvents(t - 16 * 3600, t + 16 * 3600), t);
}

std::vector<std::pair<QDateTime, double>> TidePredictor::curve(const QDateTime &from, const QDateTime &to,
                                                               int stepSeconds) const
{
    std::vector<std::pair<QDateTime, double>> out;
    const double a = seconds(from), b = seconds(to);
    // A subordinate station's waters are found once for the whole span.
    std::vector<TideEvent> waters;
    if (!station_.reference)
        waters = subordinateEvents(a - 16 * 3600, b + 16 * 3600);
    for (QDateTime t = from; t <= to; t = t.addSecs(stepSeconds)) {
        const double s = seconds(t);
        out.emplace_back(t, station_.reference ? harmonicHeight(s) : between(waters, s));
    }
    return out;
}

TideState TidePredictor::state(const QDateTime &when, int slackMinutes) const
{
    const double slack = 60.0 * slackMinutes;
    const std::vector<TideEvent> near = events(when.addSecs(-qint64(slack)), when.addSecs(qint64(slack) + 1));
    if (!near.empty()) {
        // The water nearest to the instant names it.
        const auto closest = std::min_element(near.begin(), near.end(), [&](const TideEvent &x, const TideEvent &y) {
            return std::abs(x.when.secsTo(when)) < std::abs(y.when.secsTo(when));
        });
        return closest->kind == TideKind::High ? TideState::High : TideState::Low;
    }
    const double t = seconds(when);
    return height(instant(t + 60)) >= height(instant(t - 60)) ? TideState::Rising : TideState::Falling;
}

} // namespace kelpo::almanac

#include "almanac/almanac_day.h"

#include <algorithm>

namespace kelpo::almanac {

bool DateSupported(const QDate &date)
{
    return date.isValid() && date.year() >= kFirstYear && date.year() <= kLastYear;
}

QString SupportedRangeText()
{
    return QStringLiteral("Tides and the sun and moon are given for January 1, %1 to December 31, %2.")
        .arg(kFirstYear)
        .arg(kLastYear);
}

LocalDay DayIn(const QDate &date, const QTimeZone &zone)
{
    // QDateTime moves a midnight the clocks skip to the first instant that exists.
    const QDateTime start(date, QTime(0, 0), zone);
    const QDateTime end(date.addDays(1), QTime(0, 0), zone);
    return {start.toUTC(), end.toUTC()};
}

std::vector<SolunarPeriod> SolunarPeriods(const std::vector<BodyEvent> &moonEvents)
{
    std::vector<SolunarPeriod> out;
    for (const BodyEvent &e : moonEvents) {
        const bool major = e.kind == EventKind::Transit || e.kind == EventKind::AntiTransit;
        const int half = 60 * (major ? kMajorHalfMinutes : kMinorHalfMinutes);
        out.push_back({major, e.kind, e.when.addSecs(-half), e.when, e.when.addSecs(half)});
    }
    std::sort(out.begin(), out.end(),
              [](const SolunarPeriod &a, const SolunarPeriod &b) { return a.centre < b.centre; });
    return out;
}

AlmanacDay ComputeDay(const Place &place, const QDate &date, const QTimeZone &zone, const TidePredictor *tide)
{
    AlmanacDay day;
    day.date = date;
    day.zone = zone;
    day.span = DayIn(date, zone);
    day.sun = BodyEvents(Body::Sun, place, day.span.start, day.span.end);
    day.moon = BodyEvents(Body::Moon, place, day.span.start, day.span.end);
    if (auto v = SunCrossings(place, day.span.start, day.span.end, -6, true); !v.empty())
        day.civilDawn = v.front();
    if (auto v = SunCrossings(place, day.span.start, day.span.end, -6, false); !v.empty())
        day.civilDusk = v.back();
    day.phases = PhasesBetween(day.span.start, day.span.end);
    const QDateTime noon = QDateTime(date, QTime(12, 0), zone).toUTC();
    day.phaseName = PhaseName(day.span.start, day.span.end, noon);
    day.illumination = Illumination(JulianDay(noon));
    day.solunar = SolunarPeriods(day.moon);
    if (tide && tide->covers(day.span.start)) {
        day.hasTide = true;
        day.tides = tide->events(day.span.start, day.span.end);
        for (const auto &[t, h] : tide->curve(day.span.start, day.span.end, 600))
            day.curve.push_back({t, h});
    }
    return day;
}

Conditions ConditionsAt(const QDateTime &when, const QTimeZone &zone, const TidePredictor *tide)
{
    Conditions c;
    const QDate date = when.toTimeZone(zone).date();
    if (!DateSupported(date))
        return c;
    const LocalDay day = DayIn(date, zone);
    c.moon = PhaseName(day.start, day.end, when);
    if (tide && tide->covers(when))
        c.tide = tide->state(when);
    return c;
}

} // namespace kelpo::almanac

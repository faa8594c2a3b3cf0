#include "geo/geometry.h"

#include "geo/arc_minutes.h"
#include "geo/position.h"
#include "platform/error.h"

namespace kelpo::geo {
namespace {

// The total minutes of a moved position, rounded to whole minutes.
double cornerMinutes(double positionValue) { return RoundHalfEven(TotalMinutes(positionValue)); }

} // namespace

Box PointBox(QStringView lat, QStringView lon, std::int16_t n)
{
    Box box;
    if (PositionValue(lat) > 0) {
        box.lowLat = SubtractArcMinutes(lat, n);
        box.highLat = AddArcMinutes(lat, n);
    }
    if (PositionValue(lon) > 0) {
        box.lowLon = SubtractArcMinutes(lon, n);
        box.highLon = AddArcMinutes(lon, n);
    }
    return box;
}

Box TrackBox(QStringView startLat, QStringView startLon, QStringView endLat, QStringView endLon, std::int16_t n)
{
    Box box;
    // For each axis the larger of the two values gives the high bound, the other
    // the low bound; each bound only when its own starting value is above 0.
    auto axis = [n](QStringView start, QStringView end, std::optional<double> &low, std::optional<double> &high) {
        const bool startHigher = PositionValue(start) > PositionValue(end);
        const QStringView highFrom = startHigher ? start : end;
        const QStringView lowFrom = startHigher ? end : start;
        if (PositionValue(highFrom) > 0)
            high = AddArcMinutes(highFrom, n);
        if (PositionValue(lowFrom) > 0)
            low = SubtractArcMinutes(lowFrom, n);
    };
    axis(startLat, endLat, box.lowLat, box.highLat);
    axis(startLon, endLon, box.lowLon, box.highLon);
    return box;
}

Corridor MakeCorridor(QStringView startLat, QStringView startLon, QStringView endLat, QStringView endLon,
                      std::int16_t n)
{
    const double sLat = TotalMinutes(PositionValue(startLat));
    const double sLon = TotalMinutes(PositionValue(startLon));
    const double eLat = TotalMinutes(PositionValue(endLat));
    const double eLon = TotalMinutes(PositionValue(endLon));
    if (eLat == sLat)
        throw Error(err::DivisionByZero, QStringLiteral("Division by zero"));

    Corridor c;
    c.m = (eLon - sLon) / (eLat - sLat) + 0.0;

    const bool startIsWest = PositionValue(startLon) > PositionValue(endLon);
    const QStringView wLat = startIsWest ? startLat : endLat;
    const QStringView wLon = startIsWest ? startLon : endLon;
    const QStringView eastLat = startIsWest ? endLat : startLat;
    const QStringView eastLon = startIsWest ? endLon : startLon;

    c.c0 = {cornerMinutes(AddArcMinutes(wLat, n)), cornerMinutes(AddArcMinutes(wLon, n))};
    c.c1 = {cornerMinutes(SubtractArcMinutes(wLat, n)), cornerMinutes(AddArcMinutes(wLon, n))};
    c.c2 = {cornerMinutes(AddArcMinutes(eastLat, n)), cornerMinutes(SubtractArcMinutes(eastLon, n))};
    c.c3 = {cornerMinutes(SubtractArcMinutes(eastLat, n)), cornerMinutes(SubtractArcMinutes(eastLon, n))};
    return c;
}

CorridorOffsets EdgeOffsets(const Corridor &corridor, QStringView siteLat, QStringView siteLon)
{
    CorridorOffsets o;
    o.ts = TotalMinutes(WholeMinutePosition(PositionValue(siteLat)));
    o.gs = TotalMinutes(WholeMinutePosition(PositionValue(siteLon)));
    o.e1 = corridor.m * (corridor.c0.lat - o.ts) + o.gs - corridor.c0.lon;
    o.e2 = corridor.m * (corridor.c1.lat - o.ts) + o.gs - corridor.c1.lon;
    return o;
}

bool InCorridor(const Corridor &corridor, QStringView siteLat, QStringView siteLon)
{
    const CorridorOffsets o = EdgeOffsets(corridor, siteLat, siteLon);
    const bool betweenEdges = !(o.e1 > 0 && o.e2 > 0) && !(o.e1 < 0 && o.e2 < 0);
    return betweenEdges && o.gs <= corridor.westLimit() && o.gs >= corridor.eastLimit();
}

} // namespace kelpo::geo

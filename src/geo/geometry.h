#pragma once

#include <QStringView>
#include <cstdint>
#include <optional>

namespace kelpo::geo {

// The search geometry on position values and total minutes. One minute of arc
// counts as one nautical mile on both axes; a range of N miles is N whole
// minutes on each coordinate. Position values carry no sign, so a west
// longitude grows westward.

// A box of position values. A bound is computed only when the position value it
// starts from is greater than 0; otherwise it stays empty (undefined).
struct Box {
    std::optional<double> lowLat;
    std::optional<double> highLat;
    std::optional<double> lowLon;
    std::optional<double> highLon;
};

// The square of N whole minutes around a point (radius search).
Box PointBox(QStringView lat, QStringView lon, std::int16_t n);

// The box around a track from start to end widened by N minutes on every side
// (the coarse step of the heading search).
Box TrackBox(QStringView startLat, QStringView startLon, QStringView endLat, QStringView endLon, std::int16_t n);

// A point in total minutes.
struct MinutePoint {
    double lat = 0;
    double lon = 0;
};

// The corridor along a track: slope m (longitude minutes per latitude minute)
// and the corners in whole total minutes. c0 and c1 lie N minutes north and
// south of the western point and N minutes further west; c2 and c3 the same
// around the eastern point, N minutes further east.
struct Corridor {
    double m = 0;
    MinutePoint c0, c1, c2, c3;
    // Longitude limits: no site further west than c0, none further east than c2.
    double westLimit() const { return c0.lon; }
    double eastLimit() const { return c2.lon; }
};

// Builds the corridor of the track. Throws
// kelpo::Error(err::DivisionByZero, "Division by zero") when the start and end
// latitudes are equal, since the slope is then undefined.
Corridor MakeCorridor(QStringView startLat, QStringView startLon, QStringView endLat, QStringView endLon,
                      std::int16_t n);

// A site's place relative to the corridor: its whole-minute position in total
// minutes (ts, gs) and its longitude offsets e1, e2 from the edge lines through
// c0 and c1.
struct CorridorOffsets {
    double ts = 0;
    double gs = 0;
    double e1 = 0;
    double e2 = 0;
};
CorridorOffsets EdgeOffsets(const Corridor &corridor, QStringView siteLat, QStringView siteLon);

// True when the site lies on or between the edge lines and within the longitude
// limits of the corridor.
bool InCorridor(const Corridor &corridor, QStringView siteLat, QStringView siteLon);

} // namespace kelpo::geo

#pragma once

#include <QByteArray>
#include <QChar>
#include <QString>

#include <optional>
#include <vector>

namespace kelpo::convert {

// A position on the WGS84 ellipsoid in decimal degrees, north and east positive.
struct GeoPoint {
    double lat = 0;
    double lon = 0;
};

// One transmitting station of a Loran-C chain. The master has the role M and
// no delays; a secondary (W, X, Y, Z) transmits its emission delay after the
// master, in microseconds.
struct Station {
    QChar role;
    QString name;
    GeoPoint position;
    double codingDelay = 0;
    double emissionDelay = 0;
};

// A chain: its group repetition interval (the number a GRI text starts with),
// its name and its stations, the master first.
struct Chain {
    int gri = 0;
    QString name;
    std::vector<Station> stations;

    const Station &master() const { return stations.front(); }
    // The station with this role letter (upper case), or nothing.
    const Station *station(QChar role) const;
    // The secondaries' letters in the table's order, as "W, X, Y, Z".
    QString secondaryLetters() const;
};

// The chain table shipped in the program folder as a readable CSV file: one
// station a line (gri, chain, role, station, latitude, longitude, coding delay,
// emission delay), positions in degrees, minutes and seconds with the
// hemisphere letter ("42 42 50.716 N") or in signed decimal degrees; lines
// starting with # are comments.
class ChainTable {
  public:
    struct Read;
    // The table from the file's text; a line it cannot read gives no table and
    // a message naming the line.
    static Read parse(const QByteArray &text);
    // The table from a file; a missing or unreadable file gives a message naming it.
    static Read load(const QString &path);
    // The table shipped in the program folder.
    static Read loadShipped();
    // The name of the shipped file.
    static QString fileName();

    const std::vector<Chain> &chains() const { return chains_; }
    // The chain with this GRI, or nothing.
    const Chain *chain(int gri) const;

  private:
    std::vector<Chain> chains_;
};

struct ChainTable::Read {
    std::optional<ChainTable> table;
    QString message;
};

} // namespace kelpo::convert

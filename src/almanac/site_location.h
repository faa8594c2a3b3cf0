#pragma once

#include "platform/database.h"

#include <QString>
#include <QVariant>

#include <optional>

namespace kelpo::almanac {

// Where a site of the Book is, in degrees, for the almanac: its LAT and LON
// texts (degrees and minutes, 2620.500) with their hemisphere letters L1 and
// L2; a blank longitude letter is West, as the Books' own sites are.
struct SiteLocation {
    qint64 id = 0;
    QString name;
    QString region;
    std::optional<double> latitude, longitude;
    bool hasPosition() const { return latitude && longitude; }
};

// The site's location; nullopt when the Book has no such site.
std::optional<SiteLocation> ReadSiteLocation(Database &db, qint64 id);
// A position text with its hemisphere letter in signed degrees; nullopt for a
// blank text, minutes of 60 or more or degrees beyond the axis's range.
std::optional<double> SignedDegrees(const QVariant &hemisphere, const QVariant &text, bool latitude);

} // namespace kelpo::almanac

#pragma once

#include <QString>

namespace kelpo::almanac {

// The almanac's settings, in the section [TIDES] of KELPO.INI:
//   Units=ft or m          heights in feet (the default) or metres
//   File=<path>            the harmonics file, when not the one xtide-data installs
//   Zone_<Region>=<zone>   the time zone a Region's times are shown in (an IANA
//                          name such as America/Chicago) instead of the tide
//                          station's; the Region's name with every character
//                          other than a letter or digit written as _
// Reading never fails: an unreadable file gives the defaults.
struct AlmanacSettings {
    bool metres = false;
    QString file;
};
AlmanacSettings ReadAlmanacSettings(const QString &iniPath);
void SaveUnits(const QString &iniPath, bool metres);
// The zone set for a Region; "" when none.
QString RegionZone(const QString &iniPath, const QString &region);
// Sets or (with "") clears a Region's zone.
void SaveRegionZone(const QString &iniPath, const QString &region, const QString &zone);
// The harmonics file to read: the setting's, else the installed one.
QString TideFile(const QString &iniPath);

} // namespace kelpo::almanac

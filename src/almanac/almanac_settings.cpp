#include "almanac/almanac_settings.h"

#include "almanac/tide_database.h"
#include "platform/error.h"
#include "platform/ini_file.h"

namespace kelpo::almanac {

namespace {

const QString kSection = QStringLiteral("TIDES");

QString zoneKey(const QString &region)
{
    QString key = QStringLiteral("Zone_");
    for (QChar c : region.trimmed())
        key += c.isLetterOrNumber() ? c : QLatin1Char('_');
    return key;
}

QString read(const QString &iniPath, const QString &key)
{
    if (iniPath.isEmpty())
        return {};
    try {
        return IniFile(iniPath).read(kSection, key, QString());
    } catch (const Error &) {
        return {};
    }
}

} // namespace

AlmanacSettings ReadAlmanacSettings(const QString &iniPath)
{
    AlmanacSettings s;
    s.metres = read(iniPath, QStringLiteral("Units")).compare(QLatin1String("m"), Qt::CaseInsensitive) == 0;
    s.file = read(iniPath, QStringLiteral("File"));
    return s;
}

void SaveUnits(const QString &iniPath, bool metres)
{
    IniFile(iniPath).write(kSection, QStringLiteral("Units"), metres ? QStringLiteral("m") : QStringLiteral("ft"));
}

QString RegionZone(const QString &iniPath, const QString &region)
{
    if (region.trimmed().isEmpty())
        return {};
    return read(iniPath, zoneKey(region));
}

void SaveRegionZone(const QString &iniPath, const QString &region, const QString &zone)
{
    IniFile(iniPath).write(kSection, zoneKey(region), zone);
}

QString TideFile(const QString &iniPath)
{
    const QString file = ReadAlmanacSettings(iniPath).file;
    return file.isEmpty() ? DefaultTideFile() : file;
}

} // namespace kelpo::almanac

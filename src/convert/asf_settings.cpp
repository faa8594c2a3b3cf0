#include "convert/asf_settings.h"

#include "platform/folders.h"
#include "platform/ini_file.h"
#include "platform/settings.h"

#include <QFileInfo>

namespace kelpo::convert {

namespace {

const QString kSection = QStringLiteral("ASF");

QString key(int gri, QChar secondary) { return QStringLiteral("%1%2").arg(gri).arg(secondary.toUpper()); }

double readOne(const IniFile &ini, const QString &k)
{
    bool ok = false;
    const double v = ini.read(kSection, k, QString()).toDouble(&ok);
    return ok ? v : 0;
}

} // namespace

QString AsfSettingsPath()
{
    // The program keeps its settings in the per-user folder only when it
    // cannot write the program folder.
    const QString path = settingsFilePath();
    if (QFileInfo::exists(path) || QFileInfo(dataFolder()).isWritable())
        return path;
    const QString fallback = inFolder(fallbackFolder(), kSettingsFileName);
    return QFileInfo::exists(fallback) ? fallback : path;
}

Asf ReadAsf(const Pair &pair)
{
    const IniFile ini(AsfSettingsPath());
    return {readOne(ini, key(pair.gri, pair.secondary1)), readOne(ini, key(pair.gri, pair.secondary2))};
}

void SaveAsf(const Pair &pair, const Asf &asf)
{
    const IniFile ini(settingsFilePath());
    ini.write(kSection, key(pair.gri, pair.secondary1), QString::number(asf.secondary1, 'g', 6));
    ini.write(kSection, key(pair.gri, pair.secondary2), QString::number(asf.secondary2, 'g', 6));
}

} // namespace kelpo::convert

#include "convert/asf_settings.h"

#include "platform/ini_file.h"
#include "platform/settings.h"

#include <QUrl>

namespace kelpo::convert {

namespace {

const QString kSection = QStringLiteral("ASF");

QString key(const QString &region, int gri, QChar secondary)
{
    // '=', ';', brackets and quotes would change how the line reads: encoded.
    const QString name = QString::fromLatin1(QUrl::toPercentEncoding(region.trimmed(), " ,.-_()&/"));
    return QStringLiteral("%1%2 %3").arg(gri).arg(secondary.toUpper()).arg(name).trimmed();
}

double readOne(const IniFile &ini, const QString &k)
{
    bool ok = false;
    const double v = ini.read(kSection, k, QString()).toDouble(&ok);
    return ok ? v : 0;
}

} // namespace

Asf ReadAsf(const QString &region, const Pair &pair)
{
    const IniFile ini(settingsFilePath());
    return {readOne(ini, key(region, pair.gri, pair.secondary1)), readOne(ini, key(region, pair.gri, pair.secondary2))};
}

void SaveAsf(const QString &region, const Pair &pair, const Asf &asf)
{
    const IniFile ini(settingsFilePath());
    ini.write(kSection, key(region, pair.gri, pair.secondary1), QString::number(asf.secondary1, 'g', 6));
    ini.write(kSection, key(region, pair.gri, pair.secondary2), QString::number(asf.secondary2, 'g', 6));
}

} // namespace kelpo::convert

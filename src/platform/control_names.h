#pragma once

#include <QLatin1String>
#include <QString>

namespace kelpo {

// The object name of member i of a control array, as the windows name their
// controls: indexed("tbxCoord", 8) is "tbxCoord(8)".
inline QString indexed(const char *name, int i) { return QStringLiteral("%1(%2)").arg(QLatin1String(name)).arg(i); }

} // namespace kelpo

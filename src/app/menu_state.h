#pragma once

#include <QHash>
#include <QString>

namespace kelpo {

// The menu items whose enabled state follows whether a Book is open, by their
// object names: true means enabled.
QHash<QString, bool> MenuStatesFor(bool bookOpen);

} // namespace kelpo

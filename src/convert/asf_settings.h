#pragma once

#include "convert/loran.h"

#include <QString>

namespace kelpo::convert {

// The additional secondary factors the user entered for a Region, one per
// secondary of a chain, kept in KELPO.INI's [ASF] section under keys such as
// "7980W Gulf of Maine" (the Region's text with the characters a key cannot
// hold percent-encoded); a missing key is 0.
Asf ReadAsf(const QString &region, const Pair &pair);
// Throws kelpo::Error when KELPO.INI cannot be written.
void SaveAsf(const QString &region, const Pair &pair, const Asf &asf);

} // namespace kelpo::convert

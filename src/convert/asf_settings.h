#pragma once

#include "convert/loran.h"

#include <QString>

namespace kelpo::convert {

// The additional secondary factors the user entered, one per secondary of a
// chain, kept in KELPO.INI's [ASF] section under keys such as "7980W" and
// "7980X"; a missing key is 0. There is one setting per secondary, whatever
// the pair or the site's Region: the converter window (in the notebook and as
// kconvert), the site page's Calculate, Convert TDs of this Tab and kelpo-cli
// all convert with it.
Asf ReadAsf(const Pair &pair);
// Throws kelpo::Error when KELPO.INI cannot be written.
void SaveAsf(const Pair &pair, const Asf &asf);

// The settings file the factors are read from: KELPO.INI of the data folder,
// or, when that has none and cannot be written (kelpo-cli, which chooses no
// data folder of its own, run from a read-only install), the one in the
// per-user folder the program falls back to.
QString AsfSettingsPath();

} // namespace kelpo::convert

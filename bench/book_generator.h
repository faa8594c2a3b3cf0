#pragma once

#include <QString>

namespace kelpo::bench {

// Makes a Book at `path` from the template with `sites` sites spread over
// `regions` Regions: names, positions with hemisphere letters, TDs, depths and
// notes that look like a real Book's. The same seed gives the same Book.
void GenerateBook(const QString &templatePath, const QString &path, int sites, int regions, unsigned seed = 7);

// Resident memory of this process in bytes.
long long ResidentBytes();

} // namespace kelpo::bench

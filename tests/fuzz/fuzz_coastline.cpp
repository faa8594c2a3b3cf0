// libFuzzer target of the coastline file reader. Besides what the sanitizers
// catch, it stops on a read that breaks the reader's promises: the two
// arrays stay the same length, every entry is a break or a point on the
// globe in minutes of arc, and no line is counted both read and skipped.
#include "plot/coastline.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

using namespace kelpo::plot;

namespace {

void require(bool ok, const char *what)
{
    if (ok)
        return;
    std::fprintf(stderr, "Coastline read broke its promise: %s\n", what);
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char *>(data), size);
    const Coastline c = ParseCoastline(text);
    require(c.lon.size() == c.lat.size(), "arrays of different lengths");
    require(c.announced >= 0 && c.skipped >= 0, "negative count");
    const qint64 lines = qint64(std::count(text.begin(), text.end(), '\n')) + 1;
    require(c.entries() + c.skipped <= lines, "more entries than lines");
    for (size_t i = 0; i < c.lon.size(); ++i) {
        const bool lonBreak = std::isnan(c.lon[i]), latBreak = std::isnan(c.lat[i]);
        require(lonBreak == latBreak, "a break in one array only");
        if (!lonBreak)
            require(c.lon[i] >= 0 && c.lon[i] <= 360 * 60 && c.lat[i] >= 0 && c.lat[i] <= 360 * 60,
                    "a point off the globe");
    }
    (void)CoastlineNotice(c);
    return 0;
}

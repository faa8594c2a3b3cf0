// libFuzzer target of the coastline file reader. Besides what the sanitizers
// catch, it stops on a read that breaks the reader's promises: the two
// arrays stay the same length, every entry is a break or a point on the
// globe in minutes of arc with its Mercator latitude, and no line is counted
// both read and skipped.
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
    require(c.lon.size() == c.lat.size() && c.lat.size() == c.mercator.size(), "arrays of different lengths");
    require(c.announced >= 0 && c.skipped >= 0, "negative count");
    // Lines end in LF, CR LF or a CR alone.
    qint64 lines = 1;
    for (size_t i = 0; i < text.size(); ++i)
        lines += text[i] == '\n' || (text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n'));
    require(c.entries() + c.skipped <= lines, "more entries than lines");
    for (size_t i = 0; i < c.lon.size(); ++i) {
        const bool lonBreak = std::isnan(c.lon[i]), latBreak = std::isnan(c.lat[i]);
        require(lonBreak == latBreak && latBreak == std::isnan(c.mercator[i]), "a break in one array only");
        if (!lonBreak)
            require(c.lon[i] >= 0 && c.lon[i] <= 360 * 60 && c.lat[i] >= 0 && c.lat[i] <= 360 * 60,
                    "a point off the globe");
    }
    require((c.points > 0) == std::any_of(c.lon.begin(), c.lon.end(), [](double v) { return !std::isnan(v); }),
            "points counted wrong");
    (void)CoastlineNotice(c);
    return 0;
}

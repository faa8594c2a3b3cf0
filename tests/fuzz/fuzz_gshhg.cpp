// libFuzzer target of the GSHHG shoreline reader. Each input is taken apart
// into the grid, bins, segments and points of a binned shoreline file and a
// box; they are written as a netCDF file in memory (the classic format, so
// that the fuzzing reaches the reader's own checks rather than the HDF5
// library, which the program keeps in a child process) and read back with the
// box. Besides what the sanitizers catch, it stops on a read that breaks the
// reader's promises: an error gives no piece, and every piece has two points
// or more, all inside the box.
#include "plot/gshhg.h"

#include <fuzzer/FuzzedDataProvider.h>
#include <netcdf.h>
#include <netcdf_mem.h>

#include <QByteArray>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

using namespace kelpo::plot;

namespace {

void require(bool ok, const char *what)
{
    if (ok)
        return;
    std::fprintf(stderr, "GSHHG read broke its promise: %s\n", what);
    std::abort();
}

// Mostly values a real file holds, now and then any value at all.
int pick(FuzzedDataProvider &in, int low, int high)
{
    if (in.ConsumeIntegralInRange<int>(0, 15) == 0)
        return in.ConsumeIntegral<int>();
    return in.ConsumeIntegralInRange<int>(low, high);
}

struct Array {
    const char *name;
    nc_type type;
    std::vector<int> values;
};

QByteArray netCdf(const std::vector<Array> &arrays)
{
    int nc = -1;
    if (nc_create_mem("fuzz", NC_CLOBBER, 4096, &nc) != NC_NOERR)
        return {};
    std::vector<int> ids;
    for (const Array &a : arrays) {
        int dim = -1;
        int id = -1;
        const std::string dimName = std::string("D_") + a.name;
        if (nc_def_dim(nc, dimName.c_str(), a.values.size(), &dim) != NC_NOERR ||
            nc_def_var(nc, a.name, a.type, 1, &dim, &id) != NC_NOERR) {
            nc_abort(nc);
            return {};
        }
        ids.push_back(id);
    }
    nc_enddef(nc);
    for (size_t i = 0; i < arrays.size(); ++i) {
        if (arrays[i].values.empty())
            continue;
        if (arrays[i].type == NC_SHORT) {
            std::vector<short> shorts(arrays[i].values.begin(), arrays[i].values.end());
            nc_put_var_short(nc, ids[i], shorts.data());
        } else {
            nc_put_var_int(nc, ids[i], arrays[i].values.data());
        }
    }
    NC_memio memory{};
    if (nc_close_memio(nc, &memory) != NC_NOERR)
        return {};
    QByteArray bytes(static_cast<const char *>(memory.memory), qsizetype(memory.size));
    std::free(memory.memory);
    return bytes;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzedDataProvider in(data, size);
    static const int binSizes[] = {1200, 600, 300, 120, 60};
    const int binMinutes = in.ConsumeIntegralInRange<int>(0, 7) < 6 ? binSizes[in.ConsumeIntegralInRange<int>(0, 4)]
                                                                    : in.ConsumeIntegral<int>();
    const bool fitting = binMinutes > 0 && (360 * 60) % binMinutes == 0;
    const int columns = fitting && in.ConsumeBool() ? 360 * 60 / binMinutes : pick(in, 0, 400);
    const int rows = fitting && in.ConsumeBool() ? 180 * 60 / binMinutes : pick(in, 0, 200);

    ShorelineBox box;
    box.north = in.ConsumeFloatingPointInRange<double>(-10, 100);
    box.south = in.ConsumeFloatingPointInRange<double>(-10, box.north);
    box.west = in.ConsumeFloatingPointInRange<double>(-10, 200);
    box.east = in.ConsumeFloatingPointInRange<double>(-10, box.west);

    const int bins = std::clamp(pick(in, 0, 256), 0, 20000);
    const int segments = std::clamp(pick(in, 0, 64), 0, 2000);
    const int points = std::clamp(pick(in, 0, 256), 0, 4000);
    std::vector<Array> arrays{
        {"Bin_size_in_minutes", NC_INT, {binMinutes}},
        {"N_bins_in_360_longitude_range", NC_INT, {columns}},
        {"N_bins_in_180_degree_latitude_range", NC_INT, {rows}},
        {"Id_of_first_segment_in_a_bin", NC_INT, {}},
        {"N_segments_in_a_bin", NC_SHORT, {}},
        {"Embedded_npts_levels_exit_entry_for_a_segment", NC_INT, {}},
        {"Id_of_first_point_in_a_segment", NC_INT, {}},
        {"Relative_longitude_from_SW_corner_of_bin", NC_SHORT, {}},
        {"Relative_latitude_from_SW_corner_of_bin", NC_SHORT, {}},
    };
    for (int b = 0; b < bins; ++b) {
        arrays[3].values.push_back(pick(in, 0, segments));
        arrays[4].values.push_back(pick(in, 0, 8) & 0xffff);
    }
    for (int s = 0; s < segments; ++s) {
        const int n = pick(in, 0, 64);
        const int level = in.ConsumeIntegralInRange<int>(0, 7);
        arrays[5].values.push_back(int((unsigned(n) << 9) | unsigned(level << 6) | in.ConsumeIntegralInRange(0, 63)));
        arrays[6].values.push_back(pick(in, 0, points));
    }
    const int pointLists = in.ConsumeIntegralInRange<int>(0, 9) == 0 ? 1 : 2; // now and then of unequal lengths
    for (int p = 0; p < points; ++p) {
        arrays[7].values.push_back(short(in.ConsumeIntegral<uint16_t>()));
        if (pointLists == 2 || p % 2 == 0)
            arrays[8].values.push_back(short(in.ConsumeIntegral<uint16_t>()));
    }
    const QByteArray file = netCdf(arrays);
    if (file.isEmpty())
        return 0;

    const ShorelineExtract got = ExtractShorelinesFromMemory(file, box);
    if (!got.error.isEmpty()) {
        require(got.pieces.empty(), "pieces given with an error");
        return 0;
    }
    const double slack = 1e-6;
    for (const ShorelinePiece &piece : got.pieces) {
        require(piece.size() >= 2, "a piece of one point");
        for (const ShorelinePoint &p : piece) {
            require(std::isfinite(p.latitude) && std::isfinite(p.longitude), "a point that is no number");
            require(p.latitude >= box.south - slack && p.latitude <= box.north + slack, "a latitude outside the box");
            require(p.longitude >= box.east - slack && p.longitude <= box.west + slack, "a longitude outside the box");
        }
    }
    return 0;
}

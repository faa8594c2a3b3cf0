#include "plot/gshhg.h"

#include <QByteArray>
#include <QFileInfo>

#include <netcdf.h>
#include <netcdf_mem.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>
#include <type_traits>
#include <cmath>
#include <cstdint>
#include <limits>

namespace kelpo::plot {
namespace {

// The most points one bin may ask to have read at once: far more than any
// bin of the full resolution holds, far less than a damaged count could claim.
constexpr long long kMaxPointsInBin = 16'000'000;

// A netCDF file open for reading, closed at every exit.
class NetCdf {
  public:
    NetCdf() = default;
    ~NetCdf()
    {
        if (id_ >= 0)
            nc_close(id_);
    }
    NetCdf(const NetCdf &) = delete;
    NetCdf &operator=(const NetCdf &) = delete;
    int *handle() { return &id_; }
    int id() const { return id_; }

  private:
    int id_ = -1;
};

// Why a read failed, in the user's terms; thrown inside this file only.
struct Damaged {
    QString text;
};

QString netCdfText(int status) { return QString::fromLocal8Bit(nc_strerror(status)); }

// One variable of the file: a one-dimensional array (a scalar has length 1).
struct Variable {
    int id = -1;
    long long length = 0;
};

Variable variable(int nc, const char *name)
{
    Variable v;
    if (nc_inq_varid(nc, name, &v.id) != NC_NOERR)
        throw Damaged{QStringLiteral("it has no %1").arg(QLatin1String(name))};
    int dims = 0;
    if (nc_inq_varndims(nc, v.id, &dims) != NC_NOERR || dims > 1)
        throw Damaged{QStringLiteral("its %1 is not a list of numbers").arg(QLatin1String(name))};
    nc_type type = NC_NAT;
    if (nc_inq_vartype(nc, v.id, &type) != NC_NOERR || !(type == NC_BYTE || type == NC_UBYTE || type == NC_SHORT ||
                                                         type == NC_USHORT || type == NC_INT || type == NC_UINT))
        throw Damaged{QStringLiteral("its %1 does not hold whole numbers").arg(QLatin1String(name))};
    v.length = 1;
    if (dims == 1) {
        int dim = -1;
        size_t length = 0;
        if (nc_inq_vardimid(nc, v.id, &dim) != NC_NOERR || nc_inq_dimlen(nc, dim, &length) != NC_NOERR)
            throw Damaged{QStringLiteral("the length of its %1 cannot be read").arg(QLatin1String(name))};
        if (length > size_t(std::numeric_limits<int>::max()))
            throw Damaged{QStringLiteral("its %1 is too long").arg(QLatin1String(name))};
        v.length = (long long)length;
    }
    return v;
}

// Reads count entries of a variable from start, after checking the range.
template <typename T> std::vector<T> readRange(int nc, const Variable &v, long long start, long long count)
{
    if (start < 0 || count < 0 || start > v.length || count > v.length - start)
        throw Damaged{QStringLiteral("a segment or bin points past the end of its list")};
    std::vector<T> values(size_t(count), T{});
    if (count == 0)
        return values;
    const size_t from = size_t(start);
    const size_t n = size_t(count);
    int status = NC_NOERR;
    if constexpr (std::is_same_v<T, int>)
        status = nc_get_vara_int(nc, v.id, &from, &n, values.data());
    else
        status = nc_get_vara_short(nc, v.id, &from, &n, values.data());
    if (status != NC_NOERR)
        throw Damaged{netCdfText(status)};
    return values;
}

long long scalar(int nc, const char *name)
{
    const Variable v = variable(nc, name);
    if (v.length < 1)
        throw Damaged{QStringLiteral("its %1 is empty").arg(QLatin1String(name))};
    return readRange<int>(nc, v, 0, 1).front();
}

// The shoreline segments of the file that cross the box, clipped to it.
class Extraction {
  public:
    Extraction(int nc, const ShorelineBox &box) : nc_(nc), box_(box) {}

    void run(ShorelineExtract &result, const ShorelineProgress &progress)
    {
        const long long binMinutes = scalar(nc_, "Bin_size_in_minutes");
        const long long columns = scalar(nc_, "N_bins_in_360_longitude_range");
        const long long rows = scalar(nc_, "N_bins_in_180_degree_latitude_range");
        if (binMinutes <= 0 || columns <= 0 || rows <= 0 || binMinutes * columns != 360 * 60 ||
            binMinutes * rows != 180 * 60)
            throw Damaged{QStringLiteral("its bins do not cover the globe")};
        binDegrees_ = double(binMinutes) / 60.0;

        firstSegment_ = variable(nc_, "Id_of_first_segment_in_a_bin");
        segmentCount_ = variable(nc_, "N_segments_in_a_bin");
        segmentInfo_ = variable(nc_, "Embedded_npts_levels_exit_entry_for_a_segment");
        firstPoint_ = variable(nc_, "Id_of_first_point_in_a_segment");
        longitudes_ = variable(nc_, "Relative_longitude_from_SW_corner_of_bin");
        latitudes_ = variable(nc_, "Relative_latitude_from_SW_corner_of_bin");
        if (firstSegment_.length < columns * rows || segmentCount_.length < columns * rows)
            throw Damaged{QStringLiteral("it has fewer bins than its grid")};
        if (segmentInfo_.length != firstPoint_.length || longitudes_.length != latitudes_.length)
            throw Damaged{QStringLiteral("its lists of segments or points differ in length")};

        // The box in east-positive degrees, west edge first: the bins are
        // numbered eastwards from Greenwich and southwards from the North Pole.
        left_ = -box_.west;
        right_ = -box_.east;
        const long long firstColumn = (long long)std::floor(left_ / binDegrees_);
        const long long lastColumn = (long long)std::ceil(right_ / binDegrees_) - 1;
        const long long firstRow =
            std::clamp<long long>((long long)std::floor((90.0 - box_.north) / binDegrees_), 0, rows - 1);
        const long long lastRow =
            std::clamp<long long>((long long)std::ceil((90.0 - box_.south) / binDegrees_) - 1, 0, rows - 1);
        const long long columnCount = std::max<long long>(0, lastColumn - firstColumn + 1);
        const size_t total = size_t(std::max<long long>(0, lastRow - firstRow + 1) * columnCount);
        size_t done = 0;
        for (long long row = firstRow; row <= lastRow; ++row) {
            for (long long column = firstColumn; column <= lastColumn; ++column) {
                if (progress && !progress(done, total)) {
                    result.cancelled = true;
                    return;
                }
                const long long wrapped = ((column % columns) + columns) % columns;
                readBin(row * columns + wrapped, double(column) * binDegrees_, 90.0 - double(row + 1) * binDegrees_,
                        result.pieces);
                ++done;
            }
        }
        if (progress)
            progress(done, total);
    }

  private:
    struct Point {
        double x; // east-positive, on the box's side of the date line
        double y;
    };

    void readBin(long long bin, double west, double south, std::vector<ShorelinePiece> &pieces)
    {
        const long long first = readRange<int>(nc_, firstSegment_, bin, 1).front();
        // The count is kept as a 16-bit number; read it as the unsigned count it is.
        const long long count = (uint16_t)readRange<short>(nc_, segmentCount_, bin, 1).front();
        if (count == 0)
            return;
        const std::vector<int> info = readRange<int>(nc_, segmentInfo_, first, count);
        const std::vector<int> starts = readRange<int>(nc_, firstPoint_, first, count);

        // The points of the bin's segments follow one another: read them at once.
        long long from = std::numeric_limits<long long>::max();
        long long to = 0;
        for (long long s = 0; s < count; ++s) {
            const long long n = (long long)(uint32_t(info[s]) >> 9);
            if (starts[s] < 0 || n > longitudes_.length || starts[s] > longitudes_.length - n)
                throw Damaged{QStringLiteral("a segment points past the end of the points")};
            if (((uint32_t(info[s]) >> 6) & 7) != 1 || n < 2)
                continue;
            from = std::min<long long>(from, starts[s]);
            to = std::max<long long>(to, starts[s] + n);
        }
        if (from >= to)
            return;
        if (to - from > kMaxPointsInBin)
            throw Damaged{QStringLiteral("a bin holds more points than a shoreline file can")};
        const std::vector<short> dx = readRange<short>(nc_, longitudes_, from, to - from);
        const std::vector<short> dy = readRange<short>(nc_, latitudes_, from, to - from);

        const double scale = binDegrees_ / 65535.0;
        std::vector<Point> segment;
        for (long long s = 0; s < count; ++s) {
            const long long n = (long long)(uint32_t(info[s]) >> 9);
            if (((uint32_t(info[s]) >> 6) & 7) != 1 || n < 2)
                continue;
            segment.clear();
            for (long long p = starts[s] - from; p < starts[s] - from + n; ++p)
                segment.push_back({west + uint16_t(dx[size_t(p)]) * scale, south + uint16_t(dy[size_t(p)]) * scale});
            clip(segment, pieces);
        }
    }

    // Liang-Barsky: the part of a to b inside the box as the parameters t0 <= t1.
    bool clipLine(const Point &a, const Point &b, double &t0, double &t1) const
    {
        t0 = 0;
        t1 = 1;
        const double dx = b.x - a.x;
        const double dy = b.y - a.y;
        const double p[4] = {-dx, dx, -dy, dy};
        const double q[4] = {a.x - left_, right_ - a.x, a.y - box_.south, box_.north - a.y};
        for (int i = 0; i < 4; ++i) {
            if (p[i] == 0) {
                if (q[i] < 0)
                    return false;
                continue;
            }
            const double t = q[i] / p[i];
            if (p[i] < 0)
                t0 = std::max(t0, t);
            else
                t1 = std::min(t1, t);
            if (t0 > t1)
                return false;
        }
        return true;
    }

    void clip(const std::vector<Point> &line, std::vector<ShorelinePiece> &pieces) const
    {
        ShorelinePiece piece;
        const auto finish = [&] {
            if (piece.size() >= 2)
                pieces.push_back(std::move(piece));
            piece = {};
        };
        const auto add = [&](const Point &a) { piece.push_back({a.y, -a.x}); };
        for (size_t i = 1; i < line.size(); ++i) {
            const Point &a = line[i - 1];
            const Point &b = line[i];
            double t0 = 0;
            double t1 = 1;
            if (!clipLine(a, b, t0, t1)) {
                finish();
                continue;
            }
            if (t0 > 0 || piece.empty()) {
                finish();
                add(t0 > 0 ? Point{a.x + t0 * (b.x - a.x), a.y + t0 * (b.y - a.y)} : a);
            }
            add(t1 < 1 ? Point{a.x + t1 * (b.x - a.x), a.y + t1 * (b.y - a.y)} : b);
            if (t1 < 1)
                finish();
        }
        finish();
    }

    int nc_;
    ShorelineBox box_;
    double binDegrees_ = 0;
    double left_ = 0;
    double right_ = 0;
    Variable firstSegment_;
    Variable segmentCount_;
    Variable segmentInfo_;
    Variable firstPoint_;
    Variable longitudes_;
    Variable latitudes_;
};

ShorelineExtract extract(NetCdf &file, int status, const QString &name, const ShorelineBox &box,
                         const ShorelineProgress &progress)
{
    ShorelineExtract result;
    const QString problem = ShorelineBoxProblem(box);
    if (!problem.isEmpty()) {
        result.error = problem;
        return result;
    }
    if (status != NC_NOERR) {
        result.error = QStringLiteral("The shoreline file %1 cannot be read: %2.").arg(name, netCdfText(status));
        return result;
    }
    try {
        Extraction(file.id(), box).run(result, progress);
    } catch (const Damaged &d) {
        result.pieces.clear();
        result.error =
            QStringLiteral("The shoreline file %1 is not a binned GSHHG shoreline file: %2.").arg(name, d.text);
    } catch (const std::bad_alloc &) {
        result.pieces.clear();
        result.error = QStringLiteral("The shoreline file %1 asks for more memory than there is.").arg(name);
    }
    if (result.cancelled)
        result.pieces.clear();
    return result;
}

// ---- The reading in a child process ----
// The HDF5 library under netCDF-4 trusts the file it reads: a damaged file
// can make it crash. The shorelines are therefore read in a child process,
// which sends its progress and pieces back through a pipe; if it dies, the
// program says the file is damaged and goes on.

enum Record : char { kProgress = 'P', kPiece = 'S', kError = 'E', kEnd = 'D', kCancelled = 'C' };

bool writeAll(int fd, const void *data, size_t size)
{
    const char *p = static_cast<const char *>(data);
    while (size > 0) {
        const ssize_t n = ::write(fd, p, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        p += n;
        size -= size_t(n);
    }
    return true;
}

[[noreturn]] void childReads(int fd, const QString &file, const ShorelineBox &box)
{
    uint64_t lastSent = std::numeric_limits<uint64_t>::max();
    const ShorelineExtract got = ExtractShorelinesInProcess(file, box, [&](size_t done, size_t total) {
        if (done != lastSent) {
            lastSent = done;
            const uint64_t values[2] = {done, total};
            const char kind = kProgress;
            if (!writeAll(fd, &kind, 1) || !writeAll(fd, values, sizeof values))
                return false;
        }
        return true;
    });
    bool ok = true;
    if (!got.error.isEmpty()) {
        const QByteArray text = got.error.toUtf8();
        const uint64_t size = uint64_t(text.size());
        const char kind = kError;
        ok = writeAll(fd, &kind, 1) && writeAll(fd, &size, sizeof size) && writeAll(fd, text.constData(), text.size());
    }
    for (const ShorelinePiece &piece : got.pieces) {
        if (!ok)
            break;
        const uint64_t size = piece.size();
        const char kind = kPiece;
        ok = writeAll(fd, &kind, 1) && writeAll(fd, &size, sizeof size) &&
             writeAll(fd, piece.data(), piece.size() * sizeof(ShorelinePoint));
    }
    const char end = got.cancelled ? kCancelled : kEnd;
    if (ok)
        writeAll(fd, &end, 1);
    ::close(fd);
    ::_exit(0);
}

// What the child sent, taken apart as it arrives.
class ChildRecords {
  public:
    void add(const char *data, size_t size) { buffer_.append(data, qsizetype(size)); }

    // Takes every complete record from the buffer; false on a record the
    // child cannot have written.
    bool take(ShorelineExtract &result, uint64_t &done, uint64_t &total, bool &ended)
    {
        for (;;) {
            if (buffer_.size() - at_ < 1)
                break;
            const char kind = buffer_.at(at_);
            const qsizetype rest = buffer_.size() - at_ - 1;
            const char *body = buffer_.constData() + at_ + 1;
            if (kind == kEnd || kind == kCancelled) {
                result.cancelled = kind == kCancelled;
                ended = true;
                at_ += 1;
                continue;
            }
            if (kind == kProgress) {
                if (rest < 16)
                    break;
                std::memcpy(&done, body, 8);
                std::memcpy(&total, body + 8, 8);
                at_ += 17;
                continue;
            }
            if (kind != kPiece && kind != kError)
                return false;
            if (rest < 8)
                break;
            uint64_t size = 0;
            std::memcpy(&size, body, 8);
            const uint64_t bytes = kind == kPiece ? size * sizeof(ShorelinePoint) : size;
            if (size > (uint64_t(1) << 40) || uint64_t(rest - 8) < bytes)
                break;
            if (kind == kPiece) {
                ShorelinePiece piece(size);
                std::memcpy(piece.data(), body + 8, bytes);
                result.pieces.push_back(std::move(piece));
            } else {
                result.error = QString::fromUtf8(body + 8, qsizetype(bytes));
            }
            at_ += 1 + 8 + qsizetype(bytes);
        }
        if (at_ > (1 << 20)) {
            buffer_.remove(0, at_);
            at_ = 0;
        }
        return true;
    }

  private:
    QByteArray buffer_;
    qsizetype at_ = 0;
};

ShorelineExtract extractInChild(const QString &file, const ShorelineBox &box, const ShorelineProgress &progress)
{
    ShorelineExtract result;
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) {
        result.error =
            QStringLiteral("The shorelines cannot be read: %1.").arg(QString::fromLocal8Bit(std::strerror(errno)));
        return result;
    }
    const pid_t child = ::fork();
    if (child < 0) {
        ::close(fds[0]);
        ::close(fds[1]);
        result.error =
            QStringLiteral("The shorelines cannot be read: %1.").arg(QString::fromLocal8Bit(std::strerror(errno)));
        return result;
    }
    if (child == 0) {
        ::close(fds[0]);
        childReads(fds[1], file, box);
    }
    ::close(fds[1]);

    ChildRecords records;
    uint64_t done = 0;
    uint64_t total = 0;
    bool ended = false;
    bool garbled = false;
    bool stopped = false;
    char chunk[1 << 16];
    for (;;) {
        pollfd wait{fds[0], POLLIN, 0};
        const int ready = ::poll(&wait, 1, 50);
        if (ready < 0 && errno != EINTR)
            break;
        if (ready > 0) {
            const ssize_t n = ::read(fds[0], chunk, sizeof chunk);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                break; // the child is done (or gone)
            records.add(chunk, size_t(n));
            if (!records.take(result, done, total, ended)) {
                garbled = true;
                break;
            }
        }
        if (progress && !progress(size_t(done), size_t(total))) {
            stopped = true;
            break;
        }
    }
    // A Cancel pressed while the last records came in still counts.
    if (!stopped && !garbled && progress && !progress(size_t(done), size_t(total)))
        stopped = true;
    ::close(fds[0]);
    if (stopped || garbled)
        ::kill(child, SIGKILL);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (stopped) {
        ShorelineExtract cancelled;
        cancelled.cancelled = true;
        return cancelled;
    }
    if (garbled || !ended || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        ShorelineExtract failed;
        failed.error = QStringLiteral("The shoreline file %1 is damaged: reading it failed (%2).")
                           .arg(file, WIFSIGNALED(status) ? QString::fromLocal8Bit(strsignal(WTERMSIG(status)))
                                                          : QStringLiteral("it ended too soon"));
        return failed;
    }
    if (!result.error.isEmpty() || result.cancelled)
        result.pieces.clear();
    return result;
}

} // namespace

char ShorelineLetter(ShorelineResolution resolution)
{
    switch (resolution) {
    case ShorelineResolution::Crude:
        return 'c';
    case ShorelineResolution::Low:
        return 'l';
    case ShorelineResolution::Intermediate:
        return 'i';
    case ShorelineResolution::High:
        return 'h';
    case ShorelineResolution::Full:
        return 'f';
    }
    return 'h';
}

QString ShorelineResolutionName(ShorelineResolution resolution)
{
    switch (resolution) {
    case ShorelineResolution::Crude:
        return QStringLiteral("crude");
    case ShorelineResolution::Low:
        return QStringLiteral("low");
    case ShorelineResolution::Intermediate:
        return QStringLiteral("intermediate");
    case ShorelineResolution::High:
        return QStringLiteral("high");
    case ShorelineResolution::Full:
        return QStringLiteral("full");
    }
    return {};
}

std::optional<ShorelineResolution> ShorelineResolutionNamed(const QString &name)
{
    for (ShorelineResolution r :
         {ShorelineResolution::Crude, ShorelineResolution::Low, ShorelineResolution::Intermediate,
          ShorelineResolution::High, ShorelineResolution::Full})
        if (name.compare(ShorelineResolutionName(r), Qt::CaseInsensitive) == 0)
            return r;
    return std::nullopt;
}

QString DefaultShorelineFolder() { return QStringLiteral("/usr/share/gmt-gshhg"); }

QString ShorelineFile(const QString &folder, ShorelineResolution resolution)
{
    return folder + QStringLiteral("/binned_GSHHS_") + QLatin1Char(ShorelineLetter(resolution)) + QStringLiteral(".nc");
}

std::vector<ShorelineResolution> InstalledShorelineResolutions(const QString &folder)
{
    std::vector<ShorelineResolution> installed;
    for (ShorelineResolution r :
         {ShorelineResolution::Crude, ShorelineResolution::Low, ShorelineResolution::Intermediate,
          ShorelineResolution::High, ShorelineResolution::Full})
        if (QFileInfo(ShorelineFile(folder, r)).isFile())
            installed.push_back(r);
    return installed;
}

std::optional<ShorelineResolution> DefaultShorelineResolution(const QString &folder)
{
    const std::vector<ShorelineResolution> installed = InstalledShorelineResolutions(folder);
    std::optional<ShorelineResolution> best;
    for (ShorelineResolution r : installed)
        if (r <= ShorelineResolution::High)
            best = r;
    if (!best && !installed.empty())
        best = installed.back();
    return best;
}

std::size_t ShorelineExtract::pointCount() const
{
    std::size_t n = 0;
    for (const ShorelinePiece &p : pieces)
        n += p.size();
    return n;
}

QString ShorelineBoxProblem(const ShorelineBox &b)
{
    for (double v : {b.north, b.south, b.west, b.east})
        if (!std::isfinite(v))
            return QStringLiteral("The box's edges must be numbers.");
    if (b.north > 90 || b.south < 0)
        return QStringLiteral("A coastline file holds northern latitudes only: the box must lie between 0 and 90 N.");
    if (b.west > 180 || b.east < 0)
        return QStringLiteral("A coastline file holds western longitudes only: the box must lie between 0 and 180 W.");
    if (b.north <= b.south)
        return QStringLiteral("The box's north edge must lie north of its south edge.");
    if (b.west <= b.east)
        return QStringLiteral("The box's west edge must lie west of its east edge.");
    return {};
}

ShorelineExtract ExtractShorelinesInProcess(const QString &file, const ShorelineBox &box,
                                            const ShorelineProgress &progress)
{
    if (ShorelineBoxProblem(box).isEmpty() && !QFileInfo(file).isFile()) {
        ShorelineExtract missing;
        missing.error = QStringLiteral("The shoreline file %1 is not installed.").arg(file);
        return missing;
    }
    NetCdf nc;
    const int status = nc_open(QFile::encodeName(file).constData(), NC_NOWRITE, nc.handle());
    return extract(nc, status, file, box, progress);
}

ShorelineExtract ExtractShorelinesFromMemory(const QByteArray &bytes, const ShorelineBox &box)
{
    // The library may not write to the memory it reads from: give it a copy,
    // which outlives the open file.
    QByteArray copy = bytes;
    NetCdf nc;
    const int status = nc_open_mem("memory", NC_NOWRITE, size_t(copy.size()), copy.data(), nc.handle());
    return extract(nc, status, QStringLiteral("in memory"), box, {});
}

ShorelineExtract ExtractShorelines(const QString &file, const ShorelineBox &box, const ShorelineProgress &progress)
{
    ShorelineExtract result;
    result.error = ShorelineBoxProblem(box);
    if (!result.error.isEmpty())
        return result;
    if (!QFileInfo(file).isFile()) {
        result.error = QStringLiteral("The shoreline file %1 is not installed.").arg(file);
        return result;
    }
    return extractInChild(file, box, progress);
}

} // namespace kelpo::plot

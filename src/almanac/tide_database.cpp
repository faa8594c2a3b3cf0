#include "almanac/tide_database.h"

#include <tcd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <algorithm>
#include <cmath>
#include <mutex>

namespace kelpo::almanac {

namespace {

constexpr double kFoot = 0.3048;

// libtcd keeps one open file in global state: every use goes through this lock.
std::mutex &tcdLock()
{
    static std::mutex m;
    return m;
}

// HHMM with its sign (-130 is one hour and a half early) in minutes.
int hhmmMinutes(NV_INT32 v)
{
    const int a = std::abs(int(v));
    const int m = (a / 100) * 60 + a % 100;
    return v < 0 ? -m : m;
}

// libtcd reads whatever the file holds without checking it: a file that is
// not a harmonic file, or one cut short, is refused before it is handed over.
QString checkFile(const QString &path)
{
    QFileInfo info(path);
    if (!info.exists())
        return QStringLiteral("The tide stations file %1 does not exist. Install the xtide-data package "
                              "(sudo apt-get install xtide-data).")
            .arg(QDir::toNativeSeparators(path));
    if (!info.isFile())
        return QStringLiteral("%1 is not a file.").arg(QDir::toNativeSeparators(path));
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QStringLiteral("The tide stations file %1 cannot be read: %2.")
            .arg(QDir::toNativeSeparators(path), f.errorString());
    const QByteArray head = f.read(64 * 1024);
    const int end = head.indexOf("[END OF ASCII HEADER DATA]");
    const QString damaged = QStringLiteral("The tide stations file %1 is damaged or is no harmonics file.")
                                .arg(QDir::toNativeSeparators(path));
    if (!head.startsWith("[VERSION]") || end < 0)
        return damaged;
    // The header names its own size and the records' count; a file shorter
    // than the header says it is has been cut short.
    const int sizeAt = head.indexOf("[HEADER SIZE]");
    if (sizeAt < 0)
        return damaged;
    const int eq = head.indexOf('=', sizeAt);
    const int nl = head.indexOf('\n', sizeAt);
    bool ok = false;
    const qint64 headerSize = eq > 0 && nl > eq ? head.mid(eq + 1, nl - eq - 1).trimmed().toLongLong(&ok) : 0;
    if (!ok || headerSize <= 0 || info.size() <= headerSize)
        return damaged;
    return {};
}

} // namespace

std::shared_ptr<const TideDatabase> TideDatabase::load(const QString &path, QString &error)
{
    error = checkFile(path);
    if (!error.isEmpty())
        return nullptr;
    std::lock_guard<std::mutex> lock(tcdLock());
    QByteArray name = QFile::encodeName(path);
    if (!open_tide_db(name.data())) {
        error = QStringLiteral("The tide stations file %1 cannot be opened as a harmonics file.")
                    .arg(QDir::toNativeSeparators(path));
        return nullptr;
    }
    auto db = std::make_shared<TideDatabase>();
    db->path_ = path;
    const DB_HEADER_PUBLIC h = get_tide_db_header();
    db->startYear_ = h.start_year;
    db->yearCount_ = int(h.number_of_years);
    if (h.constituents == 0 || h.constituents > 1000 || h.number_of_years == 0 || h.number_of_years > 2000 ||
        h.number_of_records > 1000000) {
        close_tide_db();
        error = QStringLiteral("The tide stations file %1 is damaged or is no harmonics file.")
                    .arg(QDir::toNativeSeparators(path));
        return nullptr;
    }
    db->constituents_.resize(h.constituents);
    for (NV_U_INT32 c = 0; c < h.constituents; ++c) {
        Constituent &k = db->constituents_[c];
        k.name = QString::fromLatin1(get_constituent(NV_INT32(c)));
        k.speed = get_speed(NV_INT32(c));
        k.equilibrium.resize(h.number_of_years);
        k.nodeFactor.resize(h.number_of_years);
        for (NV_U_INT32 y = 0; y < h.number_of_years; ++y) {
            k.equilibrium[y] = get_equilibrium(NV_INT32(c), NV_INT32(y));
            k.nodeFactor[y] = get_node_factor(NV_INT32(c), NV_INT32(y));
        }
    }
    QHash<int, int> placeOfRecord; // record number -> index in stations_
    std::vector<int> referenceRecord;
    auto record = std::make_unique<TIDE_RECORD>();
    for (NV_U_INT32 i = 0; i < h.number_of_records; ++i) {
        if (read_tide_record(NV_INT32(i), record.get()) < 0)
            continue;
        const TIDE_RECORD &r = *record;
        const QString units = QString::fromLatin1(get_level_units(r.level_units));
        const bool feet = units == QLatin1String("feet");
        if (!feet && units != QLatin1String("meters"))
            continue; // a current station
        const double toMetres = feet ? kFoot : 1.0;
        TideStation s;
        s.index = int(db->stations_.size());
        s.name = QString::fromLatin1(r.header.name);
        s.stationId = QString::fromLatin1(r.station_id);
        s.latitude = r.header.latitude;
        s.longitude = r.header.longitude;
        s.zone = QString::fromLatin1(get_tzfile(r.header.tzfile));
        if (s.zone.startsWith(QLatin1Char(':')))
            s.zone.remove(0, 1);
        s.reference = r.header.record_type == REFERENCE_STATION;
        if (s.reference) {
            s.datum = r.datum_offset * toMetres;
            for (NV_U_INT32 c = 0; c < h.constituents && c < MAX_CONSTITUENTS; ++c)
                if (r.amplitude[c] != 0)
                    s.terms.push_back({int(c), r.amplitude[c] * toMetres, r.epoch[c]});
        } else {
            s.highTimeAdd = hhmmMinutes(r.max_time_add);
            s.lowTimeAdd = hhmmMinutes(r.min_time_add);
            // A ratio of 0 is a ratio the file does not give.
            s.highLevelRatio = r.max_level_multiply != 0 ? r.max_level_multiply : 1;
            s.lowLevelRatio = r.min_level_multiply != 0 ? r.min_level_multiply : 1;
            s.highLevelAdd = r.max_level_add * toMetres;
            s.lowLevelAdd = r.min_level_add * toMetres;
        }
        placeOfRecord.insert(int(i), s.index);
        referenceRecord.push_back(r.header.reference_station);
        db->stations_.push_back(std::move(s));
    }
    close_tide_db();
    // Subordinate stations name their reference by record number; one whose
    // reference is missing from the file has nothing to be predicted from.
    std::vector<TideStation> kept;
    for (size_t i = 0; i < db->stations_.size(); ++i) {
        TideStation &s = db->stations_[i];
        if (!s.reference) {
            const int ref = placeOfRecord.value(referenceRecord[i], -1);
            if (ref < 0 || !db->stations_[size_t(ref)].reference)
                continue;
            s.referenceIndex = ref;
        }
        kept.push_back(s);
    }
    // Renumber after dropping.
    QHash<int, int> renumber;
    for (size_t i = 0; i < kept.size(); ++i) {
        renumber.insert(kept[i].index, int(i));
        kept[i].index = int(i);
    }
    for (TideStation &s : kept)
        if (!s.reference)
            s.referenceIndex = renumber.value(s.referenceIndex, -1);
    db->stations_ = std::move(kept);
    if (db->stations_.empty()) {
        error = QStringLiteral("The tide stations file %1 holds no tide stations.").arg(QDir::toNativeSeparators(path));
        return nullptr;
    }
    return db;
}

std::shared_ptr<const TideDatabase> TideDatabase::shared(const QString &path, QString &error)
{
    static std::mutex m;
    static QHash<QString, std::shared_ptr<const TideDatabase>> loaded;
    std::lock_guard<std::mutex> lock(m);
    if (auto it = loaded.find(path); it != loaded.end()) {
        error.clear();
        return it.value();
    }
    auto db = load(path, error);
    if (db)
        loaded.insert(path, db);
    return db;
}

const TideStation *TideDatabase::find(const QString &key) const
{
    const QString k = key.trimmed();
    if (k.isEmpty())
        return nullptr;
    for (const TideStation &s : stations_)
        if (s.stationId == k || s.name.compare(k, Qt::CaseInsensitive) == 0)
            return &s;
    const TideStation *only = nullptr;
    for (const TideStation &s : stations_) {
        if (s.name.startsWith(k, Qt::CaseInsensitive)) {
            if (only)
                return nullptr;
            only = &s;
        }
    }
    return only;
}

double DistanceNm(double lat1, double lon1, double lat2, double lon2)
{
    constexpr double r = 3.14159265358979323846 / 180;
    const double dlat = (lat2 - lat1) * r, dlon = (lon2 - lon1) * r;
    const double a = std::sin(dlat / 2) * std::sin(dlat / 2) +
                     std::cos(lat1 * r) * std::cos(lat2 * r) * std::sin(dlon / 2) * std::sin(dlon / 2);
    // One nautical mile is one minute of arc of a great circle.
    return 2 * std::asin(std::min(1.0, std::sqrt(a))) / r * 60;
}

std::vector<NearbyStation> TideDatabase::nearest(double latitude, double longitude, int count) const
{
    std::vector<NearbyStation> all;
    all.reserve(stations_.size());
    for (const TideStation &s : stations_)
        all.push_back({&s, DistanceNm(latitude, longitude, s.latitude, s.longitude)});
    const size_t n = std::min(all.size(), size_t(std::max(count, 0)));
    std::partial_sort(all.begin(), all.begin() + qsizetype(n), all.end(),
                      [](const NearbyStation &a, const NearbyStation &b) { return a.distanceNm < b.distanceNm; });
    all.resize(n);
    return all;
}

QString DefaultTideFile()
{
    const QDir dir(QStringLiteral("/usr/share/xtide"));
    QStringList files = dir.entryList({QStringLiteral("harmonics*.tcd")}, QDir::Files, QDir::Name);
    if (files.isEmpty())
        return dir.filePath(QStringLiteral("harmonics-dwf-20191229-free.tcd"));
    return dir.filePath(files.last());
}

} // namespace kelpo::almanac

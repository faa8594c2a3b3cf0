#include "waypoints/gpx_import.h"

#include "waypoints/import_region.h"

#include <QFile>

#include <pthread.h>
#include <QLocale>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace kelpo {

namespace {

bool isBlank(const QVariant &v) { return v.isNull() || v.toString().trimmed().isEmpty(); }

// A number field from the text a file carried; empty when it is no number.
QVariant number(const QVariant &v, bool whole)
{
    if (isBlank(v))
        return {};
    if (v.typeId() == QMetaType::Int || v.typeId() == QMetaType::LongLong || v.typeId() == QMetaType::Double)
        return v;
    bool ok = false;
    const QString text = v.toString().trimmed();
    if (whole) {
        const int n = QLocale::c().toInt(text, &ok);
        return ok ? QVariant(n) : QVariant();
    }
    const double d = QLocale::c().toDouble(text, &ok);
    return ok && std::isfinite(d) ? QVariant(d) : QVariant();
}

// A point's name; one from another program without a name is named by the
// first line of its description, else by its date and time, as a PCX5 track
// point is.
QVariant gpxName(const GpxPoint &p)
{
    if (!isBlank(p.site.name) || p.restored)
        return p.site.name;
    if (!isBlank(p.site.notes)) {
        const QString desc = p.site.notes.toString();
        for (QStringView line : QStringView(desc).split(QLatin1Char('\n'))) {
            line = line.trimmed();
            if (!line.isEmpty())
                return line.left(kImportNameLength).toString();
        }
    }
    if (!p.time.isValid())
        return p.site.name;
    return QLocale::c().toString(p.time.toLocalTime(), QStringLiteral("dd-MMM-yy HH:mm:ss"));
}

// The first line of an imported point's Notes for each kind of point, the
// stamp made once for a whole import instead of once per point.
struct ImportLines {
    explicit ImportLines(const QDateTime &now)
    {
        static const char *const lines[] = {"Imported waypoint on ", "Imported Track on ", "Imported Route on "};
        const QString stamp = PcxImportStamp(now);
        for (int i = 0; i < 3; ++i)
            byKind[i] = QLatin1String(lines[i]) + stamp;
    }
    QString byKind[3];
};

QString importNotes(const GpxPoint &point, const ImportLines &lines, qint64 *cut = nullptr)
{
    QString line = lines.byKind[int(point.kind)];
    QStringList from;
    if (!isBlank(point.site.region))
        from << QStringLiteral("Region ") + point.site.region.toString();
    if (!isBlank(point.site.area))
        from << QStringLiteral("Area ") + point.site.area.toString();
    if (!isBlank(point.site.siteType))
        from << QStringLiteral("Site Type ") + point.site.siteType.toString();
    if (!from.isEmpty())
        line += QStringLiteral(" from ") + from.join(QStringLiteral(", "));
    // The point's time and elevation, which a site has no field for, on a
    // line the GPX export reads them from again. A point of Kelpo's own
    // brings its Notes back whole (the time of its export is no news).
    const QString facts = point.restored ? QString() : GpxPointLine(point.time, point.elevation);
    if (!facts.isEmpty())
        line += QStringLiteral("\r\n") + facts;
    if (isBlank(point.site.notes))
        return line;
    // A description too long for the Notes is cut before the lines Kelpo adds.
    QString notes = point.site.notes.toString();
    const qsizetype room = kImportNotesLength - line.size() - 2;
    if (notes.size() > room) {
        notes.truncate(std::max<qsizetype>(room, 0));
        if (cut)
            ++*cut;
    }
    return notes + QStringLiteral("\r\n") + line;
}

} // namespace

QString GpxImportNotes(const GpxPoint &point, const QDateTime &now) { return importNotes(point, ImportLines(now)); }

namespace {

// The site a point becomes.
ImportSite importSite(const GpxPoint &p, const ImportLines &lines)
{
    const GpxSite &s = p.site;
    ImportSite site;
    site.area = p.category;
    site.l1 = s.l1;
    site.lat = s.lat;
    site.l2 = s.l2;
    site.lon = s.lon;
    site.name = gpxName(p);
    site.sym1 = number(s.sym1, true);
    site.source = QStringLiteral("Import");
    site.notes = importNotes(p, lines, &site.cut);
    site.subCat = isBlank(s.rating) ? QVariant() : s.rating;
    site.td1 = number(s.td1, false);
    site.td2 = number(s.td2, false);
    site.gri = isBlank(s.gri) ? QVariant() : s.gri;
    site.depth = number(s.depth, false);
    site.depthType = isBlank(s.depthType) ? QVariant() : s.depthType;
    // A Garmin extension's depth, when Kelpo's own carried none.
    if (site.depth.isNull() && p.depthMetres) {
        site.depth = *p.depthMetres;
        site.depthType = QStringLiteral("Meters");
    }
    return site;
}

// Adds the sites to the Import Region inside the caller's transaction.
class SiteAdder {
  public:
    explicit SiteAdder(Database &db) : region_(db) { region_.ensureArea(QString()); }

    void add(ImportSite &&site)
    {
        region_.ensureArea(site.area);
        region_.add(std::move(site));
    }
    PcxImportResult finish()
    {
        region_.flush();
        return PcxImportResult{region_.added(), region_.groupingsAdded(), false, region_.cut()};
    }
    qint64 added() const { return region_.added(); }

  private:
    ImportRegion region_;
};

// The sites of a file's points on their way from the reading thread to the
// adding one, in batches; the reader waits while enough are queued, so a large
// file is never held whole.
class PointQueue {
  public:
    static constexpr size_t kBatch = 512;
    static constexpr size_t kQueued = 16;

    // Reader: false when the taker asked it to stop.
    bool push(std::vector<ImportSite> &&batch)
    {
        std::unique_lock lock(mutex_);
        space_.wait(lock, [&] { return stopped_ || batches_.size() < kQueued; });
        if (stopped_)
            return false;
        batches_.push_back(std::move(batch));
        ready_.notify_one();
        return true;
    }
    void finish(QString error)
    {
        std::lock_guard lock(mutex_);
        error_ = std::move(error);
        done_ = true;
        ready_.notify_one();
    }
    // Taker: waits up to `wait` for a batch. Empty with `ended` set once the
    // reader is done and everything was taken.
    std::vector<ImportSite> pop(std::chrono::milliseconds wait, bool &ended)
    {
        std::unique_lock lock(mutex_);
        ready_.wait_for(lock, wait, [&] { return done_ || !batches_.empty(); });
        ended = false;
        if (batches_.empty()) {
            ended = done_;
            return {};
        }
        std::vector<ImportSite> batch = std::move(batches_.front());
        batches_.pop_front();
        space_.notify_one();
        return batch;
    }
    void stop()
    {
        std::lock_guard lock(mutex_);
        stopped_ = true;
        space_.notify_all();
    }
    QString error()
    {
        std::lock_guard lock(mutex_);
        return error_;
    }

  private:
    std::mutex mutex_;
    std::condition_variable ready_, space_;
    std::deque<std::vector<ImportSite>> batches_;
    bool done_ = false;
    bool stopped_ = false;
    QString error_;
};

} // namespace

PcxImportResult ImportGpxPoints(Database &db, const std::vector<GpxPoint> &points, const QDateTime &now,
                                const ImportProgress &progress)
{
    const ImportLines lines(now);
    Transaction tx(db);
    SiteAdder adder(db);
    for (const GpxPoint &p : points) {
        adder.add(importSite(p, lines));
        if (progress && !progress(adder.added())) {
            tx.rollback();
            return PcxImportResult{0, false, true};
        }
    }
    const PcxImportResult result = adder.finish();
    tx.commit();
    return result;
}

GpxFileImport ImportGpxFile(Database &db, const QString &path, const QDateTime &now, const ImportProgress &progress,
                            const QList<PcxKind> &kinds)
{
    GpxFileImport out;
    // The file is read on a second thread while this one adds what it has
    // read, so the two costs overlap instead of adding up.
    PointQueue queue;
    std::thread reader([&] {
        pthread_setname_np(pthread_self(), "kelpo gpx read");
        QString error;
        try {
            QFile file(path);
            if (!file.open(QIODevice::ReadOnly)) {
                queue.finish(QStringLiteral("Cannot read %1: %2").arg(path, file.errorString()));
                return;
            }
            // The points become sites here too, off the adding thread.
            const ImportLines lines(now);
            std::vector<ImportSite> batch;
            batch.reserve(PointQueue::kBatch);
            QStringList routeNames;
            bool stopped = false;
            error = ReadGpxPoints(
                file, path,
                [&](GpxPoint &&p) {
                    if (!kinds.isEmpty() && !kinds.contains(p.kind))
                        return true;
                    batch.push_back(importSite(p, lines));
                    if (batch.size() < PointQueue::kBatch)
                        return true;
                    std::vector<ImportSite> full;
                    full.reserve(PointQueue::kBatch);
                    full.swap(batch);
                    stopped = !queue.push(std::move(full));
                    return !stopped;
                },
                routeNames);
            if (error.isEmpty() && !stopped && !batch.empty())
                queue.push(std::move(batch));
        } catch (const std::exception &e) {
            error = QStringLiteral("Cannot read %1: %2").arg(path, QString::fromLocal8Bit(e.what()));
        }
        queue.finish(error);
    });
    // However the adding ends, the reader is stopped and waited for.
    struct Join {
        PointQueue &queue;
        std::thread &thread;
        ~Join()
        {
            queue.stop();
            thread.join();
        }
    } join{queue, reader};

    Transaction tx(db);
    SiteAdder adder(db);
    qint64 read = 0;
    for (;;) {
        bool ended = false;
        std::vector<ImportSite> batch = queue.pop(std::chrono::milliseconds(50), ended);
        if (ended)
            break;
        // Waiting on the reader still answers the wait window and its Cancel.
        if (batch.empty() && progress && !progress(adder.added())) {
            tx.rollback();
            out.added.cancelled = true;
            return out;
        }
        for (ImportSite &site : batch) {
            adder.add(std::move(site));
            ++read;
            if (progress && !progress(adder.added())) {
                tx.rollback();
                out.added.cancelled = true;
                return out;
            }
        }
    }
    out.error = queue.error();
    if (!out.error.isEmpty()) {
        tx.rollback();
        return out;
    }
    if (read == 0) {
        tx.rollback();
        out.nothingToImport = GpxNothingToImport(path);
        return out;
    }
    out.added = adder.finish();
    tx.commit();
    return out;
}

} // namespace kelpo

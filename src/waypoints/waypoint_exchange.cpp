#include "waypoints/waypoint_exchange.h"

#include "platform/folders.h"
#include "platform/number_text.h"
#include "waypoints/gpx_import.h"
#include "waypoints/gpx_reader.h"
#include "waypoints/import_region.h"
#include "waypoints/pcx5_reader.h"
#include "waypoints/waypoint_format.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QStandardPaths>

namespace kelpo {

namespace {

using Icon = Prompt::Icon;

const QString kRecordsProcessed = QStringLiteral("Records Processed: ");
const QString kGpxFilter = QStringLiteral("GPX File (*.gpx)|*.gpx|All Files (*.*)|*.*");

const char *const kKindWord[] = {"Waypoint", "Track", "Route"};
const char *const kPcxFilters[] = {"Waypoint File (*.wpt)|*.wpt|All Files (*.*)|*.*",
                                   "Track File (*.trk)|*.trk|All Files (*.*)|*.*",
                                   "Route File (*.rte)|*.rte|All Files (*.*)|*.*"};

// A count as the choice of kinds shows it: 14263 gives "14,263".
QString count(qint64 n) { return QLocale(QLocale::English).toString(n); }

// The count of sites an export has read, on the wait window as it goes (at
// most every pump interval) and at the end.
class ExportProgress {
  public:
    explicit ExportProgress(Wait &wait) : wait_(wait) {}
    std::function<void(qint64)> counter()
    {
        return [this](qint64 read) {
            if (pump_.step())
                show(read);
        };
    }
    void finish(qint64 read)
    {
        if (read != shown_)
            show(read);
    }

  private:
    void show(qint64 read)
    {
        wait_.setLine(kRecordsProcessed + QString::number(read));
        shown_ = read;
    }
    Wait &wait_;
    EventPump pump_;
    qint64 shown_ = 0;
};

} // namespace

WaypointExchange::WaypointExchange(const Context &context, Database &book, ExchangeMemory &memory)
    : ctx_(context), book_(book), memory_(memory)
{
}

QString WaypointExchange::startFolder() const
{
    if (!memory_.folder.isEmpty() && QFileInfo(memory_.folder).isDir())
        return memory_.folder;
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!documents.isEmpty() && QFileInfo(documents).isDir())
        return documents;
    return QDir::homePath();
}

QString WaypointExchange::gpxFileName(const QString &caption)
{
    static const QString refused = QStringLiteral("/\\:*?\"<>|");
    QString name = caption.trimmed();
    for (QChar &c : name) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7f || refused.contains(c))
            c = QLatin1Char('_');
    }
    if (name.isEmpty() || name.startsWith(QLatin1Char('.')))
        name.prepend(QLatin1Char('_'));
    return name + QStringLiteral(".gpx");
}

bool WaypointExchange::checkSitePage(const NotebookTab &tab, bool route)
{
    if (tab.onSitePage)
        return true;
    ctx_.prompt.beep();
    ctx_.prompt.message(lines({QStringLiteral("You must be on a Site Page before"),
                               route ? QStringLiteral("attempting to export route.")
                                     : QStringLiteral("attempting to export waypoints.")}),
                        QStringLiteral("Not on A Site Page"), Icon::Information);
    return false;
}

void WaypointExchange::cannotProceed()
{
    ctx_.prompt.beep();
    ctx_.prompt.message(QStringLiteral("Can't Proceed without vital data."), QString(), Icon::None);
}

// The stored version, asked for (and stored) when there is none.
bool WaypointExchange::askVersion(QString &version)
{
    version = LoadPcxVersion();
    if (!version.isEmpty())
        return true;
    version =
        PcxVersionFromAnswer(ctx_.prompt.input(QStringLiteral("Enter the PCX Software version number"),
                                               QStringLiteral("Version Number Required"), QStringLiteral("5 2.09")));
    if (version.isEmpty()) {
        cannotProceed();
        return false;
    }
    try {
        SavePcxVersion(version);
    } catch (const Error &e) {
        // The export goes on with the answer; the next one asks again.
        reportError(ctx_.prompt, e, book_.path());
    }
    return true;
}

// An input box asked again, with what was typed, until `fault` finds
// nothing wrong with the answer (what it finds is shown first); "" when the
// user cancels or answers empty.
QString WaypointExchange::askAnswer(const QString &text, const QString &title, const QString &defaultText,
                                    const std::function<QString(const QString &)> &fault)
{
    QString answer = defaultText;
    for (;;) {
        answer = ctx_.prompt.input(text, title, answer);
        if (answer.isEmpty())
            return answer;
        const QString wrong = fault(answer);
        if (wrong.isEmpty())
            return answer;
        ctx_.prompt.beep();
        ctx_.prompt.message(wrong, title, Icon::Warning);
    }
}

bool WaypointExchange::askRoute(const QString &caption, QString &routeLine)
{
    const QString number = askAnswer(QStringLiteral("Enter route number (0-%1):").arg(kPcxLastRoute),
                                     QStringLiteral("Route Number"), QStringLiteral("0"), PcxRouteNumberFault);
    if (number.isEmpty()) {
        cannotProceed();
        return false;
    }
    const QString name =
        askAnswer(QStringLiteral("Enter route Name (up to %1 characters):").arg(kPcxRouteNameLength),
                  QStringLiteral("Route Name"), caption.trimmed().left(kPcxRouteNameLength), PcxRouteNameFault);
    if (name.isEmpty()) {
        cannotProceed();
        return false;
    }
    routeLine = PcxRouteLine(number, name);
    return true;
}

void WaypointExchange::writeFailed(const QString &what)
{
    ctx_.prompt.beep();
    ctx_.prompt.message(lines({QStringLiteral("The export file could not be written:"), what}),
                        QStringLiteral("Export Failed"), Icon::Critical);
}

void WaypointExchange::exported(const QString &what, const QString &path, qint64 skipped)
{
    QString text = lines({what, QDir::toNativeSeparators(path)});
    if (skipped > 0)
        text += kLineBreak + (skipped == 1 ? QStringLiteral("1 site without a readable position was left out.")
                                           : QString::number(skipped) +
                                                 QStringLiteral(" sites without a readable position were left out."));
    ctx_.prompt.beep();
    ctx_.prompt.message(text, QString(), Icon::Information);
}

QString WaypointExchange::ExportPcxWaypoints(const NotebookTab &tab)
{
    if (!checkSitePage(tab, false))
        return QString();
    return exportPcx(PcxKind::Waypoint, tab.caption, tab.ids);
}

QString WaypointExchange::ExportPcxTrack(const QString &caption, const std::vector<qint64> &ids)
{
    return exportPcx(PcxKind::Track, caption, ids);
}

QString WaypointExchange::ExportPcxRoute(const QString &caption, const std::vector<qint64> &ids)
{
    return exportPcx(PcxKind::Route, caption, ids);
}

QString WaypointExchange::exportPcx(PcxKind kind, const QString &caption, const std::vector<qint64> &ids)
{
    QString version;
    if (!askVersion(version))
        return QString();
    QString routeLine;
    if (kind == PcxKind::Route && !askRoute(caption, routeLine))
        return QString();

    static const char *const headlines[] = {"Exporting waypoints data.  Please Wait, This may take a while.",
                                            "Exporting track data.  Please Wait, This may take a while.",
                                            "Exporting route data.  Please Wait, This may take a while."};
    static const char *const titles[] = {"Export Waypoints as PCX5", "Export Track as PCX5", "Export Route as PCX5"};
    static const char *const extensions[] = {".WPT", ".TRK", ".RTE"};
    const QString path = askSavePath(QLatin1String(titles[int(kind)]), QLatin1String(kPcxFilters[int(kind)]),
                                     PcxFileName(caption, kind), QLatin1String(extensions[int(kind)]));
    if (path.isEmpty())
        return path;
    QString failure;
    qint64 skipped = 0;
    {
        BusyPointer busy(ctx_.prompt);
        ctx_.wait.showText(QLatin1String(headlines[int(kind)]));
        ctx_.wait.setCancel(false);
        try {
            ExportProgress progress(ctx_.wait);
            const PcxFile file =
                PcxFileFromBook(book_, ids, kind, version, routeLine, QDateTime::currentDateTime(), progress.counter());
            progress.finish(file.written + file.skipped);
            skipped = file.skipped;
            failure = WriteWaypointFile(path, file.bytes);
        } catch (const Error &e) {
            failure = e.text();
        }
        ctx_.wait.close();
    }
    if (!failure.isEmpty()) {
        writeFailed(failure);
        return QString();
    }
    exported(QStringLiteral("Export ") + QLatin1String(kKindWord[int(kind)]) + QStringLiteral(" file created at"), path,
             skipped);
    return path;
}

std::vector<PcxSite> WaypointExchange::listSites(const NotebookTab &tab)
{
    BusyPointer busy(ctx_.prompt);
    try {
        return ReadPcxSites(book_, tab.ids);
    } catch (const Error &e) {
        reportError(ctx_.prompt, e, book_.path());
        return {};
    }
}

QString WaypointExchange::performList(ListExportKind kind, const QString &caption, const std::vector<qint64> &ids)
{
    switch (kind) {
    case ListExportKind::PcxTrack:
        return ExportPcxTrack(caption, ids);
    case ListExportKind::PcxRoute:
        return ExportPcxRoute(caption, ids);
    case ListExportKind::GpxTrack:
        return ExportGpxList(GpxList::Track, caption, ids);
    case ListExportKind::GpxRoute:
        return ExportGpxList(GpxList::Route, caption, ids);
    }
    return QString();
}

// The save dialog of an export, starting in startFolder() with the name
// given; `extension` is added to a name without one.
QString WaypointExchange::askSavePath(const QString &title, const QString &filter, const QString &name,
                                      const QString &extension)
{
    QString path = ctx_.prompt.saveFile(title, filter, inFolder(startFolder(), name));
    if (path.isEmpty())
        return path;
    if (QFileInfo(path).suffix().isEmpty())
        path += extension;
    memory_.folder = QFileInfo(path).absolutePath();
    return path;
}

// The save dialog for a GPX file with the caption's name.
QString WaypointExchange::askGpxPath(const QString &title, const QString &caption)
{
    return askSavePath(title, kGpxFilter, gpxFileName(caption), QStringLiteral(".gpx"));
}

QString WaypointExchange::ExportGpxWaypoints(const NotebookTab &tab)
{
    if (!checkSitePage(tab, false))
        return QString();
    const QString path = askGpxPath(QStringLiteral("Export Waypoints as GPX"), tab.caption);
    if (path.isEmpty())
        return path;
    QString failure;
    qint64 skipped = 0;
    {
        BusyPointer busy(ctx_.prompt);
        ctx_.wait.showText(QStringLiteral("Exporting waypoints data.  Please Wait, This may take a while."));
        ctx_.wait.setCancel(false);
        try {
            ExportProgress progress(ctx_.wait);
            const GpxDocument document =
                GpxWaypointDocumentFromBook(book_, tab.ids, QDateTime::currentDateTime(), progress.counter());
            progress.finish(document.written + document.skipped);
            skipped = document.skipped;
            failure = WriteWaypointFile(path, document.bytes);
        } catch (const Error &e) {
            failure = e.text();
        }
        ctx_.wait.close();
    }
    if (!failure.isEmpty()) {
        writeFailed(failure);
        return QString();
    }
    exported(QStringLiteral("Export GPX Waypoint file created at"), path, skipped);
    return path;
}

QString WaypointExchange::ExportGpxList(GpxList list, const QString &caption, const std::vector<qint64> &ids)
{
    const bool route = list == GpxList::Route;
    QString name = caption.trimmed();
    if (route) {
        name = ctx_.prompt.input(QStringLiteral("Enter the route name:"), QStringLiteral("Route Name"), name);
        if (name.trimmed().isEmpty()) {
            cannotProceed();
            return QString();
        }
    }
    const QString path =
        askGpxPath(route ? QStringLiteral("Export Route as GPX") : QStringLiteral("Export Track as GPX"), caption);
    if (path.isEmpty())
        return path;
    QString failure;
    qint64 skipped = 0;
    {
        BusyPointer busy(ctx_.prompt);
        ctx_.wait.showText(route ? QStringLiteral("Exporting route data.  Please Wait, This may take a while.")
                                 : QStringLiteral("Exporting track data.  Please Wait, This may take a while."));
        ctx_.wait.setCancel(false);
        try {
            ExportProgress progress(ctx_.wait);
            const GpxDocument document =
                GpxListDocumentFromBook(book_, ids, list, name, QDateTime::currentDateTime(), progress.counter());
            progress.finish(document.written + document.skipped);
            skipped = document.skipped;
            failure = WriteWaypointFile(path, document.bytes);
        } catch (const Error &e) {
            failure = e.text();
        }
        ctx_.wait.close();
    }
    if (!failure.isEmpty()) {
        writeFailed(failure);
        return QString();
    }
    exported(route ? QStringLiteral("Export GPX Route file created at")
                   : QStringLiteral("Export GPX Track file created at"),
             path, skipped);
    return path;
}

void WaypointExchange::importFailed(const QString &text)
{
    ctx_.wait.close();
    ctx_.prompt.beep();
    ctx_.prompt.message(text, QStringLiteral("Exiting Procedure"), Icon::Critical);
}

ImportOutcome WaypointExchange::imported(const QString &message, qint64 added, bool groupingsAdded, qint64 cut)
{
    ImportOutcome outcome;
    outcome.ran = true;
    outcome.added = added;
    outcome.groupingsAdded = groupingsAdded;
    memory_.groupingsAdded = memory_.groupingsAdded || groupingsAdded;
    outcome.refreshNotebook = memory_.groupingsAdded;
    // The sites are stored: Cancel can no longer take them back, and the
    // notebook's refresh may ask about a changed site page meanwhile.
    ctx_.wait.setCancel(false);
    ctx_.wait.setLine(QStringLiteral("Cleaning up..."));
    if (onImported)
        onImported(outcome);
    ctx_.wait.close();
    ctx_.prompt.beep();
    const QString cutText = ImportCutText(cut);
    ctx_.prompt.message(cutText.isEmpty() ? message : lines({message, cutText}), QString(), Icon::Information);
    return outcome;
}

// A file without a point of the kind read: the user is told so, and the Book
// is left as it was (not even the Import Region is added).
ImportOutcome WaypointExchange::nothingToImport(const QString &message)
{
    ctx_.wait.close();
    ctx_.prompt.beep();
    ctx_.prompt.message(message, QString(), Icon::Information);
    return {};
}

ImportOutcome WaypointExchange::importCancelled()
{
    ctx_.wait.cancelToken().reset();
    ctx_.wait.close();
    ctx_.prompt.beep();
    ctx_.prompt.message(QStringLiteral("Import cancelled: nothing was added to the Book."), QString(),
                        Icon::Information);
    ImportOutcome outcome;
    outcome.cancelled = true;
    return outcome;
}

// The choice of what to import from a file holding several kinds of point:
// check boxes with the counts, `marked` marked first; nothing on Cancel.
std::optional<QList<PcxKind>> WaypointExchange::askKinds(const QString &fileName, const QList<PcxKind> &kinds,
                                                         const QStringList &counts, const QList<PcxKind> &marked)
{
    QList<int> chosen;
    for (int i = 0; i < kinds.size(); ++i)
        if (marked.contains(kinds[i]))
            chosen << i;
    const std::optional<QList<int>> picked =
        ctx_.prompt.choose(QStringLiteral("%1 holds more than one kind of point. Which should Kelpo import into the "
                                          "Import tab?")
                               .arg(QFileInfo(fileName).fileName()),
                           QStringLiteral("Import Waypoints"), counts, chosen, true);
    if (!picked || picked->isEmpty())
        return std::nullopt;
    QList<PcxKind> result;
    for (int i : *picked)
        result << kinds.value(i);
    return result;
}

ImportOutcome WaypointExchange::importPcx(PcxKind kind)
{
    static const char *const titles[] = {"Select a Waypoint file to Import", "Select a Track file to Import",
                                         "Select a Route file to Import"};
    static const char *const headlines[] = {"Importing waypoint data.  Please wait, this may take a while.",
                                            "Importing track data.  Please Wait, This may take a while.",
                                            "Importing route data.  Please Wait, This may take a while."};
    static const char *const loaded[] = {" waypoints into Import tab!", " waypoints in track to Import tab!",
                                         " waypoints in route to Import tab!"};
    const QString path =
        ctx_.prompt.openFile(QLatin1String(titles[int(kind)]), QLatin1String(kPcxFilters[int(kind)]), startFolder());
    if (path.isEmpty())
        return {};
    memory_.folder = QFileInfo(path).absolutePath();
    // The file is told by what it holds, whatever its name.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        importFailed(QStringLiteral("Cannot read %1: %2").arg(path, file.errorString()));
        return {};
    }
    const QByteArray bytes = file.readAll();
    file.close();
    if (DetectWaypointFormat(bytes.left(64 * 1024)) != WaypointFormat::Pcx5) {
        ctx_.prompt.beep();
        ctx_.prompt.message(
            lines({QStringLiteral("Required File not provided."),
                   QStringLiteral("%1 is not a PCX5 waypoint, track or route file.").arg(QFileInfo(path).fileName())}),
            QStringLiteral("Exiting Procedure"), Icon::Critical);
        return {};
    }
    const PcxContent content = ScanPcxText(bytes);
    QList<PcxKind> kinds = content.kinds();
    const bool several = kinds.size() > 1;
    if (several) {
        QStringList counts;
        for (PcxKind k : kinds)
            counts << (k == PcxKind::Waypoint ? QStringLiteral("Waypoints (%1)").arg(count(content.waypoints))
                       : k == PcxKind::Route  ? QStringLiteral("Routes (%1, %2 points)")
                                                   .arg(count(content.routes), count(content.routePoints))
                                             : QStringLiteral("Track points (%1)").arg(count(content.trackPoints)));
        const std::optional<QList<PcxKind>> chosen =
            askKinds(path, kinds, counts, kinds.contains(kind) ? QList<PcxKind>{kind} : kinds);
        if (!chosen)
            return {};
        kinds = *chosen;
    }
    // One kind: the command's own when the file holds none.
    const PcxKind shown = kinds.size() == 1 ? kinds.first() : kinds.isEmpty() ? kind : PcxKind::Waypoint;

    BusyPointer busy(ctx_.prompt);
    showImportWait(QLatin1String(headlines[int(shown)]));
    // A file of several kinds is read in the parts chosen, so that route
    // points are not taken as waypoints nor waypoints as route points.
    const PcxReadResult read = several ? ReadPcxParts(bytes, kinds, path) : ReadPcxText(bytes, shown, path);
    if (!read.ok()) {
        importFailed(read.error);
        return {};
    }
    if (!read.nothingToImport.isEmpty())
        return nothingToImport(read.nothingToImport);
    return addPoints(
        [&](const ImportProgress &progress) {
            return ImportPcxPoints(book_, read.points, QDateTime::currentDateTime(), progress);
        },
        QLatin1String(loaded[int(shown)]));
}

ImportOutcome WaypointExchange::ImportGpx()
{
    const QString path = ctx_.prompt.openFile(QStringLiteral("Select a GPX file to Import"), kGpxFilter, startFolder());
    if (path.isEmpty())
        return {};
    memory_.folder = QFileInfo(path).absolutePath();
    // The file is told by its content: any name is taken, a file that is not GPX is not.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || DetectWaypointFormat(file.read(4096)) != WaypointFormat::Gpx) {
        ctx_.prompt.beep();
        ctx_.prompt.message(lines({QStringLiteral("Required File not provided."),
                                   QStringLiteral("%1 is not a GPX file.").arg(QFileInfo(path).fileName())}),
                            QStringLiteral("Exiting Procedure"), Icon::Critical);
        return {};
    }
    file.close();

    // What the file holds, counted first: a file of tracks (a fitness
    // recorder's thousands of points) or of several kinds asks what to take.
    QList<PcxKind> kinds;
    {
        BusyPointer busy(ctx_.prompt);
        // Counting reads the file whole: a large one takes a moment.
        ctx_.wait.showText(QStringLiteral("Reading GPX data.  Please Wait, This may take a while."));
        ctx_.wait.setCancel(false);
        const GpxContent content = ScanGpxFile(path);
        ctx_.wait.close();
        if (!content.error.isEmpty()) {
            importFailed(content.error);
            return {};
        }
        kinds = content.kinds();
        if (kinds.size() > 1 || kinds.contains(PcxKind::Track)) {
            QStringList counts;
            for (PcxKind k : kinds)
                counts << (k == PcxKind::Waypoint ? QStringLiteral("Waypoints (%1)").arg(count(content.waypoints))
                           : k == PcxKind::Route
                               ? QStringLiteral("Routes (%1, %2 points)")
                                     .arg(count(content.routes), count(content.routePoints))
                               : QStringLiteral("Tracks (%1, %2 points; each track an Area of its own)")
                                     .arg(count(content.tracks), count(content.trackPoints)));
            QList<PcxKind> marked = kinds;
            if (kinds.size() > 1)
                marked.removeAll(PcxKind::Track);
            const std::optional<QList<PcxKind>> chosen = askKinds(path, kinds, counts, marked);
            if (!chosen)
                return {};
            kinds = *chosen;
        }
    }

    BusyPointer busy(ctx_.prompt);
    showImportWait(QStringLiteral("Importing GPX data.  Please Wait, This may take a while."));
    // The file is read while its points are added; a fault found in it adds nothing.
    QString readFault, nothing;
    return addPoints(
        [&](const ImportProgress &progress) {
            GpxFileImport done = ImportGpxFile(book_, path, QDateTime::currentDateTime(), progress, kinds);
            readFault = done.error;
            nothing = done.nothingToImport;
            return done.added;
        },
        QStringLiteral(" waypoints into Import tab!"),
        [&]() -> std::optional<ImportOutcome> {
            if (!readFault.isEmpty()) {
                importFailed(readFault);
                return ImportOutcome{};
            }
            if (!nothing.isEmpty())
                return nothingToImport(nothing);
            return std::nullopt;
        });
}

void WaypointExchange::showImportWait(const QString &headline)
{
    headline_ = headline;
    ctx_.wait.showText(headline);
    ctx_.wait.setCancel(true);
    ctx_.wait.cancelToken().reset();
}

// Adds the points read, counting them in the wait window and stopping at its
// Cancel, then says how many were loaded ("Loaded " + count + loadedSuffix).
ImportOutcome WaypointExchange::addPoints(const std::function<PcxImportResult(const ImportProgress &)> &add,
                                          const QString &loadedSuffix,
                                          const std::function<std::optional<ImportOutcome>()> &unread)
{
    CancelToken &cancel = ctx_.wait.cancelToken();
    PcxImportResult result;
    for (;;) {
        try {
            EventPump pump;
            result = add([&](qint64 added) {
                if (pump.step())
                    ctx_.wait.setLine(kRecordsProcessed + QString::number(added));
                return !cancel.requested();
            });
            break;
        } catch (const Error &e) {
            if (writeFailureOf(e.number()) == WriteFailure::None) {
                importFailed(lines({QStringLiteral("Nothing was imported:"), e.text()}));
                return {};
            }
            // The Book cannot be written now: nothing of the file is in it; Retry reads it in again.
            ctx_.wait.close();
            if (reportError(ctx_.prompt, e, book_.path()) != ErrorResponse::Retry)
                return {};
            ctx_.wait.showText(headline_);
            ctx_.wait.setCancel(true);
            cancel.reset();
        }
    }
    if (result.cancelled)
        return importCancelled();
    if (unread)
        if (std::optional<ImportOutcome> outcome = unread())
            return *outcome;
    ctx_.wait.setLine(kRecordsProcessed + QString::number(result.added));
    return imported(QStringLiteral("Loaded ") + QString::number(result.added) + loadedSuffix, result.added,
                    result.groupingsAdded, result.cut);
}

} // namespace kelpo

#pragma once

#include "platform/context.h"
#include "waypoints/export_list.h"
#include "waypoints/gpx_writer.h"
#include "waypoints/pcx5_import.h"
#include "waypoints/pcx5_writer.h"

#include <QString>

#include <functional>
#include <optional>
#include <vector>

namespace kelpo {

// What the notebook shows, as the waypoint commands need it: whether a site
// page is shown (a tab is chosen), the tab's caption and the IDs of its sites
// in the order of its record set.
struct NotebookTab {
    bool onSitePage = false;
    QString caption;
    std::vector<qint64> ids;
};

// What the waypoint commands remember while the program runs: the folder of
// the last waypoint file (PCX5 or GPX) written or read, and whether an import
// has added a Region, Area or Site Type row since the program started.
struct ExchangeMemory {
    QString folder;
    bool groupingsAdded = false;
};

// What an import did.
struct ImportOutcome {
    bool ran = false;            // a file was read into the Book (also when it held no point)
    qint64 added = 0;            // new sites
    bool groupingsAdded = false; // a Region, Area or Site Type row was new
    bool cancelled = false;      // the user pressed Cancel: nothing was added
    // The notebook reads its tabs again: this import or an earlier one since
    // the program started added groupings, which its lists may not show yet.
    bool refreshNotebook = false;
};

// The waypoint commands of the Tools menu without their windows: the PCX5 and
// GPX exports of a tab's sites or of the export list, and the imports into the
// "Import" Region, with their prompts, wait window lines and messages. The
// export list window itself is opened by the caller between listSites and
// performList.
class WaypointExchange {
  public:
    WaypointExchange(const Context &context, Database &book, ExchangeMemory &memory);

    // Runs after an import's sites are stored and before its message, so that
    // the notebook shows them when the user reads it.
    std::function<void(const ImportOutcome &)> onImported;

    // The site-page check of the export commands: false, after the "Not on A
    // Site Page" message, when the notebook shows its contents. `route` picks
    // the route command's wording.
    bool checkSitePage(const NotebookTab &tab, bool route);

    // The export commands; each asks for the file with a save dialog and
    // returns the path written, or "" when nothing was (a prompt answered
    // empty, a cancelled dialog, a failure, which the user has been told).
    // Waypoints: every site of the tab in its order.
    QString ExportPcxWaypoints(const NotebookTab &tab);
    QString ExportGpxWaypoints(const NotebookTab &tab);
    // The export list's sites, in the list's order.
    QString ExportPcxTrack(const QString &caption, const std::vector<qint64> &ids);
    QString ExportPcxRoute(const QString &caption, const std::vector<qint64> &ids);
    QString ExportGpxList(GpxList list, const QString &caption, const std::vector<qint64> &ids);
    // Perform Export of the export list: the writer of its kind.
    QString performList(ListExportKind kind, const QString &caption, const std::vector<qint64> &ids);
    // The sites the export list starts with: those of the tab, in its order.
    std::vector<PcxSite> listSites(const NotebookTab &tab);

    // The import commands: a file chosen by the user is read into "Import".
    // A PCX5 file is read by what it holds, whatever its name: the kind of
    // its lines, or, when it holds several, the kinds the user picks (the
    // command's kind marked first).
    ImportOutcome ImportPcxWaypoints() { return importPcx(PcxKind::Waypoint); }
    ImportOutcome ImportPcxTrack() { return importPcx(PcxKind::Track); }
    ImportOutcome ImportPcxRoute() { return importPcx(PcxKind::Route); }
    // A GPX file: its waypoints, routes and tracks; when it holds tracks or
    // more than one kind the user picks which, with their counts (waypoints
    // and routes marked first).
    ImportOutcome ImportGpx();

    // The folder the file dialogs start in: the one of the last waypoint file
    // written or read, else the user's documents folder (else the home folder).
    QString startFolder() const;
    // The file name a GPX export suggests: the whole caption with the
    // characters a file name cannot hold replaced, and ".gpx".
    static QString gpxFileName(const QString &caption);

  private:
    QString exportPcx(PcxKind kind, const QString &caption, const std::vector<qint64> &ids);
    bool askVersion(QString &version);
    bool askRoute(const QString &caption, QString &routeLine);
    QString askGpxPath(const QString &title, const QString &caption);
    QString askSavePath(const QString &title, const QString &filter, const QString &name, const QString &extension);
    QString askAnswer(const QString &text, const QString &title, const QString &defaultText,
                      const std::function<QString(const QString &)> &fault);
    std::optional<QList<PcxKind>> askKinds(const QString &fileName, const QList<PcxKind> &kinds,
                                           const QStringList &counts, const QList<PcxKind> &marked);
    void cannotProceed();
    void writeFailed(const QString &what);
    void exported(const QString &what, const QString &path, qint64 skipped);
    ImportOutcome importPcx(PcxKind kind);
    void importFailed(const QString &text);
    ImportOutcome importCancelled();
    void showImportWait(const QString &headline);
    // `unread`, after the adding, gives the outcome of a file whose points
    // could not be added after all (a fault found while reading, no points).
    ImportOutcome addPoints(const std::function<PcxImportResult(const ImportProgress &)> &add,
                            const QString &loadedSuffix,
                            const std::function<std::optional<ImportOutcome>()> &unread = {});
    ImportOutcome nothingToImport(const QString &message);
    ImportOutcome imported(const QString &message, qint64 added, bool groupingsAdded, qint64 cut);

    Context ctx_;
    Database &book_;
    ExchangeMemory &memory_;
    QString headline_; // of the import's wait window, shown again for a Retry
};

} // namespace kelpo

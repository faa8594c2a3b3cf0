#pragma once

#include "platform/prompt.h"
#include "waypoints/pcx5_writer.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace kelpo {

// What the export list writes when Perform Export is pressed: a track or a
// route, as a PCX5 or a GPX file. The menu command that opens the list says
// which; nothing else carries it.
enum class ListExportKind { PcxTrack, PcxRoute, GpxTrack, GpxRoute };

// The export list of frmExport without its widgets: one entry per site of the
// tab, in the order the receiver is to visit them, the selected entry, the
// changed flag, and the questions and messages of Up, Down, Remove, Perform
// Export and Exit. Each entry keeps its site's ID beside its text, so the
// order written is the entries' order whatever the ID's width.
class ExportList {
  public:
    struct Entry {
        qint64 id = 0;
        QString text;
    };

    // The entries of the sites in their order, the first one selected.
    ExportList(Prompt &prompt, ListExportKind kind, const std::vector<PcxSite> &sites);

    ListExportKind kind() const { return kind_; }
    int count() const { return int(entries_.size()); }
    const std::vector<Entry> &entries() const { return entries_; }
    QStringList texts() const;
    // The selected entry, -1 when none.
    int selected() const { return selected_; }
    // A click on an entry (an index outside the list selects nothing).
    void select(int index);
    bool changed() const { return changed_; }
    // "Sites=" and the number of entries as signed number text ("Sites= 3").
    QString sitesLabel() const;

    // Up and Down move the selected entry one place, the selection following it;
    // Remove asks first. Without a selection they say "Must select an item first.".
    void up();
    void down();
    void remove();
    // Perform Export: true when the list holds at least two entries and the
    // export is to run; the window closes either way.
    bool perform() const { return count() > 1; }
    // Exit: true when the window may close (no change, or the user abandons
    // the changes).
    bool exit();

    // The site IDs in the entries' order.
    std::vector<qint64> ids() const;

    // The text of a site's entry: the ID left-aligned in six characters,
    // " Lat:", L1 and LAT as stored, " Lon:", L2 and LON, a blank and the first
    // 25 characters of the name; null fields give nothing.
    static QString entryText(const PcxSite &site);

  private:
    void mustSelect();
    void swapWith(int other);

    Prompt &prompt_;
    ListExportKind kind_;
    std::vector<Entry> entries_;
    int selected_ = -1;
    bool changed_ = false;
};

} // namespace kelpo

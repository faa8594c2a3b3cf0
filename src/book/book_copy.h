#pragma once

#include "platform/context.h"

#include <QMap>
#include <QString>

namespace kelpo::book {

// Copies the sites of one Book into another with everything that belongs to
// them: grouping items, units, sources, catch kinds, structure details and log
// entries. It runs in one transaction on the destination, shows its progress in
// the wait window, stops early when the wait window's Cancel is pressed, and
// asks at the end whether to keep what was copied.
struct CopyOptions {
    // Sites found in the destination with the same TDs and position are skipped
    // unless duplicates are allowed.
    bool allowDuplicates = false;
    // Upgrading a Book into a fresh template: every site is kept, unnamed and
    // duplicate ones included, under its own ID.
    bool upgrade = false;
    QString confirmText = QStringLiteral(" Upgrade Records Loaded. Save the load or Cancel?");
    QString confirmTitle = QStringLiteral("Comfirm Load");
};

struct CopyResult {
    bool committed = false;
    bool cancelled = false;   // the wait window's Cancel stopped the walk early
    QMap<QString, int> added; // rows added per table
    // Log entries of source sites that were not copied (duplicates, unnamed):
    // they stay with their site in the source.
    int logsLeftBehind = 0;
};

// The wait window and the questions are the context's.
CopyResult CopyBookRows(const Context &context, Database &source, Database &destination,
                        const CopyOptions &options = {});

} // namespace kelpo::book

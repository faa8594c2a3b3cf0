#pragma once

#include "book/book_copy.h"
#include "platform/context.h"

#include <QString>

#include <functional>

namespace kelpo {

// What Utilities > Import Sites did.
struct ImportSitesResult {
    bool committed = false;       // the user kept the load
    bool cancelled = false;       // the wait window's Cancel stopped the walk early
    QString source;               // the Book the sites came from
    QString destination;          // the Book they went to
    QMap<QString, int> added;     // rows added per table
    int logEntriesLeftBehind = 0; // entries of source sites that were not copied
};

// Utilities > Import Sites: copies the sites of one Book into another with
// their grouping items, units, sources, catch kinds, structure details and log
// entries, in one transaction the user confirms at the end. Widget-free: every
// question and file dialog goes through the context's prompt, the progress
// through its wait window.
//
// Log entries follow their site: the entries of a copied site are copied with
// it and belong to the site's new number; the entries of a source site that is
// not copied (a duplicate of a destination site, or a site without a name) stay
// in the source Book only and are counted in logEntriesLeftBehind, so no entry
// is ever attached to another site than its own.
class ImportSites {
  public:
    explicit ImportSites(const Context &context);

    // A file in the old Jet format was chosen: offers to convert it into a new
    // Book and returns that Book's path, or "" when the user declines or the
    // conversion failed (it says why itself). By default the conversion of
    // File > Open; unset, Jet files are refused.
    std::function<QString(const QString &jetPath)> convertJet;

    // The destination's dialog: a file that may exist (it is written into, not
    // replaced) or not yet (it is made). By default the prompt's save dialog;
    // the program gives one that does not ask about replacing an existing file.
    std::function<QString(const QString &title, const QString &filter, const QString &folder)> chooseDestination;

    // The whole command: asks for the source and the destination, then imports.
    ImportSitesResult run();

    // The import of the chosen files (from the source's check on). The
    // destination is made from the template when it does not exist; it is
    // written under a name of its own and appears at its path only when the
    // user keeps the load.
    ImportSitesResult importFiles(const QString &source, const QString &destination);

  private:
    bool checkSource(QString &source);
    bool checkDestination(const QString &source, QString &destination, bool &create);
    ImportSitesResult copy(const QString &source, const QString &destination, bool create);
    // One run of the copy; `retry` is set when the Book could not be written
    // and the user chose Retry.
    ImportSitesResult copyOnce(const QString &source, const QString &destination, bool create, bool &retry);
    void refuse(const QString &text, const QString &title, Prompt::Icon icon);

    Context ctx_;
};

} // namespace kelpo

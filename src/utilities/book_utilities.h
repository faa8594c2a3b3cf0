#pragma once

#include "platform/context.h"

#include <QString>

namespace kelpo {

class BookSession;

// The flows of Utilities > Repair Book, Compress Book, Backup Site File and
// System Resources and of File > Save As: their questions, dialogs, wait-window
// texts and messages, around the file operations of book_maintenance.h.
// The open Book is closed first as File > Close closes it (a pending site page
// is saved or asked about), and a Book that was open is opened again at the
// end, so the user goes on where they were; a Book picked in a dialog while
// none was open stays closed.
class BookUtilities {
  public:
    BookUtilities(const Context &context, BookSession &session);

    void RepairBook();
    // The repair of a Book found damaged while opening it, which the user
    // agreed to: no further question. True when the repair was made (the
    // Book can be opened again).
    bool RepairDamaged(const QString &path);
    void CompressBook();
    void BackupSiteFile();
    // False when the common error report ended the program.
    bool SaveAs();
    // The screen's size in pixels and its density come from the window.
    void SystemResources(int screenWidth, int screenHeight, double dotsPerInch);

  private:
    // Closes the open Book; `wasOpen` gets its path, empty when none was open.
    // False when the user stays on a pending site page.
    bool closeBook(QString &wasOpen);
    void reopen(const QString &path);
    // The Book a utility works on: the open one, closed first, else the one
    // chosen in a file dialog of that title; empty when the user stays on a
    // pending site page or cancels the dialog.
    QString bookToWorkOn(const QString &dialogTitle, QString &wasOpen);
    // Repairs the Book with the wait window and says what was found; false when it failed.
    bool runRepair(const QString &path);
    // Says why a utility failed; true when the user chose to run it again.
    bool reportFailure(const Error &e, const QString &path);

    Context ctx_;
    BookSession &session_;
};

// The name Save As gives: ".MDB" added unless the name ends with it (any
// case); a name ending in "." gets "MDB".
QString SaveAsFileName(const QString &answer);

} // namespace kelpo

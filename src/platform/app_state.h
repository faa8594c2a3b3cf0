#pragma once

#include "platform/database.h"

#include <QString>

#include <memory>

namespace kelpo {

// Application-wide state shared by the windows and flows of the program.
struct AppState {
    // Full path of the open Book; empty when no Book is open.
    QString currentBookPath;
    // The one open Database of the open Book; set while currentBookPath is not empty.
    std::unique_ptr<Database> database;
    // Long messages are assembled here; windows also pass short command words
    // through it ("Cancel", "Large", "Tab", "myUOM", "GTRK", "GRTE", "Ok").
    QString statusText;
    // Title and filter a caller sets before using the main window's file dialog.
    QString dialogTitle;
    QString dialogFilter;
    // The statement or table name a window's data view is to show.
    QString sharedQuery;
    // Recorded by every error handler before it reports.
    int lastErrorNumber = 0;
    QString lastErrorText;
    // A new row is pending on the site page, the log or the structure window.
    bool addMode = false;
};

AppState &state();

// The line break that joins the lines of multi-line messages.
inline const QString kLineBreak = QStringLiteral("\n");

// Joins message lines with the line break text.
QString lines(std::initializer_list<QString> parts);

} // namespace kelpo

#pragma once

#include "cli/site_output.h"
#include "platform/database.h"

#include <QTextStream>

namespace kelpo::cli {

// Writes the log entries of the site in the log window's order, every column
// of Log: a padded table with a header line, CSV with a header row, or JSON
// with one object per entry per line (empty fields as null). Dates and times
// come out as the Book's own forms ("1997-06-14", "08:30") whatever older form
// they were stored in; a text that reads as neither comes out as stored.
// Returns the number of entries written; none writes nothing. Reads inside one
// read transaction.
qint64 WriteLog(Database &db, qint64 siteId, Format format, QTextStream &out);

} // namespace kelpo::cli

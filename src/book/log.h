#pragma once

#include "platform/database.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <vector>

namespace kelpo {

// The columns of Log in Book order.
const QStringList &LogColumns();

// One log entry by field name (Log's columns); absent fields are Null.
using LogFields = QVariantMap;

// The IDs of the site's log entries in the log window's order: by date and
// start time, entries without a date last, entries alike in the order they
// were added. A site that is not in Records has none: entries left behind by
// a site deleted elsewhere are never shown.
std::vector<qint64> LogEntryIds(Database &db, qint64 siteId);
// The name of the site whose log it is; empty when there is no such site.
QString LogSiteName(Database &db, qint64 siteId);
// Every column of the entry; an empty map when it does not exist.
LogFields ReadLogEntry(Database &db, qint64 id);
// Adds an entry with the given columns; returns its new ID.
qint64 InsertLogEntry(Database &db, const LogFields &fields);
// Writes the given columns of an existing entry.
void UpdateLogEntry(Database &db, qint64 id, const LogFields &fields);
// Removes an entry; false when there was none.
bool DeleteLogEntry(Database &db, qint64 id);

// The catch kinds of the Catch table, each once, in the Books' order of text.
QStringList CatchKinds(Database &db);
// True when the Catch table holds the kind (compared as itself, case-insensitively).
bool HasCatchKind(Database &db, const QString &kind);
// Adds the kind unless the table holds it already; true when added.
bool AddCatchKind(Database &db, const QString &kind);
// The picture of the first row holding the kind; empty when there is none.
QByteArray CatchPicture(Database &db, const QString &kind);
// Stores the picture in the first row holding the kind; false when there is none.
bool SetCatchPicture(Database &db, const QString &kind, const QByteArray &picture);

} // namespace kelpo

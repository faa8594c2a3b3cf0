#pragma once

#include "book/book_rescue.h"
#include "platform/database.h"
#include "platform/wait.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace kelpo {

// The whole-file operations of the Utilities menu and File > Save As. Each new
// file is written completely under a work name beside its target, written to
// the disk, checked (the engine's integrity check and the Book check of
// opening), and only then put in place with one rename: at every step the Book
// at its path is whole, holding its old content or its new one, and what it
// replaces is kept whole as its backup. Failures are thrown as kelpo::Error
// after the work file is removed.

// The work and backup files of Compress: the Book's path with its last three
// characters replaced by "NDB" and "BAK" (SITES.MDB gives SITES.NDB, SITES.BAK).
struct CompressNames {
    QString work;
    QString backup;
};
CompressNames CompressFileNames(const QString &bookPath);

// Compacts the closed Book into its work file (VACUUM INTO), checks it, keeps
// the old Book as the backup file (an older backup is replaced only then) and
// puts the compacted Book in its place.
void CompressBookFile(const QString &bookPath, Wait &wait);

// What Repair saved of one table of a damaged Book.
using book::TableRescue;

struct RepairResult {
    bool wasDamaged = false;
    QStringList problems; // what the check found
    QString damagedCopy;  // where the damaged file is kept
    QList<TableRescue> tables;
    bool anyLost() const;
};

// Checks the closed Book; when it is damaged, copies what can be read, table by
// table and row by row, into a fresh Book made from the template, keeps the
// damaged file under DamagedCopyName and puts the new Book in its place.
// A file that is no Book, or that cannot be read at all, is left untouched and
// thrown as an Error.
RepairResult RepairBookFile(const QString &bookPath, Wait &wait);
// "SITES.DAMAGED.MDB", or with a number when that name is taken.
QString DamagedCopyName(const QString &bookPath);
// The lines of the message that reports a recovery.
QStringList RepairReportLines(const RepairResult &result);

// Copies the Book open as `source` to `target` with the engine's online backup:
// a consistent copy of its last committed state, also while another
// connection writes it or holds a transaction open. The copy is checked and
// then renamed into place. With `cancellable`, the wait window's Cancel stops
// it (false is returned and nothing is changed).
bool CopyBookConsistent(Database &source, const QString &target, Wait &wait, bool cancellable);

// Backup: the Book at bookPath and the settings file KELPO.INI (when there is
// one) copied into the folder, which is made when missing; older copies there
// are replaced once the new ones are whole. False when cancelled.
bool BackupBookFile(const QString &bookPath, const QString &folder, Wait &wait);

} // namespace kelpo

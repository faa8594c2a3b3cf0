#pragma once

#include "platform/database.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace kelpo::book {

// How far the engine's check goes: Full checks every page, the free-page list
// and that every index holds exactly its table's rows (PRAGMA
// integrity_check); Quick leaves out the last, the costliest part, and checks
// the rest (PRAGMA quick_check), in about a third of the time.
enum class IntegrityCheck { Full, Quick };

// What the engine's check finds wrong in the database, at most 100 findings;
// empty when it is whole.
QStringList IntegrityProblems(Database &db, IntegrityCheck depth = IntegrityCheck::Full);

// A number that changes whenever another connection commits to the Book
// (PRAGMA data_version).
qint64 DataVersion(Database &db);

// Writes a compacted copy of the database to the new file `target` (VACUUM INTO).
void VacuumInto(Database &db, const QString &target);

// What was saved of one table of a damaged Book.
struct TableRescue {
    QString table;
    qint64 saved = 0;
    qint64 lost = 0;          // rows known to be there that could not be saved
    bool lostUnknown = false; // damage hid how many rows the table had
};

// Copies what can be read of one table of the damaged Book `source` into the
// same table of `target` (whose rows of it are replaced), row by row in the
// order of the rows' numbers, the columns both have. Where damage stops the
// reading, it starts again past the damage, so the rows behind a damaged page
// are saved too. rowDone is called after each row read. A Version table of
// which no row can be read keeps the target's (the template's) row, which is
// what makes the file a Book.
TableRescue RescueTable(Database &source, Database &target, const QString &table,
                        const std::function<void()> &rowDone = {});

} // namespace kelpo::book

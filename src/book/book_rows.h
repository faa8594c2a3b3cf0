#pragma once

#include "platform/database.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace kelpo::book {

// Rows written into the tables of a Book whole, as converting an old Book
// does. Only the Book's own table names (BookTables) are taken; any other
// fails with 3265.

struct TableColumn {
    QString name;  // as the Book spells it
    QString type;  // declared type, upper case ("TEXT", "DATE", "BLOB", ...)
    bool required; // NOT NULL
};

// The columns of one of the Book's tables, in their order.
QList<TableColumn> TableColumns(Database &db, const QString &table);

// Empties one of the Book's tables.
void ClearTable(Database &db, const QString &table);

// Adds rows to one of the Book's tables: the values in the order of the
// columns named (columns of the table, as TableColumns gives them).
class RowWriter {
  public:
    RowWriter(Database &db, const QString &table, const QStringList &columns);
    void add(const QVariantList &values);

  private:
    Statement insert_;
};

// SQLite's integrity check of the whole file: "ok" when it is sound.
QString IntegrityCheck(Database &db);

} // namespace kelpo::book

#include "book/book_rows.h"

#include "book/book_file.h"

namespace kelpo::book {
namespace {

QString bookTable(const QString &table)
{
    if (!BookTables().contains(table))
        throw Error(err::ItemNotFound, QStringLiteral("Item not found in this collection: ") + table);
    return QLatin1Char('"') + table + QLatin1Char('"');
}

Statement insertStatement(Database &db, const QString &table, const QStringList &columns)
{
    const QString quoted = bookTable(table);
    QStringList known;
    for (const TableColumn &c : TableColumns(db, table))
        known << c.name;
    QStringList names, marks;
    for (const QString &c : columns) {
        if (!known.contains(c))
            throw Error(err::ItemNotFound, QStringLiteral("Item not found in this collection: ") + c);
        names << QLatin1Char('"') + c + QLatin1Char('"');
        marks << QStringLiteral("?");
    }
    return db.prepare(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                          .arg(quoted, names.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))));
}

} // namespace

QList<TableColumn> TableColumns(Database &db, const QString &table)
{
    bookTable(table);
    Statement info = db.prepare(QStringLiteral("SELECT name, upper(type), \"notnull\" FROM pragma_table_info(?)"));
    info.bind(1, table);
    QList<TableColumn> out;
    while (info.step())
        out.append({info.value(0).toString(), info.value(1).toString(), info.value(2).toInt() != 0});
    return out;
}

void ClearTable(Database &db, const QString &table) { db.execute(QStringLiteral("DELETE FROM ") + bookTable(table)); }

RowWriter::RowWriter(Database &db, const QString &table, const QStringList &columns)
    : insert_(insertStatement(db, table, columns))
{
}

void RowWriter::add(const QVariantList &values)
{
    insert_.reset();
    insert_.bindAll(values);
    insert_.run();
}

QString IntegrityCheck(Database &db) { return db.scalar(QStringLiteral("PRAGMA integrity_check")).toString(); }

} // namespace kelpo::book

#pragma once

#include <QString>
#include <QStringList>
#include <QVariantList>

#include <functional>

namespace kelpo::jet {

// Tables of rows, as a database of another engine holds them: what the
// conversion of an old Book reads. Values travel as QVariant: a null QVariant
// is Null, text is QString, whole numbers qint64, other numbers double, Yes/No
// bool, dates and times QDateTime (UTC, no time zone), long binary values
// (pictures) QByteArray with their bytes as stored. Failures are thrown as
// kelpo::Error.
class TableSource {
  public:
    virtual ~TableSource() = default;

    // The names of the tables that hold data (no system tables), as stored.
    virtual QStringList tables() = 0;
    // The column names of a table, in their order; error 3078 for a table that is not there.
    virtual QStringList columns(const QString &table) = 0;
    // Reads every row of a table in stored order; `row` receives the values in
    // the order of columns() and returns false to stop early.
    virtual void readRows(const QString &table, const std::function<bool(const QVariantList &row)> &row) = 0;
};

// The table of the list whose name equals the one asked for, case not counting; "" when none.
QString FindTable(const QStringList &tables, const QString &name);

} // namespace kelpo::jet

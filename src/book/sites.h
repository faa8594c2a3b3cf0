#pragma once

#include "platform/database.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

#include <map>
#include <optional>
#include <vector>

namespace kelpo {

// The columns of Records in Book order.
const QStringList &RecordColumns();

// A site number as read from Records.ID; a value that is not a whole number
// (a damaged Book) fails with 3464 instead of passing for site 0.
qint64 SiteId(const QVariant &value);

// One site row of Records by field name. Absent fields are Null.
using SiteFields = QVariantMap;

// Reads every column of the site; an empty map when the site does not exist.
SiteFields ReadSite(Database &db, qint64 id);
// Writes the given columns of an existing site.
void UpdateSite(Database &db, qint64 id, const SiteFields &fields);
// Adds a site with the given columns; returns its new ID.
qint64 InsertSite(Database &db, const SiteFields &fields);
// Deletes a site with its structure details and log entries, in one transaction.
void DeleteSite(Database &db, qint64 id);

// Deletes sites one after another with their structure details and log
// entries, the statements prepared once; the caller holds the transaction.
class SiteRemover {
  public:
    explicit SiteRemover(Database &db);
    void remove(qint64 id);

  private:
    Statement log_;
    Statement details_;
    Statement site_;
};

// Adds sites as InsertSite does, many to a statement (an import of many
// sites): each statement's work is done once for a run of rows instead of
// once per site. The sites go in in the order given, at the latest when
// flush() is called; the caller holds the transaction and flushes before its
// commit. A failure is thrown by the add or flush that writes the rows.
class SiteInserter {
  public:
    explicit SiteInserter(Database &db) : db_(db) {}
    void add(const SiteFields &fields);
    void flush();

  private:
    Database &db_;
    QStringList keys_;             // the field names of the last row
    QStringList columns_;          // their columns, as the rows gathered have them
    std::vector<qsizetype> slots_; // each column's place among the field names
    QVariantList values_;          // their values, row after row
    qsizetype rows_ = 0;
    std::map<QString, Statement> statements_; // by the column list and row count
};

// Adds sites that fill the same columns every time, many to a statement,
// without looking the columns up again: the quick way for a large import.
// The values of a site come in the order of the columns given.
class ColumnSiteInserter {
  public:
    ColumnSiteInserter(Database &db, const QStringList &columns);
    void add(const QVariant *values);
    void flush();

  private:
    void write(std::optional<Statement> &statement, qsizetype rows);
    QString insertRows(qsizetype rows) const;

    Database &db_;
    QStringList columns_;
    std::vector<QVariant> pending_; // row after row
    std::optional<Statement> many_, one_;
};

// True when a site has the ID.
bool SiteExists(Database &db, qint64 id);
// The Region of the site; empty when the site does not exist.
QString SiteRegion(Database &db, qint64 id);

// Where a site lies, for the duplicate check: its TD pair and its LAT and LON
// texts, each when known.
struct SitePlace {
    std::optional<std::pair<double, double>> tds;
    std::optional<std::pair<QString, QString>> position;
};
// The sites whose TD pair equals the place's, or whose LAT and LON texts are
// the same as the place's (case-insensitively, character for character). None
// when the place holds neither.
std::vector<qint64> SitesAtPlace(Database &db, const SitePlace &place);

} // namespace kelpo

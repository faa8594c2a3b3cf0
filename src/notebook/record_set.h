#pragma once

#include "platform/database.h"

#include <QString>
#include <QVariantList>
#include <QVariantMap>

#include <vector>

namespace kelpo {

// Which sites a notebook tab holds: a condition on Records with its bound
// values. The condition is fixed program text; user text only ever travels as
// a parameter. Sites come in ID order unless the search sets another order.
struct Selection {
    QString where;                  // e.g. "Records.Area LIKE ?"; empty selects every site
    QVariantList params;            // the values of the ? in where, in order
    QString orderBy = QStringLiteral("Records.ID");

    QString idStatement() const;
    bool operator==(const Selection &) const = default;
};

// The sites of a tab: the ordered list of their IDs and a current position;
// the current site's row is read on demand. A clone is a copy of the list.
class RecordSet {
public:
    RecordSet() = default;
    static RecordSet Load(Database &db, const Selection &selection);

    int count() const { return int(ids_.size()); }
    bool isEmpty() const { return ids_.empty(); }
    // 0-based index of the current site; -1 before the first, count() past the last.
    int position() const { return pos_; }
    bool bof() const { return pos_ < 0 || ids_.empty(); }
    bool eof() const { return pos_ >= count() || ids_.empty(); }
    bool hasCurrent() const { return !bof() && !eof(); }
    qint64 currentId() const { return hasCurrent() ? ids_[size_t(pos_)] : 0; }

    void moveFirst() { pos_ = 0; }
    void moveLast() { pos_ = count() - 1; }
    void moveNext() { pos_ = std::min(pos_ + 1, count()); }
    void movePrevious() { pos_ = std::max(pos_ - 1, -1); }
    void setPosition(int index) { pos_ = index; }
    // Moves to the site with the ID; false (position unchanged) when it is not in the set.
    bool moveTo(qint64 id);
    int indexOf(qint64 id) const;

    // Keeps the list in step with the Book after an add or a delete.
    void append(qint64 id);
    void removeCurrent();

    RecordSet clone() const { return *this; }
    const std::vector<qint64> &ids() const { return ids_; }

private:
    std::vector<qint64> ids_;
    int pos_ = 0;
};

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

// The columns of Records in Book order.
const QStringList &RecordColumns();

} // namespace kelpo

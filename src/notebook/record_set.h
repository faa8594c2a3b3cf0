#pragma once

#include "book/selection.h"
#include "book/sites.h"
#include "platform/database.h"

#include <vector>

namespace kelpo {

// The sites of a tab: the ordered list of their IDs and a current position;
// the current site's row is read on demand.
class RecordSet {
  public:
    RecordSet() = default;
    static RecordSet load(Database &db, const Selection &selection);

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

    const std::vector<qint64> &ids() const { return ids_; }

  private:
    std::vector<qint64> ids_;
    int pos_ = 0;
};

} // namespace kelpo

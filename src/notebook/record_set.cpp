#include "notebook/record_set.h"

#include <algorithm>

namespace kelpo {

RecordSet RecordSet::load(Database &db, const Selection &selection)
{
    RecordSet rs;
    rs.ids_ = SelectedSiteIds(db, selection);
    rs.pos_ = 0;
    return rs;
}

int RecordSet::indexOf(qint64 id) const
{
    const auto it = std::find(ids_.begin(), ids_.end(), id);
    return it == ids_.end() ? -1 : int(it - ids_.begin());
}

bool RecordSet::moveTo(qint64 id)
{
    const int i = indexOf(id);
    if (i < 0)
        return false;
    pos_ = i;
    return true;
}

void RecordSet::append(qint64 id)
{
    ids_.push_back(id);
    pos_ = count() - 1;
}

void RecordSet::removeCurrent()
{
    if (!hasCurrent())
        return;
    ids_.erase(ids_.begin() + pos_);
}

} // namespace kelpo

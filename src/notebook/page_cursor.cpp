#include "notebook/page_cursor.h"

namespace kelpo {

void PageCursor::load(Database &db, const Selection &selection)
{
    records_ = RecordSet::Load(db, selection);
    records_.moveFirst();
    newPage_ = false;
}

void PageCursor::clear()
{
    records_ = RecordSet();
    newPage_ = false;
}

int PageCursor::position() const
{
    if (newPage_)
        return count();
    return records_.hasCurrent() ? records_.position() + 1 : 0;
}

bool PageCursor::next()
{
    if (records_.position() + 1 >= records_.count())
        return false;
    records_.moveNext();
    return true;
}

bool PageCursor::prior()
{
    if (records_.position() <= 0)
        return false;
    records_.movePrevious();
    return true;
}

bool PageCursor::first()
{
    if (records_.isEmpty())
        return false;
    records_.moveFirst();
    return true;
}

bool PageCursor::last()
{
    if (records_.isEmpty())
        return false;
    records_.moveLast();
    return true;
}

bool PageCursor::moveTo(qint64 id) { return records_.moveTo(id); }

bool PageCursor::moveToPage(int page)
{
    if (page < 1 || page > records_.count())
        return false;
    records_.setPosition(page - 1);
    return true;
}

void PageCursor::storeNewPage(qint64 id)
{
    records_.append(id);
    newPage_ = false;
}

} // namespace kelpo

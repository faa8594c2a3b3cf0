/*
 * Holds the table of contents' search state between uses. It maps the active search to the spread
 * that shows it, tracks whether the name list and letter markers have been read, and applies
 * letter clicks under a rule that keeps a printable letter when a blank item is clicked.
 */
#include "notebook/toc_search_state.h"

namespace kelpo {

// ListSearch and any unknown value fall to the default and give -1. For example, HeadingSearch and
// RadiusSearch both give spread 4.
int TocSearchState::activeSpread() const
{
    switch (activeSearch_) {
    case WordSearch:
    case NameList:
        return 1;
    case AlphaTabs:
    case SymbolSearch:
        return 2;
    case AreaSearch:
        return 3;
    case HeadingSearch:
    case RadiusSearch:
        return 4;
    case GroupingSearch:
        return 5;
    default:
        return -1;
    }
}

bool TocSearchState::leavesSymbols(int search)
{
    return search == WordSearch || search == NameList || search == AlphaTabs || search == AreaSearch ||
           search == HeadingSearch || search == RadiusSearch;
}

// A new selection drops the old IDs and their memory and marks the list unread, so the IDs are
// read again on the next look.
void TocSearchState::setNameSelection(const Selection &selection)
{
    nameSelection_ = selection;
    nameIds_.clear();
    nameIds_.shrink_to_fit();
    nameIdsRead_ = false;
}

void TocSearchState::setNameIds(std::vector<qint64> ids)
{
    nameIds_ = std::move(ids);
    nameIdsRead_ = true;
}

// Suppose the letter is "M". A blank click keeps "M", because its first character lies in the
// printable range 33 to 126. A click on "k" makes the letter "k". If the letter is empty, a blank
// click leaves it empty.
void TocSearchState::clickLetter(const QString &text)
{
    const QString clicked = text.trimmed();
    const bool usable = !alphaLetter_.isEmpty() && alphaLetter_[0].unicode() >= 33 && alphaLetter_[0].unicode() <= 126;
    if (!clicked.isEmpty() || !usable)
        alphaLetter_ = clicked;
}

void TocSearchState::setLetterMarkers(const std::array<bool, 26> &markers)
{
    letterMarkers_ = markers;
    letterMarkersRead_ = true;
}

} // namespace kelpo

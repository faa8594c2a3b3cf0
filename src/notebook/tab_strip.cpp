#include "notebook/tab_strip.h"

#include "book/groupings.h"
#include "notebook/searches.h"
#include "platform/like.h"

namespace kelpo {
namespace {

const QString kRange = QStringLiteral("Range");

} // namespace

void TabStrip::readRows(Database &db, bool alphaMode)
{
    rows_ = alphaMode ? firstLetters(db) : GroupingItems(db, GroupingList::Regions);
}

int TabStrip::rowOf(const QString &text) const
{
    const LikePattern same(LikeLiteral(text.toStdString()));
    for (int i = 0; i < rows_.size(); ++i)
        if (same.matches(rows_[i].toStdString()))
            return i;
    return -1;
}

bool TabStrip::FillTabStrip(bool alphaMode)
{
    range_ = false;
    const int n = alphaMode ? int(rows_.size()) - 1 : int(rows_.size());
    const int from = std::max(row_, 0);
    selectedTab_ = 0;
    if (n <= 5) {
        int r = from;
        for (int i = 0; i < kTabs; ++i)
            captions_[size_t(i)] = (i < rows_.size() && r < rows_.size()) ? rows_[r++] : QString();
        return false;
    }
    int i = 0;
    for (int r = from; i < kTabs && r < rows_.size(); ++i, ++r)
        captions_[size_t(i)] = rows_[r];
    if (i == kTabs)
        return false;
    // The last row came before the sixth tab: the strip ends with the last row
    // and the current row keeps its tab.
    int r = int(rows_.size()) - 1;
    for (int t = kTabs - 1; t >= 0; --t)
        captions_[size_t(t)] = r >= 0 ? rows_[r--] : QString();
    selectedTab_ = (i == 0 || i == 1) ? 5 : 6 - i;
    if (shownTab_ != kToc)
        shownTab_ = selectedTab_;
    return true;
}

void TabStrip::showRange()
{
    // The rows beside the search's tab: those the strip showed from its first
    // tab on (from the first row when it showed no rows in order); a second
    // search keeps those of the first.
    if (!range_) {
        const int first = std::max(start(), 0);
        for (int i = 1; i < kTabs; ++i) {
            const int r = first + i - 1;
            captions_[size_t(i)] = r < rows_.size() ? rows_[r] : QString();
        }
    }
    captions_[0] = kRange;
    range_ = true;
    showTab(0);
}

bool TabStrip::followChoice(int tab, int before)
{
    // The row of the chosen tab is read from the strip itself where it shows
    // the rows in their order, so that no earlier move can leave it astray.
    const int p = before == kToc ? 0 : before;
    const int begin = start();
    row_ = begin >= 0 ? begin + tab : row_ + tab - p;
    if (tab < kTabs - 1)
        return false;
    if (row_ + 1 >= rows_.size() || row_ + 1 < 0)
        return false;
    // A row follows the chosen one: the strip ends with it.
    int r = row_ + 1;
    for (int i = kTabs - 1; i >= 0; --i)
        captions_[size_t(i)] = r >= 0 ? rows_[r--] : QString();
    row_ += 1;
    return true;
}

int TabStrip::start() const
{
    if (range_ || captions_[0].isEmpty())
        return -1;
    const int first = int(rows_.indexOf(captions_[0]));
    if (first < 0)
        return -1;
    for (int t = 1; t < kTabs; ++t) {
        const QString expected = first + t < rows_.size() ? rows_[first + t] : QString();
        if (captions_[size_t(t)] != expected)
            return -1;
    }
    return first;
}

int TabStrip::rowsBefore() const { return std::max(start(), 0); }

int TabStrip::rowsAfter() const
{
    const int first = start();
    return first < 0 ? 0 : std::max(int(rows_.size()) - first - kTabs, 0);
}

bool TabStrip::canScroll(int direction) const
{
    const int first = start();
    if (first < 0 || direction == 0)
        return false;
    const int target = direction < 0 ? first - 1 : first + kTabs;
    return target >= 0 && target < rows_.size();
}

void TabStrip::scroll(int direction)
{
    if (!canScroll(direction))
        return;
    const int begin = start();
    const int target = direction < 0 ? begin - 1 : begin + kTabs;
    const int first = direction < 0 ? target : begin + 1;
    for (int t = 0; t < kTabs; ++t)
        captions_[size_t(t)] = rows_[first + t];
    row_ = target;
    showTab(target - first);
}

void TabStrip::place(int r, bool alphaMode)
{
    if (rows_.size() > kTabs) {
        row_ = r;
        showTab(FillTabStrip(alphaMode) ? selectedTab_ : 0);
    } else {
        // Every row fits on the strip: it shows them from the first.
        row_ = 0;
        FillTabStrip(alphaMode);
        row_ = r;
        showTab(r);
    }
}

void TabStrip::keepShownRow(const QString &shown, bool alphaMode)
{
    const int r = shownTab_ == kToc ? -1 : rowOf(shown);
    if (r < 0) {
        row_ = 0;
        FillTabStrip(alphaMode);
        return;
    }
    const int first = rowOf(captions_[0]);
    const int count = int(rows_.size());
    if (count > kTabs && first >= 0 && r >= first && r - first < kTabs && first + kTabs <= count) {
        for (int i = 0; i < kTabs; ++i)
            captions_[size_t(i)] = rows_[first + i];
        row_ = r;
        showTab(r - first);
    } else {
        place(r, alphaMode);
    }
}

} // namespace kelpo

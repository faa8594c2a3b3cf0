#include "notebook/notebook_controller.h"

#include "book/groupings.h"
#include "geo/position.h"
#include "platform/app_state.h"
#include "platform/error_report.h"
#include "platform/like.h"
#include "platform/number_text.h"
#include "platform/prompt.h"
#include "platform/settings.h"
#include "platform/text_order.h"
#include "platform/wait.h"

#include <QTimer>

namespace kelpo {
namespace {

const QString kBaseCaption = QStringLiteral("Loran and GPS Kelpo ");
const QString kLastRecord = QStringLiteral("Last Record");
const QString kShowEmpty = QStringLiteral("ShowEmpty");
const QString kRange = QStringLiteral("Range");

QString &status() { return state().statusText; }

} // namespace

Selection TabSelection(const QString &caption, bool alphaMode)
{
    return alphaMode ? Selection::Letter(caption) : Selection::Region(caption);
}

QString PageCaption(int position, int count)
{
    return kBaseCaption + SignedNumberText(position) + QStringLiteral(" of ") + SignedNumberText(count);
}

NotebookController::NotebookController(QObject *parent) : QObject(parent) {}

Database &NotebookController::book()
{
    if (!state().database)
        throw Error(err::ObjectNotSet, QStringLiteral("Object variable not set"));
    return *state().database;
}

bool NotebookController::allowDuplicates() const { return settings().allowDups; }

QString NotebookController::selectedTabCaption() const
{
    return shownTab_ >= 0 && shownTab_ < kTabs ? captions_[size_t(shownTab_)] : QString();
}

void NotebookController::setMainCaption(const QString &caption)
{
    mainCaption_ = caption;
    emit mainCaptionChanged(caption);
}

bool NotebookController::savePending()
{
    if (!hooks_.savePending)
        return true;
    const bool outer = savingBeforeMove_;
    savingBeforeMove_ = true;
    const bool saved = hooks_.savePending();
    savingBeforeMove_ = outer;
    return saved;
}

void NotebookController::readRegions()
{
    regions_.clear();
    if (!state().database)
        return;
    // The tabs' source follows the mode: the first letters of the names in
    // alphabetical mode, else the Regions.
    if (alphaMode_) {
        regions_ = FirstLetters(book());
        return;
    }
    regions_ = GroupingItems(book(), GroupingList::Regions);
}

int NotebookController::rowOf(const QString &region) const
{
    const LikePattern same(LikeLiteral(region.toStdString()));
    for (int i = 0; i < regions_.size(); ++i)
        if (same.matches(regions_[i].toStdString()))
            return i;
    return -1;
}

void NotebookController::Activate()
{
    prompt().setBusy(true);
    status().clear();
    readRegions();
    row_ = 0;
    emit listsChanged();
    FillTabStrip();
    status().clear();
    wait().close();
    if (!activated_) {
        activated_ = true;
        if (regions_.isEmpty()) {
            prompt().message(lines({QStringLiteral("This Notebook is empty. Turning to"),
                                    QStringLiteral("Table of Contents, Page 9, so you"),
                                    QStringLiteral("may Add at least one Region to start"),
                                    QStringLiteral("using this Notebook.")}),
                             QStringLiteral("Empty Notebook"), Prompt::Icon::Information);
            ShowTocSpread(5);
            emit focusRequested(9);
        } else {
            emit tocShown(spread_);
            emit focusRequested(1);
        }
    }
    prompt().setBusy(false);
}

void NotebookController::RefreshNotebook()
{
    if (!savePending())
        return;
    readRegions();
    emit listsChanged();
    ReturnToToc();
}

// Writes the six tab captions from the current Region on. When fewer than six
// Regions follow it, the strip is filled from the last Region backwards, the
// current Region stays selected, and "Last Record" tells the tab choice that the
// current Region is already the selected one.
void NotebookController::FillTabStrip()
{
    const int remembered = row_;
    const int n = alphaMode_ ? int(regions_.size()) - 1 : int(regions_.size());
    if (n > 5) {
        int i = 0;
        int r = std::max(row_, 0);
        for (; i < kTabs; ++i) {
            if (r >= regions_.size())
                break;
            captions_[size_t(i)] = regions_[r++];
        }
        if (i < kTabs) {
            r = int(regions_.size()) - 1;
            for (int t = kTabs - 1; t >= 0; --t)
                captions_[size_t(t)] = r >= 0 ? regions_[r--] : QString();
            selectedTab_ = (i == 0 || i == 1) ? 5 : 6 - i;
            if (shownTab_ != kToc)
                shownTab_ = selectedTab_;
            status() = kLastRecord;
        }
    } else {
        int r = std::max(row_, 0);
        for (int i = 0; i < kTabs; ++i)
            captions_[size_t(i)] = (i < regions_.size() && r < regions_.size()) ? regions_[r++] : QString();
    }
    row_ = remembered;
    emit tabsChanged();
}

void NotebookController::showTocNow()
{
    shownTab_ = kToc;
    previousTab_ = kToc;
    setMainCaption(kBaseCaption);
    emit tabsChanged();
    emit tocShown(spread_);
}

void NotebookController::SelectTab(int k)
{
    prompt().setBusy(true);
    emit closeSymbolToolbox();
    const int shownBefore = shownTab_;
    selectedTab_ = k;
    const bool rangeStrip = captions_[0] == kRange;
    const bool emptyCaption = k >= 0 && k < kTabs && captions_[size_t(k)].isEmpty();

    // An empty tab cannot be chosen.
    if (emptyCaption) {
        prompt().beep();
        prompt().message(lines({QStringLiteral("Can't select an empty Tab. See"), QStringLiteral("TOC Page 9 to create new Tabs.")}),
                         QStringLiteral("Unassigned Tab"), Prompt::Icon::Information);
        selectedTab_ = shownBefore;
        prompt().setBusy(false);
        return;
    }

    // The Contents tab always shows the table of contents; the Regions before
    // the strip are reached through the strip's arrows (ScrollTabs).
    if (k == kToc) {
        if (!savePending()) {
            selectedTab_ = shownBefore;
            emit tabsChanged();
            prompt().setBusy(false);
            return;
        }
        showTocNow();
        prompt().setBusy(false);
        return;
    }

    // A pending new site or change is asked about before another tab is shown;
    // staying on it keeps the page and the strip as they are.
    if (shownBefore != kToc && !savePending()) {
        selectedTab_ = shownBefore;
        emit tabsChanged();
        prompt().setBusy(false);
        return;
    }
    const int p = shownBefore == kToc ? 0 : shownBefore;
    shownTab_ = k;
    previousTab_ = k;

    if (status() != kLastRecord) {
        // The row of the tab's Region: read from the strip itself where it shows
        // Regions in their order, so that no earlier move can leave it astray.
        const int start = stripStart();
        if (k <= 4) {
            if (k == 0 && rangeStrip) {
                LoadTabPages();
                ShowSitePage();
                prompt().setBusy(false);
                return;
            }
            row_ = start >= 0 ? start + k : row_ + k - p;
        } else {
            row_ = (start >= 0 ? start + k : row_ + k - p) + 1;
            if (row_ >= 0 && row_ < regions_.size()) {
                // A Region follows the clicked one: scroll the strip so that the
                // clicked Region sits on tab 4 and the next one on tab 5.
                const int bookmark = row_;
                int r = row_;
                for (int i = kTabs - 1; i >= 0; --i)
                    captions_[size_t(i)] = r >= 0 ? regions_[r--] : QString();
                row_ = bookmark;
                emit tabsChanged();
                prompt().setBusy(false);
                SelectTab(4);
                return;
            }
            row_ -= 1;
        }
    }
    status().clear();
    LoadTabPages();
    showTabPages();
    prompt().setBusy(false);
}

// Shows the first site of the tab just loaded; a tab without sites opens the
// page of a new site for its Region instead. The page is shown first, so that
// the new site is not replaced by the (empty) current row.
void NotebookController::showTabPages()
{
    ShowSitePage();
    if (viewCount_ == 0 && hooks_.startNewSite)
        hooks_.startNewSite();
}

int NotebookController::stripStart() const
{
    if (captions_[0].isEmpty() || (captions_[0] == kRange && captions_[1].isEmpty()))
        return -1;
    const int start = int(regions_.indexOf(captions_[0]));
    if (start < 0)
        return -1;
    for (int t = 1; t < kTabs; ++t) {
        const QString expected = start + t < regions_.size() ? regions_[start + t] : QString();
        if (captions_[size_t(t)] != expected)
            return -1;
    }
    return start;
}

int NotebookController::regionsBefore() const { return std::max(stripStart(), 0); }

int NotebookController::regionsAfter() const
{
    const int start = stripStart();
    return start < 0 ? 0 : std::max(int(regions_.size()) - start - kTabs, 0);
}

void NotebookController::ScrollTabs(int direction)
{
    const int start = stripStart();
    if (start < 0 || direction == 0)
        return;
    const int target = direction < 0 ? start - 1 : start + kTabs;
    if (target < 0 || target >= regions_.size())
        return;
    if (onSitePage() && !savePending())
        return;
    prompt().setBusy(true);
    emit closeSymbolToolbox();
    const int first = direction < 0 ? target : start + 1;
    for (int t = 0; t < kTabs; ++t)
        captions_[size_t(t)] = regions_[first + t];
    row_ = target;
    shownTab_ = previousTab_ = selectedTab_ = target - first;
    status().clear();
    LoadTabPages();
    showTabPages();
    prompt().setBusy(false);
}

void NotebookController::LoadTabPages()
{
    try {
        if (!(shownTab_ == 0 && captions_[0] == kRange)) {
            searchSql_ = TabSelection(selectedTabCaption(), alphaMode_);
        }
        records_ = RecordSet::Load(book(), searchSql_);
        viewCount_ = records_.count();
        currentPosition_ = viewCount_ > 0 ? 1 : 0;
        records_.moveFirst();
    } catch (const Error &e) {
        prompt().message(e.text(), QString(), Prompt::Icon::None);
        records_ = RecordSet();
        viewCount_ = 0;
        currentPosition_ = 0;
    }
    prompt().setBusy(false);
}

void NotebookController::ShowSitePage()
{
    if (hooks_.loadPage)
        hooks_.loadPage();
    refreshCaption();
    emit tabsChanged();
    emit siteShown();
}

void NotebookController::refreshCaption()
{
    setMainCaption(PageCaption(currentPosition_, viewCount_));
    emit pageEndsChanged(currentPosition_ <= 1, currentPosition_ >= viewCount_);
}

void NotebookController::showCurrentSite() { ShowSitePage(); }

void NotebookController::NextSite()
{
    if (!savePending())
        return;
    records_.moveNext();
    if (records_.eof()) {
        records_.movePrevious();
        prompt().beep();
        emit flashLastPage();
    } else {
        currentPosition_ += 1;
    }
    ShowSitePage();
}

void NotebookController::PriorSite()
{
    if (!savePending())
        return;
    records_.movePrevious();
    if (records_.bof()) {
        records_.moveNext();
        prompt().beep();
        emit flashFirstPage();
    } else {
        currentPosition_ -= 1;
    }
    ShowSitePage();
}

void NotebookController::FirstSite()
{
    if (!savePending())
        return;
    if (records_.isEmpty()) {
        prompt().beep();
        emit flashLastPage();
        return;
    }
    records_.moveFirst();
    currentPosition_ = 1;
    ShowSitePage();
}

void NotebookController::LastSite()
{
    if (!savePending())
        return;
    if (records_.isEmpty())
        return;
    records_.moveLast();
    currentPosition_ = viewCount_;
    ShowSitePage();
}

void NotebookController::ReturnToToc()
{
    if (onSitePage() && !savePending())
        return;
    row_ = 0;
    if (alphaMode_)
        status() = kShowEmpty;
    shownTab_ = kToc;
    previousTab_ = kToc;
    selectedTab_ = kToc;
    status().clear();
    FillTabStrip();
    status().clear();
    setMainCaption(kBaseCaption + QStringLiteral("TOC"));
    switch (activeSearch_) {
    case ListSearch: break;
    case WordSearch:
    case NameList: spread_ = 1; break;
    case AlphaTabs:
    case SymbolSearch: spread_ = 2; break;
    case AreaSearch: spread_ = 3; break;
    case HeadingSearch:
    case RadiusSearch: spread_ = 4; break;
    case GroupingSearch: spread_ = 5; break;
    default: break;
    }
    emit tabsChanged();
    emit tocShown(spread_);
}

void NotebookController::LightningBolt()
{
    if (onSitePage())
        ReturnToToc();
    else
        emit runSearch(activeSearch_);
}

void NotebookController::TurnTocDogEar(int ear)
{
    static const int spreads[10] = {1, 0, 2, 1, 3, 2, 4, 3, 5, 4};
    // The page whose first control takes the focus; 0 for none.
    static const int focus[10] = {2, 1, 0, 2, 6, 0, 7, 6, 9, 8};
    if (ear < 0 || ear > 9)
        return;
    if (ear == 3 || ear == 4)
        emit closeSymbolToolbox();
    spread_ = spreads[ear];
    emit tocShown(spread_);
    if (focus[ear])
        emit focusRequested(focus[ear]);
}

void NotebookController::ShowTocSpread(int spread)
{
    if (spread < 0 || spread > 5)
        return;
    prompt().setBusy(true);
    status() = kShowEmpty;
    if (onSitePage()) {
        if (!savePending()) {
            status().clear();
            prompt().setBusy(false);
            return;
        }
        showTocNow();
    }
    spread_ = spread;
    emit tocShown(spread_);
    if (spread == 0)
        emit focusRequested(1);
    else if (spread == 1)
        emit focusRequested(2);
    status().clear();
    prompt().setBusy(false);
}

bool NotebookController::ShowRegion(const QString &region) { return showRow(rowOf(region)); }

// Brings row r of the tab strip's source onto the strip, selects its tab and
// shows its sites.
bool NotebookController::showRow(int r)
{
    if (r < 0 || r >= regions_.size())
        return false;
    if (onSitePage() && !savePending())
        return false;
    placeOnStrip(r);
    LoadTabPages();
    showTabPages();
    return true;
}

// Puts the Region of row r on the tab strip and makes its tab the one shown,
// without loading its sites.
void NotebookController::placeOnStrip(int r)
{
    status().clear();
    if (regions_.size() > kTabs) {
        row_ = r;
        FillTabStrip();
        const int tab = status() == kLastRecord ? selectedTab_ : 0;
        status().clear();
        shownTab_ = tab;
        previousTab_ = tab;
        selectedTab_ = tab;
    } else {
        // Every Region fits on the strip: show it from the first Region.
        row_ = 0;
        FillTabStrip();
        row_ = r;
        shownTab_ = r;
        previousTab_ = r;
        selectedTab_ = r;
    }
}

void NotebookController::regionCreated(qint64 siteId)
{
    // Letter tabs stay as they are; the Regions are read again when they return.
    if (alphaMode_ || !state().database)
        return;
    if (savingBeforeMove_) {
        // The move or command that asked for the save decides what is shown
        // next; the strip takes the new Region once that is done.
        QTimer::singleShot(0, this, &NotebookController::rereadRegionsKeepingTab);
        return;
    }
    readRegions();
    // A search's "Range" tab stays until the strip returns to the Regions.
    if (captions_[0] == kRange)
        return;
    // The saved site is shown on its Region's new tab.
    ShowSite(siteId);
}

// The Regions read again while the notebook shows what it shows: the tab shown
// keeps its Region, and the strip holds the new Region where it falls.
void NotebookController::rereadRegionsKeepingTab()
{
    if (alphaMode_ || !state().database)
        return;
    const QString shown = selectedTabCaption();
    readRegions();
    if (captions_[0] == kRange)
        return;
    const int r = shownTab_ == kToc ? -1 : rowOf(shown);
    if (r < 0) {
        row_ = 0;
        status().clear();
        FillTabStrip();
        status().clear();
        return;
    }
    // The strip keeps its first Region when the shown one still fits beside it.
    const int first = rowOf(captions_[0]);
    const int count = int(regions_.size());
    if (count > kTabs && first >= 0 && r >= first && r - first < kTabs && first + kTabs <= count) {
        for (int i = 0; i < kTabs; ++i)
            captions_[size_t(i)] = regions_[first + i];
        row_ = r;
        shownTab_ = r - first;
        previousTab_ = shownTab_;
        selectedTab_ = shownTab_;
    } else {
        placeOnStrip(r);
    }
    emit tabsChanged();
}

bool NotebookController::ShowSite(qint64 id)
{
    const QString region = SiteRegion(book(), id);
    if (region.isEmpty())
        return false;
    if (onSitePage() && !savePending())
        return true;
    if (!ShowRegion(region))
        return false;
    const int i = records_.indexOf(id);
    if (i >= 0) {
        records_.setPosition(i);
        currentPosition_ = i + 1;
    }
    if (currentPosition_ > viewCount_)
        currentPosition_ = 1;
    ShowSitePage();
    return true;
}

void NotebookController::GotoSite()
{
    const QString answer = prompt().input(QStringLiteral("Enter a specific Site Number:"), QStringLiteral("Site Number/ID"), {});
    const double value = geo::PositionValue(answer);
    if (!(value > 0)) {
        prompt().beep();
        return;
    }
    const qint64 id = qint64(value);
    prompt().setBusy(true);
    auto notFound = [&] {
        prompt().setBusy(false);
        prompt().beep();
        prompt().message(QStringLiteral("Site ") + QString::number(id) + QStringLiteral(" not found."), QString(),
                         Prompt::Icon::None);
    };
    // A number that names no site leaves the notebook as it is.
    if (!SiteExists(book(), id)) {
        notFound();
        return;
    }
    if (onSitePage() && !savePending()) {
        prompt().setBusy(false);
        return;
    }
    // The site is shown on its Region's tab, with every site of the Region.
    if (alphaMode_)
        RestoreRegionTabs();
    if (symbols_.included)
        ClearSymbols();
    prompt().setBusy(true);
    if (!ShowSite(id)) {
        notFound();
        return;
    }
    prompt().setBusy(false);
}

void NotebookController::ShowRange(const Selection &selection)
{
    if (onSitePage() && !savePending())
        return;
    searchSql_ = selection;
    captions_[0] = kRange;
    for (int i = 1; i < kTabs; ++i)
        captions_[size_t(i)].clear();
    shownTab_ = 0;
    previousTab_ = 0;
    selectedTab_ = 0;
    LoadTabPages();
    ShowSitePage();
}

void NotebookController::setFlipSpeed(int speed) { flipSpeed_ = speed; }

void NotebookController::selectFirstTab()
{
    // The new site of a tab without sites was cancelled. When that tab is the
    // first one the contents are shown, so that no new site starts there again.
    if (shownTab_ == 0 || captions_[0].isEmpty()) {
        showTocNow();
        return;
    }
    SelectTab(0);
}

void NotebookController::groupingsChanged() { emit listsChanged(); }

} // namespace kelpo

namespace kelpo {

void NotebookController::show(const SearchMessage &m)
{
    if (m.isEmpty())
        return;
    prompt().beep();
    prompt().message(m.text, m.title, m.icon, m.question ? Prompt::Buttons::YesNo : Prompt::Buttons::Ok);
}

void NotebookController::RunSearch(int code, const TocInputs &in)
{
    const bool leavesSymbols = code == WordSearch || code == NameList || code == AlphaTabs || code == AreaSearch ||
                               code == HeadingSearch || code == RadiusSearch;
    // The name list does nothing until a name is chosen.
    if (code == NameList && in.nameItem.isEmpty())
        return;
    prompt().setBusy(true);
    try {
        if (code == GroupingSearch)
            tocSelection_ = in.pickers;
        if (code != AlphaTabs && alphaMode_)
            RestoreRegionTabs();
        if (leavesSymbols && symbols_.included)
            ClearSymbols();
        switch (code) {
        case ListSearch:
        case GroupingSearch: RunListSearch(); break;
        case WordSearch: runWordSearch(in.word, in.checks); break;
        case NameList: ShowChosenName(in.nameItem); break;
        case AlphaTabs: EnterAlphaMode(); break;
        case SymbolSearch: showRangeResult(kelpo::SymbolSearch(book(), symbols_)); break;
        case AreaSearch:
            showRangeResult(kelpo::AreaSearch(book(), in.coords[0], in.coords[1], in.coords[2], in.coords[3]));
            break;
        case HeadingSearch:
            showRangeResult(kelpo::HeadingSearch(book(), in.coords[4], in.coords[5], in.coords[6], in.coords[7], in.ranges[0]));
            break;
        case RadiusSearch: showRangeResult(kelpo::RadiusSearch(book(), in.coords[8], in.coords[9], in.ranges[1])); break;
        default: break;
        }
    } catch (const Error &e) {
        prompt().beep();
        prompt().message(e.text(), QStringLiteral("Error Code:") + SignedNumberText(e.number()), Prompt::Icon::Critical);
    }
    prompt().setBusy(false);
}

void NotebookController::showRangeResult(const RangeSearchResult &r)
{
    show(r.calculationError);
    if (!r.found) {
        show(r.message);
        return;
    }
    ShowRange(r.selection);
}

// ---- Page 1 ----

void NotebookController::FillRegionList()
{
    try {
        const RegionListFill fill = kelpo::FillRegionList(book(), symbols_);
        if (fill.symbolsLimited) {
            // While symbols are included the strip holds the Regions that have such sites.
            captions_ = fill.captions;
            emit tabsChanged();
        }
        if (!fill.changed)
            return;
        regionItems_ = fill.items;
        emit regionListChanged();
    } catch (const Error &e) {
        prompt().message(e.text(), QStringLiteral("Code:") + SignedNumberText(e.number()), Prompt::Icon::Critical);
    }
}

QStringList NotebookController::ChooseListItem(int k, const TocSelection &items)
{
    prompt().setBusy(true);
    activeSearch_ = ListSearch;
    QStringList next;
    try {
        const ListChoice c = kelpo::ChooseListItem(book(), k, items, tocSelection_);
        if (!c.message.isEmpty()) {
            show(c.message);
        } else {
            next = c.nextItems;
            setMainCaption(c.caption);
        }
    } catch (const Error &e) {
        prompt().message(e.text(), QStringLiteral("Code:") + SignedNumberText(e.number()), Prompt::Icon::Critical);
    }
    prompt().setBusy(false);
    return next;
}

void NotebookController::RunListSearch()
{
    prompt().setBusy(true);
    const ListSearchResult r = kelpo::RunListSearch(book(), tocSelection_, symbols_);
    switch (r.outcome) {
    case ListSearchResult::Outcome::NothingSelected:
    case ListSearchResult::Outcome::Failed: show(r.message); break;
    case ListSearchResult::Outcome::Found: showListResult(r); break;
    case ListSearchResult::Outcome::NoMatch: {
        prompt().beep();
        const auto answer = prompt().message(r.message.text, r.message.title, r.message.icon, Prompt::Buttons::YesNo);
        if (answer != Prompt::Answer::Yes)
            break;
        if (r.asksToClearSymbols) {
            ClearSymbols();
            break;
        }
        // Turn to the Region so that a site can be added with the groupings chosen.
        status().clear();
        if (showRow(rowOf(r.region)) && hooks_.presetGroupings)
            hooks_.presetGroupings(tocSelection_);
        status().clear();
        break;
    }
    }
    prompt().setBusy(false);
}

// The sites found are shown as the pages of the Region's tab; the tab itself
// keeps the Region's statement, so choosing it again shows all its sites. Sites
// found without a Region (page 9) come on the "Range" tab.
void NotebookController::showListResult(const ListSearchResult &r)
{
    const int row = r.region.isEmpty() ? -1 : rowOf(r.region);
    if (row < 0) {
        ShowRange(r.selection);
        return;
    }
    status().clear();
    if (!showRow(row))
        return;
    status().clear();
    records_ = RecordSet::Load(book(), r.selection);
    records_.moveFirst();
    viewCount_ = records_.count();
    currentPosition_ = viewCount_ > 0 ? 1 : 0;
    ShowSitePage();
}

// ---- Pages 2 and 3 ----

void NotebookController::runWordSearch(const QString &word, const FieldChecks &checks)
{
    WordSearchResult r = RunWordSearch(book(), word, checks);
    if (r.ran) {
        nameIds_ = std::move(r.ids);
        nameIdsRead_ = true;
        emit nameListChanged();
    }
    show(r.message);
}

void NotebookController::FillNameList(const Selection &selection)
{
    nameSelection_ = selection;
    nameIds_.clear();
    nameIds_.shrink_to_fit();
    nameIdsRead_ = false;
    emit nameListChanged();
}

const std::vector<qint64> &NotebookController::nameIds()
{
    if (!nameIdsRead_) {
        nameIdsRead_ = true;
        try {
            nameIds_ = NameListIds(book(), nameSelection_);
        } catch (const Error &e) {
            nameIds_.clear();
            prompt().message(e.text(), QString(), Prompt::Icon::None);
        }
    }
    return nameIds_;
}

void NotebookController::ShowChosenName(const QString &itemText)
{
    const qint64 id = NameItemId(itemText);
    try {
        if (!ShowSite(id))
            return;
    } catch (const Error &e) {
        prompt().beep();
        prompt().message(e.text(), QStringLiteral("Error Code:") + SignedNumberText(e.number()), Prompt::Icon::Critical);
    }
}

// ---- Page 4 ----

void NotebookController::FillLetterOutline()
{
    letterMarkersRead_ = false;
    emit letterOutlineChanged();
}

const std::array<bool, 26> &NotebookController::letterMarkers()
{
    if (!letterMarkersRead_) {
        letterMarkersRead_ = true;
        try {
            letterMarkers_ = LetterMarkers(book());
        } catch (const Error &e) {
            letterMarkers_.fill(false);
            prompt().message(e.text(), QString(), Prompt::Icon::None);
        }
    }
    return letterMarkers_;
}

void NotebookController::ClickLetter(const QString &text)
{
    prompt().setBusy(true);
    // A click on a letter shows that letter; the blank item under a + marker
    // shows the letter of the marker.
    const QString clicked = text.trimmed();
    const bool usable = !alphaLetter_.isEmpty() && alphaLetter_[0].unicode() >= 33 && alphaLetter_[0].unicode() <= 126;
    if (!clicked.isEmpty() || !usable)
        alphaLetter_ = clicked;
    if (!alphaLetter_.isEmpty() && HasLetterSites(book(), alphaLetter_)) {
        activeSearch_ = AlphaTabs;
        alphaResetVisible_ = true;
        emit alphaResetChanged(true);
        LightningBolt();
    } else {
        show(NoLetterSitesMessage());
        alphaLetter_.clear();
    }
    prompt().setBusy(false);
}

void NotebookController::EnterAlphaMode()
{
    if (onSitePage() && !savePending())
        return;
    alphaMode_ = true;
    readRegions();
    int r = rowOf(alphaLetter_);
    if (r < 0)
        r = 0;
    showRow(r);
}

void NotebookController::RestoreRegionTabs()
{
    alphaMode_ = false;
    readRegions();
    for (QString &c : captions_)
        c.clear();
    row_ = 0;
    FillTabStrip();
    prompt().setBusy(false);
}

void NotebookController::ResetAlphaMode()
{
    if (alphaMode_)
        RestoreRegionTabs();
    alphaLetter_.clear();
    alphaResetVisible_ = false;
    emit alphaResetChanged(false);
}

// ---- Page 5 ----

void NotebookController::DropIncludeSymbol(int slot, int number)
{
    if (symbols_.Drop(slot, number))
        activeSearch_ = SymbolSearch;
}

void NotebookController::ClearSymbols()
{
    prompt().setBusy(true);
    symbols_.Clear();
    emit symbolsCleared();
    emit closeSymbolToolbox();
    prompt().setBusy(false);
}

// ---- Pages 6 to 8 ----

void NotebookController::ClearTocPage(int page)
{
    searchSql_ = Selection();
    status().clear();
    // The search's "Range" tab has no statement left: the Region tabs come back
    // (for pages 7 and 8 too, whose search may have made that tab).
    if (page >= 6 && page <= 8) {
        row_ = 0;
        FillTabStrip();
    }
}

} // namespace kelpo

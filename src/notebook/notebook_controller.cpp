#include "notebook/notebook_controller.h"

#include "book/groupings.h"
#include "book/sites.h"
#include "geo/position.h"
#include "platform/number_text.h"

#include <QTimer>

namespace kelpo {
namespace {

const QString kBaseCaption = QStringLiteral("Loran and GPS Kelpo ");

} // namespace

Selection tabSelection(const QString &caption, bool alphaMode)
{
    return alphaMode ? Selection::Letter(caption) : Selection::Region(caption);
}

QString pageCaption(int position, int count)
{
    return kBaseCaption + SignedNumberText(position) + QStringLiteral(" of ") + SignedNumberText(count);
}

NotebookController::NotebookController(const BookContext &context, QObject *parent) : QObject(parent), ctx_(context) {}

bool NotebookController::allowDuplicates() const { return ctx_.settings.allowDups; }

void NotebookController::setMainCaption(const QString &caption)
{
    mainCaption_ = caption;
    emit mainCaptionChanged(caption);
}

bool NotebookController::leavePage()
{
    if (!hooks_.leavePage)
        return true;
    const bool outer = savingBeforeMove_;
    savingBeforeMove_ = true;
    const bool left = hooks_.leavePage();
    savingBeforeMove_ = outer;
    return left;
}

// The tabs' rows follow the mode: the first letters of the names in
// alphabetical mode, else the Regions.
void NotebookController::readTabRows() { tabs_.readRows(book(), search_.alphaMode()); }

// ---- The tab strip and the pages ----

void NotebookController::activate()
{
    BusyPointer busy(ctx_.prompt);
    if (!activated_)
        offerMissingGroupings();
    readTabRows();
    tabs_.setRow(0);
    emit listsChanged();
    tabs_.FillTabStrip(search_.alphaMode());
    emit tabsChanged();
    ctx_.wait.close();
    if (!activated_) {
        activated_ = true;
        // A Book whose sites carry only unlisted Regions is not empty: its
        // sites are found from the contents.
        if (tabs_.rows().isEmpty() && !HasSites(book(), Selection())) {
            ctx_.prompt.message(
                lines({QStringLiteral("This Notebook is empty. Turning to"),
                       QStringLiteral("Table of Contents, Page 9, so you"),
                       QStringLiteral("may Add at least one Region to start"), QStringLiteral("using this Notebook.")}),
                QStringLiteral("Empty Notebook"), Prompt::Icon::Information);
            ShowTocSpread(5);
            emit focusRequested(9);
        } else {
            emit tocShown(spread_);
            emit focusRequested(1);
        }
    }
}

// A Book written by another tool may name Regions and Areas on its sites that
// its lists lack; their tabs would not show. The user is offered to add them.
void NotebookController::offerMissingGroupings()
{
    if (book().readOnly())
        return;
    try {
        MissingGroupings missing = FindMissingGroupings(book(), false);
        if (missing.regions.isEmpty())
            return;
        missing = FindMissingGroupings(book());
        QStringList named = missing.regions.mid(0, 5);
        if (missing.regions.size() > 5)
            named << QStringLiteral("and ") + QString::number(missing.regions.size() - 5) + QStringLiteral(" more");
        const bool one = missing.regions.size() == 1;
        QStringList text{counted(missing.regions.size(), QStringLiteral("Region"), QStringLiteral("Regions")) +
                             (one ? QStringLiteral(" that sites of this Book carry is")
                                  : QStringLiteral(" that sites of this Book carry are")),
                         QStringLiteral("missing from its Region list: ") + named.join(QStringLiteral(", ")) +
                             QLatin1Char('.')};
        if (!missing.areas.isEmpty())
            text << counted(missing.areas.size(), QStringLiteral("Area is"), QStringLiteral("Areas are")) +
                        QStringLiteral(" missing from its Area list.");
        text << QStringLiteral("Add them to the lists, so that their tabs show?");
        ctx_.prompt.beep();
        if (ctx_.prompt.message(text.join(kLineBreak), QStringLiteral("Regions Missing"), Prompt::Icon::Question,
                                Prompt::Buttons::YesNo) != Prompt::Answer::Yes)
            return;
        // A Book that cannot be written now is said in plain words; Retry adds them again.
        RunReported(ctx_.prompt, book().path(), [&] { AddMissingToLists(book(), missing); });
    } catch (const Error &e) {
        ctx_.prompt.message(e.text(), QStringLiteral("Error Code:") + SignedNumberText(e.number()),
                            Prompt::Icon::Critical);
    }
}

void NotebookController::refreshNotebook()
{
    if (!leavePage())
        return;
    readTabRows();
    emit listsChanged();
    ReturnToToc();
}

void NotebookController::showTocNow()
{
    tabs_.showToc();
    setMainCaption(kBaseCaption);
    emit tabsChanged();
    emit tocShown(spread_);
}

// A tab is chosen in steps: an empty tab is refused; the Contents tab shows the
// table of contents; any other tab is shown once a pending page was left. Each
// step that cannot go on leaves the notebook as it was.
void NotebookController::SelectTab(int k)
{
    BusyPointer busy(ctx_.prompt);
    emit closeSymbolToolbox();
    if (tabs_.isEmptyTab(k))
        refuseEmptyTab();
    else if (k == kToc)
        chooseContents();
    else if (!onSitePage() || leavePage())
        showChosenTab(k);
    else
        emit tabsChanged(); // the user stays on the page: its tab shows again
}

void NotebookController::refuseEmptyTab()
{
    ctx_.prompt.beep();
    ctx_.prompt.message(
        lines({QStringLiteral("Can't select an empty Tab. See"), QStringLiteral("TOC Page 9 to create new Tabs.")}),
        QStringLiteral("Unassigned Tab"), Prompt::Icon::Information);
}

// The Contents tab always shows the table of contents; the Regions before the
// strip are reached through the strip's arrows (scrollTabs).
void NotebookController::chooseContents()
{
    if (leavePage())
        showTocNow();
    else
        emit tabsChanged();
}

// The "Range" tab shows its search's sites as they are, and a Region beside it
// returns the strip to the Regions; a Region or letter tab becomes the current
// row and shows its sites, and tab 5 with a row after it first scrolls the
// strip so that the chosen Region sits on tab 4.
void NotebookController::showChosenTab(int tab)
{
    const int before = tabs_.shownTab();
    if (tabs_.isRange()) {
        if (tab == 0) {
            tabs_.showTab(0);
            LoadTabPages();
            ShowSitePage();
        } else if (const int r = tabs_.rowOf(tabs_.caption(tab)); r >= 0) {
            tabs_.place(r, search_.alphaMode());
            LoadTabPages();
            showTabPages();
        } else {
            // The Region went meanwhile: the contents, with the Regions as they are now.
            tabs_.setRow(0);
            tabs_.FillTabStrip(search_.alphaMode());
            showTocNow();
        }
        return;
    }
    tabs_.showTab(tab);
    if (tabs_.followChoice(tab, before)) {
        emit tabsChanged();
        showChosenTab(kTabs - 2);
    } else {
        LoadTabPages();
        showTabPages();
    }
}

// Shows the first site of the tab just loaded; a tab without sites opens the
// page of a new site for its Region instead. The page is shown first, so that
// the new site is not replaced by the (empty) current row.
void NotebookController::showTabPages()
{
    ShowSitePage();
    if (pages_.count() == 0 && hooks_.startNewSite)
        hooks_.startNewSite();
}

void NotebookController::scrollTabs(int direction)
{
    if (!tabs_.canScroll(direction))
        return;
    if (onSitePage() && !leavePage())
        return;
    BusyPointer busy(ctx_.prompt);
    emit closeSymbolToolbox();
    tabs_.scroll(direction);
    LoadTabPages();
    showTabPages();
}

void NotebookController::LoadTabPages()
{
    try {
        if (!(tabs_.shownTab() == 0 && tabs_.isRange()))
            search_.setSearchSql(tabSelection(selectedTabCaption(), search_.alphaMode()));
        pages_.load(book(), search_.searchSql());
    } catch (const Error &e) {
        ctx_.prompt.message(e.text(), QString(), Prompt::Icon::None);
        pages_.clear();
    }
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
    setMainCaption(pageCaption(pages_.position(), pages_.count()));
    emit pageEndsChanged(pages_.atFirst(), pages_.atLast());
}

void NotebookController::NextSite()
{
    if (!leavePage())
        return;
    if (!pages_.next()) {
        ctx_.prompt.beep();
        emit flashLastPage();
    }
    ShowSitePage();
}

void NotebookController::PriorSite()
{
    if (!leavePage())
        return;
    if (!pages_.prior()) {
        ctx_.prompt.beep();
        emit flashFirstPage();
    }
    ShowSitePage();
}

void NotebookController::FirstSite()
{
    if (!leavePage())
        return;
    if (pages_.first()) {
        ShowSitePage();
    } else {
        ctx_.prompt.beep();
        emit flashLastPage();
    }
}

void NotebookController::LastSite()
{
    if (leavePage() && pages_.last())
        ShowSitePage();
}

void NotebookController::ReturnToToc()
{
    if (onSitePage() && !leavePage())
        return;
    tabs_.setRow(0);
    tabs_.showToc();
    tabs_.FillTabStrip(search_.alphaMode());
    setMainCaption(kBaseCaption + QStringLiteral("TOC"));
    if (search_.activeSpread() >= 0)
        spread_ = search_.activeSpread();
    emit tabsChanged();
    emit tocShown(spread_);
}

void NotebookController::lightningBolt()
{
    if (onSitePage())
        ReturnToToc();
    else
        emit searchRequested(search_.activeSearch());
}

void NotebookController::turnTocDogEar(int ear)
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
    if (onSitePage() && !leavePage())
        return;
    BusyPointer busy(ctx_.prompt);
    if (onSitePage())
        showTocNow();
    spread_ = spread;
    emit tocShown(spread_);
    if (spread == 0)
        emit focusRequested(1);
    else if (spread == 1)
        emit focusRequested(2);
}

bool NotebookController::turnToRegion(const QString &region) { return showRow(tabs_.rowOf(region)); }

// Brings row r of the tab strip's rows onto the strip, shows its tab and its sites.
bool NotebookController::showRow(int r)
{
    if (r < 0 || r >= tabs_.rows().size())
        return false;
    if (onSitePage() && !leavePage())
        return false;
    tabs_.place(r, search_.alphaMode());
    LoadTabPages();
    showTabPages();
    return true;
}

void NotebookController::regionCreated(qint64 siteId)
{
    // Letter tabs stay as they are; the Regions are read again when they return.
    if (search_.alphaMode())
        return;
    if (savingBeforeMove_) {
        // The move or command that asked for the save decides what is shown
        // next; the strip takes the new Region once that is done.
        QTimer::singleShot(0, this, &NotebookController::rereadRowsKeepingTab);
        return;
    }
    readTabRows();
    // A search's "Range" tab stays until the strip returns to the Regions.
    if (tabs_.isRange())
        return;
    // The saved site is shown on its Region's new tab.
    turnToSite(siteId);
}

// The Regions read again while the notebook shows what it shows: the tab shown
// keeps its Region, and the strip holds the new Region where it falls.
void NotebookController::rereadRowsKeepingTab()
{
    if (search_.alphaMode())
        return;
    const QString shown = selectedTabCaption();
    readTabRows();
    if (tabs_.isRange())
        return;
    tabs_.keepShownRow(shown, search_.alphaMode());
    emit tabsChanged();
}

bool NotebookController::turnToSite(qint64 id)
{
    const QString region = SiteRegion(book(), id);
    if (region.isEmpty())
        return false;
    if (onSitePage() && !leavePage())
        return true;
    if (!turnToRegion(region))
        return false;
    pages_.moveTo(id);
    ShowSitePage();
    return true;
}

void NotebookController::GotoSite()
{
    const QString answer =
        ctx_.prompt.input(QStringLiteral("Enter a specific Site Number:"), QStringLiteral("Site Number/ID"), {});
    const double value = geo::PositionValue(answer);
    if (!(value > 0)) {
        ctx_.prompt.beep();
        return;
    }
    const qint64 id = qint64(value);
    BusyPointer busy(ctx_.prompt);
    auto notFound = [&] {
        ctx_.prompt.beep();
        ctx_.prompt.message(QStringLiteral("Site ") + QString::number(id) + QStringLiteral(" not found."), QString(),
                            Prompt::Icon::None);
    };
    // A number that names no site leaves the notebook as it is.
    if (!SiteExists(book(), id)) {
        notFound();
        return;
    }
    if (onSitePage() && !leavePage())
        return;
    // The site is shown on its Region's tab, with every site of the Region.
    if (search_.alphaMode())
        RestoreRegionTabs();
    if (search_.symbols().included)
        clearSymbols();
    if (!turnToSite(id))
        notFound();
}

void NotebookController::showRange(const Selection &selection)
{
    if (onSitePage() && !leavePage())
        return;
    search_.setSearchSql(selection);
    tabs_.showRange();
    LoadTabPages();
    ShowSitePage();
}

void NotebookController::leaveEmptyTab()
{
    // When that tab is the first one the contents are shown, so that no new
    // site starts there again; else the first tab is chosen.
    if (tabs_.shownTab() == 0 || tabs_.caption(0).isEmpty()) {
        showTocNow();
        return;
    }
    SelectTab(0);
}

// ---- The TOC searches ----

void NotebookController::show(const SearchMessage &m)
{
    if (m.isEmpty())
        return;
    ctx_.prompt.beep();
    ctx_.prompt.message(m.text, m.title, m.icon, m.question ? Prompt::Buttons::YesNo : Prompt::Buttons::Ok);
}

void NotebookController::runSearch(int code, const TocInputs &in)
{
    using S = TocSearchState;
    // The name list does nothing until a name is chosen.
    if (code == S::NameList && in.nameItem.isEmpty())
        return;
    BusyPointer busy(ctx_.prompt);
    try {
        if (code == S::GroupingSearch)
            search_.tocSelection() = in.pickers;
        if (code != S::AlphaTabs && search_.alphaMode())
            RestoreRegionTabs();
        if (S::leavesSymbols(code) && search_.symbols().included)
            clearSymbols();
        switch (code) {
        case S::ListSearch:
        case S::GroupingSearch:
            RunListSearch();
            break;
        case S::WordSearch:
            runWordSearch(in.word, in.checks);
            break;
        case S::NameList:
            showChosenName(in.nameItem);
            break;
        case S::AlphaTabs:
            EnterAlphaMode();
            break;
        case S::SymbolSearch:
            showRangeResult(symbolSearch(book(), search_.symbols()));
            break;
        case S::AreaSearch:
            showRangeResult(areaSearch(book(), in.coords[0], in.coords[1], in.coords[2], in.coords[3]));
            break;
        case S::HeadingSearch:
            showRangeResult(
                headingSearch(book(), in.coords[4], in.coords[5], in.coords[6], in.coords[7], in.ranges[0]));
            break;
        case S::RadiusSearch:
            showRangeResult(radiusSearch(book(), in.coords[8], in.coords[9], in.ranges[1]));
            break;
        default:
            break;
        }
    } catch (const Error &e) {
        ctx_.prompt.beep();
        ctx_.prompt.message(e.text(), QStringLiteral("Error Code:") + SignedNumberText(e.number()),
                            Prompt::Icon::Critical);
    }
}

void NotebookController::showRangeResult(const RangeSearchResult &r)
{
    show(r.calculationError);
    if (!r.found) {
        show(r.message);
        return;
    }
    showRange(r.selection);
}

// Page 1

void NotebookController::FillRegionList()
{
    try {
        const RegionListFill fill = regionListFill(book(), search_.symbols());
        if (fill.symbolsLimited) {
            // While symbols are included the strip holds the Regions that have such sites.
            tabs_.setCaptions(fill.captions);
            emit tabsChanged();
        }
        if (!fill.changed)
            return;
        search_.setRegionItems(fill.items);
        emit regionListChanged();
    } catch (const Error &e) {
        ctx_.prompt.message(e.text(), QStringLiteral("Code:") + SignedNumberText(e.number()), Prompt::Icon::Critical);
    }
}

QStringList NotebookController::chooseListItem(int k, const TocSelection &items)
{
    BusyPointer busy(ctx_.prompt);
    search_.setActiveSearch(TocSearchState::ListSearch);
    QStringList next;
    try {
        const ListChoice c = listChoice(book(), k, items, search_.tocSelection());
        if (!c.message.isEmpty()) {
            show(c.message);
        } else {
            next = c.nextItems;
            setMainCaption(c.caption);
        }
    } catch (const Error &e) {
        ctx_.prompt.message(e.text(), QStringLiteral("Code:") + SignedNumberText(e.number()), Prompt::Icon::Critical);
    }
    return next;
}

void NotebookController::RunListSearch()
{
    BusyPointer busy(ctx_.prompt);
    const ListSearchResult r = listSearch(book(), search_.tocSelection(), search_.symbols());
    switch (r.outcome) {
    case ListSearchResult::Outcome::NothingSelected:
    case ListSearchResult::Outcome::Failed:
        show(r.message);
        break;
    case ListSearchResult::Outcome::Found:
        showListResult(r);
        break;
    case ListSearchResult::Outcome::NoMatch: {
        ctx_.prompt.beep();
        const auto answer =
            ctx_.prompt.message(r.message.text, r.message.title, r.message.icon, Prompt::Buttons::YesNo);
        if (answer != Prompt::Answer::Yes)
            break;
        if (r.asksToClearSymbols) {
            clearSymbols();
            break;
        }
        // Turn to the Region so that a site can be added with the groupings chosen.
        if (showRow(tabs_.rowOf(r.region)) && hooks_.presetGroupings)
            hooks_.presetGroupings(search_.tocSelection());
        break;
    }
    }
}

// The sites found are shown as the pages of the Region's tab; the tab itself
// keeps the Region's statement, so choosing it again shows all its sites. Sites
// found without a Region (page 9) come on the "Range" tab.
void NotebookController::showListResult(const ListSearchResult &r)
{
    const int row = r.region.isEmpty() ? -1 : tabs_.rowOf(r.region);
    if (row < 0) {
        showRange(r.selection);
        return;
    }
    if (!showRow(row))
        return;
    pages_.load(book(), r.selection);
    ShowSitePage();
}

// Pages 2 and 3

void NotebookController::runWordSearch(const QString &word, const FieldChecks &checks)
{
    WordSearchResult r = wordSearch(book(), word, checks);
    if (r.ran) {
        search_.setNameIds(std::move(r.ids));
        emit nameListChanged();
    }
    show(r.message);
}

void NotebookController::FillNameList(const Selection &selection)
{
    search_.setNameSelection(selection);
    emit nameListChanged();
}

const std::vector<qint64> &NotebookController::nameIds()
{
    if (!search_.nameListRead()) {
        // Marked read before the read, so that a failure is shown once.
        search_.setNameIds({});
        try {
            search_.setNameIds(NameListIds(book(), search_.nameSelection()));
        } catch (const Error &e) {
            ctx_.prompt.message(e.text(), QString(), Prompt::Icon::None);
        }
    }
    return search_.nameIds();
}

void NotebookController::showChosenName(const QString &itemText)
{
    try {
        turnToSite(nameItemId(itemText));
    } catch (const Error &e) {
        ctx_.prompt.beep();
        ctx_.prompt.message(e.text(), QStringLiteral("Error Code:") + SignedNumberText(e.number()),
                            Prompt::Icon::Critical);
    }
}

// Page 4

void NotebookController::FillLetterOutline()
{
    search_.forgetLetterMarkers();
    emit letterOutlineChanged();
}

const std::array<bool, 26> &NotebookController::letterMarkers()
{
    if (!search_.letterMarkersRead()) {
        search_.setLetterMarkers({});
        try {
            search_.setLetterMarkers(readLetterMarkers(book()));
        } catch (const Error &e) {
            ctx_.prompt.message(e.text(), QString(), Prompt::Icon::None);
        }
    }
    return search_.letterMarkers();
}

void NotebookController::clickLetter(const QString &text)
{
    BusyPointer busy(ctx_.prompt);
    search_.clickLetter(text);
    const QString &letter = search_.alphaLetter();
    if (!letter.isEmpty() && hasLetterSites(book(), letter)) {
        search_.setActiveSearch(TocSearchState::AlphaTabs);
        search_.setAlphaResetVisible(true);
        emit alphaResetChanged(true);
        lightningBolt();
    } else {
        show(noLetterSitesMessage());
        search_.alphaLetter().clear();
    }
}

void NotebookController::EnterAlphaMode()
{
    if (onSitePage() && !leavePage())
        return;
    search_.setAlphaMode(true);
    readTabRows();
    showRow(std::max(tabs_.rowOf(search_.alphaLetter()), 0));
}

void NotebookController::RestoreRegionTabs()
{
    search_.setAlphaMode(false);
    readTabRows();
    tabs_.setCaptions({});
    tabs_.setRow(0);
    tabs_.FillTabStrip(false);
    emit tabsChanged();
}

void NotebookController::resetAlphaMode()
{
    if (search_.alphaMode())
        RestoreRegionTabs();
    search_.alphaLetter().clear();
    search_.setAlphaResetVisible(false);
    emit alphaResetChanged(false);
}

// Page 5

void NotebookController::dropIncludeSymbol(int slot, int number)
{
    if (search_.symbols().drop(slot, number))
        search_.setActiveSearch(TocSearchState::SymbolSearch);
}

void NotebookController::clearSymbols()
{
    BusyPointer busy(ctx_.prompt);
    search_.symbols().clear();
    emit symbolsCleared();
    emit closeSymbolToolbox();
}

// Pages 6 to 8

void NotebookController::clearTocPage(int page)
{
    search_.setSearchSql(Selection());
    // The search's "Range" tab has no statement left: the Region tabs come back
    // (for pages 7 and 8 too, whose search may have made that tab).
    if (page >= 6 && page <= 8) {
        tabs_.setRow(0);
        tabs_.FillTabStrip(search_.alphaMode());
        emit tabsChanged();
    }
}

} // namespace kelpo

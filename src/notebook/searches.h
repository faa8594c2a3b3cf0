#pragma once

#include "book/name_list.h"
#include "book/selection.h"
#include "notebook/record_set.h"
#include "platform/database.h"
#include "platform/prompt.h"

#include <QSet>
#include <QString>
#include <QStringList>

#include <array>
#include <vector>

namespace kelpo {

// The searches of the notebook's table of contents, free of widgets: each turns
// the texts of its TOC boxes into a Selection of sites (user text only ever
// travels as a bound parameter) or a list, together with the message to show.
// The notebook shows the messages through its context's prompt; the command line
// prints them.

// A message a search wants shown. Every message is preceded by a beep.
struct SearchMessage {
    QString text; // lines joined by the line break text
    QString title;
    Prompt::Icon icon = Prompt::Icon::None;
    bool question = false; // asked with Yes and No
    bool isEmpty() const { return text.isEmpty(); }
};

// ---- Symbol inclusion set (TOC page 5) ----------------------------------------

// The five Include boxes: a slot takes part while its flag is set; Clear drops
// the flags and keeps the numbers.
struct SymbolInclusion {
    bool included = false; // SymbolsIncluded
    std::array<bool, 5> flags{};
    std::array<int, 5> numbers{};

    // A symbol dropped on box `slot`: a symbol above 0 sets the slot and puts the
    // set in force (true); the empty symbol 0 changes nothing here (false).
    bool drop(int slot, int symbol);
    void clear();
    bool anyFlag() const;
};

// "(Records.Sym1 = n OR Records.Sym2 = n)" for each flagged slot in slot order,
// joined by OR, the numbers bound. An empty selection when no slot is flagged.
Selection symbolCriteria(const SymbolInclusion &symbols);

// ---- Page 1: the four linked lists ------------------------------------------

// Region, Area, Rating and Site Type chosen for the page-1 search; empty = not chosen.
using TocSelection = std::array<QString, 4>;

// The Region list and, while symbols are included, the tab captions: the first
// five Regions that have a site carrying an included symbol.
struct RegionListFill {
    bool changed = true;         // false: no site carries the symbols, the list keeps its items
    QStringList items;           // the Regions that have sites, in order
    bool symbolsLimited = false; // the captions below replace the tab strip
    std::array<QString, 6> captions;
};
RegionListFill regionListFill(Database &db, const SymbolInclusion &symbols);

// A click on list k (0 Region, 1 Area, 2 Rating, 3 Site Type) with the items
// as shown in the four lists: clears the choices below k in `sel`, sets sel(k)
// to the item trimmed, fills list k+1 and counts the sites chosen.
struct ListChoice {
    QStringList nextItems; // the items of list k+1 (none for k = 3)
    qint64 count = 0;
    QString caption;       // "Loran and GPS Kelpo - Sites=12" or "Loran and GPS Kelpo Sites=3"
    SearchMessage message; // set when the choice cannot be made; nothing else is done
};
ListChoice listChoice(Database &db, int k, const TocSelection &items, TocSelection &sel);

// The page-1 search (also the page-9 search on the page-9 pickers).
struct ListSearchResult {
    enum class Outcome {
        NothingSelected, // "Nothing Selected!"
        Found,           // selection holds the sites; show them on the tab of `region`
        NoMatch,         // message is the "No Matching Records" question
        Failed           // message tells why (a pattern the engine cannot use)
    };
    Outcome outcome = Outcome::NothingSelected;
    Selection selection;
    // The Region whose tab shows the sites. Empty when the Region was not chosen
    // (page 9): the sites then come on the "Range" tab.
    QString region;
    qint64 count = 0;
    SearchMessage message;
    // The "No Matching Records" question offers to clear the symbols (true) or
    // to add a site (false).
    bool asksToClearSymbols = false;
};
// The four texts of the page-1 search are matched as ListMatch says: the
// notebook's texts are items picked from its lists (or named on page 9), each
// matching only the texts that are the same as it; kelpo-cli takes Like patterns.
ListSearchResult listSearch(Database &db, const TocSelection &sel, const SymbolInclusion &symbols,
                            ListMatch match = ListMatch::Items);

// ---- Page 2: word search ----------------------------------------------------

// The caption of field box 0 "All Fields", 1 "Region " ... 18 "Distance"
// (FieldChecks): the one list of them, for page 2's boxes and kelpo-cli's --fields.
QString fieldBoxCaption(int box);

// The box-linking rules: the state of the boxes after box `box` took the value
// `checked`, with `allFieldsPressed` telling whether the last mouse press was on
// "All Fields". Checking "All Fields" by that press unchecks boxes 1 to 8;
// checking another box (not through "All Fields") unchecks "All Fields".
FieldChecks linkFieldBoxes(FieldChecks checks, int box, bool checked, bool allFieldsPressed);

// The word criteria. Empty (and no message) when no checked box gives a
// condition; the "Nothing to Search For" message when the word is blank; a
// Failed message for a pattern the engine cannot use.
struct WordCriteria {
    Selection selection; // every site = nothing to search
    SearchMessage message;
    bool failed = false;
};
WordCriteria BuildWordCriteria(const QString &word, const FieldChecks &checks);

// The site ID in a name-list item's text: the number after its first tab.
qint64 nameItemId(const QString &itemText);

// The sites a search selected, in the name list's order.
Selection nameListSelection(const Selection &selection);
// The name list itself (NameListRows, NameListIds, SiteNames) is read by the
// store: book/name_list.h.

struct WordSearchResult {
    bool ran = false;        // criteria were built and run; ids replaces the name list
    std::vector<qint64> ids; // the sites found, in the name list's order
    SearchMessage message;   // "n Sites found and loaded to ..." or "No matching records found." or why not
};
WordSearchResult wordSearch(Database &db, const QString &word, const FieldChecks &checks);

// ---- Page 4: alphabetical mode ----------------------------------------------

// For A to Z: whether a site name (leading blanks ignored, any case) starts with the letter.
std::array<bool, 26> readLetterMarkers(Database &db);
// True when some site name starts with the letter (any case).
bool hasLetterSites(Database &db, const QString &letter);
// The tabs of alphabetical mode: the distinct first characters of the site
// names (leading blanks ignored) in capitals, in order.
QStringList firstLetters(Database &db);
// The "No Available Records" message of a letter without sites.
SearchMessage noLetterSitesMessage();

// ---- Pages 5 to 8: searches whose sites come on the "Range" tab -----------

struct RangeSearchResult {
    bool found = false;
    Selection selection; // the sites of the "Range" tab
    qint64 count = 0;
    SearchMessage message; // shown when not found
    // Heading and radius searches: the "Error in calculations: " message shown
    // before `message` when the calculation or its statement failed.
    SearchMessage calculationError;
};
// Page 6: the sites inside the box; North/South and West/East in either order.
RangeSearchResult areaSearch(Database &db, const QString &north, const QString &south, const QString &west,
                             const QString &east);
// Page 7: the track box, then the corridor of `range` miles along the track.
RangeSearchResult headingSearch(Database &db, const QString &startLat, const QString &startLon, const QString &endLat,
                                const QString &endLon, const QString &range);
// Page 8: the square of `range` miles around the point.
RangeSearchResult radiusSearch(Database &db, const QString &lat, const QString &lon, const QString &range);
// Page 5: every site carrying an included symbol as Sym1 or Sym2.
RangeSearchResult symbolSearch(Database &db, const SymbolInclusion &symbols);

} // namespace kelpo

#include "notebook/searches.h"

#include "book/groupings.h"
#include "book/position_index.h"
#include "geo/arc_minutes.h"
#include "geo/geometry.h"
#include "geo/position.h"
#include "notebook/notebook_controller.h"
#include "platform/prompt.h"
#include "platform/error.h"
#include "platform/like.h"
#include "platform/number_text.h"
#include "platform/text_order.h"

#include <algorithm>
#include <optional>
#include <cmath>

namespace kelpo {
namespace {

const QString kBaseCaption = QStringLiteral("Loran and GPS Kelpo ");
const QString kNoSitesInBox = QStringLiteral("No sites fall within your coordinates.");

SearchMessage plain(const QString &text) { return {text, QString(), Prompt::Icon::None, false}; }

bool validPattern(const QString &pattern) { return LikePattern(pattern.toStdString()).valid(); }

// The message of a typed or chosen text that the Like comparison cannot use.
SearchMessage invalidPatternMessage(const QString &pattern)
{
    return {lines({QStringLiteral("The text ") + pattern + QStringLiteral(" cannot be searched for:"),
                   QStringLiteral("a [ in it has no closing ]."),
                   QStringLiteral("To look for a [ itself, type it as [[].")}),
            QStringLiteral("Invalid Pattern"), Prompt::Icon::Information, false};
}

// The copy holds exactly the sites of Records with both texts, so the box is
// counted on the index alone.
RangeSearchResult finishBox(Database &db, const PositionBox &box)
{
    RangeSearchResult r;
    r.count = box.count(db);
    r.found = r.count > 0;
    r.selection = Selection::InBox(box);
    if (!r.found)
        r.message = plain(kNoSitesInBox);
    return r;
}

RangeSearchResult finish(Database &db, Selection sel)
{
    RangeSearchResult r;
    r.count = CountSites(db, sel);
    r.found = r.count > 0;
    r.selection = std::move(sel);
    if (!r.found)
        r.message = plain(kNoSitesInBox);
    return r;
}

// A site of the track box with its whole-minute position, which is all the
// corridor test looks at.
struct Candidate {
    qint64 id;
    QString lat, lon;
};

std::vector<Candidate> candidatesOf(Database &db, const PositionBox &box)
{
    std::vector<Candidate> out;
    for (const BoxSite &site : box.sites(db))
        out.push_back(
            {site.id, NumberText(geo::WholeMinutePosition(site.lat)), NumberText(geo::WholeMinutePosition(site.lon))});
    return out;
}

SearchMessage incompleteFields()
{
    return {lines({QStringLiteral("A value must be entered in the"), QStringLiteral("Nautical Miles box.")}),
            QStringLiteral("Incomplete Fields"), Prompt::Icon::Critical, false};
}

RangeSearchResult calculationError(const Error &e)
{
    RangeSearchResult r;
    r.calculationError = {QStringLiteral("Error in calculations: ") + e.text(),
                          QStringLiteral("Error Code=") + SignedNumberText(e.number()), Prompt::Icon::Information,
                          false};
    r.message = plain(kNoSitesInBox);
    return r;
}

// A coordinate box left empty or reading 0 leaves its bound undefined; the
// statement cannot be run without it.
void requireBounds(const geo::Box &box)
{
    if (!box.lowLat || !box.highLat || !box.lowLon || !box.highLon)
        throw Error(err::SyntaxError,
                    QStringLiteral("Missing coordinate: every latitude and longitude box must hold a position."));
}

} // namespace

// ---- Symbols ----

bool SymbolInclusion::drop(int slot, int symbol)
{
    if (slot < 0 || slot > 4 || symbol <= 0)
        return false;
    included = true;
    flags[size_t(slot)] = true;
    numbers[size_t(slot)] = symbol;
    return true;
}

void SymbolInclusion::clear()
{
    included = false;
    flags.fill(false);
}

bool SymbolInclusion::anyFlag() const
{
    return std::any_of(flags.begin(), flags.end(), [](bool f) { return f; });
}

Selection symbolCriteria(const SymbolInclusion &symbols)
{
    std::vector<int> numbers;
    for (size_t i = 0; i < 5; ++i)
        if (symbols.flags[i])
            numbers.push_back(symbols.numbers[i]);
    return Selection::Symbols(numbers);
}

// ---- Page 1 ----

RegionListFill regionListFill(Database &db, const SymbolInclusion &symbols)
{
    RegionListFill fill;
    const Selection sym = symbols.included ? symbolCriteria(symbols) : Selection();
    if (sym.isEverySite()) {
        fill.items = RegionsInUse(db);
        return fill;
    }
    fill.symbolsLimited = true;
    fill.items = RegionsInUse(db, sym);
    if (fill.items.isEmpty()) {
        fill.changed = false;
        return fill;
    }
    for (int i = 0; i < 5 && i < fill.items.size(); ++i)
        fill.captions[size_t(i)] = fill.items[i];
    return fill;
}

ListChoice listChoice(Database &db, int k, const TocSelection &items, TocSelection &sel)
{
    ListChoice choice;
    if (k < 0 || k > 3)
        return choice;
    for (int j = k + 1; j < 4; ++j)
        sel[size_t(j)].clear();
    sel[size_t(k)] = items[size_t(k)].trimmed();

    // The items are names picked from the lists: each matches only the texts that are the same.
    if (k < 3)
        choice.nextItems = GroupingValues(db, Grouping(k + 1), Selection::GroupingPath(items, k + 1));
    // The count compares the chosen texts as they are.
    choice.count = CountSites(db, Selection::GroupingPath(sel, k + 1));
    choice.caption =
        kBaseCaption + (k < 3 ? QStringLiteral("- Sites=") : QStringLiteral("Sites=")) + QString::number(choice.count);
    return choice;
}

ListSearchResult listSearch(Database &db, const TocSelection &sel, const SymbolInclusion &symbols, ListMatch match)
{
    ListSearchResult r;
    if (match == ListMatch::Patterns) {
        for (const QString &text : sel) {
            if (!text.isEmpty() && !validPattern(text)) {
                r.outcome = ListSearchResult::Outcome::Failed;
                r.message = invalidPatternMessage(text);
                return r;
            }
        }
    }
    const Selection groupings = Selection::Groupings(sel, match);
    if (groupings.isEverySite()) {
        r.outcome = ListSearchResult::Outcome::NothingSelected;
        r.message = {QStringLiteral("Nothing Selected!"), QStringLiteral("No Action Taken"), Prompt::Icon::Information,
                     false};
        return r;
    }
    const Selection sym = symbols.included ? symbolCriteria(symbols) : Selection();
    r.selection = groupings.narrowedBy(sym);
    r.region = sel[0];
    r.count = CountSites(db, r.selection);
    if (r.count > 0) {
        r.outcome = ListSearchResult::Outcome::Found;
        return r;
    }
    r.outcome = ListSearchResult::Outcome::NoMatch;
    r.asksToClearSymbols = !sym.isEverySite();
    const QString text = r.asksToClearSymbols ? lines({QStringLiteral("No records match your selection and"),
                                                       QStringLiteral("the required Symbols (TOC Page 5)."),
                                                       QStringLiteral("Do you wish to clear the Symbols?")})
                                              : lines({QStringLiteral("No records match your selection,"),
                                                       QStringLiteral("do you wish to add a record?")});
    r.message = {text, QStringLiteral("No Matching Records"), Prompt::Icon::Question, true};
    return r;
}

// ---- Page 2 ----

QString fieldBoxCaption(int box)
{
    static const char *captions[19] = {"All Fields", "Region ",   "Area",   "Rating", "Site Type", "TD1",       "TD2",
                                       "Latitude",   "Longitude", "Site #", "GRI",    "Name",      "Waterbody", "From",
                                       "Chart #",    "Depth",     "Source", "Notes",  "Distance"};
    return box >= 0 && box < 19 ? QString::fromLatin1(captions[box]) : QString();
}

FieldChecks linkFieldBoxes(FieldChecks checks, int box, bool checked, bool allFieldsPressed)
{
    if (box < 0 || box > 18)
        return checks;
    checks[size_t(box)] = checked;
    if (box == 0) {
        if (allFieldsPressed)
            for (size_t i = 1; i <= 8; ++i)
                checks[i] = false;
    } else if (!allFieldsPressed) {
        checks[0] = false;
    }
    return checks;
}

WordCriteria BuildWordCriteria(const QString &word, const FieldChecks &checks)
{
    WordCriteria c;
    if (word.trimmed().isEmpty()) {
        c.message = {lines({QStringLiteral("You must enter something in the text"),
                            QStringLiteral("box for a Word Search to execute. "),
                            QStringLiteral("Use * before and after your text unless"),
                            QStringLiteral("you are looking for exact text in specific"),
                            QStringLiteral("locations & fields.")}),
                     QStringLiteral("Nothing to Search For"), Prompt::Icon::Information, false};
        return c;
    }
    bool usesLike = false;
    const Selection words = Selection::Words(word, checks, &usesLike);
    if (usesLike && !validPattern(word)) {
        c.failed = true;
        c.message = invalidPatternMessage(word);
        return c;
    }
    c.selection = words;
    return c;
}

qint64 nameItemId(const QString &itemText)
{
    const int tab = itemText.indexOf(QLatin1Char('\t'));
    if (tab < 0)
        return 0;
    return qint64(std::llround(NumericValue(QStringView(itemText).mid(tab + 1))));
}

Selection nameListSelection(const Selection &selection) { return selection.inNameOrder(); }

WordSearchResult wordSearch(Database &db, const QString &word, const FieldChecks &checks)
{
    WordSearchResult r;
    const WordCriteria c = BuildWordCriteria(word, checks);
    if (c.selection.isEverySite()) {
        r.message = c.message;
        return r;
    }
    r.ran = true;
    r.ids = NameListIds(db, c.selection);
    if (!r.ids.empty())
        r.message = plain(lines({counted(qint64(r.ids.size()), QStringLiteral("Site"), QStringLiteral("Sites")) +
                                     QStringLiteral(" found and loaded to"),
                                 QStringLiteral("Name box below on Page 3")}));
    else
        r.message = plain(QStringLiteral("No matching records found."));
    return r;
}

// ---- Page 4 ----

std::array<bool, 26> readLetterMarkers(Database &db)
{
    // A first character that is the same as a letter counts for it, whatever its case.
    std::array<bool, 26> marks{};
    for (const QString &initial : NameInitials(db)) {
        const QString key = AsciiKey(initial);
        if (key.size() == 1 && key[0] >= QLatin1Char('a') && key[0] <= QLatin1Char('z'))
            marks[size_t(key[0].unicode() - 'a')] = true;
    }
    return marks;
}

bool hasLetterSites(Database &db, const QString &letter) { return HasSites(db, Selection::Letter(letter)); }

QStringList firstLetters(Database &db)
{
    QStringList letters = NameInitials(db);
    for (QString &letter : letters)
        letter = letter.toUpper();
    return letters;
}

SearchMessage noLetterSitesMessage()
{
    return {lines({QStringLiteral("No records match your selection criteria."),
                   QStringLiteral("Only items with a + have records.")}),
            QStringLiteral("No Available Records"), Prompt::Icon::Information, false};
}

// ---- Pages 5 to 8 ----

RangeSearchResult areaSearch(Database &db, const QString &north, const QString &south, const QString &west,
                             const QString &east)
{
    EnsurePositionIndex(db);
    ReadTransaction snapshot(db);
    return finishBox(db, PositionBox::Of(db, {geo::PositionValue(north), geo::PositionValue(south),
                                              geo::PositionValue(west), geo::PositionValue(east)}));
}

// Only the arithmetic of the heading and radius searches ends in the
// "Error in calculations" message; a Book that cannot be read fails the search.
RangeSearchResult radiusSearch(Database &db, const QString &lat, const QString &lon, const QString &range)
{
    if (geo::PositionValue(range) == 0) {
        RangeSearchResult r;
        r.message = incompleteFields();
        return r;
    }
    geo::Box box;
    try {
        box = geo::PointBox(lat, lon, geo::RangeMinutes(range));
        requireBounds(box);
    } catch (const Error &e) {
        return calculationError(e);
    }
    EnsurePositionIndex(db);
    ReadTransaction snapshot(db);
    return finishBox(db, PositionBox::Of(db, {*box.lowLat, *box.highLat, *box.lowLon, *box.highLon}));
}

RangeSearchResult headingSearch(Database &db, const QString &startLat, const QString &startLon, const QString &endLat,
                                const QString &endLon, const QString &range)
{
    if (geo::PositionValue(range) == 0) {
        RangeSearchResult r;
        r.message = incompleteFields();
        return r;
    }
    std::int16_t n = 0;
    geo::Box box;
    try {
        n = geo::RangeMinutes(range);
        box = geo::TrackBox(startLat, startLon, endLat, endLon, n);
        requireBounds(box);
    } catch (const Error &e) {
        return calculationError(e);
    }
    // The sites of the track box with their whole-minute positions, then the
    // corridor test on each.
    EnsurePositionIndex(db);
    std::vector<Candidate> candidates;
    {
        ReadTransaction snapshot(db);
        candidates = candidatesOf(db, PositionBox::Of(db, {*box.highLat, *box.lowLat, *box.highLon, *box.lowLon}));
    }
    RangeSearchResult r;
    if (candidates.empty()) {
        r.message = plain(kNoSitesInBox);
        return r;
    }
    std::vector<qint64> ids;
    try {
        const geo::Corridor corridor = geo::MakeCorridor(startLat, startLon, endLat, endLon, n);
        for (const Candidate &c : candidates)
            if (geo::InCorridor(corridor, c.lat, c.lon))
                ids.push_back(c.id);
    } catch (const Error &e) {
        return calculationError(e);
    }
    if (ids.empty()) {
        r.message = plain(kNoSitesInBox);
        return r;
    }
    // The sites found, as a fixed list of IDs.
    r.selection = Selection::Sites(ids);
    r.count = qint64(ids.size());
    r.found = true;
    return r;
}

RangeSearchResult symbolSearch(Database &db, const SymbolInclusion &symbols)
{
    RangeSearchResult r;
    const Selection sel = symbolCriteria(symbols);
    if (sel.isEverySite()) {
        r.message = plain(QStringLiteral("No Symbols selected."));
        return r;
    }
    r = finish(db, sel);
    if (!r.found)
        r.message = plain(QStringLiteral("No sites contain these Symbols."));
    return r;
}

} // namespace kelpo

#include "notebook/searches.h"

#include "book/position_index.h"
#include "geo/arc_minutes.h"
#include "geo/geometry.h"
#include "geo/position.h"
#include "notebook/notebook_controller.h"
#include "platform/app_state.h"
#include "platform/error.h"
#include "platform/like.h"
#include "platform/number_text.h"
#include "platform/text_order.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <algorithm>
#include <optional>
#include <cmath>

namespace kelpo {
namespace {

const QString kBaseCaption = QStringLiteral("Loran and GPS Kelpo ");
const QString kNoSitesInBox = QStringLiteral("No sites fall within your coordinates.");

SearchMessage plain(const QString &text) { return {text, QString(), Prompt::Icon::None, false}; }

bool hasWildcard(const QString &s)
{
    return std::any_of(s.begin(), s.end(), [](QChar c) {
        return c == QLatin1Char('*') || c == QLatin1Char('?') || c == QLatin1Char('#') || c == QLatin1Char('[');
    });
}

// "column Like pattern" with the pattern bound. A pattern without wildcards
// matches exactly the texts that are the same as it, which an index on the
// column's key can answer.
QString likeCondition(const QString &column, const QString &pattern, QVariantList &params)
{
    if (!hasWildcard(pattern))
        return SameTextCondition(column, pattern, params);
    params << pattern;
    return column + QStringLiteral(" LIKE ?");
}

bool validPattern(const QString &pattern) { return LikePattern(pattern.toStdString()).valid(); }

// The message of a typed or chosen text that the Like comparison cannot use.
SearchMessage invalidPatternMessage(const QString &pattern)
{
    return {lines({QStringLiteral("The text ") + pattern + QStringLiteral(" cannot be searched for:"),
                   QStringLiteral("a [ in it has no closing ]."),
                   QStringLiteral("To look for a [ itself, type it as [[].")}),
            QStringLiteral("Invalid Pattern"), Prompt::Icon::Information, false};
}

// The Regions of the sites (of the condition), each once, in the Books' order.
// The inner NOCASE pass reads the grouping index and leaves one spelling per
// ASCII case; the outer pass merges the texts that are the same and orders them.
QString distinctRegions(const QString &where)
{
    return QStringLiteral("SELECT DISTINCT Area COLLATE KelpoText FROM (SELECT DISTINCT Records.Area COLLATE NOCASE AS Area "
                          "FROM Records%1) ORDER BY 1")
        .arg(where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + where);
}

qint64 countOf(Database &db, const Selection &sel)
{
    QString sql = QStringLiteral("SELECT count(*) FROM Records");
    if (!sel.where.isEmpty())
        sql += QStringLiteral(" WHERE ") + sel.where;
    return db.scalar(sql, sel.params).toLongLong();
}

QStringList distinctValues(Database &db, const QString &sql, const QVariantList &params)
{
    QStringList out;
    Statement st = db.prepare(sql);
    st.bindAll(params);
    while (st.step()) {
        const QVariant v = st.value(0);
        if (!v.isNull())
            out << v.toString();
    }
    return out;
}

Selection boxSelection(const BoxQuery &q)
{
    Selection sel;
    sel.where = QStringLiteral("Records.ID IN (") + q.ids() + QLatin1Char(')');
    sel.params = q.params;
    sel.orderBy = QStringLiteral("Records.ID");
    return sel;
}

// The copy holds exactly the sites of Records with both texts, so the box is
// counted on the index alone.
RangeSearchResult finishBox(Database &db, const BoxQuery &q)
{
    RangeSearchResult r;
    r.count = db.scalar(QStringLiteral("SELECT count(*) FROM (") + q.ids() + QLatin1Char(')'), q.params).toLongLong();
    r.found = r.count > 0;
    r.selection = boxSelection(q);
    if (!r.found)
        r.message = plain(kNoSitesInBox);
    return r;
}

RangeSearchResult finish(Database &db, Selection sel)
{
    RangeSearchResult r;
    r.count = countOf(db, sel);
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

std::vector<Candidate> candidatesOf(Database &db, const BoxQuery &q)
{
    Statement st = db.prepare(QStringLiteral("SELECT ID, LatValue, LonValue FROM (") + q.positions +
                              QStringLiteral(") ORDER BY ID"));
    st.bindAll(q.params);
    std::vector<Candidate> out;
    while (st.step())
        out.push_back({SiteId(st.value(0)), NumberText(geo::WholeMinutePosition(st.value(1).toDouble())),
                       NumberText(geo::WholeMinutePosition(st.value(2).toDouble()))});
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
                          QStringLiteral("Error Code=") + SignedNumberText(e.number()),
                          Prompt::Icon::Information, false};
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

bool SymbolInclusion::Drop(int slot, int symbol)
{
    if (slot < 0 || slot > 4 || symbol <= 0)
        return false;
    included = true;
    flags[size_t(slot)] = true;
    numbers[size_t(slot)] = symbol;
    return true;
}

void SymbolInclusion::Clear()
{
    included = false;
    flags.fill(false);
}

bool SymbolInclusion::anyFlag() const { return std::any_of(flags.begin(), flags.end(), [](bool f) { return f; }); }

Selection SymbolCriteria(const SymbolInclusion &symbols)
{
    Selection sel;
    QStringList pieces;
    for (size_t i = 0; i < 5; ++i) {
        if (!symbols.flags[i])
            continue;
        pieces << QStringLiteral("(Records.Sym1 = ? OR Records.Sym2 = ?)");
        sel.params << symbols.numbers[i] << symbols.numbers[i];
    }
    sel.where = pieces.join(QStringLiteral(" OR "));
    return sel;
}

// ---- Page 1 ----

RegionListFill FillRegionList(Database &db, const SymbolInclusion &symbols)
{
    RegionListFill fill;
    const Selection sym = symbols.included ? SymbolCriteria(symbols) : Selection();
    if (sym.where.isEmpty()) {
        fill.items = distinctValues(db, distinctRegions(QString()), {});
        return fill;
    }
    fill.symbolsLimited = true;
    fill.items = distinctValues(db, distinctRegions(QLatin1Char('(') + sym.where + QLatin1Char(')')), sym.params);
    if (fill.items.isEmpty()) {
        fill.changed = false;
        return fill;
    }
    for (int i = 0; i < 5 && i < fill.items.size(); ++i)
        fill.captions[size_t(i)] = fill.items[i];
    return fill;
}

ListChoice ChooseListItem(Database &db, int k, const TocSelection &items, TocSelection &sel)
{
    ListChoice choice;
    if (k < 0 || k > 3)
        return choice;
    for (int j = k + 1; j < 4; ++j)
        sel[size_t(j)].clear();
    sel[size_t(k)] = items[size_t(k)].trimmed();

    // The items are names picked from the lists: each matches only the texts that are the same.
    static const char *columns[4] = {"Records.Area", "Records.Category", "Records.SubCat", "Records.SiteType"};
    if (k < 3) {
        QVariantList params;
        QStringList conds;
        for (int j = 0; j <= k; ++j)
            conds << SameTextCondition(QLatin1String(columns[j]), items[size_t(j)], params);
        const QString next = QLatin1String(columns[k + 1]);
        choice.nextItems = distinctValues(db,
                                          QStringLiteral("SELECT DISTINCT %1 COLLATE KelpoText FROM Records WHERE %2 ORDER BY 1")
                                              .arg(next, conds.join(QStringLiteral(" AND "))),
                                          params);
    }
    // The count compares the chosen texts as they are.
    QVariantList params;
    QStringList conds;
    for (int j = 0; j <= k; ++j)
        conds << SameTextCondition(QLatin1String(columns[j]), sel[size_t(j)], params);
    choice.count = db.scalar(QStringLiteral("SELECT count(*) FROM Records WHERE ") + conds.join(QStringLiteral(" AND ")),
                             params)
                       .toLongLong();
    choice.caption = kBaseCaption + (k < 3 ? QStringLiteral("- Sites=") : QStringLiteral("Sites=")) + QString::number(choice.count);
    return choice;
}

ListSearchResult RunListSearch(Database &db, const TocSelection &sel, const SymbolInclusion &symbols, ListMatch match)
{
    ListSearchResult r;
    static const char *columns[4] = {"Records.Area", "Records.Category", "Records.SubCat", "Records.SiteType"};
    QStringList conds;
    for (size_t j = 0; j < 4; ++j) {
        if (sel[j].isEmpty())
            continue;
        if (match == ListMatch::Items) {
            conds << SameTextCondition(QLatin1String(columns[j]), sel[j], r.selection.params);
            continue;
        }
        if (!validPattern(sel[j])) {
            r.outcome = ListSearchResult::Outcome::Failed;
            r.message = invalidPatternMessage(sel[j]);
            return r;
        }
        conds << likeCondition(QLatin1String(columns[j]), sel[j], r.selection.params);
    }
    if (conds.isEmpty()) {
        r.outcome = ListSearchResult::Outcome::NothingSelected;
        r.message = {QStringLiteral("Nothing Selected!"), QStringLiteral("No Action Taken"), Prompt::Icon::Information, false};
        return r;
    }
    const Selection sym = symbols.included ? SymbolCriteria(symbols) : Selection();
    if (!sym.where.isEmpty()) {
        conds << QLatin1Char('(') + sym.where + QLatin1Char(')');
        r.selection.params << sym.params;
    }
    r.selection.where = conds.join(QStringLiteral(" AND "));
    r.selection.orderBy = QStringLiteral("Records.ID");
    r.region = sel[0];
    r.count = countOf(db, r.selection);
    if (r.count > 0) {
        r.outcome = ListSearchResult::Outcome::Found;
        return r;
    }
    r.outcome = ListSearchResult::Outcome::NoMatch;
    r.asksToClearSymbols = !sym.where.isEmpty();
    const QString text = r.asksToClearSymbols
                             ? lines({QStringLiteral("No records match your selection and"),
                                      QStringLiteral("the required Symbols (TOC Page 5)."),
                                      QStringLiteral("Do you wish to clear the Symbols?")})
                             : lines({QStringLiteral("No records match your selection,"),
                                      QStringLiteral("do you wish to add a record?")});
    r.message = {text, QStringLiteral("No Matching Records"), Prompt::Icon::Question, true};
    return r;
}

// ---- Page 2 ----

QString FieldBoxCaption(int box)
{
    static const char *captions[19] = {"All Fields", "Region ", "Area",      "Rating", "Site Type", "TD1",   "TD2",
                                       "Latitude",   "Longitude", "Site #", "GRI",    "Name",      "Waterbody", "From",
                                       "Chart #",    "Depth",   "Source",    "Notes", "Distance"};
    return box >= 0 && box < 19 ? QString::fromLatin1(captions[box]) : QString();
}

FieldChecks LinkFieldBoxes(FieldChecks checks, int box, bool checked, bool &allFieldsPressed)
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
        allFieldsPressed = false;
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
    const double v = NumericValue(word);
    // A word that does not start with a number has no value to compare: its
    // reading of 0 would find every site whose TDs, Depth or Distance are 0.
    const bool numeric = StartsWithNumber(word);

    // Per box: its column and whether it compares the word (Like) or its value (=).
    struct Field {
        const char *column;
        bool like;
    };
    static const Field fields[19] = {
        {nullptr, false},           {"Records.Area", true},      {"Records.Category", true},
        {"Records.SubCat", true},   {"Records.SiteType", true},  {"Records.TD1", false},
        {"Records.TD2", false},     {"Records.LAT", true},       {"Records.LON", true},
        {"Records.ID", false},      {"Records.GRI", true},       {"Records.Name", true},
        {"Records.Description", true}, {"Records.\"From\"", true}, {"Records.Chart", true},
        {"Records.Depth", false},   {"Records.Source", true},    {"Records.Notes", true},
        {"Records.Distance", false}};
    // "All Fields" compares every field in this order; single boxes are taken in the second.
    static const int allOrder[18] = {1, 2, 3, 4, 5, 6, 7, 8, 11, 12, 15, 18, 13, 16, 10, 14, 17, 9};
    static const int boxOrder[18] = {1, 2, 3, 4, 5, 6, 7, 8, 11, 17, 12, 16, 15, 18, 13, 10, 14, 9};

    const bool all = checks[0];
    QStringList conds;
    bool usesLike = false;
    for (int i = 0; i < 18; ++i) {
        const int b = all ? allOrder[i] : boxOrder[i];
        if (!all && !checks[size_t(b)])
            continue;
        const Field &f = fields[b];
        if (f.like) {
            conds << QLatin1String(f.column) + QStringLiteral(" LIKE ?");
            c.selection.params << word;
            usesLike = true;
        } else {
            if (!numeric)
                continue;
            // TD1 and TD2 of single boxes take part only for a word that reads above 0.
            if (!all && (b == 5 || b == 6) && !(v > 0))
                continue;
            conds << QLatin1String(f.column) + QStringLiteral(" = ?");
            c.selection.params << v;
        }
    }
    if (usesLike && !validPattern(word)) {
        c.failed = true;
        c.message = invalidPatternMessage(word);
        c.selection = Selection();
        return c;
    }
    if (conds.isEmpty()) {
        c.selection.params.clear();
        return c;
    }
    c.selection.where = QLatin1Char('(') + conds.join(QStringLiteral(") OR (")) + QLatin1Char(')');
    c.selection.orderBy = QStringLiteral("Records.Name COLLATE KelpoText, Records.ID");
    return c;
}

QString NameRow::itemText() const { return name + QLatin1Char('\t') + SignedNumberText(double(id)); }

qint64 NameItemId(const QString &itemText)
{
    const int tab = itemText.indexOf(QLatin1Char('\t'));
    if (tab < 0)
        return 0;
    return qint64(std::llround(NumericValue(QStringView(itemText).mid(tab + 1))));
}

Selection NameListSelection(const Selection &selection)
{
    Selection sel = selection;
    sel.orderBy = QStringLiteral("Records.Name COLLATE KelpoText, Records.ID");
    return sel;
}

namespace {

// Walks the name list of the selection in its order, handing f each site's
// name (when `names` is set, else a null text) and ID.
template <typename F> void walkNameList(Database &db, const Selection &selection, bool names, F &&f)
{
    if (!selection.where.isEmpty()) {
        // A search reads the table once and sorts what it found.
        const Selection sel = NameListSelection(selection);
        Statement st = db.prepare(QStringLiteral("SELECT Records.Name, Records.ID FROM Records WHERE ") + sel.where +
                                  QStringLiteral(" ORDER BY ") + sel.orderBy);
        st.bindAll(sel.params);
        while (st.step())
            f(names ? st.value(0).toString() : QString(), SiteId(st.value(1)));
        return;
    }
    // The whole list: names of ASCII characters only, NOCASE-ordered, are already
    // in the Books' order, so they stream from their NOCASE index; the others are
    // found through their own small index, sorted, and merged in.
    std::vector<NameRow> others;
    {
        Statement st = db.prepare(QStringLiteral("SELECT Records.Name, Records.ID FROM Records WHERE %1 "
                                                 "ORDER BY Records.Name COLLATE KelpoText, Records.ID")
                                      .arg(QLatin1String(kOtherNames)));
        while (st.step())
            others.push_back({st.value(0).toString(), SiteId(st.value(1))});
    }
    // Null names come first, as the statements put them.
    auto before = [](const NameRow &a, const NameRow &b) {
        if (a.name.isNull() != b.name.isNull())
            return a.name.isNull();
        const int c = CompareText(a.name, b.name);
        return c != 0 ? c < 0 : a.id < b.id;
    };
    auto other = others.begin();
    Statement plainNames = db.prepare(QStringLiteral("SELECT Records.Name, Records.ID FROM Records WHERE NOT ifnull(%1, 0) "
                                                     "ORDER BY Records.Name COLLATE NOCASE, Records.ID")
                                          .arg(QLatin1String(kOtherNames)));
    while (plainNames.step()) {
        const qint64 id = SiteId(plainNames.value(1));
        // The name is read only where it is shown or decides the merge.
        if (!names && other == others.end()) {
            f(QString(), id);
            continue;
        }
        const NameRow row{plainNames.value(0).toString(), id};
        for (; other != others.end() && before(*other, row); ++other)
            f(names ? other->name : QString(), other->id);
        f(row.name, row.id);
    }
    for (; other != others.end(); ++other)
        f(names ? other->name : QString(), other->id);
}

} // namespace

std::vector<NameRow> NameListRows(Database &db, const Selection &selection)
{
    std::vector<NameRow> rows;
    walkNameList(db, selection, true, [&rows](const QString &name, qint64 id) { rows.push_back({name, id}); });
    return rows;
}

std::vector<qint64> NameListIds(Database &db, const Selection &selection)
{
    std::vector<qint64> ids;
    walkNameList(db, selection, false, [&ids](const QString &, qint64 id) { ids.push_back(id); });
    return ids;
}

QStringList SiteNames(Database &db, const std::vector<qint64> &ids, size_t first, size_t count)
{
    QStringList names;
    Statement st = db.prepare(QStringLiteral("SELECT Records.Name FROM Records WHERE Records.ID = ?"));
    for (size_t i = first; i < first + count && i < ids.size(); ++i) {
        st.reset();
        st.bind(1, ids[i]);
        names << (st.step() ? st.value(0).toString() : QString());
    }
    return names;
}

QSet<qint64> SitesNamedLike(Database &db, const QString &pattern)
{
    QSet<qint64> ids;
    Statement st = db.prepare(QStringLiteral("SELECT Records.ID FROM Records WHERE Records.Name LIKE ?"));
    st.bind(1, pattern);
    while (st.step())
        ids.insert(st.value(0).toLongLong());
    return ids;
}

WordSearchResult RunWordSearch(Database &db, const QString &word, const FieldChecks &checks)
{
    WordSearchResult r;
    const WordCriteria c = BuildWordCriteria(word, checks);
    if (c.selection.where.isEmpty()) {
        r.message = c.message;
        return r;
    }
    r.ran = true;
    r.ids = NameListIds(db, c.selection);
    if (!r.ids.empty())
        r.message = plain(lines({QString::number(r.ids.size()) + QStringLiteral(" Sites found and loaded to"),
                                 QStringLiteral("Name box below on Page 3")}));
    else
        r.message = plain(QStringLiteral("No matching records found."));
    return r;
}

// ---- Page 4 ----

std::array<bool, 26> LetterMarkers(Database &db)
{
    // A first character that is the same as a letter counts for it, whatever its case.
    std::array<bool, 26> marks{};
    Statement st = db.prepare(QStringLiteral("SELECT DISTINCT substr(ltrim(Records.Name), 1, 1) COLLATE KelpoText FROM Records"));
    while (st.step()) {
        const QString key = AsciiKey(st.value(0).toString());
        if (key.size() == 1 && key[0] >= QLatin1Char('a') && key[0] <= QLatin1Char('z'))
            marks[size_t(key[0].unicode() - 'a')] = true;
    }
    return marks;
}

bool HasLetterSites(Database &db, const QString &letter)
{
    const Selection sel = TabSelection(letter, true);
    return db.scalar(QStringLiteral("SELECT 1 FROM Records WHERE ") + sel.where + QStringLiteral(" LIMIT 1"), sel.params).isValid();
}

QStringList FirstLetters(Database &db)
{
    QStringList letters = distinctValues(db,
                                         QStringLiteral("SELECT DISTINCT substr(ltrim(Records.Name), 1, 1) COLLATE KelpoText "
                                                        "FROM Records WHERE ltrim(Records.Name) <> '' ORDER BY 1"),
                                         {});
    for (QString &letter : letters)
        letter = letter.toUpper();
    return letters;
}

SearchMessage NoLetterSitesMessage()
{
    return {lines({QStringLiteral("No records match your selection criteria."), QStringLiteral("Only items with a + have records.")}),
            QStringLiteral("No Available Records"), Prompt::Icon::Information, false};
}

// ---- Pages 5 to 8 ----

RangeSearchResult AreaSearch(Database &db, const QString &north, const QString &south, const QString &west,
                             const QString &east)
{
    EnsurePositionIndex(db);
    ReadTransaction snapshot(db);
    return finishBox(db, PositionBoxQuery(db, {geo::PositionValue(north), geo::PositionValue(south), geo::PositionValue(west),
                                       geo::PositionValue(east)}));
}

// Only the arithmetic of the heading and radius searches ends in the
// "Error in calculations" message; a Book that cannot be read fails the search.
RangeSearchResult RadiusSearch(Database &db, const QString &lat, const QString &lon, const QString &range)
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
    return finishBox(db, PositionBoxQuery(db, {*box.lowLat, *box.highLat, *box.lowLon, *box.highLon}));
}

RangeSearchResult HeadingSearch(Database &db, const QString &startLat, const QString &startLon, const QString &endLat,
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
        candidates = candidatesOf(db, PositionBoxQuery(db, {*box.highLat, *box.lowLat, *box.highLon, *box.lowLon}));
    }
    RangeSearchResult r;
    if (candidates.empty()) {
        r.message = plain(kNoSitesInBox);
        return r;
    }
    QJsonArray ids;
    try {
        const geo::Corridor corridor = geo::MakeCorridor(startLat, startLon, endLat, endLon, n);
        for (const Candidate &c : candidates)
            if (geo::InCorridor(corridor, c.lat, c.lon))
                ids.append(c.id);
    } catch (const Error &e) {
        return calculationError(e);
    }
    if (ids.isEmpty()) {
        r.message = plain(kNoSitesInBox);
        return r;
    }
    // The sites found, as a fixed list of IDs.
    r.selection.where = QStringLiteral("Records.ID IN (SELECT value FROM json_each(?))");
    r.selection.params = {QString::fromUtf8(QJsonDocument(ids).toJson(QJsonDocument::Compact))};
    r.selection.orderBy = QStringLiteral("Records.ID");
    r.count = ids.size();
    r.found = true;
    return r;
}

RangeSearchResult SymbolSearch(Database &db, const SymbolInclusion &symbols)
{
    RangeSearchResult r;
    Selection sel = SymbolCriteria(symbols);
    if (sel.where.isEmpty()) {
        r.message = plain(QStringLiteral("No Symbols selected."));
        return r;
    }
    sel.orderBy = QStringLiteral("Records.ID");
    r = finish(db, sel);
    if (!r.found)
        r.message = plain(QStringLiteral("No sites contain these Symbols."));
    return r;
}

} // namespace kelpo

#include "notebook/searches.h"

#include "book/groupings.h"
#include "geo/arc_minutes.h"
#include "geo/geometry.h"
#include "geo/number_text.h"
#include "geo/position.h"
#include "notebook/notebook_controller.h"
#include "platform/app_state.h"
#include "platform/error.h"
#include "platform/like.h"
#include "platform/text_order.h"

#include <QMap>

#include <algorithm>
#include <iterator>
#include <limits>
#include <optional>
#include <cmath>

namespace kelpo {
namespace {

const QString kBaseCaption = QStringLiteral("Loran and GPS Kelpo ");
const QString kNoSitesInBox = QStringLiteral("No sites fall within your coordinates.");

// The site names holding any character beyond ASCII (more bytes than
// characters). The same text names the partial index of such names
// (PreparePositionIndex), which lets the statements find them without reading
// every site.
const char *const kOtherNames = "length(CAST(Records.Name AS BLOB)) <> length(Records.Name)";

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

// ---- The numeric copy of the positions ----

// KelpoPositions holds, per site with both texts present, the LAT and LON
// texts as last seen and their val() readings, indexed by value. Triggers
// stored in the Book note in KelpoPositionLog the ID of every site added,
// deleted or given another position, and of every row of the copy written
// directly, whichever tool writes the Book; the copy is read together with
// that log, and a connection that may write folds the log into the copy. The
// triggers call no custom function, so any SQLite tool can still read and
// write the Book.
struct StoredObject {
    const char *type;
    const char *name;
    const char *sql; // as the Book's schema keeps it
};
const StoredObject kCopyTable{"table", "KelpoPositions",
                              "CREATE TABLE KelpoPositions (ID INTEGER PRIMARY KEY, LAT, LON, LatValue REAL, LonValue REAL)"};
// An ordinary index answers the boxes: a 20-minute box reads a few thousand
// entries, and the index builds in about a second even for a million sites.
const StoredObject kCopyIndex{"index", "KelpoPositionValues",
                              "CREATE INDEX KelpoPositionValues ON KelpoPositions (LatValue, LonValue)"};
// The log has no unique key, so a trigger's insert can never meet a conflict
// (which a writer's own conflict clause would otherwise decide).
const StoredObject kLogObjects[] = {
    {"table", "KelpoPositionLog", "CREATE TABLE KelpoPositionLog (ID)"},
    {"index", "KelpoPositionLogID", "CREATE INDEX KelpoPositionLogID ON KelpoPositionLog (ID)"},
    {"trigger", "KelpoLogInsert",
     "CREATE TRIGGER KelpoLogInsert AFTER INSERT ON Records BEGIN "
     "INSERT INTO KelpoPositionLog (ID) SELECT NEW.ID WHERE NOT EXISTS "
     "(SELECT 1 FROM KelpoPositionLog WHERE ID = NEW.ID); END"},
    {"trigger", "KelpoLogUpdate",
     "CREATE TRIGGER KelpoLogUpdate AFTER UPDATE OF ID, LAT, LON ON Records BEGIN "
     "INSERT INTO KelpoPositionLog (ID) SELECT OLD.ID WHERE NOT EXISTS "
     "(SELECT 1 FROM KelpoPositionLog WHERE ID = OLD.ID); "
     "INSERT INTO KelpoPositionLog (ID) SELECT NEW.ID WHERE NOT EXISTS "
     "(SELECT 1 FROM KelpoPositionLog WHERE ID = NEW.ID); END"},
    {"trigger", "KelpoLogDelete",
     "CREATE TRIGGER KelpoLogDelete AFTER DELETE ON Records BEGIN "
     "INSERT INTO KelpoPositionLog (ID) SELECT OLD.ID WHERE NOT EXISTS "
     "(SELECT 1 FROM KelpoPositionLog WHERE ID = OLD.ID); END"},
    // A row of the copy written by anyone else is not trusted either.
    {"trigger", "KelpoLogCopyInsert",
     "CREATE TRIGGER KelpoLogCopyInsert AFTER INSERT ON KelpoPositions BEGIN "
     "INSERT INTO KelpoPositionLog (ID) SELECT NEW.ID WHERE NOT EXISTS "
     "(SELECT 1 FROM KelpoPositionLog WHERE ID = NEW.ID); END"},
    {"trigger", "KelpoLogCopyUpdate",
     "CREATE TRIGGER KelpoLogCopyUpdate AFTER UPDATE ON KelpoPositions BEGIN "
     "INSERT INTO KelpoPositionLog (ID) SELECT OLD.ID WHERE NOT EXISTS "
     "(SELECT 1 FROM KelpoPositionLog WHERE ID = OLD.ID); "
     "INSERT INTO KelpoPositionLog (ID) SELECT NEW.ID WHERE NOT EXISTS "
     "(SELECT 1 FROM KelpoPositionLog WHERE ID = NEW.ID); END"},
    {"trigger", "KelpoLogCopyDelete",
     "CREATE TRIGGER KelpoLogCopyDelete AFTER DELETE ON KelpoPositions BEGIN "
     "INSERT INTO KelpoPositionLog (ID) SELECT OLD.ID WHERE NOT EXISTS "
     "(SELECT 1 FROM KelpoPositionLog WHERE ID = OLD.ID); END"},
};

// The schema text of each stored object of the copy, by name; absent ones are missing.
QMap<QString, QString> storedObjects(Database &db)
{
    QMap<QString, QString> out;
    Statement st = db.prepare(QStringLiteral(
        "SELECT type, name, sql FROM main.sqlite_schema WHERE name IN ('KelpoPositions', 'KelpoPositionValues', "
        "'KelpoPositionLog', 'KelpoPositionLogID', 'KelpoLogInsert', 'KelpoLogUpdate', 'KelpoLogDelete', "
        "'KelpoLogCopyInsert', 'KelpoLogCopyUpdate', 'KelpoLogCopyDelete')"));
    while (st.step())
        out.insert(st.value(1).toString(), st.value(0).toString() + QLatin1Char(' ') + st.value(2).toString());
    return out;
}

bool isStored(const QMap<QString, QString> &stored, const StoredObject &o)
{
    return stored.value(QLatin1String(o.name)) == QLatin1String(o.type) + QLatin1Char(' ') + QLatin1String(o.sql);
}

// The copy, its index, the log and the triggers are all there as this program made them.
bool copyIntact(Database &db)
{
    const QMap<QString, QString> stored = storedObjects(db);
    if (!isStored(stored, kCopyTable) || !isStored(stored, kCopyIndex))
        return false;
    return std::all_of(std::begin(kLogObjects), std::end(kLogObjects),
                       [&](const StoredObject &o) { return isStored(stored, o); });
}

// The IDs whose texts differ between Records and the copy: sites that are new,
// changed or gone since the copy last saw them. Both are walked once in ID order
// side by side, which reads a million sites in well under a second.
std::vector<qint64> changedPositions(Database &db)
{
    Statement book = db.prepare(QStringLiteral(
        "SELECT ID, LAT, LON FROM main.Records WHERE LAT IS NOT NULL AND LON IS NOT NULL ORDER BY ID"));
    Statement copy = db.prepare(QStringLiteral("SELECT ID, LAT, LON FROM main.KelpoPositions ORDER BY ID"));
    auto same = [](const QVariant &a, const QVariant &b) { return a.typeId() == b.typeId() && a == b; };
    std::vector<qint64> changed;
    bool inBook = book.step(), inCopy = copy.step();
    while (inBook || inCopy) {
        const qint64 a = inBook ? book.value(0).toLongLong() : std::numeric_limits<qint64>::max();
        const qint64 b = inCopy ? copy.value(0).toLongLong() : std::numeric_limits<qint64>::max();
        if (a < b) {
            changed.push_back(a);
            inBook = book.step();
        } else if (b < a) {
            changed.push_back(b);
            inCopy = copy.step();
        } else {
            if (!same(book.value(1), copy.value(1)) || !same(book.value(2), copy.value(2)))
                changed.push_back(a);
            inBook = book.step();
            inCopy = copy.step();
        }
    }
    return changed;
}

// Runs the steps inside a savepoint: all of them or none.
template <typename F> void atomically(Database &db, const char *name, F &&steps)
{
    db.execute(QStringLiteral("SAVEPOINT %1").arg(QLatin1String(name)));
    try {
        steps();
        db.execute(QStringLiteral("RELEASE %1").arg(QLatin1String(name)));
    } catch (...) {
        db.execute(QStringLiteral("ROLLBACK TO %1").arg(QLatin1String(name)));
        db.execute(QStringLiteral("RELEASE %1").arg(QLatin1String(name)));
        throw;
    }
}

const char *kCopyRows = "INSERT OR REPLACE INTO main.KelpoPositions SELECT ID, LAT, LON, val(LAT), val(LON) FROM main.Records "
                        "WHERE ID IS NOT NULL AND LAT IS NOT NULL AND LON IS NOT NULL";

// Makes the copy right and installs the log and its triggers, in one step: a
// copy the Book already holds (made by an earlier version, or left without its
// triggers) is compared with the texts; a missing or altered one is made anew.
void rebuildCopy(Database &db)
{
    atomically(db, "KelpoPositionRebuild", [&db] {
        for (const StoredObject &o : kLogObjects)
            if (QLatin1String(o.type) == QLatin1String("trigger"))
                db.execute(QStringLiteral("DROP TRIGGER IF EXISTS main.%1").arg(QLatin1String(o.name)));
        db.execute(QStringLiteral("DROP TABLE IF EXISTS main.KelpoPositionLog"));
        const QMap<QString, QString> stored = storedObjects(db);
        if (isStored(stored, kCopyTable) && db.scalar(QStringLiteral("SELECT 1 FROM main.KelpoPositions LIMIT 1")).isValid()) {
            if (!isStored(stored, kCopyIndex)) {
                db.execute(QStringLiteral("DROP INDEX IF EXISTS main.KelpoPositionValues"));
                db.execute(QString::fromLatin1(kCopyIndex.sql));
            }
            const std::vector<qint64> changed = changedPositions(db);
            Statement drop = db.prepare(QStringLiteral("DELETE FROM main.KelpoPositions WHERE ID = ?"));
            Statement add = db.prepare(QString::fromLatin1(kCopyRows) + QStringLiteral(" AND ID = ?"));
            for (qint64 id : changed) {
                drop.reset();
                drop.bind(1, id).run();
                add.reset();
                add.bind(1, id).run();
            }
        } else {
            // Filled in one pass with its index built afterwards.
            db.execute(QStringLiteral("DROP TABLE IF EXISTS main.KelpoPositions"));
            db.execute(QString::fromLatin1(kCopyTable.sql));
            db.execute(QString::fromLatin1(kCopyRows));
            db.execute(QString::fromLatin1(kCopyIndex.sql));
        }
        for (const StoredObject &o : kLogObjects)
            db.execute(QString::fromLatin1(o.sql));
    });
}

// Writes the sites the log names into the copy again and empties the log.
void foldLog(Database &db)
{
    if (!db.scalar(QStringLiteral("SELECT 1 FROM main.KelpoPositionLog LIMIT 1")).isValid())
        return;
    atomically(db, "KelpoPositionFold", [&db] {
        db.execute(QStringLiteral("DELETE FROM main.KelpoPositions WHERE ID IN (SELECT ID FROM main.KelpoPositionLog)"));
        db.execute(QString::fromLatin1(kCopyRows) + QStringLiteral(" AND ID IN (SELECT ID FROM main.KelpoPositionLog)"));
        db.execute(QStringLiteral("DELETE FROM main.KelpoPositionLog"));
    });
}

qint64 schemaVersion(Database &db) { return db.scalar(QStringLiteral("PRAGMA main.schema_version")).toLongLong(); }

// Whether the copy can answer, checked again whenever the Book's schema
// changed (another tool may have dropped or altered the copy meanwhile). A
// connection that may write makes the copy when it is missing or was altered
// and folds the log in; one that may not answers from the texts themselves.
bool positionCopyReady(Database &db, bool mayWrite, bool recheck = false)
{
    db.execute(QStringLiteral("CREATE TEMP TABLE IF NOT EXISTS KelpoPositionState (schema INTEGER, intact INTEGER)"));
    auto remember = [&db](bool intact) {
        db.execute(QStringLiteral("DELETE FROM temp.KelpoPositionState"));
        db.execute(QStringLiteral("INSERT INTO temp.KelpoPositionState VALUES (?, ?)"), {schemaVersion(db), intact ? 1 : 0});
    };
    std::optional<bool> known;
    if (!recheck) {
        Statement st = db.prepare(QStringLiteral("SELECT schema, intact FROM temp.KelpoPositionState"));
        if (st.step() && st.value(0).toLongLong() == schemaVersion(db))
            known = st.value(1).toBool();
    }
    bool intact = known.value_or(false);
    if (!known) {
        intact = copyIntact(db);
        remember(intact);
    }
    if (!intact && mayWrite) {
        rebuildCopy(db);
        intact = true;
        remember(true);
    }
    if (intact && mayWrite)
        foldLog(db);
    return intact;
}

// The sites whose val(LAT) and val(LON) lie in the box, bounds inclusive and in
// either order: read from the indexed copy, with the sites its log names read
// from their texts; or, without a copy, from the texts of every site.
struct ValueBox {
    double lat1, lat2, lon1, lon2;
};

// Reads only: a copy found missing or altered here is answered from the texts.
BoxQuery boxQuery(Database &db, const ValueBox &b)
{
    const double latLo = std::min(b.lat1, b.lat2), latHi = std::max(b.lat1, b.lat2);
    const double lonLo = std::min(b.lon1, b.lon2), lonHi = std::max(b.lon1, b.lon2);
    const QString fromTexts =
        QStringLiteral("SELECT r.ID AS ID, val(r.LAT) AS LatValue, val(r.LON) AS LonValue FROM main.Records r "
                       "WHERE %1 r.LAT IS NOT NULL AND r.LON IS NOT NULL "
                       "AND val(r.LAT) BETWEEN ?1 AND ?2 AND val(r.LON) BETWEEN ?3 AND ?4");
    BoxQuery q;
    q.params = {latLo, latHi, lonLo, lonHi};
    if (positionCopyReady(db, false)) {
        q.positions = QStringLiteral("SELECT p.ID AS ID, p.LatValue AS LatValue, p.LonValue AS LonValue "
                                     "FROM main.KelpoPositions p "
                                     "WHERE p.LatValue BETWEEN ?1 AND ?2 AND p.LonValue BETWEEN ?3 AND ?4 "
                                     "AND NOT EXISTS (SELECT 1 FROM main.KelpoPositionLog l WHERE l.ID = p.ID) "
                                     "UNION ALL ") +
                      fromTexts.arg(QStringLiteral("r.ID IN (SELECT l.ID FROM main.KelpoPositionLog l) AND"));
    } else {
        q.positions = fromTexts.arg(QString());
    }
    return q;
}

// The copy holds exactly the sites of Records with both texts, so the box is
// counted on the index alone.
RangeSearchResult finishBox(Database &db, const BoxQuery &q)
{
    RangeSearchResult r;
    r.count = CountSitesInBox(db, q);
    r.found = r.count > 0;
    r.selection = Selection::InBox(q);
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

std::vector<Candidate> candidatesOf(Database &db, const BoxQuery &q)
{
    std::vector<Candidate> out;
    for (const BoxSite &site : SitesInBox(db, q))
        out.push_back({site.id, geo::NumberText(geo::WholeMinutePosition(site.lat)),
                       geo::NumberText(geo::WholeMinutePosition(site.lon))});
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
                          QStringLiteral("Error Code=") + geo::SignedNumberText(e.number()),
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
    std::vector<int> numbers;
    for (size_t i = 0; i < 5; ++i)
        if (symbols.flags[i])
            numbers.push_back(symbols.numbers[i]);
    return Selection::Symbols(numbers);
}

// ---- Page 1 ----

RegionListFill FillRegionList(Database &db, const SymbolInclusion &symbols)
{
    RegionListFill fill;
    const Selection sym = symbols.included ? SymbolCriteria(symbols) : Selection();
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

ListChoice ChooseListItem(Database &db, int k, const TocSelection &items, TocSelection &sel)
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
    choice.caption = kBaseCaption + (k < 3 ? QStringLiteral("- Sites=") : QStringLiteral("Sites=")) + QString::number(choice.count);
    return choice;
}

ListSearchResult RunListSearch(Database &db, const TocSelection &sel, const SymbolInclusion &symbols, ListMatch match)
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
        r.message = {QStringLiteral("Nothing Selected!"), QStringLiteral("No Action Taken"), Prompt::Icon::Information, false};
        return r;
    }
    const Selection sym = symbols.included ? SymbolCriteria(symbols) : Selection();
    r.selection = groupings.narrowedBy(sym);
    r.region = sel[0];
    r.count = CountSites(db, r.selection);
    if (r.count > 0) {
        r.outcome = ListSearchResult::Outcome::Found;
        return r;
    }
    r.outcome = ListSearchResult::Outcome::NoMatch;
    r.asksToClearSymbols = !sym.isEverySite();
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

qint64 NameItemId(const QString &itemText)
{
    const int tab = itemText.indexOf(QLatin1Char('\t'));
    if (tab < 0)
        return 0;
    return qint64(std::llround(geo::NumericValue(QStringView(itemText).mid(tab + 1))));
}

Selection NameListSelection(const Selection &selection) { return selection.inNameOrder(); }

WordSearchResult RunWordSearch(Database &db, const QString &word, const FieldChecks &checks)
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
    for (const QString &initial : NameInitials(db)) {
        const QString key = AsciiKey(initial);
        if (key.size() == 1 && key[0] >= QLatin1Char('a') && key[0] <= QLatin1Char('z'))
            marks[size_t(key[0].unicode() - 'a')] = true;
    }
    return marks;
}

bool HasLetterSites(Database &db, const QString &letter)
{
    return HasSites(db, Selection::Letter(letter));
}

QStringList FirstLetters(Database &db)
{
    QStringList letters = NameInitials(db);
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
    return finishBox(db, boxQuery(db, {geo::PositionValue(north), geo::PositionValue(south), geo::PositionValue(west),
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
    return finishBox(db, boxQuery(db, {*box.lowLat, *box.highLat, *box.lowLon, *box.highLon}));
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
        candidates = candidatesOf(db, boxQuery(db, {*box.highLat, *box.lowLat, *box.highLon, *box.lowLon}));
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

RangeSearchResult SymbolSearch(Database &db, const SymbolInclusion &symbols)
{
    RangeSearchResult r;
    const Selection sel = SymbolCriteria(symbols);
    if (sel.isEverySite()) {
        r.message = plain(QStringLiteral("No Symbols selected."));
        return r;
    }
    r = finish(db, sel);
    if (!r.found)
        r.message = plain(QStringLiteral("No sites contain these Symbols."));
    return r;
}

// ---- Position index ----

void PreparePositionIndex(Database &db)
{
    positionCopyReady(db, !db.readOnly(), true);
    // The tabs, the page-1 lists and counts narrow by the four groupings in turn,
    // each compared by its text key (SameTextCondition).
    if (!db.readOnly()) {
        db.execute(QStringLiteral("DROP INDEX IF EXISTS KelpoGroupings"));
        db.execute(QStringLiteral("CREATE INDEX IF NOT EXISTS KelpoGroupingKeys ON Records (%1 COLLATE NOCASE, "
                                  "%2 COLLATE NOCASE, %3 COLLATE NOCASE, %4 COLLATE NOCASE, Area, Category, SubCat, "
                                  "SiteType)")
                       .arg(TextKeySql(QStringLiteral("Area")), TextKeySql(QStringLiteral("Category")),
                            TextKeySql(QStringLiteral("SubCat")), TextKeySql(QStringLiteral("SiteType"))));
        // The name list in order (NameListRows).
        db.execute(QStringLiteral("CREATE INDEX IF NOT EXISTS KelpoNames ON Records (Name COLLATE NOCASE)"));
        db.execute(QStringLiteral("CREATE INDEX IF NOT EXISTS KelpoOtherNames ON Records (Name) WHERE %1")
                       .arg(QString::fromLatin1(kOtherNames).replace(QLatin1String("Records."), QString())));
    }
}

void EnsurePositionIndex(Database &db) { positionCopyReady(db, !db.readOnly(), false); }

} // namespace kelpo

#include "notebook/site_editor.h"

#include "book/groupings.h"
#include "book/log.h"
#include "notebook/entry_keys.h"
#include "notebook/symbols.h"
#include "platform/folders.h"
#include "platform/like.h"
#include "platform/number_text.h"

#include <QBuffer>
#include <QFile>
#include <QJsonArray>

#include <cmath>

namespace kelpo {
namespace {

using Icon = Prompt::Icon;
using Buttons = Prompt::Buttons;
using Answer = Prompt::Answer;

struct FieldInfo {
    const char *column;
    const char *label;
    const char *tooltip;
};

constexpr FieldInfo kFields[SiteEditor::kFieldCount] = {
    {"Area", " Region", "Region (Required)"},
    {"Category", " Area", "Area  (Optional)"},
    {"SubCat", " Rating", "Rating (Optional)"},
    {"SiteType", "Type", "Site Type (Fishing is default)."},
    {"Notes", "", "Notes (up to 64k chrs)"},
    {"Name", " Name", "Name (80 chrs)"},
    {"TD1", " TD1", "Loran TD1 (123456.123) "},
    {"TD2", " TD2", "Loran TD2 (123456.123) "},
    {"LAT", " LAT", "Latitude (dd mm ss.sss) "},
    {"LON", " LON", "Longitude (dd mm ss.sss) "},
    {"Depth", " Depth", "Depth"},
    {"DepthType", "", ""},
    {"GRI", " GRI ", "Loran Master/Slaves"},
    {"Distance", " Distance", "Distance (value)"},
    {"Chart", " Chart# ", "Chart (20 chrs)"},
    {"ID", " No. ", "Record number (read only)"},
    {"Description", " Water Body ", "Body of Water (80 chrs)"},
    {"Source", " Source ", "Site source (20 chrs)"},
    {"DistanceType", "", ""},
    {"From", " From", "Source related to Distance"},
    {"L1", "", ""},
    {"L2", "", ""},
};

constexpr FieldInfo kChecks[SiteEditor::kCheckCount] = {
    {"Fresh", "Freshwater", "Freshwater Site"}, {"Center", "Center", "Site Center"},
    {"Verified", "Verified", "Data verified"},  {"Calc", "L/L", "Calculated Lat/Lon"},
    {"TDCalc", "TD", "Calculated TDs"},
};

const QString kFishDive = QStringLiteral("Fish/Dive");

bool isNumberColumn(int field)
{
    return field == SiteEditor::TD1 || field == SiteEditor::TD2 || field == SiteEditor::Depth ||
           field == SiteEditor::Distance;
}

// The text a stored value shows in its box: numbers in their shortest decimal form.
QString displayText(const QVariant &v)
{
    if (v.isNull() || !v.isValid())
        return {};
    switch (v.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        return NumberText(v.toDouble());
    case QMetaType::Bool:
        return v.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    default:
        return v.toString();
    }
}

// The value a box's text is stored as: Null for an empty box; in a number
// column the number when the text is one, else the text as typed.
QVariant storedValue(int field, const QString &text)
{
    if (text.isEmpty() || (isNumberColumn(field) && text.trimmed().isEmpty()))
        return {};
    if (isNumberColumn(field)) {
        bool ok = false;
        const double d = text.trimmed().toDouble(&ok);
        if (ok && std::isfinite(d))
            return d;
    }
    return text;
}

// Why a position or number text cannot be stored (an empty title when it can).
struct FieldRefusal {
    QString text;
    QString title;
};

FieldRefusal fieldRefusal(int field, const QString &text)
{
    if (field == SiteEditor::LAT || field == SiteEditor::LON) {
        const PositionTextCheck check =
            checkPositionText(text, field == SiteEditor::LAT ? geo::Axis::Latitude : geo::Axis::Longitude);
        if (!check.refused)
            return {};
        return {check.lines.join(kLineBreak), check.title};
    }
    if (!isNumberColumn(field))
        return {};
    // TDs are typed with digits and periods only; depths and distances may carry a sign.
    const bool signed_ = field == SiteEditor::Depth || field == SiteEditor::Distance;
    const NumberEntry verdict = CheckNumberEntry(text, signed_);
    if (verdict == NumberEntry::Ok)
        return {};
    const QString name = SiteEditor::label(field).trimmed();
    const QString example = field == SiteEditor::Depth      ? QStringLiteral("45 or 12.5")
                            : field == SiteEditor::Distance ? QStringLiteral("2.5")
                                                            : QStringLiteral("12345.78");
    const QString title = QStringLiteral("Number Input Error");
    if (verdict == NumberEntry::NotANumber)
        return {lines({name + QStringLiteral(" takes a number only, written with"),
                       QStringLiteral("digits and one period, such as ") + example + QLatin1Char('.')}),
                title};
    return {lines({name + QStringLiteral(" holds numbers of at most ") + QString::number(kNumberEntryDigits) +
                       QStringLiteral(" digits."),
                   QStringLiteral("Shorten or round the number.")}),
            title};
}

QByteArray pngBytes(const QImage &image)
{
    if (image.isNull())
        return {};
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// "Delete site 123, Molasses Reef, with its 4 log entries?": the site the
// page shows, by number and name, and what goes with it.
QString deleteQuestion(Database &db, qint64 id, const QString &name)
{
    QString text = QStringLiteral("Delete site ") + QString::number(id);
    if (!name.trimmed().isEmpty())
        text += QStringLiteral(", ") + name.trimmed();
    const qint64 entries = qint64(LogEntryIds(db, id).size());
    if (entries == 1)
        text += QStringLiteral(", with its log entry");
    else if (entries > 1)
        text += QStringLiteral(", with its ") +
                counted(entries, QStringLiteral("log entry"), QStringLiteral("log entries"));
    return text + QLatin1Char('?');
}

QVariant blobValue(const QByteArray &bytes) { return bytes.isEmpty() ? QVariant() : QVariant(bytes); }

} // namespace

QString SiteEditor::column(int field) { return QString::fromLatin1(kFields[field].column); }
QString SiteEditor::label(int field) { return QString::fromLatin1(kFields[field].label); }
QString SiteEditor::tooltip(int field) { return QString::fromLatin1(kFields[field].tooltip); }
QString SiteEditor::checkColumn(int check) { return QString::fromLatin1(kChecks[check].column); }
QString SiteEditor::checkCaption(int check) { return QString::fromLatin1(kChecks[check].label); }
QString SiteEditor::checkTooltip(int check) { return QString::fromLatin1(kChecks[check].tooltip); }

QString SiteEditor::pickerTooltip(int picker)
{
    static const char *const tips[kPickerCount] = {"Select or Add Region", "Select or Add Area", "Select or Add Rating",
                                                   "Select or Add Site Type"};
    return QString::fromLatin1(tips[picker]);
}

QString SiteEditor::unitTooltip(int unit)
{
    return unit == DepthUnit ? QStringLiteral("Depth Unit of Measure") : QStringLiteral("Distance Unit of Measure");
}

SiteEditor::SiteEditor(const BookContext &context, SiteHost &host, QObject *parent)
    : QObject(parent), ctx_(context), host_(host)
{
}

bool SiteEditor::addMode() const { return ctx_.addMode; }

void SiteEditor::setAddMode(bool on) { ctx_.addMode = on; }

// ---------------------------------------------------------------- loading

void SiteEditor::clearPage()
{
    fields_.fill(QString());
    checks_.fill(false);
    syms_.fill(QVariant());
    symbols_.fill(QByteArray());
    symbolChanged_.fill(false);
    sketch_.clear();
    loaded_ = fields_;
    loadedChecks_ = checks_;
    loadedSyms_ = syms_;
    siteId_ = 0;
}

void SiteEditor::loadFields(const SiteFields &row)
{
    clearPage();
    for (int i = 0; i < kFieldCount; ++i)
        fields_[size_t(i)] = displayText(row.value(column(i)));
    for (int i = 0; i < kCheckCount; ++i)
        checks_[size_t(i)] = row.value(checkColumn(i)).toBool();
    syms_[0] = row.value(QStringLiteral("Sym1"));
    syms_[1] = row.value(QStringLiteral("Sym2"));
    symbols_[0] = row.value(QStringLiteral("Symbol1")).toByteArray();
    symbols_[1] = row.value(QStringLiteral("Symbol2")).toByteArray();
    sketch_ = row.value(QStringLiteral("Page")).toByteArray();
    // The unit pickers show the site's units; choosing them this way is no edit.
    units_[DepthUnit] = fields_[DepthType];
    units_[DistanceUnit] = fields_[DistanceType];
    loaded_ = fields_;
    loadedChecks_ = checks_;
    loadedSyms_ = syms_;
    siteId_ = row.value(QStringLiteral("ID")).toLongLong();
}

void SiteEditor::loadCurrent()
{
    if (groupingEdit_)
        setAddMode(false);
    groupingEdit_ = false;
    recordDirty_ = false;

    SiteFields row;
    if (const qint64 id = host_.pages().currentId()) {
        for (;;) {
            try {
                row = ReadSite(ctx_.book, id);
            } catch (const Error &e) {
                if (e.number() == err::NoCurrentRecord || e.number() == err::ObjectNotSet)
                    break;
                const ErrorResponse response = reportError(ctx_, e);
                if (response == ErrorResponse::Retry)
                    continue;
                if (response == ErrorResponse::End)
                    emit endProgram();
            }
            break;
        }
    }
    if (row.isEmpty()) {
        clearPage();
        units_.fill(QString());
    } else {
        loadFields(row);
        loadMissingSymbol();
    }
    emit fieldsChanged();
    emit stateChanged();
}

QImage SiteEditor::symbolImage(int box) const
{
    const QImage stored = pictureFromData(symbols_.at(size_t(box)));
    if (!stored.isNull())
        return stored;
    bool ok = false;
    const int number = syms_.at(size_t(box)).toString().trimmed().toInt(&ok);
    return ok ? loadSymbol(number) : QImage();
}

// A site that names its first symbol by number but holds no picture of it gets
// the program folder's picture of that symbol, stored with the site.
void SiteEditor::loadMissingSymbol()
{
    if (!symbols_[0].isEmpty() || syms_[0].isNull())
        return;
    const QString name = QStringLiteral("symbol") + syms_[0].toString().trimmed() + QStringLiteral(".bmp");
    QFile file(inFolder(programFolder(), name));
    if (!file.open(QIODevice::ReadOnly))
        return;
    const QImage image = QImage::fromData(file.readAll());
    if (image.isNull())
        return;
    symbols_[0] = pngBytes(image);
    Database &db = ctx_.book;
    if (db.readOnly())
        return;
    for (;;) {
        try {
            UpdateSite(db, siteId_, {{QStringLiteral("Symbol1"), symbols_[0]}});
            return;
        } catch (const Error &e) {
            // The stored copy of the picture is made again the next time the
            // site is shown: a Book that cannot be written now is not asked about.
            if (e.number() == err::NoCurrentRecord || e.number() == err::ObjectNotSet ||
                writeFailureOf(e.number()) != WriteFailure::None)
                return;
            switch (reportError(ctx_, e)) {
            case ErrorResponse::Retry:
                continue;
            case ErrorResponse::End:
                emit endProgram();
                return;
            default:
                return;
            }
        }
    }
}

void SiteEditor::reloadLists()
{
    static const GroupingList lists[kPickerCount] = {GroupingList::Regions, GroupingList::Areas, GroupingList::Ratings,
                                                     GroupingList::SiteTypes};
    const auto failed = RunReported(ctx_.prompt, ctx_.book.path(), [&] {
        for (int i = 0; i < kPickerCount; ++i)
            if (i != Area)
                pickerLists_[size_t(i)] = GroupingItems(ctx_.book, lists[i]);
        areaListRegion_ = pickers_[Region].trimmed();
        pickerLists_[Area] = AreasOfRegion(ctx_.book, areaListRegion_);
        unitList_ = GroupingItems(ctx_.book, GroupingList::Units);
    });
    if (failed == ErrorResponse::End)
        emit endProgram();
    emit listsChanged();
}

// ---------------------------------------------------------------- what the page forwards

bool SiteEditor::refuseReadOnly()
{
    if (!bookReadOnly())
        return false;
    ctx_.prompt.beep();
    ctx_.prompt.message(readOnlyTooltip(), QStringLiteral("Read-Only Book"), Icon::Information);
    return true;
}

void SiteEditor::startEdit()
{
    if (pending() || siteId_ == 0 || bookReadOnly())
        return;
    recordDirty_ = true;
    emit stateChanged();
}

void SiteEditor::setText(int field, const QString &text)
{
    if (field < 0 || field >= kFieldCount || fields_[size_t(field)] == text)
        return;
    if (field > SiteType && field != ID)
        startEdit();
    fields_[size_t(field)] = text;
    emit edited();
}

void SiteEditor::setChecked(int check, bool on)
{
    if (checks_[size_t(check)] == on)
        return;
    startEdit();
    checks_[size_t(check)] = on;
    emit edited();
}

void SiteEditor::setCalculated(const QList<QPair<int, QString>> &values, int check)
{
    for (const auto &[field, text] : values)
        setText(field, text);
    setChecked(check, true);
    emit fieldsChanged();
}

void SiteEditor::followRegion(bool force)
{
    const QString region = pickers_[Region].trimmed();
    if (region == areaListRegion_ && !force)
        return;
    try {
        pickerLists_[Area] = AreasOfRegion(ctx_.book, region);
        areaListRegion_ = region;
    } catch (const Error &e) {
        if (reportError(ctx_, e) == ErrorResponse::End)
            emit endProgram();
        return;
    }
    emit areaListChanged();
}

void SiteEditor::setPickerText(int picker, const QString &text)
{
    if (pickers_[size_t(picker)] == text)
        return;
    pickers_[size_t(picker)] = text;
    if (picker == Region)
        followRegion();
    emit edited();
}

void SiteEditor::choosePickerItem(int picker, const QString &text)
{
    pickers_[size_t(picker)] = text;
    if (picker == Region)
        followRegion();
    // A new site takes its groupings from the pickers when it is saved; its
    // hidden fields 0 to 3 stay as they started. (A picker the focus merely
    // passes through reports its item as chosen again: that is no typing.)
    if (!(groupingEdit_ && !recordDirty_))
        fields_[size_t(picker)] = text;
    emit fieldsChanged();
    emit edited();
}

void SiteEditor::pickUnit(int unit, const QString &text)
{
    if (!text.isEmpty())
        startEdit();
    units_[size_t(unit)] = text;
    emit edited();
}

SiteEditor::KeyVerdict SiteEditor::keyPress(int field, int key, const QString &text)
{
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    if (field == Notes)
        return {};
    if (field <= SiteType) {
        if (enter)
            return {KeyVerdict::MoveNext, {}};
        const bool typing = key == Qt::Key_Backspace || (!text.isEmpty() && text.at(0).isPrint());
        if (!typing)
            return {};
        ctx_.prompt.beep();
        if (bookReadOnly())
            return {KeyVerdict::Reject, {}};
        if (ctx_.prompt.message(QStringLiteral("Do you wish to change this record's characteristics?"),
                                QStringLiteral("Change Region, Area, Rating, or Type?"), Icon::Question,
                                Buttons::YesNo) == Answer::Yes)
            startGroupingEdit();
        return {KeyVerdict::Reject, {}};
    }
    if (field == Name && (text.contains(QLatin1Char('#')) || text.contains(QLatin1Char('\'')))) {
        ctx_.prompt.beep();
        return {KeyVerdict::Reject, {}};
    }
    EntryBox box = EntryBox::SitePosition; // takes every key; Enter moves on
    if (field == TD1 || field == TD2)
        box = EntryBox::SiteTD;
    else if (field == L1 || field == L2)
        box = EntryBox::SiteHemisphere;
    const KeyDecision d = filterKey(box, key, text);
    switch (d.action) {
    case KeyAction::Reject:
        ctx_.prompt.beep();
        return {KeyVerdict::Reject, {}};
    case KeyAction::MoveNext:
    case KeyAction::RunSearch:
        return {KeyVerdict::MoveNext, {}};
    case KeyAction::Accept:
        break;
    }
    return {KeyVerdict::Accept, d.text};
}

void SiteEditor::clickGroupingField(int /*field*/)
{
    if (groupingEdit_ || siteId_ == 0 || bookReadOnly())
        return;
    if (pending()) {
        startGroupingEdit();
        return;
    }
    ctx_.prompt.beep();
    if (ctx_.prompt.message(QStringLiteral("Do you wish to change this record's characteristics?"),
                            QStringLiteral("Change Region, Area, Site Type or Type?"), Icon::Question,
                            Buttons::YesNo) == Answer::Yes)
        startGroupingEdit();
}

// Shows why a position or number text cannot be stored; true when refused.
bool SiteEditor::refuseFieldText(int field, const QString &text)
{
    const FieldRefusal r = fieldRefusal(field, text);
    if (r.title.isEmpty())
        return false;
    ctx_.prompt.beep();
    ctx_.prompt.message(r.text, r.title, Icon::Information);
    return true;
}

bool SiteEditor::leaveField(int field, const QString &text)
{
    if (!refuseFieldText(field, text))
        return true;
    refusedField_ = field;
    refusedText_ = text;
    return false;
}

void SiteEditor::enterField(int /*field*/)
{
    refusedField_ = -1;
    refusedText_.clear();
}

// The position and number fields of the page checked before a save: those of a
// new site, or those the user changed. The first refused one takes the focus.
bool SiteEditor::valuesRefused()
{
    const bool newSite = groupingEdit_ && !recordDirty_;
    const int shownField = refusedField_;
    const QString shownText = refusedText_;
    refusedField_ = -1;
    refusedText_.clear();
    for (int f : {TD1, TD2, LAT, LON, Depth, Distance}) {
        const QString &text = fields_[size_t(f)];
        if (!newSite && text == loaded_[size_t(f)])
            continue;
        // A text already refused on leaving its field only takes the focus back.
        const bool refused =
            f == shownField && text == shownText ? !fieldRefusal(f, text).title.isEmpty() : refuseFieldText(f, text);
        if (refused) {
            emit focusRequested(f);
            return true;
        }
    }
    return false;
}

void SiteEditor::dropSymbol(int box, int number, const QImage &picture)
{
    if (box < 0 || box > 1 || (siteId_ == 0 && !groupingEdit_) || refuseReadOnly())
        return;
    startEdit();
    symbols_[size_t(box)] = pngBytes(picture);
    symbolChanged_[size_t(box)] = true;
    syms_[size_t(box)] = number;
    emit fieldsChanged();
    emit edited();
}

// ---------------------------------------------------------------- grouping edit

void SiteEditor::startGroupingEdit()
{
    if (groupingEdit_ || siteId_ == 0 || refuseReadOnly())
        return;
    setAddMode(true);
    groupingEdit_ = true;
    for (int i = 0; i < kPickerCount; ++i)
        pickers_[size_t(i)] = fields_[size_t(i)];
    followRegion();
    if (host_.pages().count() > 1) {
        savedBookmark_ = host_.pages().currentId();
        savedPosition_ = host_.pages().position();
    }
    recordDirty_ = true;
    emit fieldsChanged();
    emit stateChanged();
}

void SiteEditor::leaveGroupingEdit()
{
    if (groupingEdit_ || ctx_.addMode)
        setAddMode(false);
    groupingEdit_ = false;
    recordDirty_ = false;
    emit stateChanged();
}

// ---------------------------------------------------------------- Add

void SiteEditor::addOrSave()
{
    if (pending())
        save();
    else
        add();
}

void SiteEditor::add()
{
    if (pending() || refuseReadOnly())
        return;
    // Carried over from the page now shown: Water Body, Chart, Source, GRI, From, L1, L2.
    static constexpr int carried[] = {WaterBody, Chart, Source, GRI, From, L1, L2};
    std::array<QString, kFieldCount> carry;
    for (int f : carried)
        carry[size_t(f)] = fields_[size_t(f)];

    setAddMode(true);
    groupingEdit_ = true;
    recordDirty_ = false;
    pickers_[0] = fields_[Region].trimmed().isEmpty() ? host_.selectedTabCaption() : fields_[Region];
    for (int i = 1; i < kPickerCount; ++i)
        pickers_[size_t(i)] = fields_[size_t(i)];
    followRegion();

    // The new site's page comes after the tab's sites; the page shown is remembered for Cancel.
    PageCursor &pages = host_.pages();
    savedBookmark_ = pages.currentId();
    savedPosition_ = pages.position();
    pages.startNewPage();

    // The new site starts blank; the unit pickers keep their choice.
    clearPage();
    for (int f : {WaterBody, Chart, Source, GRI, From})
        if (!carry[size_t(f)].isEmpty())
            fields_[size_t(f)] = carry[size_t(f)];
    fields_[L1] = carry[L1].isEmpty() ? QStringLiteral("N") : carry[L1];
    fields_[L2] = carry[L2].isEmpty() ? QStringLiteral("W") : carry[L2];
    keepStartingValues();

    emit fieldsChanged();
    emit stateChanged();
    host_.refreshCaption();
    emit focusRequested(TD1);
}

// ---------------------------------------------------------------- Save

void SiteEditor::showIncomplete()
{
    ctx_.prompt.beep();
    ctx_.prompt.message(
        lines({QStringLiteral("Region is a required field and must"),
               QStringLiteral("be completed before changes can be"), QStringLiteral("saved to the Site file.")}),
        QStringLiteral("Index Field Incomplete"), Icon::Warning);
}

void SiteEditor::copyUnits()
{
    if (!units_[DepthUnit].isEmpty())
        fields_[DepthType] = units_[DepthUnit];
    if (!units_[DistanceUnit].isEmpty())
        fields_[DistanceType] = units_[DistanceUnit];
}

SiteFields SiteEditor::pageValues(bool changedOnly) const
{
    SiteFields v;
    for (int i = 0; i < kFieldCount; ++i) {
        if (i == ID || (changedOnly && fields_[size_t(i)] == loaded_[size_t(i)]))
            continue;
        v.insert(column(i), storedValue(i, fields_[size_t(i)]));
    }
    for (int i = 0; i < kCheckCount; ++i)
        if (!changedOnly || checks_[size_t(i)] != loadedChecks_[size_t(i)])
            v.insert(checkColumn(i), checks_[size_t(i)]);
    for (int b = 0; b < 2; ++b) {
        const QString n = QString::number(b + 1);
        if (!changedOnly || syms_[size_t(b)] != loadedSyms_[size_t(b)])
            v.insert(QStringLiteral("Sym") + n, syms_[size_t(b)]);
        if (!changedOnly || symbolChanged_[size_t(b)])
            v.insert(QStringLiteral("Symbol") + n, blobValue(symbols_[size_t(b)]));
    }
    if (!changedOnly && !sketch_.isEmpty())
        v.insert(QStringLiteral("Page"), sketch_);
    return v;
}

// A site of the view whose TD pair equals the page's, or whose LAT and LON
// texts match the page's (case-insensitively, character for character).
bool SiteEditor::duplicateExists()
{
    const double td1 = NumericValue(fields_[TD1]);
    const double td2 = NumericValue(fields_[TD2]);
    const bool hasTDs = td1 != 0 && td2 != 0;
    const QString lat = fields_[LAT].trimmed();
    const QString lon = fields_[LON].trimmed();
    const bool hasPosition = !lat.isEmpty() && !lon.isEmpty();
    if (!hasTDs && !hasPosition)
        return false;

    SitePlace place;
    if (hasTDs)
        place.tds = {td1, td2};
    if (hasPosition)
        place.position = {lat, lon};
    const PageCursor &pages = host_.pages();
    for (qint64 id : SitesAtPlace(ctx_.book, place))
        if (pages.contains(id))
            return true;
    return false;
}

GroupingsRegistered RegisterGroupings(const BookContext &context, const GroupingTexts &items)
{
    GroupingsRegistered result;
    try {
        const GroupingsAdded a = AddMissingGroupings(context.book, items);
        result.added = a.any;
        result.newRegion = a.region;
    } catch (const Error &e) {
        if (e.number() != err::DuplicateKey)
            throw;
        context.prompt.beep();
        context.prompt.message(lines({QStringLiteral("An error, due to a duplicate Area value,"),
                                      QStringLiteral("occured while saving the record. Each Area "),
                                      QStringLiteral("can only be associated with a specific"),
                                      QStringLiteral("Region (i.e, you may not share an Area"),
                                      QStringLiteral("with multiple Regions).  See 'Grouping"),
                                      QStringLiteral("Rules' in the User Manual or Online Help"),
                                      QStringLiteral("for additional details.")}),
                               QStringLiteral("Save Action Cancelled"), Prompt::Icon::Critical);
        result.refused = true;
        result.refusedArea = items[1];
    }
    return result;
}

SiteEditor::Outcome SiteEditor::storeOnce(GroupingsRegistered &registered)
{
    Database &db = ctx_.book;
    Transaction tx(db);
    if (groupingEdit_) {
        registered = RegisterGroupings(
            ctx_, {pickers_[0].trimmed(), pickers_[1].trimmed(), pickers_[2].trimmed(), pickers_[3].trimmed()});
        if (registered.refused)
            return Outcome::Pending;
        if (pickers_[3].trimmed().isEmpty())
            pickers_[3] = kFishDive;
        for (int i = 0; i < kPickerCount; ++i)
            fields_[size_t(i)] = pickers_[size_t(i)].trimmed();

        if (!recordDirty_) {
            bool rewriteTDs = false;
            if (!host_.allowDuplicates()) {
                rewriteTDs = true;
                if (duplicateExists()) {
                    ctx_.prompt.beep();
                    if (ctx_.prompt.message(lines({QStringLiteral("The site already exists in this Book."),
                                                   QStringLiteral("Save it anyway?")}),
                                            QStringLiteral("Save Duplicate Site?"), Icon::Question,
                                            Buttons::YesNo) != Answer::Yes) {
                        emit fieldsChanged();
                        return Outcome::Pending;
                    }
                    rewriteTDs = false;
                }
            }
            // A TD left blank is no value and stays empty (Null), never 0.
            if (rewriteTDs)
                for (int f : {TD1, TD2})
                    if (!fields_[size_t(f)].trimmed().isEmpty())
                        fields_[size_t(f)] = NumberText(NumericValue(fields_[size_t(f)]));
            copyUnits();
            const qint64 id = InsertSite(db, pageValues(false));
            tx.commit();
            siteId_ = id;
            host_.pages().storeNewPage(id);
            return Outcome::Done;
        }
    } else if (fields_[SiteType].trimmed().isEmpty()) {
        fields_[SiteType] = kFishDive;
    }
    copyUnits();
    UpdateSite(db, siteId_, pageValues(true));
    tx.commit();
    return Outcome::Done;
}

void SiteEditor::finishSaved(const GroupingsRegistered &registered)
{
    if (registered.added) {
        host_.groupingsChanged();
        reloadLists();
    }
    leaveGroupingEdit();
    loadCurrent();
    host_.refreshCaption();
    if (registered.newRegion) {
        // The new Region's tab appears at once, as it does from TOC page 9.
        host_.regionCreated(siteId_);
        ctx_.prompt.beep();
        ctx_.prompt.message(QStringLiteral("A new Region/Tab was created."), QStringLiteral("Update Record Message"),
                            Icon::Information);
    }
}

SiteEditor::Outcome SiteEditor::trySave()
{
    if (groupingEdit_ ? pickers_[0].trimmed().isEmpty() : fields_[Region].trimmed().isEmpty()) {
        showIncomplete();
        return Outcome::Pending;
    }
    if (valuesRefused())
        return Outcome::Pending;
    for (;;) {
        // What a save that does not finish registered is rolled back with it.
        GroupingsRegistered registered;
        try {
            const Outcome o = storeOnce(registered);
            if (o != Outcome::Done)
                return o;
            finishSaved(registered);
            return Outcome::Done;
        } catch (const Error &e) {
            // The transaction has rolled back: nothing of this save is in the Book.
            emit fieldsChanged();
            if (e.number() == 3426) {
                ctx_.prompt.beep();
                ctx_.prompt.message(e.text(), QStringLiteral("Error Code=") + SignedNumberText(e.number()),
                                    Icon::Information);
                cancel();
                return Outcome::Stopped;
            }
            if (e.number() == err::NoCurrentRecord || e.number() == err::ObjectNotSet)
                return Outcome::Pending;
            switch (reportError(ctx_, e)) {
            case ErrorResponse::Retry:
                continue;
            case ErrorResponse::Continue:
                return Outcome::Pending;
            case ErrorResponse::Leave:
                host_.refreshCaption();
                return Outcome::Pending;
            case ErrorResponse::End:
                emit endProgram();
                return Outcome::Stopped;
            }
        }
    }
}

bool SiteEditor::save()
{
    if (!pending())
        return true;
    BusyPointer busy(ctx_.prompt);
    return trySave() == Outcome::Done;
}

// ---------------------------------------------------------------- Cancel

void SiteEditor::discard()
{
    const bool adding = groupingEdit_ && !recordDirty_;
    if (adding) {
        // The new site's page goes; the site shown before it is shown again.
        PageCursor &pages = host_.pages();
        const bool hadSites = pages.count() > 1;
        pages.dropNewPage();
        if (hadSites) {
            pages.moveTo(savedBookmark_);
            loadCurrent();
            host_.refreshCaption();
        } else {
            loadCurrent();
        }
    } else {
        loadCurrent();
    }
}

void SiteEditor::cancel()
{
    // A new site on a tab without sites leaves nothing to show: back to the first tab.
    const bool emptyTab = groupingEdit_ && !recordDirty_ && host_.pages().count() <= 1;
    discard();
    if (emptyTab)
        host_.leaveEmptyTab();
}

// ---------------------------------------------------------------- leaving the page

void SiteEditor::keepStartingValues()
{
    startFields_ = fields_;
    startPickers_ = pickers_;
    startUnits_ = units_;
}

bool SiteEditor::hasChanges() const
{
    if (!pending())
        return false;
    if (checks_ != loadedChecks_ || syms_ != loadedSyms_ || symbolChanged_[0] || symbolChanged_[1])
        return true;
    if (groupingEdit_ && !recordDirty_) // a new site
        return fields_ != startFields_ || pickers_ != startPickers_ || units_ != startUnits_;
    if (fields_ != loaded_)
        return true;
    if ((!units_[DepthUnit].isEmpty() && units_[DepthUnit] != loaded_[DepthType]) ||
        (!units_[DistanceUnit].isEmpty() && units_[DistanceUnit] != loaded_[DistanceType]))
        return true;
    if (groupingEdit_)
        for (int i = 0; i < kPickerCount; ++i)
            if (pickers_[size_t(i)].trimmed() != fields_[size_t(i)].trimmed())
                return true;
    return false;
}

bool SiteEditor::leavePage()
{
    if (!pending())
        return true;
    if (!hasChanges()) {
        // Nothing typed: a blank new site or an edit typed back to what is stored.
        discard();
        return true;
    }
    ctx_.prompt.beep();
    switch (ctx_.prompt.message(QStringLiteral("Save changes before closing?"), QStringLiteral("Save Record?"),
                                Icon::Question, Buttons::YesNoCancel)) {
    case Answer::Yes:
        return save();
    case Answer::No:
        discard();
        return true;
    default:
        return false;
    }
}

// ---------------------------------------------------------------- Delete

void SiteEditor::deleteSite()
{
    if (addMode() && groupingEdit_) {
        cancel();
        return;
    }
    PageCursor &pages = host_.pages();
    const qint64 id = pages.currentId();
    if (id == 0 || refuseReadOnly())
        return;
    QString question;
    if (const auto failed = RunReported(ctx_.prompt, ctx_.book.path(),
                                        [&] { question = deleteQuestion(ctx_.book, id, fields_[Name]); })) {
        if (*failed == ErrorResponse::End)
            emit endProgram();
        return;
    }
    ctx_.prompt.beep();
    if (ctx_.prompt.message(question, QStringLiteral("Delete Record"), Icon::Question, Buttons::YesNoDefaultNo) !=
        Answer::Yes)
        return;

    for (;;) {
        try {
            DeleteSite(ctx_.book, id);
            break;
        } catch (const Error &e) {
            ctx_.wait.close();
            // The site is still in the Book, so the page stays on it whatever the answer.
            switch (reportError(ctx_, e)) {
            case ErrorResponse::Retry:
                continue;
            case ErrorResponse::End:
                emit endProgram();
                return;
            default:
                host_.refreshCaption();
                return;
            }
        }
    }

    const int position = pages.position();
    const int count = pages.count();
    pages.removeCurrent();
    recordDirty_ = false;
    if (count <= 1 || pages.count() == 0) {
        loadCurrent();
        host_.ReturnToToc();
        return;
    }
    // In the middle the site that followed the deleted one is now current;
    // after the first or the last site the first one is.
    if (position <= 1 || position >= count)
        pages.first();
    loadCurrent();
    host_.ShowSitePage();
    host_.refreshCaption();
}

// ---------------------------------------------------------------- recovery copy

namespace {

const QString kKindEdit = QStringLiteral("edit");
const QString kKindGroupings = QStringLiteral("groupings");
const QString kKindNew = QStringLiteral("new");

QJsonArray textArray(const QString *texts, int count)
{
    QJsonArray a;
    for (int i = 0; i < count; ++i)
        a.append(texts[i]);
    return a;
}

} // namespace

QJsonObject SiteEditor::pendingEdit() const
{
    if (!hasChanges())
        return {};
    const bool newSite = groupingEdit_ && !recordDirty_;
    QJsonObject edit;
    edit[QStringLiteral("kind")] = newSite ? kKindNew : groupingEdit_ ? kKindGroupings : kKindEdit;
    edit[QStringLiteral("site")] = double(siteId_);
    QJsonObject fields;
    QJsonArray changed;
    for (int i = 0; i < kFieldCount; ++i) {
        if (i == ID)
            continue;
        fields[column(i)] = fields_[size_t(i)];
        if (fields_[size_t(i)] != loaded_[size_t(i)])
            changed.append(column(i));
    }
    edit[QStringLiteral("fields")] = fields;
    edit[QStringLiteral("changed")] = changed;
    QJsonObject checks;
    QJsonArray changedChecks;
    for (int i = 0; i < kCheckCount; ++i) {
        checks[checkColumn(i)] = checks_[size_t(i)];
        if (checks_[size_t(i)] != loadedChecks_[size_t(i)])
            changedChecks.append(checkColumn(i));
    }
    edit[QStringLiteral("checks")] = checks;
    edit[QStringLiteral("changedChecks")] = changedChecks;
    edit[QStringLiteral("pickers")] = textArray(pickers_.data(), kPickerCount);
    edit[QStringLiteral("units")] = textArray(units_.data(), 2);
    QJsonArray symbols;
    for (int b = 0; b < 2; ++b) {
        QJsonObject box;
        box[QStringLiteral("number")] = QJsonValue::fromVariant(syms_[size_t(b)]);
        box[QStringLiteral("changed")] = symbolChanged_[size_t(b)] || syms_[size_t(b)] != loadedSyms_[size_t(b)];
        if (symbolChanged_[size_t(b)])
            box[QStringLiteral("picture")] = QString::fromLatin1(symbols_[size_t(b)].toBase64());
        symbols.append(box);
    }
    edit[QStringLiteral("symbols")] = symbols;
    return edit;
}

void SiteEditor::restorePending(const QJsonObject &edit)
{
    const QString kind = edit.value(QStringLiteral("kind")).toString();
    const QJsonObject fields = edit.value(QStringLiteral("fields")).toObject();
    const QJsonObject checks = edit.value(QStringLiteral("checks")).toObject();
    const QJsonArray pickers = edit.value(QStringLiteral("pickers")).toArray();
    const QJsonArray units = edit.value(QStringLiteral("units")).toArray();
    if (kind == kKindNew) {
        if (!(groupingEdit_ && !recordDirty_)) {
            if (pending())
                return;
            add();
        }
        for (int i = 0; i < kFieldCount; ++i)
            if (i != ID && fields.contains(column(i)))
                fields_[size_t(i)] = fields.value(column(i)).toString();
        for (int i = 0; i < kCheckCount; ++i)
            checks_[size_t(i)] = checks.value(checkColumn(i)).toBool();
        for (int i = 0; i < kPickerCount; ++i)
            pickers_[size_t(i)] = pickers.at(i).toString();
    } else {
        if (kind == kKindGroupings)
            startGroupingEdit();
        for (const QJsonValue &c : edit.value(QStringLiteral("changed")).toArray())
            for (int i = 0; i < kFieldCount; ++i)
                if (i != ID && column(i) == c.toString())
                    setText(i, fields.value(column(i)).toString());
        for (const QJsonValue &c : edit.value(QStringLiteral("changedChecks")).toArray())
            for (int i = 0; i < kCheckCount; ++i)
                if (checkColumn(i) == c.toString())
                    setChecked(i, checks.value(checkColumn(i)).toBool());
        if (kind == kKindGroupings)
            for (int i = 0; i < kPickerCount; ++i)
                pickers_[size_t(i)] = pickers.at(i).toString();
    }
    for (int u = 0; u < 2; ++u)
        if (const QString unit = units.at(u).toString(); !unit.isEmpty() && unit != units_[size_t(u)])
            pickUnit(u, unit);
    const QJsonArray symbols = edit.value(QStringLiteral("symbols")).toArray();
    for (int b = 0; b < 2 && b < symbols.size(); ++b) {
        const QJsonObject box = symbols.at(b).toObject();
        if (!box.value(QStringLiteral("changed")).toBool())
            continue;
        startEdit();
        syms_[size_t(b)] = box.value(QStringLiteral("number")).toVariant();
        if (box.contains(QStringLiteral("picture"))) {
            symbols_[size_t(b)] = QByteArray::fromBase64(box.value(QStringLiteral("picture")).toString().toLatin1());
            symbolChanged_[size_t(b)] = true;
        }
    }
    emit fieldsChanged();
    emit stateChanged();
    emit edited();
}

} // namespace kelpo

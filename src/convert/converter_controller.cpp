#include "convert/converter_controller.h"

#include "book/selection.h"
#include "convert/asf_settings.h"
#include "convert/position_text.h"
#include "convert/site_calculation.h"
#include "platform/error.h"
#include "platform/error_report.h"
#include "platform/number_text.h"

#include <cmath>

namespace kelpo::convert {

namespace {

bool blank(const QVariant &v) { return v.isNull() || v.toString().trimmed().isEmpty(); }

std::optional<double> number(const QString &text, bool signAllowed)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return 0.0;
    bool ok = false;
    if (const double v = t.toDouble(&ok); ok && (signAllowed || v >= 0))
        return v; // also a TD the Book holds with more decimals than one types
    if (CheckNumberEntry(t, signAllowed) != NumberEntry::Ok)
        return std::nullopt;
    return NumericValue(t);
}

QString asfText(double v) { return v == 0 ? QString() : QString::number(v, 'g', 6); }

// A TD as the Book holds it, when it holds one.
std::optional<double> storedTd(const QVariant &v)
{
    if (blank(v))
        return std::nullopt;
    bool ok = false;
    const double d = v.toString().trimmed().toDouble(&ok);
    return ok ? std::optional(d) : std::nullopt;
}

// The site holds these TDs (to the hundredth the window writes) on this pair.
bool holdsTds(const SiteFix &site, const Tds &tds, const QString &pairText)
{
    const auto t1 = storedTd(site.td1), t2 = storedTd(site.td2);
    const PairRead pair = ReadGri(site.gri.toString());
    return t1 && t2 && std::fabs(*t1 - tds.td1) < 0.005 && std::fabs(*t2 - tds.td2) < 0.005 && pair.pair &&
           GriText(*pair.pair) == pairText;
}

// The site holds this position (to the half metre its texts keep).
bool holdsPosition(const SiteFix &site, const GeoPoint &p)
{
    const auto q = BookPoint(site.lat, site.l1, site.lon, site.l2);
    return q && Distance(*q, p) < 0.5;
}

} // namespace

ConverterController::ConverterController(Prompt &prompt, const ChainTable &table, Database *book, qint64 siteId)
    : prompt_(prompt), table_(table), book_(book)
{
    if (!book_ || siteId <= 0)
        return;
    site_ = ReadSiteFix(*book_, siteId);
    if (!site_)
        return;
    gri = site_->gri.toString().trimmed();
    td1 = site_->td1.toString().trimmed();
    td2 = site_->td2.toString().trimmed();
    if (const auto p = BookPoint(site_->lat, site_->l1, site_->lon, site_->l2)) {
        const PositionTexts t = BookTexts(*p);
        lat = t.lat + QLatin1Char(' ') + t.l1;
        lon = t.lon + QLatin1Char(' ') + t.l2;
    }
    loadAsf();
}

std::optional<Asf> ConverterController::typedAsf()
{
    const auto a1 = number(asf1, true), a2 = number(asf2, true);
    if (!a1 || !a2) {
        result = QStringLiteral("The ASF are microseconds, such as 0.3 or -1.2.");
        return std::nullopt;
    }
    return Asf{*a1, *a2};
}

std::optional<Converter> ConverterController::converter()
{
    const PairRead read = ReadGri(gri);
    if (!read.pair) {
        result = read.message;
        return std::nullopt;
    }
    const auto asf = typedAsf();
    if (!asf)
        return std::nullopt;
    Converter::Made made = Converter::make(table_, *read.pair, *asf);
    if (!made.converter)
        result = made.message;
    else
        pairText_ = GriText(*read.pair);
    return made.converter;
}

bool ConverterController::toPosition()
{
    last_ = Last::None;
    const auto t1 = number(td1, false), t2 = number(td2, false);
    if (!t1 || !t2 || *t1 <= 0 || *t2 <= 0) {
        result = QStringLiteral("TD1 and TD2 must be numbers of microseconds.");
        return false;
    }
    const auto conv = converter();
    if (!conv)
        return false;
    std::vector<GeoPoint> hint;
    if (!near.trimmed().isEmpty()) {
        const PointRead p = ReadPoint(near);
        if (!p.point) {
            result = p.message;
            return false;
        }
        hint.push_back(*p.point);
    } else if (site_ && book_) {
        // No position given: the other sites of the site's Region choose between two solutions.
        for (const SiteFix &f : ReadSiteFixes(*book_, Selection::Region(site_->region)))
            if (f.id != site_->id)
                if (const auto p = BookPoint(f.lat, f.l1, f.lon, f.l2))
                    hint.push_back(*p);
    }
    const PositionResult r = conv->position({*t1, *t2}, hint);
    if (!r.ok()) {
        result = r.message;
        return false;
    }
    position_ = *r.position;
    tds_ = {*t1, *t2};
    const PositionTexts t = BookTexts(position_);
    lat = t.lat + QLatin1Char(' ') + t.l1;
    lon = t.lon + QLatin1Char(' ') + t.l2;
    result = QStringLiteral("%1 on %2.").arg(t.line(), pairText_);
    last_ = Last::Position;
    return true;
}

bool ConverterController::toTds()
{
    last_ = Last::None;
    const CoordinateRead la = ReadCoordinate(lat, true), lo = ReadCoordinate(lon, false);
    if (!la.degrees || !lo.degrees) {
        result = !la.degrees ? la.message : lo.message;
        return false;
    }
    const auto conv = converter();
    if (!conv)
        return false;
    const GeoPoint p{*la.degrees, *lo.degrees};
    if (!conv->inCoverage(p)) {
        result = QStringLiteral("%1 lies outside the coverage of %2.").arg(BookTexts(p).line(), pairText_);
        return false;
    }
    tds_ = conv->tds(p);
    position_ = p;
    td1 = TdText(tds_.td1);
    td2 = TdText(tds_.td2);
    result = QStringLiteral("TD1 %1, TD2 %2 on %3.").arg(td1, td2, pairText_);
    last_ = Last::Tds;
    return true;
}

bool ConverterController::saveToSite()
{
    if (!canSave() || !book_)
        return false;
    try {
        // The site as it is now: another window may have changed it.
        site_ = ReadSiteFix(*book_, site_->id);
        if (!site_) {
            prompt_.message(QStringLiteral("The site is no longer in the Book."), kConverterTitle,
                            Prompt::Icon::Warning);
            return false;
        }
        // Both what the conversion started from (the TDs or the position as
        // typed here) and what it gave are stored, so the site's TDs and
        // position agree: the one given marked as calculated, the one typed
        // as observed. A value the site already holds stays as it is.
        const bool position = last_ == Last::Position;
        const bool tdsChange = !holdsTds(*site_, tds_, pairText_);
        const bool positionChange = !holdsPosition(*site_, position_);
        const bool heldTds = !blank(site_->td1) || !blank(site_->td2);
        const bool heldPosition = !blank(site_->lat) || !blank(site_->lon);
        // An observed value is replaced only when the user says so.
        const bool observedTds = tdsChange && heldTds && !site_->tdCalc;
        const bool observedPosition = positionChange && heldPosition && !site_->calc;
        if (observedTds || observedPosition) {
            // The calculated side is the position when the TDs were converted, else the TDs.
            const bool calculatedReplaced = position ? observedPosition : observedTds;
            const bool typedReplaced = position ? observedTds : observedPosition;
            QString question;
            if (calculatedReplaced && typedReplaced)
                question = QStringLiteral("%1 has an observed pair of TDs and Lat/Lon.").arg(site_->name) + kLineBreak +
                           QStringLiteral("Replace them with the ones here?");
            else
                question =
                    QStringLiteral("%1 has an observed %2.")
                        .arg(site_->name, observedTds ? QStringLiteral("pair of TDs") : QStringLiteral("Lat/Lon")) +
                    kLineBreak +
                    (calculatedReplaced ? QStringLiteral("Replace it with the calculated one?")
                                        : QStringLiteral("Replace it with the one typed here?"));
            if (prompt_.message(question, kConverterTitle, Prompt::Icon::Question, Prompt::Buttons::YesNo) !=
                Prompt::Answer::Yes)
                return false;
        }
        Transaction transaction(*book_);
        if (positionChange) {
            const PositionTexts t = BookTexts(position_);
            WriteSitePosition(*book_, site_->id, t.lat, t.l1, t.lon, t.l2, position);
        }
        // The TDs as the window shows them, to two decimals.
        if (tdsChange)
            WriteSiteTds(*book_, site_->id, TdText(tds_.td1).toDouble(), TdText(tds_.td2).toDouble(), pairText_,
                         !position);
        transaction.commit();
    } catch (const Error &e) {
        // A Book that cannot be written now is said in plain words; Retry stores again.
        if (writeFailureOf(e.number()) != WriteFailure::None)
            return reportError(prompt_, e, book_->path()) == ErrorResponse::Retry && saveToSite();
        prompt_.message(e.text(), kConverterTitle, Prompt::Icon::Critical);
        return false;
    }
    changed_ = true;
    result = QStringLiteral("Stored in %1: TD1 %2, TD2 %3 on %4 and %5, the %6 calculated.")
                 .arg(site_->name, TdText(tds_.td1), TdText(tds_.td2), pairText_, BookTexts(position_).line(),
                      last_ == Last::Position ? QStringLiteral("Lat/Lon") : QStringLiteral("TDs"));
    last_ = Last::None;
    return true;
}

void ConverterController::loadAsf()
{
    const PairRead read = ReadGri(gri);
    if (!read.pair)
        return;
    try {
        const Asf a = ReadAsf(*read.pair);
        asf1 = asfText(a.secondary1);
        asf2 = asfText(a.secondary2);
    } catch (const Error &) {
        // An unreadable settings file leaves the boxes as they are.
    }
}

bool ConverterController::saveAsf()
{
    const PairRead read = ReadGri(gri);
    const auto asf = typedAsf();
    if (!read.pair || !asf) {
        prompt_.message(read.pair ? result : read.message, kConverterTitle, Prompt::Icon::Information);
        return false;
    }
    try {
        SaveAsf(*read.pair, *asf);
    } catch (const Error &e) {
        prompt_.message(e.text(), kConverterTitle, Prompt::Icon::Critical);
        return false;
    }
    result = QStringLiteral("The ASF of %1 are remembered: every conversion on this pair uses them.")
                 .arg(GriText(*read.pair));
    return true;
}

} // namespace kelpo::convert

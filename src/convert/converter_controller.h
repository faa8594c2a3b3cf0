#pragma once

#include "book/td_sites.h"
#include "convert/loran.h"
#include "platform/database.h"
#include "platform/prompt.h"

#include <QString>

#include <optional>

namespace kelpo::convert {

inline const QString kConverterTitle = QStringLiteral("Loran-C Converter");

// The converter window's flows: TDs to a position and back on the chain and
// pair of a GRI text, with the ASF the user gives for the pair, and, when it
// works on a site of a Book, storing in the site both what a conversion
// started from and what it gave (the given one with Calc or TDCalc set, the
// typed one as observed), asking before it replaces an observed value.
class ConverterController {
  public:
    // Without a Book the window converts what is typed; with one it starts from the site's values.
    ConverterController(Prompt &prompt, const ChainTable &table, Database *book = nullptr, qint64 siteId = 0);

    // What the window shows and the user types. Positions are coordinates
    // with their hemisphere letter ("4415.0833 N"); near is "4400 N,06700 W".
    QString gri, td1, td2, lat, lon, near, asf1, asf2;
    // The last result, or why there is none.
    QString result;

    bool hasSite() const { return site_.has_value(); }
    QString siteName() const { return site_ ? site_->name : QString(); }
    QString region() const { return site_ ? site_->region : QString(); }

    // TDs to a position; false (result says why) when none.
    bool toPosition();
    // A position to TDs.
    bool toTds();
    // Stores the last calculation in the site; false when nothing was stored.
    bool saveToSite();
    bool canSave() const { return site_ && last_ != Last::None; }
    // The site in the Book was changed.
    bool siteChanged() const { return changed_; }
    // The ASF boxes become the remembered factors of the GRI's pair.
    void loadAsf();
    // Remembers the ASF boxes for the pair; false with a message when they are not numbers.
    bool saveAsf();

  private:
    enum class Last { None, Position, Tds };
    std::optional<Converter> converter();
    std::optional<Asf> typedAsf();

    Prompt &prompt_;
    const ChainTable &table_;
    Database *book_;
    std::optional<SiteFix> site_;
    Last last_ = Last::None;
    Tds tds_;
    GeoPoint position_;
    QString pairText_;
    bool changed_ = false;
};

} // namespace kelpo::convert

#pragma once

#include "convert/td_conversion.h"

#include <QDialog>

#include <vector>

namespace kelpo::convert {

// The preview of a tab's conversion: every site that has TDs and no position,
// its TDs, the position they give and its distance from the Region's other
// sites, or why it gives none. Convert (accept) writes the converted ones;
// Cancel writes nothing.
class TabConversionWindow final : public QDialog {
    Q_OBJECT
  public:
    TabConversionWindow(const QString &tab, const std::vector<SiteConversion> &plan, QWidget *parent = nullptr);
};

// The column texts of one row of the preview: site, GRI, TD1, TD2, position, nautical miles from the others, note.
QStringList PreviewRow(const SiteConversion &c);

} // namespace kelpo::convert

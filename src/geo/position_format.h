#pragma once

#include <QString>
#include <QStringView>

namespace kelpo::geo {

// TD display (picture " 000000.00#"): a blank, at least six whole digits with
// leading zeros, two decimals and a third one when it is not zero, rounded to
// three decimals on the number's decimal text (halves away from zero).
// 12345.78 gives " 012345.78", 9876.125 gives " 009876.125", 12345.4567 gives
// " 012345.457". A negative TD keeps its sign after the blank.
QString FormatTD(double td);

// Position column (picture " @@@@@@@@@@"): a blank, then the text right-aligned in
// ten characters; a longer text is shown whole.
QString FormatPositionColumn(QStringView positionText);

} // namespace kelpo::geo

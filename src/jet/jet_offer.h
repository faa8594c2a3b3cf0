#pragma once

#include "platform/context.h"

#include <QString>

namespace kelpo::jet {

// Where the converted Book of an old Jet Book goes: beside it, named
// "<name>-converted.MDB", or "<name>-converted-2.MDB" and so on when taken.
QString ConvertedBookPath(const QString &jetPath);

// A file in the old Jet format was chosen (File > Open, Import Sites): reads
// it, checks it as a Book, asks whether to convert it into a new Book beside it
// (unless `ask` is false) and converts it with the wait window's progress and
// Cancel. Returns the new Book's path; "" when the file cannot be read, is no
// Book, the user declines or cancels, or the conversion fails, each said to the
// user. The old file is never changed.
QString OfferJetConversion(const Context &context, const QString &jetPath, bool ask = true);

} // namespace kelpo::jet

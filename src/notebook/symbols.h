#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

namespace kelpo {

// Symbols are numbered 0 to kSymbolCount; 0 is the empty symbol (no picture).
inline constexpr int kSymbolCount = 19;

// "symbol" + n + ".bmp": the shipped picture of symbol n in the program folder.
QString symbolFileName(int n);

// The picture of symbol n from the program folder; the empty image for 0, for a
// number out of range and for a missing or unreadable file.
QImage loadSymbol(int n);

// The short name of symbol n ("Wreck", "Reef", ...; "No symbol" for 0), used as
// its tooltip in the toolbox; empty for numbers out of range.
QString symbolName(int n);

// The bytes stored in Records.Symbol1/Symbol2 for a picture: PNG; empty bytes
// for the empty image.
QByteArray symbolPictureData(const QImage &image);

// A picture from stored bytes: PNG or BMP (the format is read from the bytes);
// the empty image for empty or unreadable bytes.
QImage pictureFromData(const QByteArray &data);

} // namespace kelpo

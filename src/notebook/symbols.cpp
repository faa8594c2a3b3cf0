#include "notebook/symbols.h"

#include "platform/folders.h"

#include <QBuffer>
#include <QImageReader>
#include <QImageWriter>

#include <array>

namespace kelpo {

namespace {

// Keep in step with the table in tools/mksymbols.cpp, which draws the pictures.
const std::array<const char *, kSymbolCount + 1> kNames = {
    "No symbol",            // 0: the empty symbol, a blank tile
    "Wreck",                // 1
    "Wreck, masts showing", // 2
    "Reef",                 // 3
    "Artificial reef",      // 4
    "Rock",                 // 5
    "Buoy",                 // 6
    "Light",                // 7
    "Anchorage",            // 8
    "Fish haven",           // 9
    "Ledge",                // 10
    "Obstruction",          // 11
    "Spring",               // 12
    "Dive flag",            // 13
    "Fishing spot",         // 14
    "Kelp or weed",         // 15
    "Sunken aircraft",      // 16
    "Pipe or rubble",       // 17
    "Mooring",              // 18
    "Daybeacon",            // 19
};

} // namespace

QString symbolFileName(int n) { return QStringLiteral("symbol") + QString::number(n) + QStringLiteral(".bmp"); }

QImage loadSymbol(int n)
{
    if (n < 1 || n > kSymbolCount)
        return {};
    QImage image(inFolder(programFolder(), symbolFileName(n)));
    return image;
}

QString symbolName(int n)
{
    if (n < 0 || n > kSymbolCount)
        return {};
    return QString::fromLatin1(kNames[static_cast<size_t>(n)]);
}

QByteArray symbolPictureData(const QImage &image)
{
    if (image.isNull())
        return {};
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "PNG");
    if (!writer.write(image))
        return {};
    return bytes;
}

QImage pictureFromData(const QByteArray &data)
{
    if (data.isEmpty())
        return {};
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer); // the format comes from the bytes themselves
    QImage image = reader.read();
    return image;
}

} // namespace kelpo

#include "plot/stamp_layer.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace kelpo::plot {

Stamp MakeStamp(const QRectF &box, double ratio, int dpiX, int dpiY, const std::function<void(QPainter &)> &draw)
{
    // The anchor on a whole pixel, with a pixel to spare all round for the
    // edges' antialiasing.
    const int left = int(std::ceil(-box.left() * ratio)) + 1;
    const int top = int(std::ceil(-box.top() * ratio)) + 1;
    const int width = left + int(std::ceil(box.right() * ratio)) + 2;
    const int height = top + int(std::ceil(box.bottom() * ratio)) + 2;
    if (width <= 0 || height <= 0 || width > 4096 || height > 4096)
        return {};
    QImage picture(width, height, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    picture.setDevicePixelRatio(ratio);
    picture.setDotsPerMeterX(qRound(dpiX / 0.0254));
    picture.setDotsPerMeterY(qRound(dpiY / 0.0254));
    {
        QPainter painter(&picture);
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.setRenderHint(QPainter::TextAntialiasing, true);
        painter.translate(left / ratio, top / ratio);
        draw(painter);
    }
    // Cut to the pixels that hold something: a stamp is laid thousands of times.
    const QImage coverage = picture.convertToFormat(QImage::Format_Alpha8);
    int x0 = width, y0 = height, x1 = -1, y1 = -1;
    for (int y = 0; y < height; ++y) {
        const uchar *line = coverage.constScanLine(y);
        for (int x = 0; x < width; ++x) {
            if (line[x]) {
                x0 = std::min(x0, x);
                x1 = std::max(x1, x);
                y0 = std::min(y0, y);
                y1 = std::max(y1, y);
            }
        }
    }
    if (x1 < 0)
        return {};
    return {coverage.copy(x0, y0, x1 - x0 + 1, y1 - y0 + 1), QPoint(left - x0, top - y0)};
}

StampLayer::StampLayer(QSize pixels, QRgb colour) : image_(pixels, QImage::Format_ARGB32_Premultiplied)
{
    image_.fill(Qt::transparent);
    bits_ = image_.bits();
    stride_ = image_.bytesPerLine();
    for (int a = 0; a < 256; ++a) {
        shades_[a] = qPremultiply(qRgba(qRed(colour), qGreen(colour), qBlue(colour), qAlpha(colour) * a / 255));
        alphas_[a] = qAlpha(shades_[a]);
    }
}

void StampLayer::lay(const Stamp &stamp, QPoint pixel)
{
    if (stamp.isEmpty() || image_.isNull())
        return;
    const QImage &from = stamp.coverage;
    const int x0 = pixel.x() - stamp.anchor.x(), y0 = pixel.y() - stamp.anchor.y();
    // The stamp's columns and rows that fall on the layer.
    const int colFirst = std::max(0, -x0), colEnd = std::min(from.width(), image_.width() - x0);
    const int rowFirst = std::max(0, -y0), rowEnd = std::min(from.height(), image_.height() - y0);
    const uchar *coverage = from.constBits() + qsizetype(rowFirst) * from.bytesPerLine();
    uchar *bits = bits_ + qsizetype(y0 + rowFirst) * stride_;
    for (int row = rowFirst; row < rowEnd; ++row, coverage += from.bytesPerLine(), bits += stride_) {
        auto *to = reinterpret_cast<QRgb *>(bits) + x0;
        for (int col = colFirst; col < colEnd; ++col) {
            const uchar a = coverage[col];
            // The layer holds shades of its one colour only: the stronger one stays.
            if (a && alphas_[a] > qAlpha(to[col]))
                to[col] = shades_[a];
        }
    }
}

} // namespace kelpo::plot

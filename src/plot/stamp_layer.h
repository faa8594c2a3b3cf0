#pragma once

#include <QImage>
#include <QPoint>
#include <QRectF>
#include <QSize>

#include <functional>

class QPainter;

namespace kelpo::plot {

// A small picture in one colour, as coverage, and the pixel in it that is
// laid on the place it marks: a site's cross, a letter of a label at the
// start of its baseline.
struct Stamp {
    QImage coverage; // Format_Alpha8
    QPoint anchor;
    bool isEmpty() const { return coverage.isNull(); }
};

// Draws a stamp once with the painter's own drawing: draw() paints in black
// around the logical point (0, 0), inside box, on a picture of the given
// pixel ratio and resolution (so letters come out as on the target).
Stamp MakeStamp(const QRectF &box, double ratio, int dpiX, int dpiY, const std::function<void(QPainter &)> &draw);

// A layer of pixels in one colour, made by laying stamps: thousands of site
// marks and labels cost a few pixel writes each, where the painter spends
// thousands of instructions setting up each letter. Where stamps overlap,
// the stronger coverage of a pixel is kept, so they never darken or hide
// each other. The finished layer is laid on the chart with one draw.
class StampLayer {
  public:
    StampLayer(QSize pixels, QRgb colour);

    // Lays the stamp with its anchor on the pixel; what falls outside the
    // layer is cut off.
    void lay(const Stamp &stamp, QPoint pixel);

    // The layer, premultiplied; taking it leaves this one empty.
    QImage take() { return std::move(image_); }

  private:
    QImage image_;
    QRgb shades_[256] = {}; // the colour premultiplied at each coverage
    uint alphas_[256] = {}; // and their alphas
    uchar *bits_ = nullptr;
    qsizetype stride_ = 0;
};

} // namespace kelpo::plot

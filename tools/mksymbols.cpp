// Draws the shipped map symbol pictures symbol1.bmp ... symbol19.bmp into the
// folder given as the only argument.
//
//  n  symbol                 drawing
//  1  Wreck                  hull with three ribs inside a dotted danger line
//  2  Wreck, masts showing   sunken hull below the water line, two masts above it
//  3  Reef                   blue-tinted reef outline with rock crosses
//  4  Artificial reef        pyramid of blocks inside a dotted magenta circle
//  5  Rock                   rock-awash cross with four dots in a danger circle
//  6  Buoy                   leaning magenta pillar buoy on its position circle
//  7  Light                  magenta light flare from a black position dot
//  8  Anchorage              magenta anchor
//  9  Fish haven             fish inside a dashed blue circle
// 10  Ledge                  seabed step in section, water above, rock hatched
// 11  Obstruction            "Obstn" in a blue-tinted dotted danger circle
// 12  Spring                 blue spiral with rising bubbles
// 13  Dive flag              red flag with the white diagonal stripe on a pole
// 14  Fishing spot           fish hook on its line
// 15  Kelp or weed           three green fronds with leaves
// 16  Sunken aircraft        aeroplane seen from above
// 17  Pipe or rubble         pipe section above broken blocks
// 18  Mooring                mooring buoy with its ring, chain and sinker
// 19  Daybeacon              green square daybeacon on its pile
//
// The names are also the symbols' tooltips (SymbolName in src/notebook/symbols.cpp).

#include <QColor>
#include <QDir>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include <cmath>
#include <cstdio>
#include <functional>
#include <numbers>
#include <vector>

namespace {

// Every picture is kSize by kSize pixels, and all coordinates in the drawings below assume this
// 48-pixel square, with the origin at the top left and y growing downward.
constexpr int kSize = 48;

// The full colours draw outlines and marks, and the paler tint colours fill areas such as reef
// outlines, rock discs and the artificial reef's blocks.
const QColor kMagenta(176, 0, 140);
const QColor kMagentaTint(242, 198, 230);
const QColor kBlack(0, 0, 0);
const QColor kBlue(0, 90, 180);
const QColor kBlueTint(168, 212, 240);
const QColor kRed(208, 16, 16);
const QColor kGreen(27, 122, 46);
const QColor kGrey(176, 176, 176);

// Round caps and joins keep short strokes and polygon corners rounded; most drawings take their
// pen from here.
QPen pen(const QColor &colour, qreal width) { return QPen(colour, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin); }

// A danger line: round dots along an ellipse.
void dottedEllipse(QPainter &p, const QRectF &r, int dots, const QColor &colour)
{
    // Saving and restoring keeps the no-pen, solid-brush state local, so the caller's pen and
    // brush are unchanged afterwards.
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    const QPointF c = r.center();
    for (int i = 0; i < dots; ++i) {
        // Dots are spaced evenly by angle, 2π/dots apart; for the wreck's 22 dots that is about
        // 16.4 degrees. Each dot's centre lies on the ellipse, at half-width times cos and
        // half-height times sin, and every dot has radius 1.4 whatever the ellipse's size.
        const double a = 2 * std::numbers::pi * i / dots;
        p.drawEllipse(QPointF(c.x() + r.width() / 2 * std::cos(a), c.y() + r.height() / 2 * std::sin(a)), 1.4, 1.4);
    }
    p.restore();
}

// The cross has two arms 2*arm long, centred on c. The pen it sets stays in force for the caller.
void plus(QPainter &p, QPointF c, qreal arm, qreal width, const QColor &colour)
{
    p.setPen(pen(colour, width));
    p.drawLine(QPointF(c.x() - arm, c.y()), QPointF(c.x() + arm, c.y()));
    p.drawLine(QPointF(c.x(), c.y() - arm), QPointF(c.x(), c.y() + arm));
}

void wreck(QPainter &p)
{
    // The 40 by 24 danger ellipse is centred on (24,24). The three ribs, 12 high at x 17, 24 and
    // 31, are spaced 7 apart around the same centre.
    dottedEllipse(p, QRectF(4, 12, 40, 24), 22, kBlack);
    p.setPen(pen(kBlack, 3));
    p.drawLine(QPointF(11, 24), QPointF(37, 24));
    for (qreal x : {17.0, 24.0, 31.0})
        p.drawLine(QPointF(x, 18), QPointF(x, 30));
}

void wreckMasts(QPainter &p)
{
    // The hull trapezoid runs from y26 down to y40. Both masts start on its top edge and lean
    // left.
    QPolygonF hull{{6, 26}, {42, 26}, {36, 40}, {12, 40}};
    p.setPen(pen(kBlack, 2));
    p.setBrush(kBlack);
    p.drawPolygon(hull);
    p.setPen(pen(kBlack, 2.5));
    p.drawLine(QPointF(17, 26), QPointF(9, 5));
    p.drawLine(QPointF(30, 26), QPointF(23, 8));
    QPainterPath water;
    water.moveTo(2, 29);
    // Each step of 8 adds one crest, with its control at y26, and one trough, with its control at
    // y32, around y29. Steps start at x 2, 10, ... 42, so the last one ends at x50 and the wave
    // runs off the right edge.
    for (int x = 2; x < 46; x += 8) {
        water.quadTo(x + 2, 26, x + 4, 29);
        water.quadTo(x + 6, 32, x + 8, 29);
    }
    // Without clearing the brush, the open wave path would be filled with the hull's black brush.
    p.setBrush(Qt::NoBrush);
    p.setPen(pen(kBlue, 2.5));
    p.drawPath(water);
}

void reef(QPainter &p)
{
    QPainterPath outline;
    // Four cubic curves run round the reef and end back at the start point (6,24), closing the
    // outline.
    outline.moveTo(6, 24);
    outline.cubicTo(4, 10, 20, 4, 28, 8);
    outline.cubicTo(38, 10, 46, 18, 42, 28);
    outline.cubicTo(40, 40, 26, 44, 18, 40);
    outline.cubicTo(10, 38, 8, 32, 6, 24);
    p.setBrush(kBlueTint);
    p.setPen(QPen(kBlack, 1.8, Qt::DashLine, Qt::RoundCap));
    p.drawPath(outline);
    for (QPointF c : {QPointF(16, 18), QPointF(28, 16), QPointF(34, 27), QPointF(20, 30), QPointF(27, 36)})
        plus(p, c, 3.5, 2, kBlack);
}

void artificialReef(QPainter &p)
{
    dottedEllipse(p, QRectF(4, 4, 40, 40), 26, kMagenta);
    p.setPen(pen(kMagenta, 1.8));
    p.setBrush(kMagentaTint);
    const qreal s = 8;
    // Rows 0 to 2 hold 3, 2 and 1 blocks of side 8 at y 32, 24 and 16. x0 = 24 - blocks*4 centres
    // each row on x24; row 0, for example, spans 12 to 36.
    for (int row = 0; row < 3; ++row) {
        const int blocks = 3 - row;
        const qreal y = 32 - row * s;
        const qreal x0 = 24 - blocks * s / 2;
        for (int i = 0; i < blocks; ++i)
            p.drawRect(QRectF(x0 + i * s, y, s, s));
    }
}

void rock(QPainter &p)
{
    // The tint disc is filled first so the danger dots on its rim and the cross and dots drawn
    // afterwards sit on top of it.
    p.setPen(Qt::NoPen);
    p.setBrush(kBlueTint);
    p.drawEllipse(QRectF(5, 5, 38, 38));
    dottedEllipse(p, QRectF(5, 5, 38, 38), 24, kBlack);
    // An arm of 11 makes the cross span 13 to 35. The four dots lie 6 pixels off its centre, one
    // in each quadrant.
    plus(p, {24, 24}, 11, 3, kBlack);
    p.setPen(Qt::NoPen);
    p.setBrush(kBlack);
    for (QPointF d : {QPointF(18, 18), QPointF(30, 18), QPointF(18, 30), QPointF(30, 30)})
        p.drawEllipse(d, 2.2, 2.2);
}

void buoy(QPainter &p)
{
    p.setPen(pen(kBlack, 2));
    p.drawLine(QPointF(6, 41), QPointF(34, 41));
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(18, 41), 3, 3);
    // The body is drawn in a frame moved to (20,37) and turned 28 degrees, which leans it
    // clockwise because y grows downward. It rises from y0 to a point at -30, and restore drops
    // the transform.
    p.save();
    p.translate(20, 37);
    p.rotate(28);
    QPolygonF body{{-6, 0}, {6, 0}, {6, -20}, {0, -30}, {-6, -20}};
    p.setBrush(kMagenta);
    p.setPen(pen(kBlack, 1.8));
    p.drawPolygon(body);
    p.restore();
}

void light(QPainter &p)
{
    p.save();
    // The lens-shaped flare lies along +x in a frame whose origin is the position dot. Rotating by
    // -50 degrees points it up and to the right.
    p.translate(13, 37);
    p.rotate(-50);
    QPainterPath flare;
    flare.moveTo(4, 0);
    flare.cubicTo(12, -11, 32, -10, 32, 0);
    flare.cubicTo(32, 10, 12, 11, 4, 0);
    p.setPen(pen(kMagenta, 1.5));
    p.setBrush(kMagenta);
    p.drawPath(flare);
    p.restore();
    // The dot is drawn after restore, in plain coordinates at the same point. The flare starts at
    // x4, so the dot's radius of 4 covers the flare's base.
    p.setPen(Qt::NoPen);
    p.setBrush(kBlack);
    p.drawEllipse(QPointF(13, 37), 4, 4);
}

void anchorage(QPainter &p)
{
    p.setBrush(Qt::NoBrush);
    p.setPen(pen(kMagenta, 3));
    // The ring sits at the top, the shank runs from y12 to y41 and the stock crosses at y17. The
    // curved arms end at (8,29) and (40,29), where the filled triangle flukes are drawn.
    p.drawEllipse(QPointF(24, 8), 3.5, 3.5);
    p.drawLine(QPointF(24, 12), QPointF(24, 41));
    p.drawLine(QPointF(15, 17), QPointF(33, 17));
    QPainterPath arms;
    arms.moveTo(8, 29);
    arms.quadTo(10, 41, 24, 41);
    arms.quadTo(38, 41, 40, 29);
    p.drawPath(arms);
    p.setBrush(kMagenta);
    p.setPen(pen(kMagenta, 1.5));
    p.drawPolygon(QPolygonF{{4, 31}, {8, 24}, {12, 32}});
    p.drawPolygon(QPolygonF{{44, 31}, {40, 24}, {36, 32}});
}

void fishHaven(QPainter &p)
{
    p.setBrush(Qt::NoBrush);
    // A flat cap keeps the dashes square-ended. The fish's body and tail triangle overlap at x30,
    // and the white eye is drawn last so it shows.
    p.setPen(QPen(kBlue, 2, Qt::DashLine, Qt::FlatCap));
    p.drawEllipse(QRectF(4, 4, 40, 40));
    p.setPen(pen(kBlack, 1.5));
    p.setBrush(kBlack);
    p.drawEllipse(QRectF(10, 17, 22, 14));
    p.drawPolygon(QPolygonF{{30, 24}, {39, 16}, {39, 32}});
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(15.5, 22.5), 1.8, 1.8);
}

void ledge(QPainter &p)
{
    // The seabed's top is at y20 as far as x20, then steps down a rocky face to y36 at x26. The
    // remaining points close the shape along the picture's bottom.
    QPolygonF seabed{{0, 20}, {20, 20}, {24, 22}, {22, 30}, {26, 36}, {48, 36}, {48, 48}, {0, 48}};
    p.setPen(Qt::NoPen);
    p.setBrush(kBlueTint);
    p.drawRect(QRectF(0, 6, 48, 42));
    // White is filled first so the gaps in the hatch pattern show white, not the water tint
    // behind.
    p.setBrush(Qt::white);
    p.drawPolygon(seabed);
    p.setBrush(QBrush(kBlack, Qt::BDiagPattern));
    p.drawPolygon(seabed);
    p.setBrush(Qt::NoBrush);
    p.setPen(pen(kBlack, 3));
    // The first six points trace only the seabed's profile, so the picture edges get no outline.
    p.drawPolyline(seabed.mid(0, 6));
    p.setPen(pen(kBlue, 2));
    p.drawLine(QPointF(0, 6), QPointF(48, 6));
}

void obstruction(QPainter &p)
{
    p.setPen(Qt::NoPen);
    p.setBrush(kBlueTint);
    p.drawEllipse(QRectF(3, 3, 42, 42));
    dottedEllipse(p, QRectF(3, 3, 42, 42), 26, kBlack);
    QFont font(QStringLiteral("DejaVu Sans"));
    // A pixel size rather than a point size keeps the glyph height independent of the image's
    // resolution.
    font.setPixelSize(11);
    font.setBold(true);
    p.setFont(font);
    p.setPen(kBlack);
    p.drawText(QRectF(0, 0, kSize, kSize), Qt::AlignCenter, QStringLiteral("Obstn"));
}

void spring(QPainter &p)
{
    QPainterPath spiral;
    const QPointF c(21, 29);
    // The 201 points sweep from 0 to 3.6π radians (1.8 turns). The radius 1 + 1.45a grows from 1
    // to about 17.4, and y is squashed by 0.85. The first point starts the path and each later one
    // extends it.
    for (int i = 0; i <= 200; ++i) {
        const double a = i * 3.6 * std::numbers::pi / 200;
        const double r = 1 + 1.45 * a;
        const QPointF pt(c.x() + r * std::cos(a), c.y() + r * std::sin(a) * 0.85);
        if (i == 0)
            spiral.moveTo(pt);
        else
            spiral.lineTo(pt);
    }
    p.setBrush(Qt::NoBrush);
    p.setPen(pen(kBlue, 2.5));
    p.drawPath(spiral);
    p.setPen(pen(kBlue, 1.8));
    // The three bubbles shrink as they rise up and to the right.
    p.drawEllipse(QPointF(34, 13), 3, 3);
    p.drawEllipse(QPointF(40, 6), 2.2, 2.2);
    p.drawEllipse(QPointF(28, 5), 1.8, 1.8);
}

void diveFlag(QPainter &p)
{
    p.setPen(pen(kBlack, 3));
    p.drawLine(QPointF(7, 4), QPointF(7, 45));
    const QRectF flag(9, 6, 35, 26);
    p.setPen(pen(kBlack, 1.5));
    p.setBrush(kRed);
    p.drawRect(flag);
    p.save();
    // The inset of 0.75 is half the border's 1.5 pen, so the stripe stays inside the outline.
    // restore then removes the clip.
    p.setClipRect(flag.adjusted(0.75, 0.75, -0.75, -0.75));
    p.setPen(QPen(Qt::white, 6, Qt::SolidLine, Qt::FlatCap));
    p.drawLine(flag.topLeft(), flag.bottomRight());
    p.restore();
}

void fishingSpot(QPainter &p)
{
    p.setBrush(Qt::NoBrush);
    p.setPen(pen(kBlue, 1.5));
    // The line comes down to the eye ring, which spans y6 to y12. The shank runs from y12 to y32,
    // bends round to (13,32) and rises to y25, where the barb triangle caps the point.
    p.drawLine(QPointF(29, 0), QPointF(29, 6));
    p.setPen(pen(kBlack, 3));
    p.drawEllipse(QPointF(29, 9), 3, 3);
    QPainterPath hook;
    hook.moveTo(29, 12);
    hook.lineTo(29, 32);
    hook.cubicTo(29, 45, 13, 45, 13, 32);
    hook.lineTo(13, 25);
    p.drawPath(hook);
    p.setBrush(kBlack);
    p.setPen(pen(kBlack, 1.5));
    p.drawPolygon(QPolygonF{{13, 22}, {19, 31}, {13, 30}});
}

void kelp(QPainter &p)
{
    p.setBrush(Qt::NoBrush);
    for (qreal x0 : {12.0, 24.0, 36.0}) {
        QPainterPath frond;
        frond.moveTo(x0, 45);
        // Four segments of 10 take each frond from y45 to y5. Their controls alternate between +5
        // and -5, which makes the stem wave.
        for (int k = 0; k < 4; ++k) {
            const qreal y = 45 - k * 10;
            frond.quadTo(x0 + (k % 2 ? -5 : 5), y - 5, x0, y - 10);
        }
        p.setPen(pen(kGreen, 2.5));
        p.drawPath(frond);
        p.setPen(Qt::NoPen);
        p.setBrush(kGreen);
        // The leaves at y 38, 28 and 18 alternate sides, 4 pixels off the stem, and tilt by ∓35
        // degrees.
        for (int k = 0; k < 3; ++k) {
            const qreal y = 38 - k * 10;
            const qreal side = k % 2 ? -1 : 1;
            p.save();
            p.translate(x0 + side * 4, y);
            p.rotate(side * -35);
            p.drawEllipse(QPointF(0, 0), 4, 1.8);
            p.restore();
        }
        // Clearing the brush is needed because the next frond's path would otherwise be filled
        // with the leaf green.
        p.setBrush(Qt::NoBrush);
    }
    p.setPen(pen(kBlack, 2));
    p.drawLine(QPointF(4, 46), QPointF(44, 46));
}

void aircraft(QPainter &p)
{
    p.setPen(pen(kBlack, 1));
    p.setBrush(kBlack);
    // The fuselage spans x21 to x27. The wings and tailplane are symmetric about x24.
    p.drawRoundedRect(QRectF(21, 4, 6, 40), 3, 3);
    p.drawPolygon(QPolygonF{{22, 18}, {3, 26}, {3, 30}, {22, 26}, {26, 26}, {45, 30}, {45, 26}, {26, 18}});
    p.drawPolygon(QPolygonF{{22, 36}, {13, 41}, {13, 44}, {22, 42}, {26, 42}, {35, 44}, {35, 41}, {26, 36}});
}

void pipeRubble(QPainter &p)
{
    p.setPen(pen(kBlack, 1.8));
    p.setBrush(kGrey);
    p.drawRect(QRectF(4, 8, 34, 12));
    // The end ellipse overlaps the body's right end, and the white bore inside it makes the pipe
    // look hollow. The ground line still uses the 1.8 pen.
    p.drawEllipse(QRectF(34, 8, 8, 12));
    p.setBrush(Qt::white);
    p.drawEllipse(QRectF(36, 11, 4, 6));
    p.setBrush(kBlack);
    p.drawPolygon(QPolygonF{{5, 42}, {8, 31}, {17, 29}, {19, 40}});
    p.drawPolygon(QPolygonF{{21, 42}, {24, 34}, {33, 33}, {30, 42}});
    p.drawPolygon(QPolygonF{{33, 42}, {37, 27}, {44, 31}, {43, 42}});
    p.drawLine(QPointF(3, 43), QPointF(45, 43));
}

void mooring(QPainter &p)
{
    p.setBrush(Qt::NoBrush);
    p.setPen(pen(kBlack, 2.5));
    // The ring's bottom is at y13, just above the buoy's top at y14. The dotted chain is drawn
    // before the buoy and runs from the buoy's bottom at y27 to the sinker at y40.
    p.drawEllipse(QPointF(24, 9), 4, 4);
    p.setPen(QPen(kBlack, 2, Qt::DotLine, Qt::RoundCap));
    p.drawLine(QPointF(24, 27), QPointF(24, 40));
    p.setPen(pen(kBlack, 1.8));
    p.setBrush(kMagenta);
    p.drawEllipse(QRectF(8, 14, 32, 13));
    p.setBrush(kBlack);
    p.drawRect(QRectF(17, 40, 14, 5));
}

void daybeacon(QPainter &p)
{
    // The pile is drawn first so the board, which spans y3 to y23, covers its top. The white frame
    // is inset by 3.
    p.setPen(pen(kBlack, 3));
    p.drawLine(QPointF(24, 22), QPointF(24, 44));
    p.setPen(pen(kBlack, 2));
    p.drawLine(QPointF(14, 45), QPointF(34, 45));
    p.setBrush(kGreen);
    p.setPen(pen(kBlack, 2));
    p.drawRect(QRectF(12, 3, 24, 20));
    p.setPen(pen(Qt::white, 1.5));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(15, 6, 18, 14));
}

// Index n - 1 draws symbol n; keep the order of the table above.
const std::vector<std::function<void(QPainter &)>> kDrawings = {
    wreck,       wreckMasts, reef,     artificialReef, rock, buoy,     light,      anchorage, fishHaven, ledge,
    obstruction, spring,     diveFlag, fishingSpot,    kelp, aircraft, pipeRubble, mooring,   daybeacon,
};

} // namespace

int main(int argc, char **argv)
{
    // The check requires exactly one argument, the output folder.
    if (argc != 2) {
        std::fprintf(stderr, "usage: kelpo-mksymbols <program folder>\n");
        return 2;
    }
    // Text needs a font database, which needs a GUI application (offscreen is enough).
    QGuiApplication app(argc, argv);
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    // mkpath also creates any missing parent folders.
    if (!folder.exists() && !QDir().mkpath(folder.path())) {
        std::fprintf(stderr, "kelpo-mksymbols: cannot make %s\n", argv[1]);
        return 1;
    }
    for (size_t i = 0; i < kDrawings.size(); ++i) {
        // BMP has no transparency: symbols sit on white, like a chart's paper.
        QImage image(kSize, kSize, QImage::Format_RGB32);
        image.fill(Qt::white);
        {
            // The painter lives only inside this block, so its painting ends before the image is
            // saved.
            QPainter p(&image);
            p.setRenderHint(QPainter::Antialiasing);
            kDrawings[i](p);
        }
        // Index i is written as symbol(i+1).bmp, giving symbol1 to symbol19.
        const QString name = folder.filePath(QStringLiteral("symbol%1.bmp").arg(i + 1));
        // The first failed write stops the run. Pictures already written stay in the folder.
        if (!image.save(name, "BMP")) {
            std::fprintf(stderr, "kelpo-mksymbols: cannot write %s\n", qPrintable(name));
            return 1;
        }
    }
    return 0;
}

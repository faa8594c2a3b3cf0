#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>

#include <array>
#include <vector>

namespace kelpo {

// The sketch pad's picture and everything the mouse does to it, without a
// window: the bitmap, the tools, pen, brush and colours, the point list of
// polygons and polylines, the marked area, the zoom mapping from the pad's
// screen to the bitmap and the undo steps. The window forwards presses, moves
// and releases in screen pixels of the picture box and paints what this holds.
class SketchModel {
  public:
    // What the mouse does.
    enum class Mode { Disabled, ZoomIn, Copy, Text, Grab, Object };
    // The tools of the Tools frame, btnTool 0 to 19.
    enum Tool {
        Pointer = 0,
        ZoomTool,
        MarkArea,
        TextTool,
        Grab,
        Erase,
        Fill,
        Pixels,
        Freehand,
        Lines,
        Polygons,
        Polylines,
        Rectangles,
        FilledRectangles,
        RoundedRectangles,
        FilledRoundedRectangles,
        Ellipse,
        FilledEllipse,
        Compass,
        Scale,
        ToolCount
    };
    // Fill brushes: 1 to 5 hatched, 6 solid.
    enum Brush { Vertical = 1, ForwardDiagonal, BackwardDiagonal, Cross, DiagonalCross, Solid };

    // What became of a stored picture when it was loaded.
    enum class Loaded { Picture, Empty, Undecodable };

    static constexpr QSize kNewSize{640, 400};
    static constexpr int kCorner = 25;       // corner ellipses of rounded rectangles
    static constexpr int kCloseDistance = 5; // a polygon closes this near its first point
    static constexpr int kUndoSteps = 30;

    // The twelve colours of the palette, bxColor 0 to 11.
    static const std::array<QColor, 12> &palette();
    // The tooltip of each tool button.
    static QString toolTip(int tool);

    SketchModel();

    // --- The picture ---
    const QImage &image() const { return image_; }
    // Loads the bytes of the site's Page field: a picture Qt can decode (PNG,
    // BMP, JPEG, ...) becomes the picture; nothing, or bytes that cannot be
    // decoded, give a new white sheet. Undo steps are forgotten; modified is cleared.
    Loaded load(const QByteArray &bytes);
    // The picture as PNG bytes, what Save stores.
    QByteArray pngBytes() const;
    // NewLead: a new white sheet of the standard size; sets modified.
    void newSheet();
    // Edit > Clear: the picture filled white; sets modified.
    void clear();
    // Image > Import: the image becomes the picture; sets modified.
    void importImage(const QImage &picture);
    bool modified() const { return modified_; }
    void setModified(bool on) { modified_ = on; }

    // --- Tools, pen, brush and colours ---
    int tool() const { return tool_; }
    Mode mode() const { return mode_; }
    // Choosing a tool ends the marked area and the point list.
    void chooseTool(int tool);
    int penWidth() const { return penWidth_; }
    void setPenWidth(int width);
    // 0 solid, 1 dashed, 2 dotted, 3 dash-dot, 4 dash-dot-dot; only at width 1.
    int penStyle() const { return penStyle_; }
    void setPenStyle(int style);
    int fillBrush() const { return fillBrush_; }
    void setFillBrush(int brush);
    QColor foreground() const { return foreground_; }
    QColor background() const { return background_; }
    void setForeground(const QColor &c) { foreground_ = c; }
    void setBackground(const QColor &c) { background_ = c; }
    // Shapes drawn with a pen of 3 pixels or more are smoothed; thinner
    // lines stay crisp so that Fill finds their colour all along them.
    bool smooth() const { return smooth_; }
    void setSmooth(bool on) { smooth_ = on; }

    // --- The mouse, in screen pixels of the picture box ---
    // Presses of any button but the left are refused by the window before they arrive.
    void press(QPoint screen);
    void move(QPoint screen);
    void release(QPoint screen);
    bool buttonDown() const { return buttonDown_; }
    // Start and end point of the current drag in bitmap pixels.
    QPoint startPoint() const { return start_; }
    QPoint endPoint() const { return end_; }
    // The outline the window draws while a shape is dragged (no picture change).
    bool rubberBand() const;
    const QList<QPoint> &points() const { return points_; }

    // --- Text ---
    // Draws the text into the picture at the start point of the last press, in
    // the font given (the text box's), with a transparent background.
    void drawText(const QString &text, const QFont &font);

    // --- Marked area ---
    bool marked() const { return marked_; }
    QRect markedArea() const { return markedArea_; }
    // Marks an area directly (bitmap pixels); empty areas mark nothing.
    void mark(const QRect &area);
    void unmark() { marked_ = false; }
    // PrepCopy: the marked part of the picture (null when nothing is marked).
    QImage markedImage() const;
    // Cut: the marked part, its place filled with the background colour.
    QImage cutMarked();
    // Pastes a picture with its top-left corner at the marked area's corner
    // (or the last press); the marked area ends.
    void paste(const QImage &picture);
    // Rotate, Flip and Reverse turn the marked part and paste it back at the
    // area's corner; they return what was pasted (it also goes to the clipboard).
    QImage rotateMarked(int degrees);
    QImage flipMarked();
    QImage reverseMarked();

    // --- Zoom ---
    // The size of the picture box on the screen.
    void setViewSize(QSize size) { view_ = size; }
    bool zoomed() const { return !zoom_.isEmpty(); }
    // The part of the bitmap shown (the whole bitmap when not zoomed).
    QRect sourceRect() const;
    // Screen pixels per bitmap pixel.
    double scale() const;
    QPoint toBitmap(QPoint screen) const;
    QPoint toScreen(QPoint bitmap) const;
    // UndoZoom: the whole bitmap at its own size again.
    void undoZoom() { zoom_ = QRect(); }
    // Shows the area enlarged over the picture box (empty areas do nothing).
    void zoomTo(const QRect &area);

    // --- Compass line ---
    // The compass direction of a drag in whole degrees clockwise from straight
    // up (GetCompassAngle): right 90, down 180, left 270, up 0.
    static int compassAngle(QPoint from, QPoint to);
    // The north-up compass picture pasted by the compass tool.
    static QImage compassPicture();

    // --- Undo ---
    bool canUndo() const { return !undo_.empty(); }
    bool canRedo() const { return !redo_.empty(); }
    void undo();
    void redo();
    // Keeps the picture as it is now as an undo step; call before a change.
    void remember();

    // --- The menus ---
    struct MenuState {
        bool copy = false, cut = false, paste = false;
        bool undo = false, redo = false;
        bool rotate = false, flip = false, reverse = false;
        bool zoomIn = true, zoomOut = false;
    };
    MenuState menuState(bool clipboardHasPicture) const;

  private:
    QPen shapePen() const;
    QBrush fillBrushOf(bool filled) const;
    void drawShape(QPoint from, QPoint to);
    void drawDot(QPoint at);
    void floodFill(QPoint at);
    void drawScale(QPoint from, QPoint to);
    void pasteAt(const QImage &picture, QPoint at);
    QImage transformMarked(const QTransform &t);
    QRect dragRect() const;

    QImage image_;
    bool modified_ = false;
    int tool_ = Pointer;
    Mode mode_ = Mode::Disabled;
    int penWidth_ = 2;
    int penStyle_ = 0;
    int fillBrush_ = Solid;
    QColor foreground_ = Qt::black;
    QColor background_ = Qt::white;
    bool smooth_ = true;

    QPoint start_, end_, last_;
    bool buttonDown_ = false;
    bool firstMove_ = false;
    QList<QPoint> points_;

    bool marked_ = false;
    QRect markedArea_;
    QPoint grabFrom_;

    QSize view_;
    QRect zoom_;

    std::vector<QImage> undo_, redo_;
};

} // namespace kelpo

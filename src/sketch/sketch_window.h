#pragma once

#include <QDialog>
#include <QFont>
#include <QHash>

#include <array>

class QAction;
class QLineEdit;
class QScrollArea;
class QToolButton;

namespace kelpo {

class ColourBox;
class Prompt;
class SketchCanvas;
class SketchPad;

// frmSketch, the sketch pad: the picture box, the twenty tools, the palette
// with the foreground and background colours, the pen dialog and colour
// mixer buttons and the menus Close, Edit, Text, Image, Save and Help. It
// forwards the mouse and its commands to the pad and its model and paints
// what they hold; the flows and their messages live in the pad.
class SketchWindow final : public QDialog {
    Q_OBJECT
  public:
    SketchWindow(SketchPad &pad, Prompt &prompt, const QFont &notebookFont, QWidget *parent = nullptr);
    ~SketchWindow() override;

    // Menu items by their internal names (mnu_Edit_Copy, mnu_View_Grid, ...).
    QAction *item(const QString &name) const;
    QToolButton *toolButton(int tool) const { return tools_[size_t(tool)]; }
    // The picture box (Lead1).
    QWidget *canvas() const;
    QLineEdit *textBox() const { return tbxText_; }
    // Shows the window modally in the middle of the screen.
    int execCentred();

  signals:
    // Image > Print: the caller prints the pad's picture.
    void printRequested();

  public:
    // The pen style is the program's, kept from one opening of the pad to the next.
    static int penStyle;

  protected:
    void closeEvent(QCloseEvent *event) override;
    void reject() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

  private:
    friend class SketchCanvas;
    void buildMenus();
    QWidget *buildTools();
    QWidget *buildPalette();
    QAction *addItem(QMenu *menu, const QString &name, const QString &caption);
    void chooseTool(int tool);
    void updateMenus();
    void updateColours();
    void pictureChanged();
    void placeText(QPoint screen);
    void printText();
    void setTextFont(const QFont &font);
    void copyToClipboard(const QImage &picture);
    void zoomChanged();
    void mouseCaption(QPoint screen);

    SketchPad &pad_;
    Prompt &prompt_;
    QFont notebookFont_;
    QFont textFont_;
    SketchCanvas *canvas_ = nullptr;
    QScrollArea *scroll_ = nullptr;
    QLineEdit *tbxText_ = nullptr;
    std::array<QToolButton *, 20> tools_{};
    ColourBox *fore_ = nullptr;
    ColourBox *back_ = nullptr;
    QHash<QString, QAction *> items_;
    bool printingText_ = false;
};

} // namespace kelpo

#pragma once

#include <QLabel>
#include <QWidget>

#include <array>

class QMimeData;

namespace kelpo {

class Prompt;

// The symbol toolbox (frmSymbols): a small tool window above all other windows, never modal,
// with the pictures PicSymbol(0) ... PicSymbol(19). Pressing the mouse on a
// picture drags that symbol (see SymbolBox for the drop side).
class SymbolToolboxWindow : public QWidget {
    Q_OBJECT
  public:
    explicit SymbolToolboxWindow(QWidget *parent = nullptr);

    // The tile of symbol n (0 to 19); 0 is the empty symbol, a blank tile.
    QLabel *picSymbol(int n) const;

    // What a drag of symbol n carries: kSymbolMimeType with the number as text.
    static QMimeData *symbolMimeData(int n);

  private:
    void startDrag(int n);
    std::array<QLabel *, 20> pics_{};
};

// The one shared toolbox of the program. It is made on first use and belongs to
// the first parent given (the main window), so it goes with it.
namespace SymbolToolbox {
SymbolToolboxWindow *instance(QWidget *parent = nullptr);
// Opens the toolbox (the prompt's busy pointer meanwhile) beside the boxes its
// symbols are dropped on (targets, in screen coordinates), or brings it to the
// front where it is when it is open already.
void show(Prompt &prompt, QWidget *parent = nullptr, const QRect &targets = {});
// Hides the toolbox when it is open; does nothing otherwise.
void closeToolbox();
bool isOpen();
// Where a toolbox of the size goes beside the targets: to their right, else to
// their left, below or above, whichever fits on the screen's free area first;
// else inside the targets' top-right corner. Always on that area.
QPoint placeBeside(const QRect &targets, const QSize &size, const QRect &screen);
} // namespace SymbolToolbox

} // namespace kelpo

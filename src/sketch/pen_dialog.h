#pragma once

#include <QDialog>

#include <array>

class QLineEdit;
class QScrollBar;
class QGroupBox;
class QRadioButton;
class QToolButton;

namespace kelpo {

// GetValueFrm, the pen dialog of the sketch pad ("PEN"): the line thickness in
// pixels (1 to 15) in a box and a scroll bar that follow each other, the line
// styles for thickness 1 and the fill brush. OK takes all three; Cancel none.
class PenDialog final : public QDialog {
    Q_OBJECT
  public:
    PenDialog(int width, int style, int brush, QWidget *parent = nullptr);

    int penWidth() const;
    int penStyle() const;
    int fillBrush() const { return brush_; }

  private:
    void setValue(int value);
    void chooseBrush(int brush);

    QLineEdit *box_;
    QScrollBar *bar_;
    QGroupBox *styleFrame_;
    std::array<QRadioButton *, 5> styles_{};
    std::array<QToolButton *, 6> brushes_{};
    int brush_;
};

} // namespace kelpo

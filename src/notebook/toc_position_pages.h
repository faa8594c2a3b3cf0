#pragma once

#include "notebook/toc_page.h"

#include <vector>

namespace kelpo {

// A page of a position search (TOC pages 6, 7 and 8): coordinate boxes
// tbxCoord(n), maybe a range box tbxRange(n), and a Clear button. Its boxes rule
// their own keystrokes; entering or clicking one makes the page's search the
// lightning bolt's; Enter in the page's last box runs it.
class PositionSearchPage : public TocPage {
    Q_OBJECT
  public:
    void readInputs(NotebookController::TocInputs &in) const override;
    // The page's first coordinate box.
    QWidget *focusControl() const override;

  protected:
    PositionSearchPage(NotebookController &controller, int page, QWidget *parent);

    // The page's boxes, made as the page lays them out: tbxCoord(index), tbxRange(index).
    QLineEdit *coordBox(int index, const QString &tip);
    QLineEdit *rangeBox(int index, const QString &tip);
    // "Clear" (btnCancel(page - 1)): empties the page's boxes and the search they made.
    QPushButton *clearButton();

    bool eventFilter(QObject *watched, QEvent *event) override;

  private:
    struct Box {
        QLineEdit *edit;
        int index;
        bool range;
    };
    void clear();
    const Box *boxOf(QObject *o) const;

    NotebookController &nb_;
    int page_;
    int search_;
    std::vector<Box> boxes_;
};

// Page 6, the area search: north, south, west and east bounds tbxCoord(0) to (3).
class TocPage6 final : public PositionSearchPage {
    Q_OBJECT
  public:
    explicit TocPage6(NotebookController &controller, QWidget *parent = nullptr);
};

// Page 7, the heading search: start and end positions tbxCoord(4) to (7) and
// the range to the track tbxRange(0).
class TocPage7 final : public PositionSearchPage {
    Q_OBJECT
  public:
    explicit TocPage7(NotebookController &controller, QWidget *parent = nullptr);
};

// Page 8, the radius search: the centre tbxCoord(8), (9) and the radius tbxRange(1).
class TocPage8 final : public PositionSearchPage {
    Q_OBJECT
  public:
    explicit TocPage8(NotebookController &controller, QWidget *parent = nullptr);
};

} // namespace kelpo

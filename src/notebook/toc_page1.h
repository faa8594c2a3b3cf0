#pragma once

#include "notebook/toc_page.h"

#include <array>

class QListWidget;

namespace kelpo {

// TOC page 1: the quick help and the four linked lists lstContents(0) to (3),
// Region, Area, Rating and Site Type. Choosing an item fills the list after it;
// a double click or Enter in a list runs the list search.
class TocPage1 final : public TocPage {
    Q_OBJECT
  public:
    explicit TocPage1(NotebookController &controller, QWidget *parent = nullptr);

    QWidget *focusControl() const override;

  protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

  private:
    void fillRegionList();
    void chooseList(int k);

    NotebookController &nb_;
    std::array<QListWidget *, 4> lists_{};
    bool listChanged_ = false;
};

} // namespace kelpo

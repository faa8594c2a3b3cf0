#pragma once

#include "notebook/toc_page.h"

#include <array>

class QGroupBox;

namespace kelpo {

class SymbolBox;

// TOC page 5, the symbol search: the Include boxes TOCImgIn(0) to (4) in the
// frame Frame1(0), which take symbols dropped from the symbol toolbox, and
// Clear (btnCancel(4)).
class TocPage5 final : public TocPage {
    Q_OBJECT
  public:
    explicit TocPage5(NotebookController &controller, QWidget *parent = nullptr);

    // The frame of the Include boxes, beside which the symbol toolbox opens.
    QWidget *includeFrame() const;

  signals:
    // An Include box was clicked: open the symbol toolbox.
    void symbolToolboxRequested();

  private:
    NotebookController &nb_;
    QGroupBox *frame_ = nullptr;
    std::array<SymbolBox *, 5> include_{};
};

} // namespace kelpo

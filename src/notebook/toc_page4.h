#pragma once

#include "notebook/toc_page.h"

class QTreeWidget;

namespace kelpo {

// TOC page 4: the letter outline Outline1 (a + marker on each letter with
// sites; its letters turn the tabs alphabetical) and Reset (btnCancel(3)),
// shown while the tabs are letters.
class TocPage4 final : public TocPage {
    Q_OBJECT
  public:
    explicit TocPage4(NotebookController &controller, QWidget *parent = nullptr);

  protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

  private:
    void fillLetterOutline();

    NotebookController &nb_;
    QTreeWidget *outline_ = nullptr;
    bool outlineStale_ = true;
};

} // namespace kelpo

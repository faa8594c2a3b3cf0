#pragma once

#include "notebook/toc_page.h"

class QListView;

namespace kelpo {

class NameListModel;

// TOC page 3: the name list lbxName, a view of the controller's name list that
// reads its sites when it first comes into view, and Reset (btnCancel(2)),
// which lists every site again. A click on a name or Enter shows its site.
class TocPage3 final : public TocPage {
    Q_OBJECT
  public:
    explicit TocPage3(NotebookController &controller, QWidget *parent = nullptr);

    void readInputs(NotebookController::TocInputs &in) const override;

  protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

  private:
    NotebookController &nb_;
    QListView *names_ = nullptr;
    NameListModel *model_ = nullptr;
};

} // namespace kelpo

#pragma once

#include "notebook/toc_page.h"

#include <array>

class QCheckBox;

namespace kelpo {

// TOC page 2, the word search: the word box tbxZSearch, the field boxes
// Check(0) to Check(18) (linked to "All Fields" as the word search needs) and
// Reset (btnCancel(1)). Enter in the word box runs the search.
class TocPage2 final : public TocPage {
    Q_OBJECT
  public:
    explicit TocPage2(NotebookController &controller, QWidget *parent = nullptr);

    void readInputs(NotebookController::TocInputs &in) const override;
    QWidget *focusControl() const override;

  protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

  private:
    FieldChecks checked() const;
    void fieldBoxChanged(int box, bool checked);

    NotebookController &nb_;
    QLineEdit *word_ = nullptr;
    std::array<QCheckBox *, 19> checks_{};
};

} // namespace kelpo

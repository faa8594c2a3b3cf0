#pragma once

#include "details/details_paper.h"
#include "details/structure_details.h"

#include <array>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace kelpo {

// frmSite, "Site Structure Details": the structure facts of the site shown on
// the notebook page, bound to a StructureDetails that holds them and runs the
// flows. Object names are the control names: lblid, txtSite(0) to txtSite(4),
// mskDates(0) to mskDates(2), ckResearch, btnSave, btnCancel, btnClose.
class StructureWindow final : public PaperDialog {
    Q_OBJECT
  public:
    // The window of an opened StructureDetails; the font is the notebook's.
    StructureWindow(StructureDetails &details, const QFont &font, QWidget *parent = nullptr);

    QLineEdit *box(int index) const { return boxes_.at(size_t(index)); }
    QLineEdit *dateBox(int index) const { return dates_.at(size_t(index)); }

  protected:
    bool mayClose() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

  private:
    void refresh();
    void leaveFocusedDate();
    void showRefusedDate();
    void clickSave();
    void clickCancel();

    StructureDetails &details_;
    QLabel *lblid_ = nullptr;
    std::array<QLineEdit *, StructureDetails::kBoxCount> boxes_{};
    std::array<QLineEdit *, StructureDetails::kDateCount> dates_{};
    QCheckBox *ckResearch_ = nullptr;
    QPushButton *btnSave_ = nullptr;
    QPushButton *btnCancel_ = nullptr;
    QPushButton *btnClose_ = nullptr;
};

} // namespace kelpo

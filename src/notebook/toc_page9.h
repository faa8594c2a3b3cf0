#pragma once

#include "notebook/grouping_maintenance.h"
#include "notebook/toc_page.h"

class QComboBox;
class QLabel;
class QPushButton;

namespace kelpo {

// The controls of TOC page 9, bound to GroupingMaintenance: the grouping boxes,
// the unit box, the two mode arrows and the Add, Delete, Modify and Cancel buttons.
class TocPage9 final : public TocPage {
    Q_OBJECT
  public:
    explicit TocPage9(GroupingMaintenance &maintenance, QWidget *parent = nullptr);

    // Rereads the lists of the boxes from the Book.
    void reloadLists();
    // The grouping boxes cboTArea, cboTCategory, cboTSubCat and cboTSiteType for the page-9 search.
    void readInputs(NotebookController::TocInputs &in) const override;
    // The Region box.
    QWidget *focusControl() const override;
    // Presses Add (btnAdd(1)), as the page-9 search does first when a site edit has been started.
    void pressAdd();

  signals:
    // A page-9 control was used: the lightning bolt now runs the page-9 search.
    void entered();

  protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

  private:
    void refresh();
    // Fills the Area box with the Areas of the Region in the Region box when
    // that Region changed since the Area box was last filled.
    void followRegion();
    QComboBox *combo(const char *name, const char *tip);

    GroupingMaintenance &gm_;
    std::array<QComboBox *, 4> boxes_{};
    std::array<QLabel *, 4> labels_{};
    QComboBox *unit_ = nullptr;
    QPushButton *modeGroupings_ = nullptr;
    QPushButton *modeUnits_ = nullptr;
    QPushButton *add_ = nullptr;
    QPushButton *del_ = nullptr;
    QPushButton *modify_ = nullptr;
    QPushButton *cancel_ = nullptr;
    QLabel *instructions_ = nullptr;
    QString areasOf_; // the Region whose Areas the Area box lists
};

} // namespace kelpo

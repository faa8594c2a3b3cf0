#pragma once

#include "waypoints/export_list.h"

#include <QDialog>

#include <functional>
#include <vector>

class QLabel;
class QListWidget;
class QPushButton;

namespace kelpo {

// frmExport, "Export Details": the export list shown for the track and route
// exports. The list's logic is ExportList; the window shows it and forwards
// clicks and keys: Up and Down (also Ctrl+Up and Ctrl+Down) move the selected
// entry, Delete removes it, Enter performs the export, Escape or closing the
// window exits. Perform Export hides the window and runs `perform` with the
// entries' site IDs when at least two remain, then closes it.
class ExportWindow final : public QDialog {
    Q_OBJECT
  public:
    using Perform = std::function<void(const std::vector<qint64> &ids)>;

    ExportWindow(ExportList &list, Perform perform, QWidget *parent = nullptr);

    QListWidget *listBox() const { return lstExport_; }

  public slots:
    // Exit: closes unless the user keeps a changed list.
    void reject() override;

  private:
    void showSelection();
    void clickUp();
    void clickDown();
    void clickRemove();
    void clickGo();

    ExportList &list_;
    Perform perform_;
    QListWidget *lstExport_;
    QLabel *label1_;
    QPushButton *btnGo_;
    QPushButton *btnCancel_;
    QPushButton *btnDelete_;
    QPushButton *btnDown_;
    QPushButton *btnUp_;
    bool syncing_ = false;
};

} // namespace kelpo

#pragma once

#include "details/details_paper.h"
#include "details/source_details.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;

namespace kelpo {

// frmSource, "Source": the entry of the Source table that the site's Source
// names, read-only: lblName, lblPhone and the locked notes box tbxNotes. Edit
// (btnEdit) opens the phone (tbxPhone) and notes for changes; a site whose
// Source names no entry offers Add (btnAdd); btnSave and btnCancel end either.
// btnClose closes the window.
class SourceWindow final : public PaperDialog {
    Q_OBJECT
  public:
    SourceWindow(SourceDetails &details, const QFont &font, QWidget *parent = nullptr);

  protected:
    bool mayClose() override;

  private:
    void refresh();

    SourceDetails &details_;
    QLabel *lblName_ = nullptr;
    QStackedWidget *phoneSlot_ = nullptr;
    QLabel *lblPhone_ = nullptr;
    QLineEdit *tbxPhone_ = nullptr;
    QPlainTextEdit *tbxNotes_ = nullptr;
    QLabel *lblNote_ = nullptr;
    QPushButton *btnEdit_ = nullptr;
    QPushButton *btnAdd_ = nullptr;
    QPushButton *btnSave_ = nullptr;
    QPushButton *btnCancel_ = nullptr;
    QPushButton *btnClose_ = nullptr;
    bool refreshing_ = false;
};

} // namespace kelpo

#pragma once

#include <QDialog>

#include <array>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QToolButton;

namespace kelpo {

class CatchPictureBox;
class LogController;

// frmLog ("Log Book"): the log of one site as a page of a log book, one entry
// at a time. It shows the LogController's values and state and forwards
// typing, picks, spins and clicks to it; Close, Esc and the window's frame all
// go through the controller's pending-change question.
//
// Object names are the control names with their index: lblid(0), lblid(1),
// cboMonth, txtDay, cboYear, txtSTimeh, txtSTimem, txtETimeh, txtETimem,
// txtBTimeh, txtBTimem, txtSite(0..17), cboCatch, cboVis, cboDir, cboSeas,
// cboSky, cboMoon, cboTide, cboBar, SpinButton1(0..11), Lead1, btnSave,
// btnDelete, btnCancel, btnClose, btnFish, btnCalendar and the moves btnFirst, btnPrior,
// btnNext, btnLast.
class LogWindow final : public QDialog {
    Q_OBJECT
  public:
    explicit LogWindow(LogController &log, QWidget *parent = nullptr);

    QLineEdit *field(int index) const { return fields_.at(size_t(index)); }
    QPlainTextEdit *notes() const { return notes_; }

  public slots:
    // Closing asks about a pending entry; the window stays when the answer keeps it.
    void done(int result) override;

  protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

  private:
    void buildForm();
    void showReadOnly();
    QWidget *spinButton(int index, QWidget *box);
    void refreshFields();
    void refreshState();
    void refreshLists();
    void moveFocusOn(QWidget *from);
    // The almanac's Moon and Tide for the entry, grey in their boxes while empty.
    void refreshProposals();

    LogController &log_;
    std::array<QLineEdit *, 18> fields_{};
    std::array<QLineEdit *, 7> boxes_{};
    std::array<QComboBox *, 7> pickers_{};
    QPlainTextEdit *notes_ = nullptr;
    QComboBox *month_ = nullptr;
    QComboBox *year_ = nullptr;
    QComboBox *catch_ = nullptr;
    CatchPictureBox *picture_ = nullptr;
    QLabel *siteId_ = nullptr;
    QLabel *logId_ = nullptr;
    QLabel *where_ = nullptr;
    QPushButton *save_ = nullptr;
    QPushButton *delete_ = nullptr;
    QPushButton *cancel_ = nullptr;
    QPushButton *close_ = nullptr;
    std::array<QToolButton *, 4> moves_{};
    bool refreshing_ = false;
};

} // namespace kelpo

#pragma once

#include <QDialog>

class QLineEdit;
class QWidget;

namespace kelpo {

// The details windows as sheets of the notebook's paper: cream with faint
// blue rules and a red margin line, entry boxes written on the paper with a
// ruled line under the text, as on the site page.
class PaperDialog : public QDialog {
    Q_OBJECT
  public:
    explicit PaperDialog(QWidget *parent = nullptr);

    // Opens the window centred on the screen of its parent (or the primary
    // screen), modally; returns its result.
    int execCentred();

  public slots:
    // Esc: closes as the window's Close button does.
    void reject() override;

  protected:
    // The window's question before it closes; false keeps it open.
    virtual bool mayClose() { return true; }
    // Closes the window once mayClose() lets it; false when it stays open.
    bool tryClose();
    // Closes the window with `result` without asking (after a save).
    void finish(int result);
    void closeEvent(QCloseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    // Entering a box selects its text, leaving it shows its start, and Enter
    // moves on to the next control. The window calls this for each one-line box.
    void watchBox(QLineEdit *box);
    bool eventFilter(QObject *watched, QEvent *event) override;
    // The margin the paper keeps free at its left, for the red line.
    int marginWidth() const;

  private:
    bool closing_ = false;
};

} // namespace kelpo

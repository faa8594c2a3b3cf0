#pragma once

#include <QDialog>

class QFont;
class QLineEdit;
class QWidget;

namespace kelpo {

struct Settings;

// The details windows as sheets of the notebook's paper: cream with faint
// blue rules and a red margin line, entry boxes written on the paper with a
// ruled line under the text, as on the site page.
class PaperDialog : public QDialog {
    Q_OBJECT
  public:
    explicit PaperDialog(QWidget *parent = nullptr);

    // The notebook font of the settings (Options > Set Fonts), for the boxes.
    static QFont notebookFont(const Settings &settings);
    // Opens the window centred on the screen of its parent (or the primary
    // screen), modally; returns its result.
    int execCentred();

  protected:
    void paintEvent(QPaintEvent *event) override;
    // Entering a box selects its text, leaving it shows its start, and Enter
    // moves on to the next control. The window calls this for each one-line box.
    void watchBox(QLineEdit *box);
    bool eventFilter(QObject *watched, QEvent *event) override;
    // The margin the paper keeps free at its left, for the red line.
    int marginWidth() const;
};

} // namespace kelpo

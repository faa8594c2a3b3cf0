#pragma once

#include "platform/help_texts.h"

#include <QDialog>

class QLineEdit;
class QTextBrowser;

namespace kelpo {

// The tooltips of the controls a person can see in `root`, each once, in the
// order the window holds them, with the control's caption where it has one.
HelpTips collectTips(const QWidget *root);

// A small window showing a built-in help page; its links open the other pages
// and its find box looks for a word on the page shown. One is shown at a time:
// asking again shows the new page in it.
class HelpWindow final : public QDialog {
    Q_OBJECT
  public:
    explicit HelpWindow(QWidget *parent = nullptr);

    void showTopic(HelpTopic topic, const HelpTips &tips = {});
    HelpTopic topic() const { return topic_; }
    QTextBrowser *browser() const { return browser_; }
    // Puts the focus in the find box (Help > Search Help).
    void focusFind();

    // The help window now shown, or nullptr.
    static HelpWindow *current();

  private:
    void find();

    QTextBrowser *browser_ = nullptr;
    QLineEdit *find_ = nullptr;
    HelpTopic topic_ = HelpTopic::Contents;
};

// Shows the page of `topic` with the tooltips of `tipsFrom` (none when null).
// The window belongs to `over` (a dialog that runs on its own does not block
// it) and stays until closed.
HelpWindow *showHelp(QWidget *over, HelpTopic topic, const QWidget *tipsFrom = nullptr);

} // namespace kelpo

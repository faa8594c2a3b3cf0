#pragma once

#include "platform/wait.h"

#include <QDialog>

class QCheckBox;
class QLabel;
class QPushButton;

namespace kelpo {

// frmDBHold: the small always-on-top wait window with its headline (Text1), a
// progress line (Text2) and the Cancel button that sets the cancel token, as
// Esc does. One window serves every long operation.
class WaitWindow final : public QDialog, public Wait {
    Q_OBJECT
  public:
    explicit WaitWindow(QWidget *parent = nullptr);

    void showText(const QString &headline) override;
    void setLine(const QString &line) override;
    void setLine2(const QString &line) override;
    void setCancel(bool visible, const QString &caption) override;
    void close() override;
    TutorialAnswer offerTutorial(const QString &line1, const QString &line2) override;

  protected:
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

  private:
    void present();
    void requestCancel();
    // The tutorial offer's answer: none yet while the offer waits for a button.
    enum class TutorialChoice { Waiting, Yes, No, Cancel };
    QLabel *text1_;
    QLabel *text2_;
    QLabel *text3_;
    QCheckBox *dontAsk_;
    QPushButton *cancel_;
    QPushButton *yes_;
    QPushButton *no_;
    TutorialChoice tutorialChoice_ = TutorialChoice::Cancel;
};

} // namespace kelpo

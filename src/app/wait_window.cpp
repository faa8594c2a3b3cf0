#include "app/wait_window.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QEventLoop>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace kelpo {

WaitWindow::WaitWindow(QWidget *parent) : QDialog(parent, Qt::Tool | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("frmDBHold"));
    setWindowTitle(QStringLiteral("Please Wait"));
    setModal(false);
    text1_ = new QLabel(this);
    text1_->setObjectName(QStringLiteral("Text1"));
    text1_->setWordWrap(true);
    text1_->setMinimumWidth(320);
    text2_ = new QLabel(this);
    text2_->setObjectName(QStringLiteral("Text2"));
    text3_ = new QLabel(this);
    text3_->setObjectName(QStringLiteral("Text3"));
    dontAsk_ = new QCheckBox(QStringLiteral("Don't appear in the future."), this);
    dontAsk_->setObjectName(QStringLiteral("chkDontAsk"));
    cancel_ = new QPushButton(QStringLiteral("Cancel"), this);
    cancel_->setObjectName(QStringLiteral("cmdPCancel"));
    yes_ = new QPushButton(QStringLiteral("&Yes"), this);
    no_ = new QPushButton(QStringLiteral("&No"), this);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(yes_);
    buttons->addWidget(no_);
    buttons->addWidget(cancel_);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(text1_);
    layout->addWidget(text2_);
    layout->addWidget(text3_);
    layout->addWidget(dontAsk_);
    layout->addLayout(buttons);

    connect(cancel_, &QPushButton::clicked, this, &WaitWindow::requestCancel);
    connect(yes_, &QPushButton::clicked, this, [this] { tutorialChoice_ = TutorialChoice::Yes; });
    connect(no_, &QPushButton::clicked, this, [this] { tutorialChoice_ = TutorialChoice::No; });
    showText({});
    QDialog::hide();
}

void WaitWindow::present()
{
    if (!isVisible())
        show();
    raise();
}

void WaitWindow::showText(const QString &headline)
{
    text1_->setText(headline);
    text2_->clear();
    text2_->hide();
    text3_->clear();
    text3_->hide();
    dontAsk_->hide();
    yes_->hide();
    no_->hide();
    cancel_->hide();
    present();
    adjustSize();
}

void WaitWindow::setLine(const QString &line)
{
    text2_->setText(line);
    text2_->show();
}

void WaitWindow::setLine2(const QString &line)
{
    text3_->setText(line);
    text3_->show();
}

void WaitWindow::setCancel(bool visible, const QString &caption)
{
    cancel_->setText(caption);
    cancel_->setVisible(visible);
}

void WaitWindow::close() { QDialog::hide(); }

Wait::TutorialAnswer WaitWindow::offerTutorial(const QString &line1, const QString &line2)
{
    showText(line1);
    setLine(line2);
    dontAsk_->setChecked(false);
    dontAsk_->show();
    yes_->show();
    no_->show();
    adjustSize();
    // The user answers with the normal pointer, whatever the flow around the offer shows.
    QApplication::setOverrideCursor(Qt::ArrowCursor);
    tutorialChoice_ = TutorialChoice::Waiting;
    while (tutorialChoice_ == TutorialChoice::Waiting && isVisible())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    QApplication::restoreOverrideCursor();
    // An Esc that answered the offer cancels nothing else.
    cancelToken().reset();
    TutorialAnswer answer;
    answer.review = tutorialChoice_ == TutorialChoice::Yes;
    answer.dontAsk = dontAsk_->isChecked();
    close();
    return answer;
}

// Cancel, Esc and the frame's close stop the operation shown, and answer a
// tutorial offer with No.
void WaitWindow::requestCancel()
{
    cancelToken().request();
    if (tutorialChoice_ == TutorialChoice::Waiting)
        tutorialChoice_ = TutorialChoice::Cancel;
}

void WaitWindow::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        requestCancel();
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void WaitWindow::closeEvent(QCloseEvent *event)
{
    // Closing the window by its frame asks to cancel, like the button.
    requestCancel();
    event->ignore();
}

} // namespace kelpo

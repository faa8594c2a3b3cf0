#include "platform/qt_prompt.h"

#include <QApplication>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>

namespace kelpo {

// The pointer is normal while the user reads a message or fills a dialog, and
// the hourglass again afterwards when it was shown before.
class QtPrompt::NormalPointer {
  public:
    explicit NormalPointer(QtPrompt &prompt) : prompt_(prompt), wasBusy_(prompt.busy_)
    {
        if (wasBusy_)
            prompt_.setBusy(false);
    }
    ~NormalPointer()
    {
        if (wasBusy_)
            prompt_.setBusy(true);
    }

  private:
    QtPrompt &prompt_;
    bool wasBusy_;
};

void QtPrompt::beep() { QApplication::beep(); }

Prompt::Answer QtPrompt::message(const QString &text, const QString &title, Icon icon, Buttons buttons)
{
    QMessageBox box(parent_);
    box.setWindowTitle(title);
    box.setText(QString(text)
                    .replace(QLatin1String("\r\n"), QLatin1String("\n"))
                    .replace(QLatin1Char('\r'), QLatin1Char('\n')));
    switch (icon) {
    case Icon::Critical:
        box.setIcon(QMessageBox::Critical);
        break;
    case Icon::Question:
        box.setIcon(QMessageBox::Question);
        break;
    case Icon::Warning:
        box.setIcon(QMessageBox::Warning);
        break;
    case Icon::Information:
        box.setIcon(QMessageBox::Information);
        break;
    case Icon::None:
        break;
    }
    switch (buttons) {
    case Buttons::Ok:
        box.setStandardButtons(QMessageBox::Ok);
        break;
    case Buttons::OkCancel:
        box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
        break;
    case Buttons::YesNo:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        break;
    case Buttons::YesNoCancel:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        break;
    case Buttons::RetryCancel:
        box.setStandardButtons(QMessageBox::Retry | QMessageBox::Cancel);
        break;
    case Buttons::RestoreDiscard:
        break;
    }
    if (buttons == Buttons::RestoreDiscard) {
        // Neither is the Esc key's: the user chooses one.
        QPushButton *restore = box.addButton(QStringLiteral("&Restore"), QMessageBox::AcceptRole);
        QPushButton *discard = box.addButton(QStringLiteral("&Discard"), QMessageBox::DestructiveRole);
        box.setDefaultButton(restore);
        {
            NormalPointer normal(*this);
            box.exec();
        }
        return box.clickedButton() == restore   ? Answer::Yes
               : box.clickedButton() == discard ? Answer::No
                                                : Answer::Cancel;
    }
    const int r = [&] {
        NormalPointer normal(*this);
        return box.exec();
    }();
    switch (r) {
    case QMessageBox::Ok:
        return Answer::Ok;
    case QMessageBox::Yes:
        return Answer::Yes;
    case QMessageBox::No:
        return Answer::No;
    case QMessageBox::Retry:
        return Answer::Retry;
    default:
        return buttons == Buttons::YesNo ? Answer::No : Answer::Cancel;
    }
}

QString QtPrompt::input(const QString &text, const QString &title, const QString &defaultText)
{
    NormalPointer normal(*this);
    bool ok = false;
    const QString s = QInputDialog::getText(parent_, title, text, QLineEdit::Normal, defaultText, &ok);
    return ok ? s : QString();
}

QString QtPrompt::openFile(const QString &title, const QString &filter, const QString &folder)
{
    NormalPointer normal(*this);
    return QFileDialog::getOpenFileName(parent_, title, folder, QtFileFilter(filter)).trimmed();
}

QString QtPrompt::saveFile(const QString &title, const QString &filter, const QString &folder)
{
    NormalPointer normal(*this);
    return QFileDialog::getSaveFileName(parent_, title, folder, QtFileFilter(filter)).trimmed();
}

void QtPrompt::setBusy(bool busy)
{
    if (busy == busy_)
        return;
    busy_ = busy;
    if (busy)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

QString QtFileFilter(const QString &classicFilter)
{
    const QStringList parts = classicFilter.split(QLatin1Char('|'));
    QStringList out;
    static const QRegularExpression paren(QStringLiteral("\\s*\\([^)]*\\)\\s*$"));
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QString description = parts[i];
        description.remove(paren);
        QStringList patterns;
        for (QString p : parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            p = p.trimmed();
            if (p == QLatin1String("*.*")) {
                patterns << QStringLiteral("*");
                continue;
            }
            patterns << p.toLower();
            if (p.toUpper() != p.toLower())
                patterns << p.toUpper();
        }
        patterns.removeDuplicates();
        out << QStringLiteral("%1 (%2)").arg(description.trimmed(), patterns.join(QLatin1Char(' ')));
    }
    return out.join(QStringLiteral(";;"));
}

} // namespace kelpo

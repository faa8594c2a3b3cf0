/*
 * Shows the converter's prompts as Qt's standard dialogs, each modal over the parent widget given
 * at construction. Filters arrive as "description|pattern|..." and are turned into Qt's ";;" form
 * before a file dialog opens. A cancelled text or file dialog gives an empty string.
 */
#include "convert/dialog_prompt.h"

#include <QApplication>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>

namespace kelpo::convert {

namespace {

// "Books (*.mdb)|*.mdb|All Files (*.*)|*.*" as Qt writes it.
QString qtFilter(const QString &filter)
{
    // Each even-index part is a description that already names its patterns, so only those are
    // kept: "Books (*.mdb)|*.mdb|All Files (*.*)|*.*" gives "Books (*.mdb);;All Files (*.*)". A
    // trailing description with no pattern after it is dropped, and an empty filter gives an empty
    // string.
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList out;
    for (int i = 0; i + 1 < parts.size(); i += 2)
        out << parts[i];
    return out.join(QStringLiteral(";;"));
}

} // namespace

void DialogPrompt::beep() { QApplication::beep(); }

Prompt::Answer DialogPrompt::message(const QString &text, const QString &title, Icon icon, Buttons buttons)
{
    QMessageBox box(parent_);
    box.setWindowTitle(title);
    box.setText(text);
    box.setIcon(icon == Icon::Critical      ? QMessageBox::Critical
                : icon == Icon::Question    ? QMessageBox::Question
                : icon == Icon::Warning     ? QMessageBox::Warning
                : icon == Icon::Information ? QMessageBox::Information
                                            : QMessageBox::NoIcon);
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
    }
    // Closing the box without a button, by Escape or the title bar, lands in default: a Yes/No box
    // counts that as No, and every other box, even an Ok-only one, counts it as Cancel.
    switch (box.exec()) {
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

QString DialogPrompt::input(const QString &text, const QString &title, const QString &defaultText)
{
    bool ok = false;
    const QString typed = QInputDialog::getText(parent_, title, text, QLineEdit::Normal, defaultText, &ok);
    // Cancel gives a null string, not defaultText.
    return ok ? typed : QString();
}

QString DialogPrompt::openFile(const QString &title, const QString &filter, const QString &folder)
{
    return QFileDialog::getOpenFileName(parent_, title, folder, qtFilter(filter)).trimmed();
}

QString DialogPrompt::saveFile(const QString &title, const QString &filter, const QString &folder)
{
    return QFileDialog::getSaveFileName(parent_, title, folder, qtFilter(filter)).trimmed();
}

void DialogPrompt::setBusy(bool busy)
{
    // Qt stacks override cursors, so each setBusy(true) needs exactly one setBusy(false) to bring
    // the normal cursor back.
    if (busy)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

} // namespace kelpo::convert

#include "platform/qt_prompt.h"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QEvent>
#include <QFileDialog>
#include <QGridLayout>
#include <QInputDialog>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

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

namespace {

QMessageBox::StandardButton buttonOf(Prompt::Answer answer)
{
    switch (answer) {
    case Prompt::Answer::Ok:
        return QMessageBox::Ok;
    case Prompt::Answer::Yes:
        return QMessageBox::Yes;
    case Prompt::Answer::No:
        return QMessageBox::No;
    case Prompt::Answer::Retry:
        return QMessageBox::Retry;
    case Prompt::Answer::Cancel:
        break;
    }
    return QMessageBox::Cancel;
}

// Gives a dialog the size of its contents for good as it is shown, once it
// has laid itself out (an input dialog makes its layout only then).
class FixedSizeOnShow final : public QObject {
  protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show)
            if (auto *w = qobject_cast<QWidget *>(watched); w && w->layout()) {
                w->layout()->setSizeConstraint(QLayout::SetFixedSize);
                w->layout()->activate();
            }
        return false;
    }
};

} // namespace

Prompt::Answer QtPrompt::message(const QString &text, const QString &title, Icon icon, Buttons buttons)
{
    return show(text, title, icon, buttons, std::nullopt);
}

Prompt::Answer QtPrompt::question(const QString &text, const QString &title, Icon icon, Buttons buttons,
                                  Answer defaultAnswer)
{
    return show(text, title, icon, buttons, defaultAnswer);
}

Prompt::Answer QtPrompt::show(const QString &text, const QString &title, Icon icon, Buttons buttons,
                              std::optional<Answer> defaultAnswer)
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
    case Buttons::YesNoDefaultNo:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        box.setDefaultButton(QMessageBox::No);
        box.setEscapeButton(QMessageBox::No);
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
    // Wide enough for its title beside the frame's buttons: the box sizes
    // itself from its text, so a short text would cut a longer title.
    if (auto *grid = qobject_cast<QGridLayout *>(box.layout()))
        grid->addItem(new QSpacerItem(TitleWidth(box, title), 0, QSizePolicy::Minimum, QSizePolicy::Fixed),
                      grid->rowCount(), 0, 1, grid->columnCount());
    // Esc answers as escapeAnswer() says, whatever the style would pick.
    box.setEscapeButton(buttonOf(escapeAnswer(buttons)));
    if (defaultAnswer)
        if (QAbstractButton *b = box.button(buttonOf(*defaultAnswer)))
            box.setDefaultButton(qobject_cast<QPushButton *>(b));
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
    case QMessageBox::Cancel:
        return Answer::Cancel;
    default:
        return escapeAnswer(buttons);
    }
}

QString QtPrompt::input(const QString &text, const QString &title, const QString &defaultText)
{
    QInputDialog dialog(parent_);
    dialog.setWindowTitle(title);
    dialog.setLabelText(text);
    dialog.setTextValue(defaultText);
    dialog.setInputMode(QInputDialog::TextInput);
    // Wide enough for its title beside the frame's buttons, so that the title
    // reads whole ("Latitude Center", not "Latitu...Center"). The dialog's
    // layout sets its least size from its controls, so the box is widened.
    if (auto *box = dialog.findChild<QLineEdit *>())
        box->setMinimumWidth(TitleWidth(dialog, title));
    // Not resizable, as a message box is: no resize strip at its foot.
    FixedSizeOnShow fixedSize;
    dialog.installEventFilter(&fixedSize);
    NormalPointer normal(*this);
    if (dialog.exec() != QDialog::Accepted)
        return {};
    return dialog.textValue();
}

int TitleWidth(const QWidget &window, const QString &title)
{
    // Window frames draw titles in a bold face of about the program's size;
    // the frame's icon and its three buttons take room beside it.
    QFont font = window.font();
    font.setBold(true);
    const QFontMetrics metrics(font);
    const int em = metrics.horizontalAdvance(QLatin1Char('M'));
    return metrics.horizontalAdvance(title) * 11 / 10 + em * 12;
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

std::optional<QList<int>> QtPrompt::choose(const QString &text, const QString &title, const QStringList &items,
                                           const QList<int> &chosen, bool several)
{
    QDialog dialog(parent_);
    dialog.setWindowTitle(title);
    auto *layout = new QVBoxLayout(&dialog);
    auto *label = new QLabel(text, &dialog);
    label->setWordWrap(true);
    layout->addWidget(label);
    // Option buttons are one group (one of them on, the arrow keys move
    // between them); check boxes stand alone, so Tab goes from one to the next.
    QButtonGroup group(&dialog);
    QList<QAbstractButton *> choices;
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    QPushButton *ok = buttons->button(QDialogButtonBox::Ok);
    auto update = [&] {
        ok->setEnabled(std::any_of(choices.begin(), choices.end(), [](QAbstractButton *b) { return b->isChecked(); }));
    };
    for (int i = 0; i < items.size(); ++i) {
        QAbstractButton *button = several ? static_cast<QAbstractButton *>(new QCheckBox(items[i], &dialog))
                                          : static_cast<QAbstractButton *>(new QRadioButton(items[i], &dialog));
        button->setChecked(chosen.contains(i));
        if (!several)
            group.addButton(button, i);
        QObject::connect(button, &QAbstractButton::toggled, &dialog, update);
        choices << button;
        layout->addWidget(button);
    }
    layout->addWidget(buttons);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    // OK only while something is chosen.
    update();
    ok->setDefault(true);
    // The first item has the keyboard once the dialog shows: Space marks,
    // Enter is OK.
    if (!choices.isEmpty())
        QTimer::singleShot(0, choices.first(), [first = choices.first()] { first->setFocus(Qt::OtherFocusReason); });
    const int r = [&] {
        NormalPointer normal(*this);
        return dialog.exec();
    }();
    if (r != QDialog::Accepted)
        return std::nullopt;
    QList<int> picked;
    for (int i = 0; i < choices.size(); ++i)
        if (choices[i]->isChecked())
            picked << i;
    return picked;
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

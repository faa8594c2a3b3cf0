#include "details/details_paper.h"

#include "platform/paper.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLayout>
#include <QLineEdit>
#include <QPainter>
#include <QScreen>
#include <QTimer>

namespace kelpo {
namespace {

// The sheet's edge on the page below it.
const QColor kEdge(0xA8, 0x9C, 0x80);

} // namespace

PaperDialog::PaperDialog(QWidget *parent) : QDialog(parent)
{
    setStyleSheet(QStringLiteral(
        "QLineEdit, QPlainTextEdit { background: transparent; border: none; border-bottom: 1px solid #7C93B5;"
        " color: #101828; }"
        "QLineEdit:focus, QPlainTextEdit:focus { background: rgba(255,255,255,150); }"
        "QPlainTextEdit { border: 1px solid #B7C6DA; }"
        "QPlainTextEdit[readOnly=\"true\"] { background: rgba(255,255,255,60); }"
        "QLabel#label { color: #1F356B; font-style: italic; }"
        "QLabel#value { color: #101828; }"
        "QGroupBox { border: 1px solid #B7C6DA; margin-top: 1.2em; }"
        "QGroupBox::title { subcontrol-origin: margin; left: 0.5em; color: #1F356B; font-style: italic; }"
        "QCheckBox { color: #1F356B; }"));
}

int PaperDialog::execCentred()
{
    // The sheet keeps the size its contents need: not resizable, so no
    // window frame adds a resize strip at its foot.
    if (layout())
        layout()->setSizeConstraint(QLayout::SetFixedSize);
    adjustSize();
    QScreen *screen = parentWidget() ? parentWidget()->screen() : QGuiApplication::primaryScreen();
    if (screen) {
        QRect frame(QPoint(0, 0), size());
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
    return exec();
}

int PaperDialog::marginWidth() const { return fontMetrics().horizontalAdvance(QLatin1Char('M')) * 2; }

void PaperDialog::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    PaintRuledPaper(p, rect(), fontMetrics(), marginWidth());
    // The sheet's edge, so that it stands out from the page below it.
    p.setPen(QPen(kEdge, 1));
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

bool PaperDialog::tryClose()
{
    if (closing_)
        return true;
    if (!mayClose())
        return false;
    finish(QDialog::Rejected);
    return true;
}

void PaperDialog::finish(int result)
{
    closing_ = true;
    done(result);
}

void PaperDialog::reject() { tryClose(); }

void PaperDialog::closeEvent(QCloseEvent *event)
{
    if (closing_ || tryClose())
        event->accept();
    else
        event->ignore();
}

void PaperDialog::watchBox(QLineEdit *box) { box->installEventFilter(this); }

bool PaperDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (auto *box = qobject_cast<QLineEdit *>(watched)) {
        if (event->type() == QEvent::KeyPress) {
            // Enter moves on, as Tab does; it never presses a button of the window.
            const int key = static_cast<QKeyEvent *>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                focusNextChild();
                return true;
            }
        } else if (event->type() == QEvent::FocusIn) {
            // After the click that brought the focus has placed the caret.
            QTimer::singleShot(0, box, [box] {
                if (box->hasFocus())
                    box->selectAll();
            });
        } else if (event->type() == QEvent::FocusOut) {
            box->deselect();
            box->setCursorPosition(0);
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace kelpo

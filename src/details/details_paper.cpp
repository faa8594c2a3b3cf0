#include "details/details_paper.h"

#include "platform/settings.h"

#include <QApplication>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QScreen>
#include <QTimer>

namespace kelpo {
namespace {

// The notebook's paper, rules and margin.
const QColor kPaper(0xFB, 0xF6, 0xE2);
const QColor kRule(0xC8, 0xDA, 0xEC);
const QColor kMargin(0xE5, 0x9C, 0x9C);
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

QFont PaperDialog::notebookFont(const Settings &settings)
{
    QFont f(settings.fontName);
    f.setPointSize(qMax(1, settings.fontSize));
    f.setBold(settings.fontBold);
    f.setItalic(settings.fontItalic);
    return f;
}

int PaperDialog::execCentred()
{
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
    p.fillRect(rect(), kPaper);
    const int step = qMax(12, fontMetrics().height() * 3 / 2);
    p.setPen(QPen(kRule, 1));
    for (int y = step * 2; y < height(); y += step)
        p.drawLine(0, y, width(), y);
    p.setPen(QPen(kMargin, 2));
    p.drawLine(marginWidth(), 0, marginWidth(), height());
    // The sheet's edge, so that it stands out from the page below it.
    p.setPen(QPen(kEdge, 1));
    p.drawRect(rect().adjusted(0, 0, -1, -1));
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

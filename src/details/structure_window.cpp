#include "details/structure_window.h"

#include "platform/control_names.h"

#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QStyle>
#include <QVBoxLayout>

namespace kelpo {

using S = StructureDetails;

StructureWindow::StructureWindow(StructureDetails &details, const QFont &font, QWidget *parent)
    : PaperDialog(parent), details_(details)
{
    setObjectName(QStringLiteral("frmSite"));
    setWindowTitle(QStringLiteral("Site Structure Details"));

    auto label = [this](const QString &text) {
        auto *l = new QLabel(text, this);
        l->setObjectName(QStringLiteral("label"));
        return l;
    };
    const int em = fontMetrics().horizontalAdvance(QLatin1Char('M'));

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(marginWidth() + em, em, em * 2, em);
    outer->setSpacing(em / 2);

    auto *head = new QHBoxLayout;
    head->addWidget(label(QStringLiteral(" Site # ")));
    lblid_ = new QLabel(details_.idText(), this);
    lblid_->setObjectName(QStringLiteral("lblid"));
    lblid_->setFont(font);
    head->addWidget(lblid_);
    head->addStretch(1);
    outer->addLayout(head);

    // A number box takes what a number is written with.
    static const QRegularExpression number(QStringLiteral("^\\s*-?[0-9]{0,15}(\\.[0-9]{0,15})?\\s*$"));
    auto *grid = new QGridLayout;
    grid->setHorizontalSpacing(em / 2);
    grid->setVerticalSpacing(em / 3);
    for (int b = 0; b < S::kBoxCount; ++b) {
        auto *le = new QLineEdit(this);
        le->setObjectName(indexed("txtSite", b));
        le->setToolTip(S::tooltip(b));
        le->setFont(font);
        if (S::maxLength(b) > 0)
            le->setMaxLength(S::maxLength(b));
        else
            le->setValidator(new QRegularExpressionValidator(number, le));
        watchBox(le);
        connect(le, &QLineEdit::textEdited, this, [this, b](const QString &t) {
            details_.setText(b, t);
            refresh();
        });
        boxes_[size_t(b)] = le;
    }
    const int wide = QFontMetrics(font).horizontalAdvance(QLatin1Char('W')) * 28;
    for (int b : {S::Description, S::Cause, S::SiteData}) {
        grid->addWidget(label(S::label(b)), b, 0);
        grid->addWidget(boxes_[size_t(b)], b, 1, 1, 3);
        boxes_[size_t(b)]->setMinimumWidth(wide);
    }
    grid->addWidget(label(S::label(S::Length)), 3, 0);
    grid->addWidget(boxes_[S::Length], 3, 1);
    grid->addWidget(label(S::label(S::Tons)), 3, 2);
    grid->addWidget(boxes_[S::Tons], 3, 3);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    outer->addLayout(grid);

    auto *frame = new QGroupBox(S::datesCaption(), this);
    auto *row = new QHBoxLayout(frame);
    const int dateWidth = QFontMetrics(font).horizontalAdvance(QStringLiteral("00/00/00000"));
    for (int d = 0; d < S::kDateCount; ++d) {
        auto *le = new QLineEdit(frame);
        le->setObjectName(indexed("mskDates", d));
        le->setToolTip(S::datesCaption().trimmed());
        le->setPlaceholderText(QStringLiteral("MM/DD/YYYY"));
        le->setFont(font);
        le->setMaxLength(10);
        le->setMinimumWidth(dateWidth);
        watchBox(le);
        connect(le, &QLineEdit::textEdited, this, [this, d](const QString &t) {
            details_.setDateText(d, t);
            refresh();
        });
        dates_[size_t(d)] = le;
        auto *l = new QLabel(S::dateLabel(d), frame);
        l->setObjectName(QStringLiteral("label"));
        row->addWidget(l);
        row->addWidget(le, 1);
    }
    outer->addWidget(frame);

    ckResearch_ = new QCheckBox(QStringLiteral("Need Research"), this);
    ckResearch_->setObjectName(QStringLiteral("ckResearch"));
    ckResearch_->setToolTip(QStringLiteral("Indicate Research Needed"));
    connect(ckResearch_, &QCheckBox::clicked, this, [this](bool on) {
        details_.setResearch(on);
        refresh();
    });
    outer->addWidget(ckResearch_);

    auto *buttons = new QHBoxLayout;
    auto button = [&](const char *name, const QString &text, const QString &tip, QStyle::StandardPixmap icon) {
        auto *b = new QPushButton(style()->standardIcon(icon), text, this);
        b->setObjectName(QLatin1String(name));
        b->setToolTip(tip);
        b->setAutoDefault(false); // Enter in a box moves on; it never presses a button
        buttons->addWidget(b);
        return b;
    };
    btnSave_ = button("btnSave", QStringLiteral("&Save"), QStringLiteral("Save changes"), QStyle::SP_DialogSaveButton);
    btnCancel_ = button("btnCancel", QStringLiteral("&Cancel"), QStringLiteral("Cancel changes since last save"),
                        QStyle::SP_DialogCancelButton);
    buttons->addStretch(1);
    btnClose_ = button("btnClose", QStringLiteral("C&lose"), QStringLiteral("Close Site Structure window"),
                       QStyle::SP_DialogCloseButton);
    outer->addLayout(buttons);
    connect(btnSave_, &QPushButton::clicked, this, &StructureWindow::clickSave);
    connect(btnCancel_, &QPushButton::clicked, this, &StructureWindow::clickCancel);
    connect(btnClose_, &QPushButton::clicked, this, [this] { tryClose(); });

    QWidget *order[] = {boxes_[0], boxes_[1], boxes_[2],   boxes_[3], boxes_[4],  dates_[0],
                        dates_[1], dates_[2], ckResearch_, btnSave_,  btnCancel_, btnClose_};
    for (size_t i = 1; i < std::size(order); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);

    if (details_.bookReadOnly()) {
        for (QLineEdit *le : boxes_)
            le->setReadOnly(true);
        for (QLineEdit *le : dates_)
            le->setReadOnly(true);
        ckResearch_->setEnabled(false);
        btnSave_->setToolTip(details_.readOnlyTooltip());
    }
    refresh();
    boxes_[0]->setFocus();
}

void StructureWindow::refresh()
{
    lblid_->setText(details_.idText());
    for (int b = 0; b < S::kBoxCount; ++b) {
        QLineEdit *le = boxes_[size_t(b)];
        if (le->text() != details_.text(b)) {
            le->setText(details_.text(b));
            if (!le->hasFocus())
                le->setCursorPosition(0);
        }
    }
    for (int d = 0; d < S::kDateCount; ++d)
        if (dates_[size_t(d)]->text() != details_.dateText(d))
            dates_[size_t(d)]->setText(details_.dateText(d));
    ckResearch_->setChecked(details_.research());
    btnSave_->setEnabled(details_.detailDirty());
    btnCancel_->setEnabled(details_.detailDirty());
}

// A date box keeps its leaving rule however the window is left: a button, Esc,
// the window's frame.
void StructureWindow::leaveFocusedDate()
{
    for (int d = 0; d < S::kDateCount; ++d)
        if (dates_[size_t(d)]->hasFocus())
            details_.leaveDate(d);
    refresh();
}

bool StructureWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusOut) {
        for (int d = 0; d < S::kDateCount; ++d) {
            if (watched == dates_[size_t(d)]) {
                details_.leaveDate(d);
                refresh();
            }
        }
    }
    return PaperDialog::eventFilter(watched, event);
}

void StructureWindow::clickSave()
{
    leaveFocusedDate();
    if (details_.save()) {
        finish(QDialog::Accepted);
        return;
    }
    refresh();
    showRefusedDate();
    if (details_.endRequested())
        tryClose(); // the program ends: nothing is asked
}

// The date box a save refused gets the focus, its text selected for retyping.
void StructureWindow::showRefusedDate()
{
    const int d = details_.refusedDate();
    if (d < 0)
        return;
    QLineEdit *box = dates_[size_t(d)];
    box->setFocus(Qt::OtherFocusReason);
    box->selectAll();
}

void StructureWindow::clickCancel()
{
    details_.cancel();
    refresh();
}

bool StructureWindow::mayClose()
{
    leaveFocusedDate();
    if (details_.close())
        return true;
    refresh();
    showRefusedDate();
    return false;
}

} // namespace kelpo

#include "details/source_window.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QStyle>
#include <QVBoxLayout>

namespace kelpo {

using Mode = SourceDetails::Mode;

SourceWindow::SourceWindow(SourceDetails &details, const QFont &font, QWidget *parent)
    : PaperDialog(parent), details_(details)
{
    setObjectName(QStringLiteral("frmSource"));
    setWindowTitle(QStringLiteral("Source"));

    auto label = [this](const QString &text) {
        auto *l = new QLabel(text, this);
        l->setObjectName(QStringLiteral("label"));
        return l;
    };
    const int em = fontMetrics().horizontalAdvance(QLatin1Char('M'));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(marginWidth() + em, em, em * 2, em);
    outer->setSpacing(em / 2);

    auto *grid = new QGridLayout;
    grid->setHorizontalSpacing(em / 2);
    grid->addWidget(label(QStringLiteral(" Source ")), 0, 0);
    lblName_ = new QLabel(this);
    lblName_->setObjectName(QStringLiteral("lblName"));
    lblName_->setFont(font);
    lblName_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    lblName_->setTextFormat(Qt::PlainText);
    grid->addWidget(lblName_, 0, 1);
    grid->addWidget(label(QStringLiteral(" Phone ")), 1, 0);
    phoneSlot_ = new QStackedWidget(this);
    lblPhone_ = new QLabel(phoneSlot_);
    lblPhone_->setObjectName(QStringLiteral("lblPhone"));
    lblPhone_->setFont(font);
    lblPhone_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    lblPhone_->setTextFormat(Qt::PlainText);
    tbxPhone_ = new QLineEdit(phoneSlot_);
    tbxPhone_->setObjectName(QStringLiteral("tbxPhone"));
    tbxPhone_->setToolTip(QStringLiteral("Phone of the source"));
    tbxPhone_->setFont(font);
    tbxPhone_->setMaxLength(50);
    watchBox(tbxPhone_);
    phoneSlot_->addWidget(lblPhone_);
    phoneSlot_->addWidget(tbxPhone_);
    phoneSlot_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    grid->addWidget(phoneSlot_, 1, 1);
    grid->setColumnStretch(1, 1);
    outer->addLayout(grid);

    tbxNotes_ = new QPlainTextEdit(this);
    tbxNotes_->setObjectName(QStringLiteral("tbxNotes"));
    tbxNotes_->setToolTip(QStringLiteral("Notes on the source"));
    tbxNotes_->setFont(font);
    tbxNotes_->setTabChangesFocus(true);
    const QFontMetrics fm(font);
    tbxNotes_->setMinimumSize(fm.horizontalAdvance(QLatin1Char('W')) * 28, fm.lineSpacing() * 6);
    outer->addWidget(tbxNotes_, 1);

    lblNote_ = new QLabel(this);
    lblNote_->setObjectName(QStringLiteral("label"));
    lblNote_->setWordWrap(true);
    lblNote_->setTextFormat(Qt::PlainText);
    outer->addWidget(lblNote_);

    auto *buttons = new QHBoxLayout;
    auto button = [&](const char *name, const QString &text, const QString &tip, QStyle::StandardPixmap icon) {
        auto *b = new QPushButton(style()->standardIcon(icon), text, this);
        b->setObjectName(QLatin1String(name));
        b->setToolTip(tip);
        b->setAutoDefault(false);
        buttons->addWidget(b);
        return b;
    };
    btnEdit_ = button("btnEdit", QStringLiteral("&Edit"), QStringLiteral("Change the phone and notes of this source"),
                      QStyle::SP_FileDialogDetailedView);
    btnAdd_ = button("btnAdd", QStringLiteral("&Add"), QStringLiteral("Add this site's source to the sources"),
                     QStyle::SP_FileDialogNewFolder);
    btnSave_ =
        button("btnSave", QStringLiteral("&Save"), QStringLiteral("Save the source"), QStyle::SP_DialogSaveButton);
    btnCancel_ = button("btnCancel", QStringLiteral("&Cancel"), QStringLiteral("Cancel changes to the source"),
                        QStyle::SP_DialogCancelButton);
    buttons->addStretch(1);
    btnClose_ = button("btnClose", QStringLiteral("C&lose"), QStringLiteral("Close Site Structure window"),
                       QStyle::SP_DialogCloseButton);
    outer->addLayout(buttons);

    connect(btnEdit_, &QPushButton::clicked, this, [this] {
        details_.startEdit();
        refresh();
        tbxPhone_->setFocus();
    });
    connect(btnAdd_, &QPushButton::clicked, this, [this] {
        details_.startAdd();
        refresh();
        tbxPhone_->setFocus();
    });
    connect(btnSave_, &QPushButton::clicked, this, [this] {
        details_.save();
        refresh();
        if (details_.endRequested())
            finish(QDialog::Rejected);
    });
    connect(btnCancel_, &QPushButton::clicked, this, [this] {
        details_.cancel();
        refresh();
    });
    connect(btnClose_, &QPushButton::clicked, this, [this] { tryClose(); });
    connect(tbxPhone_, &QLineEdit::textEdited, this, [this](const QString &t) { details_.setPhone(t); });
    connect(tbxNotes_, &QPlainTextEdit::textChanged, this, [this] {
        if (!refreshing_)
            details_.setNotes(tbxNotes_->toPlainText());
    });

    refresh();
    btnClose_->setFocus();
}

void SourceWindow::refresh()
{
    refreshing_ = true;
    const Mode mode = details_.mode();
    const bool editing = mode != Mode::Viewing;
    lblName_->setText(details_.nameText());
    lblPhone_->setText(details_.phoneText());
    if (tbxPhone_->text() != details_.phoneText())
        tbxPhone_->setText(details_.phoneText());
    phoneSlot_->setCurrentIndex(editing ? 1 : 0);
    if (tbxNotes_->toPlainText() != details_.notesText())
        tbxNotes_->setPlainText(details_.notesText());
    tbxNotes_->setReadOnly(!editing);
    tbxNotes_->setFocusPolicy(editing ? Qt::StrongFocus : Qt::ClickFocus);
    btnEdit_->setVisible(details_.canEdit());
    btnAdd_->setVisible(details_.canAdd());
    if (details_.bookReadOnly())
        for (QPushButton *b : {btnEdit_, btnAdd_}) {
            b->setEnabled(false);
            b->setToolTip(details_.readOnlyTooltip());
        }
    btnSave_->setVisible(editing);
    btnCancel_->setVisible(editing);
    QString note;
    if (mode == Mode::Adding)
        note = QStringLiteral("A new source: type its phone and notes, then Save.");
    else if (details_.canAdd())
        note = QStringLiteral("\"%1\" is not among the sources yet.").arg(details_.siteSource());
    else if (!details_.found() && mode == Mode::Viewing)
        note = QStringLiteral("This site names no source.");
    lblNote_->setText(note);
    lblNote_->setVisible(!note.isEmpty());
    refreshing_ = false;
}

bool SourceWindow::mayClose()
{
    if (details_.close())
        return true;
    refresh();
    return false;
}

} // namespace kelpo

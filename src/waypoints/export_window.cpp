#include "waypoints/export_window.h"

#include <QCloseEvent>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QShortcut>
#include <QStyle>
#include <QVBoxLayout>

namespace kelpo {

namespace {

QPushButton *pictureButton(QWidget *parent, const char *name, QStyle::StandardPixmap picture, const QString &caption,
                           const QString &tip)
{
    auto *b = new QPushButton(parent->style()->standardIcon(picture), caption, parent);
    b->setObjectName(QLatin1String(name));
    b->setToolTip(tip);
    b->setAutoDefault(false);
    return b;
}

} // namespace

ExportWindow::ExportWindow(ExportList &list, Perform perform, QWidget *parent)
    : QDialog(parent), list_(list), perform_(std::move(perform))
{
    setObjectName(QStringLiteral("frmExport"));
    setWindowTitle(QStringLiteral("Export Details"));
    setModal(true);

    lstExport_ = new QListWidget(this);
    lstExport_->setObjectName(QStringLiteral("LstExport"));
    lstExport_->setSelectionMode(QAbstractItemView::SingleSelection);
    lstExport_->setUniformItemSizes(true); // a tab of many thousand sites fills at once
    // The entries line up in columns (ID, latitude, longitude, name).
    const QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    lstExport_->setFont(fixed);
    QPalette paper = lstExport_->palette();
    paper.setColor(QPalette::Base, QColor(0xfd, 0xf8, 0xe4));
    paper.setColor(QPalette::Text, QColor(0x20, 0x20, 0x40));
    lstExport_->setPalette(paper);
    lstExport_->addItems(list_.texts());

    label1_ = new QLabel(this);
    label1_->setObjectName(QStringLiteral("Label1"));

    btnGo_ = pictureButton(this, "btnGo", QStyle::SP_DialogApplyButton, QStringLiteral("&Go"),
                           QStringLiteral("Perform Export"));
    btnCancel_ = pictureButton(this, "btnCancel", QStyle::SP_DialogCloseButton, QStringLiteral("E&xit"),
                               QStringLiteral("Exit Export"));
    btnDelete_ = pictureButton(this, "btnDelete", QStyle::SP_TrashIcon, QStringLiteral("&Remove"),
                               QStringLiteral("Remove from list"));
    btnDown_ =
        pictureButton(this, "btnDown", QStyle::SP_ArrowDown, QStringLiteral("&Down"), QStringLiteral("Move item down"));
    btnUp_ = pictureButton(this, "btnUp", QStyle::SP_ArrowUp, QStringLiteral("&Up"), QStringLiteral("Move item up"));
    // Enter anywhere in the window performs the export.
    btnGo_->setDefault(true);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(label1_);
    buttons->addStretch(1);
    for (QPushButton *b : {btnUp_, btnDown_, btnDelete_})
        buttons->addWidget(b);
    buttons->addSpacing(fontMetrics().horizontalAdvance(QLatin1Char('M')) * 2);
    buttons->addWidget(btnGo_);
    buttons->addWidget(btnCancel_);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(lstExport_, 1);
    layout->addLayout(buttons);

    connect(btnUp_, &QPushButton::clicked, this, &ExportWindow::clickUp);
    connect(btnDown_, &QPushButton::clicked, this, &ExportWindow::clickDown);
    connect(btnDelete_, &QPushButton::clicked, this, &ExportWindow::clickRemove);
    connect(btnGo_, &QPushButton::clicked, this, &ExportWindow::clickGo);
    connect(btnCancel_, &QPushButton::clicked, this, &ExportWindow::reject);
    for (const QKeySequence &keys : {QKeySequence(Qt::CTRL | Qt::Key_Up), QKeySequence(Qt::ALT | Qt::Key_Up)})
        connect(new QShortcut(keys, this), &QShortcut::activated, this, &ExportWindow::clickUp);
    for (const QKeySequence &keys : {QKeySequence(Qt::CTRL | Qt::Key_Down), QKeySequence(Qt::ALT | Qt::Key_Down)})
        connect(new QShortcut(keys, this), &QShortcut::activated, this, &ExportWindow::clickDown);
    connect(new QShortcut(QKeySequence::Delete, this), &QShortcut::activated, this, &ExportWindow::clickRemove);
    connect(lstExport_, &QListWidget::currentRowChanged, this, [this](int row) {
        if (!syncing_)
            list_.select(row);
    });

    // Room for an entry's 58 characters (ID, both positions and 25 of the
    // name) and about fifteen of them, in the list's own font.
    const QFontMetrics fm(fixed);
    resize(qMax(fm.horizontalAdvance(QString(64, QLatin1Char('0'))) + 48, sizeHint().width()),
           fm.lineSpacing() * 16 + sizeHint().height());
    showSelection();
    lstExport_->setFocus();
}

// The list box and the label show the list's selection and count.
void ExportWindow::showSelection()
{
    syncing_ = true;
    if (list_.selected() < 0) {
        lstExport_->setCurrentRow(-1);
        lstExport_->clearSelection();
    } else {
        lstExport_->setCurrentRow(list_.selected());
        lstExport_->scrollToItem(lstExport_->currentItem());
    }
    syncing_ = false;
    label1_->setText(list_.sitesLabel());
}

void ExportWindow::clickUp()
{
    const int before = list_.selected();
    list_.up();
    if (before >= 0 && list_.selected() != before) {
        lstExport_->item(before)->setText(list_.entries()[size_t(before)].text);
        lstExport_->item(list_.selected())->setText(list_.entries()[size_t(list_.selected())].text);
    }
    showSelection();
}

void ExportWindow::clickDown()
{
    const int before = list_.selected();
    list_.down();
    if (before >= 0 && list_.selected() != before) {
        lstExport_->item(before)->setText(list_.entries()[size_t(before)].text);
        lstExport_->item(list_.selected())->setText(list_.entries()[size_t(list_.selected())].text);
    }
    showSelection();
}

void ExportWindow::clickRemove()
{
    const int before = list_.selected();
    const int count = list_.count();
    list_.remove();
    if (list_.count() < count) {
        syncing_ = true;
        delete lstExport_->takeItem(before);
        syncing_ = false;
    }
    showSelection();
}

void ExportWindow::clickGo()
{
    if (list_.perform()) {
        hide();
        if (perform_)
            perform_(list_.ids());
    }
    done(QDialog::Accepted);
}

void ExportWindow::reject()
{
    if (list_.exit())
        QDialog::reject();
}

} // namespace kelpo

#include "app/no_book_hint.h"

#include <QEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace kelpo {

NoBookHint::NoBookHint(QWidget *parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("NoBookHint"));
    setFrameShape(QFrame::StyledPanel);
    setStyleSheet(QStringLiteral("#NoBookHint { background: #fbf6e4; border: 1px solid #cfc4a8; border-radius: 8px; }"
                                 "#NoBookHint QLabel { color: #1f3f6f; }"));
    auto *v = new QVBoxLayout(this);
    const int em = fontMetrics().horizontalAdvance(QLatin1Char('M'));
    v->setContentsMargins(em * 2, em * 3 / 2, em * 2, em * 3 / 2);
    v->setSpacing(em / 2);

    auto *heading = new QLabel(QStringLiteral("No Book is open."), this);
    QFont f = heading->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() * 1.3);
    heading->setFont(f);
    v->addWidget(heading);
    v->addWidget(new QLabel(QStringLiteral("Start a new Book, or open one you have."), this));

    auto *row = new QHBoxLayout;
    new_ = new QPushButton(QStringLiteral("New Book..."), this);
    new_->setObjectName(QStringLiteral("btnHintNew"));
    new_->setToolTip(QStringLiteral("File > New"));
    open_ = new QPushButton(QStringLiteral("Open Book..."), this);
    open_->setObjectName(QStringLiteral("btnHintOpen"));
    open_->setToolTip(QStringLiteral("File > Open"));
    row->addWidget(new_);
    row->addWidget(open_);
    row->addStretch(1);
    v->addLayout(row);
    reopen_ = new QPushButton(this);
    reopen_->setObjectName(QStringLiteral("btnHintReopen"));
    reopen_->hide();
    v->addWidget(reopen_, 0, Qt::AlignLeft);

    connect(new_, &QPushButton::clicked, this, &NoBookHint::newRequested);
    connect(open_, &QPushButton::clicked, this, &NoBookHint::openRequested);
    connect(reopen_, &QPushButton::clicked, this, [this] { emit reopenRequested(recent_); });
    if (parent)
        parent->installEventFilter(this);
}

void NoBookHint::setRecentBook(const QString &path)
{
    recent_ = QFileInfo(path).isFile() ? path : QString();
    reopen_->setVisible(!recent_.isEmpty());
    reopen_->setText(QStringLiteral("Reopen ") + QFileInfo(recent_).fileName());
    reopen_->setToolTip(recent_);
    adjustSize();
    centre();
}

void NoBookHint::centre()
{
    if (!parentWidget())
        return;
    resize(sizeHint());
    const QRect area = parentWidget()->rect();
    move(area.center() - rect().center());
}

bool NoBookHint::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        centre();
    return QFrame::eventFilter(watched, event);
}

void NoBookHint::showEvent(QShowEvent *event)
{
    QFrame::showEvent(event);
    centre();
    raise();
    new_->setFocus(Qt::OtherFocusReason);
}

} // namespace kelpo

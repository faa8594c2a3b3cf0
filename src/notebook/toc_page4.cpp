#include "notebook/toc_page4.h"

#include "platform/control_names.h"

#include <QEvent>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace kelpo {

TocPage4::TocPage4(NotebookController &controller, QWidget *parent) : TocPage(parent), nb_(controller)
{
    auto *v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    v->addWidget(label(QStringLiteral("Click on any active letter (+) to change the Notebook Sort order to "
                                      "Alphabetical by Site Name.  Notebook tab captions will then become letters "
                                      "rather than Region names. Click the Reset button (when visible) to revert back "
                                      "to Region order."),
                       this, true));
    outline_ = new QTreeWidget(this);
    outline_->setObjectName(QStringLiteral("Outline1"));
    outline_->setToolTip(QStringLiteral("Click letter with blue + to see sites"));
    outline_->setHeaderHidden(true);
    for (char c = 'A'; c <= 'Z'; ++c)
        outline_->addTopLevelItem(new QTreeWidgetItem(QStringList(QString(QLatin1Char(c)))));
    v->addWidget(outline_, 1);
    QPushButton *reset =
        button(indexed("btnCancel", 3), QStringLiteral("Reset"), QStringLiteral("Reset tab captions to Regions"), this);
    reset->setVisible(nb_.searchState().alphaResetVisible());
    v->addWidget(reset, 0, Qt::AlignLeft);

    outline_->installEventFilter(this);
    // The + marker of a letter shows its sites; the letter stays collapsed.
    connect(outline_, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem *item) {
        const QSignalBlocker block(outline_);
        item->setExpanded(false);
        nb_.expandLetter(item->text(0));
        nb_.clickLetter(QString());
    });
    connect(outline_, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem *item) {
        if (item->parent())
            nb_.expandLetter(item->parent()->text(0));
        nb_.clickLetter(item->text(0));
    });
    connect(&nb_, &NotebookController::letterOutlineChanged, this, &TocPage4::fillLetterOutline);
    connect(reset, &QPushButton::clicked, &nb_, &NotebookController::resetAlphaMode);
    connect(&nb_, &NotebookController::alphaResetChanged, reset, &QWidget::setVisible);
}

// The letters are written at once; their + markers need a look at every site
// name, which waits until the outline is in view.
void TocPage4::fillLetterOutline()
{
    outlineStale_ = !outline_->isVisible();
    const QSignalBlocker block(outline_);
    outline_->clear();
    for (int i = 0; i < 26; ++i) {
        auto *letter = new QTreeWidgetItem(QStringList(QString(QChar('A' + i))));
        outline_->addTopLevelItem(letter);
        if (!outlineStale_ && nb_.letterMarkers()[size_t(i)])
            letter->addChild(new QTreeWidgetItem(QStringList(QStringLiteral(" "))));
    }
}

bool TocPage4::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Show && outlineStale_)
        fillLetterOutline();
    return TocPage::eventFilter(watched, event);
}

} // namespace kelpo

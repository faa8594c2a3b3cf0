#include "notebook/toc_page1.h"

#include "platform/control_names.h"

#include <QApplication>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

namespace kelpo {

TocPage1::TocPage1(NotebookController &controller, QWidget *parent) : TocPage(parent), nb_(controller)
{
    auto *v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    v->addWidget(
        label(QStringLiteral("Quick Help: Begin by clicking on the colored tab of the Region of interest. Each "
                             "tab contains sites within that Region. Or, narrow the site selections by clicking "
                             "on the lists below and then hitting the 'Enter' key.  Additional search types are "
                             "located on other Table of Content pages (turn pages by clicking the page dogears). "
                             "For more instructions just click the small Notebook toolbar [?] button."),
              this, true));
    // Two rows of two lists: on a half-book page each list is wide enough for
    // its names.
    auto *grid = new QGridLayout;
    const char *labels[4] = {" Region ", " Area ", " Rating ", "Site Type "};
    const char *tips[4] = {"Click on available Region", "Click on available Area", "Click on available Rating",
                           "Click on available Site Type"};
    for (int k = 0; k < 4; ++k) {
        const int row = (k / 2) * 2;
        const int column = k % 2;
        grid->addWidget(label(QString::fromLatin1(labels[k]), this), row, column);
        auto *list = new QListWidget(this);
        list->setObjectName(indexed("lstContents", k));
        list->setToolTip(QString::fromLatin1(tips[k]));
        list->setMinimumHeight(list->fontMetrics().height() * 4);
        grid->addWidget(list, row + 1, column);
        grid->setRowStretch(row + 1, 1);
        lists_[size_t(k)] = list;
    }
    // Region names are the longest: their column gets the most room.
    grid->setColumnStretch(0, 3);
    grid->setColumnStretch(1, 2);
    v->addLayout(grid, 1);

    for (int k = 0; k < 4; ++k) {
        QListWidget *list = lists_[size_t(k)];
        list->installEventFilter(this);
        // A change of the chosen item (mouse or keys) chooses; a click on the item
        // already chosen chooses it again. Only a selected item counts: a list
        // that merely receives the focus (when a site page is hidden, or by Tab)
        // gets a current item without a selection, and chooses nothing.
        connect(list, &QListWidget::itemSelectionChanged, this, [this, k, list] {
            if (list->selectedItems().isEmpty())
                return;
            listChanged_ = QApplication::mouseButtons() != Qt::NoButton;
            chooseList(k);
        });
        connect(list, &QListWidget::itemClicked, this, [this, k] {
            if (!listChanged_)
                chooseList(k);
            listChanged_ = false;
        });
        connect(list, &QListWidget::itemDoubleClicked, this, [this] {
            nb_.searchState().setActiveSearch(TocSearchState::ListSearch);
            emit boltRequested();
        });
    }
    connect(&nb_, &NotebookController::regionListChanged, this, &TocPage1::fillRegionList);
}

QWidget *TocPage1::focusControl() const { return lists_[0]; }

namespace {
void fillList(QListWidget *list, const QStringList &items)
{
    const QSignalBlocker block(list);
    list->clear();
    list->addItems(items);
}
} // namespace

void TocPage1::fillRegionList() { fillList(lists_[0], nb_.searchState().regionItems()); }

void TocPage1::chooseList(int k)
{
    TocSelection items;
    for (size_t j = 0; j < 4; ++j)
        if (!lists_[j]->selectedItems().isEmpty())
            items[j] = lists_[j]->selectedItems().constFirst()->text();
    const QStringList next = nb_.chooseListItem(k, items);
    for (int j = k + 1; j < 4; ++j)
        fillList(lists_[size_t(j)], j == k + 1 ? next : QStringList());
}

bool TocPage1::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            nb_.searchState().setActiveSearch(TocSearchState::ListSearch);
            emit boltRequested();
            return true;
        }
    }
    return TocPage::eventFilter(watched, event);
}

} // namespace kelpo

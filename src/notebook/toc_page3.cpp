#include "notebook/toc_page3.h"

#include "notebook/name_list_model.h"
#include "platform/control_names.h"
#include "platform/prompt.h"

#include <QKeyEvent>
#include <QLabel>
#include <QListView>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

namespace kelpo {
namespace {

// The name list's two columns: the name on the left, the site number lined up
// on the right in a column as wide as the largest number needs.
class NameItemDelegate final : public QStyledItemDelegate {
  public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QStyleOptionViewItem opt = option;
        initStyleOption(&opt, index);
        const QRect all = opt.rect;
        const int gap = opt.fontMetrics.horizontalAdvance(QLatin1Char('M'));
        const int numberWidth = opt.fontMetrics.horizontalAdvance(widest(index)) + gap;
        // The row's background and selection over the whole width, the name elided before the number column.
        opt.text.clear();
        opt.widget->style()->drawControl(QStyle::CE_ItemViewItem, &opt, painter, opt.widget);
        const QRect nameRect = all.adjusted(gap / 2, 0, -(numberWidth + gap), 0);
        const QRect numberRect(all.right() - numberWidth - gap / 2, all.top(), numberWidth, all.height());
        painter->save();
        painter->setPen(
            opt.palette.color(opt.state & QStyle::State_Selected ? QPalette::HighlightedText : QPalette::Text));
        painter->drawText(
            nameRect, Qt::AlignLeft | Qt::AlignVCenter,
            opt.fontMetrics.elidedText(index.data(Qt::DisplayRole).toString(), Qt::ElideRight, nameRect.width()));
        painter->drawText(numberRect, Qt::AlignRight | Qt::AlignVCenter,
                          index.data(NameListModel::IdTextRole).toString());
        painter->restore();
    }

  private:
    static QString widest(const QModelIndex &index)
    {
        const auto *model = qobject_cast<const NameListModel *>(index.model());
        return model ? model->widestIdText() : QString();
    }
};

} // namespace

TocPage3::TocPage3(NotebookController &controller, QWidget *parent) : TocPage(parent), nb_(controller)
{
    auto *v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    v->addWidget(label(QStringLiteral(" Click on a name from the Name listbox to display that site.  "), this, true));
    names_ = new QListView(this);
    names_->setObjectName(QStringLiteral("lbxName"));
    v->addWidget(names_, 1);
    QPushButton *reset = button(indexed("btnCancel", 2), QStringLiteral("Reset"),
                                QStringLiteral("Reset contents of Site Listbox below"), this);
    v->addWidget(reset, 0, Qt::AlignLeft);

    // The list is a model that reads the names of the rows in view.
    model_ = new NameListModel(nb_, this);
    names_->setModel(model_);
    names_->setItemDelegate(new NameItemDelegate(names_));
    names_->setUniformItemSizes(true);
    // Stripes lead the eye from a name to its number across a wide page.
    names_->setAlternatingRowColors(true);
    names_->setSelectionMode(QAbstractItemView::SingleSelection);
    names_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    names_->installEventFilter(this);
    connect(names_, &QListView::clicked, this, [this] {
        nb_.searchState().setActiveSearch(TocSearchState::NameList);
        emit boltRequested();
    });
    // A new list starts at its first name.
    connect(model_, &QAbstractItemModel::modelReset, names_, &QAbstractItemView::scrollToTop);
    connect(reset, &QPushButton::clicked, this, [this] {
        BusyPointer busy(nb_.context().prompt);
        nb_.FillNameList();
    });
}

void TocPage3::readInputs(NotebookController::TocInputs &in) const
{
    const QModelIndex current = names_->currentIndex();
    if (current.isValid() && names_->selectionModel()->isSelected(current))
        in.nameItem = model_->itemText(current.row());
}

bool TocPage3::eventFilter(QObject *watched, QEvent *event)
{
    const auto type = event->type();
    // The name list reads its sites when it first comes into view.
    if (type == QEvent::Show) {
        BusyPointer busy(nb_.context().prompt);
        model_->setShown(true);
    } else if (type == QEvent::Hide) {
        model_->setShown(false);
    } else if (type == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            nb_.searchState().setActiveSearch(TocSearchState::NameList);
            emit boltRequested();
            return true;
        }
    }
    return TocPage::eventFilter(watched, event);
}

} // namespace kelpo

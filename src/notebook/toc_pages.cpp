#include "notebook/toc_pages.h"

#include "notebook/entry_keys.h"
#include "notebook/name_list_model.h"
#include "notebook/symbol_box.h"
#include "platform/prompt.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QTreeWidget>

#include <optional>

namespace kelpo {
namespace {

QString indexed(const char *name, int i) { return QStringLiteral("%1(%2)").arg(QLatin1String(name)).arg(i); }

template <class T> T *child(QWidget *root, const QString &name) { return root->findChild<T *>(name); }

void fillList(QListWidget *list, const QStringList &items)
{
    const QSignalBlocker block(list);
    list->clear();
    list->addItems(items);
}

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
        painter->setPen(opt.palette.color(opt.state & QStyle::State_Selected ? QPalette::HighlightedText : QPalette::Text));
        painter->drawText(nameRect, Qt::AlignLeft | Qt::AlignVCenter,
                          opt.fontMetrics.elidedText(index.data(Qt::DisplayRole).toString(), Qt::ElideRight, nameRect.width()));
        painter->drawText(numberRect, Qt::AlignRight | Qt::AlignVCenter, index.data(NameListModel::IdTextRole).toString());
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

TocPages::TocPages(QWidget *notebook, NotebookController &controller)
    : QObject(notebook), notebook_(notebook), nb_(controller)
{
    using NC = NotebookController;

    // Page 1: the four linked lists.
    for (int k = 0; k < 4; ++k) {
        QListWidget *list = child<QListWidget>(notebook, indexed("lstContents", k));
        lists_[size_t(k)] = list;
        if (!list)
            continue;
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
            runBolt();
        });
    }
    connect(&nb_, &NC::regionListChanged, this, &TocPages::fillRegionList);

    // Page 2: the word and the field boxes.
    word_ = child<QLineEdit>(notebook, QStringLiteral("tbxZSearch"));
    if (word_) {
        word_->installEventFilter(this);
        connect(word_, &QLineEdit::returnPressed, this, [this] {
            nb_.searchState().setActiveSearch(TocSearchState::WordSearch);
            runBolt();
        });
    }
    for (int i = 0; i < 19; ++i) {
        QCheckBox *box = child<QCheckBox>(notebook, indexed("Check", i));
        checks_[size_t(i)] = box;
        if (!box)
            continue;
        box->installEventFilter(this);
        connect(box, &QCheckBox::toggled, this, [this, i](bool on) { fieldBoxChanged(i, on); });
    }
    if (auto *reset = child<QAbstractButton>(notebook, indexed("btnCancel", 1)))
        connect(reset, &QAbstractButton::clicked, this, [this] {
            if (checks_[0])
                checks_[0]->setChecked(true);
            if (word_)
                word_->setText(QStringLiteral("*"));
        });

    // Page 3: the name list, a model that reads the names of the rows in view.
    names_ = child<QListView>(notebook, QStringLiteral("lbxName"));
    if (names_) {
        nameModel_ = new NameListModel(nb_, this);
        names_->setModel(nameModel_);
        names_->setItemDelegate(new NameItemDelegate(names_));
        names_->setUniformItemSizes(true);
        // Stripes lead the eye from a name to its number across a wide page.
        names_->setAlternatingRowColors(true);
        names_->setSelectionMode(QAbstractItemView::SingleSelection);
        names_->setEditTriggers(QAbstractItemView::NoEditTriggers);
        names_->installEventFilter(this);
        connect(names_, &QListView::clicked, this, [this] {
            nb_.searchState().setActiveSearch(TocSearchState::NameList);
            runBolt();
        });
        // A new list starts at its first name.
        connect(nameModel_, &QAbstractItemModel::modelReset, names_, &QAbstractItemView::scrollToTop);
        if (names_->isVisible())
            nameModel_->setShown(true);
    }
    if (auto *reset = child<QAbstractButton>(notebook, indexed("btnCancel", 2)))
        connect(reset, &QAbstractButton::clicked, this, [this] {
            prompt().setBusy(true);
            nb_.FillNameList();
            prompt().setBusy(false);
        });

    // Page 4: the letter outline and "Reset".
    outline_ = child<QTreeWidget>(notebook, QStringLiteral("Outline1"));
    if (outline_) {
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
    }
    connect(&nb_, &NC::letterOutlineChanged, this, &TocPages::fillLetterOutline);
    alphaReset_ = child<QAbstractButton>(notebook, indexed("btnCancel", 3));
    if (alphaReset_) {
        alphaReset_->setVisible(nb_.searchState().alphaResetVisible());
        connect(alphaReset_, &QAbstractButton::clicked, &nb_, &NC::resetAlphaMode);
        connect(&nb_, &NC::alphaResetChanged, alphaReset_, &QWidget::setVisible);
    }

    // Page 5: the Include boxes and Clear.
    for (int i = 0; i < 5; ++i) {
        SymbolBox *box = child<SymbolBox>(notebook, indexed("TOCImgIn", i));
        include_[size_t(i)] = box;
        if (box)
            connect(box, &SymbolBox::symbolDropped, this, [this, i](int number) { nb_.dropIncludeSymbol(i, number); });
    }
    if (auto *clear = child<QAbstractButton>(notebook, indexed("btnCancel", 4)))
        connect(clear, &QAbstractButton::clicked, &nb_, &NC::clearSymbols);
    connect(&nb_, &NC::symbolsCleared, this, [this] {
        for (SymbolBox *box : include_)
            if (box)
                box->setPicture(QImage());
    });

    // Pages 6 to 8: the coordinate and range boxes and their clearing buttons.
    for (int i = 0; i < 10; ++i) {
        coords_[size_t(i)] = child<QLineEdit>(notebook, indexed("tbxCoord", i));
        if (coords_[size_t(i)])
            coords_[size_t(i)]->installEventFilter(this);
    }
    for (int i = 0; i < 2; ++i) {
        ranges_[size_t(i)] = child<QLineEdit>(notebook, indexed("tbxRange", i));
        if (ranges_[size_t(i)])
            ranges_[size_t(i)]->installEventFilter(this);
    }
    for (int page = 6; page <= 8; ++page)
        if (auto *clear = child<QAbstractButton>(notebook, indexed("btnCancel", page - 1)))
            connect(clear, &QAbstractButton::clicked, this, [this, page] { clearPage(page); });

    connect(&nb_, &NC::searchRequested, this, &TocPages::runSearch);
}

NotebookController::TocInputs TocPages::inputs() const
{
    NotebookController::TocInputs in;
    if (word_)
        in.word = word_->text();
    for (size_t i = 0; i < 19; ++i)
        in.checks[i] = checks_[i] && checks_[i]->isChecked();
    if (names_ && nameModel_ && names_->currentIndex().isValid() &&
        names_->selectionModel()->isSelected(names_->currentIndex()))
        in.nameItem = nameModel_->itemText(names_->currentIndex().row());
    for (size_t i = 0; i < 10; ++i)
        if (coords_[i])
            in.coords[i] = coords_[i]->text();
    for (size_t i = 0; i < 2; ++i)
        if (ranges_[i])
            in.ranges[i] = ranges_[i]->text();
    const char *pickers[4] = {"cboTArea", "cboTCategory", "cboTSubCat", "cboTSiteType"};
    for (size_t i = 0; i < 4; ++i)
        if (auto *c = child<QComboBox>(notebook_, QString::fromLatin1(pickers[i])))
            in.pickers[i] = c->currentText();
    return in;
}

void TocPages::runSearch(int code)
{
    // An edit started on the site page is taken through page 9's Add first.
    if (code == TocSearchState::GroupingSearch && recordDirty && recordDirty())
        if (auto *add = child<QAbstractButton>(notebook_, indexed("btnAdd", 1)))
            add->click();
    nb_.runSearch(code, inputs());
}

void TocPages::runBolt()
{
    if (auto *bolt = child<QAbstractButton>(notebook_, indexed("btnBar", 0)); bolt && bolt->isEnabled())
        bolt->click();
    else if (!bolt)
        nb_.lightningBolt();
}

void TocPages::fillRegionList()
{
    if (!lists_[0])
        return;
    fillList(lists_[0], nb_.searchState().regionItems());
}

void TocPages::chooseList(int k)
{
    TocSelection items;
    for (size_t j = 0; j < 4; ++j)
        if (lists_[j] && !lists_[j]->selectedItems().isEmpty())
            items[j] = lists_[j]->selectedItems().constFirst()->text();
    const QStringList next = nb_.chooseListItem(k, items);
    for (int j = k + 1; j < 4; ++j)
        if (lists_[size_t(j)])
            fillList(lists_[size_t(j)], j == k + 1 ? next : QStringList());
}

void TocPages::fieldBoxChanged(int box, bool checked)
{
    FieldChecks now{};
    for (size_t i = 0; i < 19; ++i)
        now[i] = checks_[i] && checks_[i]->isChecked();
    const FieldChecks linked = LinkFieldBoxes(now, box, checked, nb_.searchState().allFieldsPressed());
    nb_.searchState().setActiveSearch(TocSearchState::WordSearch);
    for (size_t i = 0; i < 19; ++i) {
        if (checks_[i] && checks_[i]->isChecked() != linked[i]) {
            const QSignalBlocker block(checks_[i]);
            checks_[i]->setChecked(linked[i]);
        }
    }
}

// The letters are written at once; their + markers need a look at every site
// name, which waits until the outline is in view.
void TocPages::fillLetterOutline()
{
    if (!outline_)
        return;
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

void TocPages::clearPage(int page)
{
    const int first = page == 6 ? 0 : page == 7 ? 4 : 8;
    const int last = page == 6 ? 3 : page == 7 ? 7 : 9;
    for (int i = first; i <= last; ++i)
        if (coords_[size_t(i)])
            coords_[size_t(i)]->clear();
    if (page != 6 && ranges_[size_t(page - 7)])
        ranges_[size_t(page - 7)]->clear();
    nb_.clearTocPage(page);
}

bool TocPages::eventFilter(QObject *watched, QEvent *event)
{
    const auto type = event->type();
    // The search a page's box belongs to.
    auto searchOf = [this](QObject *w) -> int {
        for (int i = 0; i < 10; ++i)
            if (w == coords_[size_t(i)])
                return i < 4 ? TocSearchState::AreaSearch : i < 8 ? TocSearchState::HeadingSearch : TocSearchState::RadiusSearch;
        if (w == ranges_[0])
            return TocSearchState::HeadingSearch;
        if (w == ranges_[1])
            return TocSearchState::RadiusSearch;
        if (w == word_)
            return TocSearchState::WordSearch;
        return -1;
    };

    if (watched == outline_ && type == QEvent::Show && outlineStale_)
        fillLetterOutline();
    // The name list reads its sites when it first comes into view.
    if (watched == names_ && nameModel_ && (type == QEvent::Show || type == QEvent::Hide)) {
        prompt().setBusy(type == QEvent::Show);
        nameModel_->setShown(type == QEvent::Show);
        prompt().setBusy(false);
    }

    if (type == QEvent::FocusIn || type == QEvent::MouseButtonPress) {
        const int search = searchOf(watched);
        if (search >= 0) {
            nb_.searchState().setActiveSearch(search);
            // Entering a search box selects its text, so that typing replaces it.
            if (type == QEvent::FocusIn)
                if (auto *box = qobject_cast<QLineEdit *>(watched))
                    QTimer::singleShot(0, box, [box] { box->selectAll(); });
        }
        if (type == QEvent::MouseButtonPress)
            for (int i = 0; i < 19; ++i)
                if (watched == checks_[size_t(i)])
                    nb_.searchState().allFieldsPressed() = i == 0;
    }

    if (type == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        for (int k = 0; k < 4; ++k)
            if (watched == lists_[size_t(k)] && enter) {
                nb_.searchState().setActiveSearch(TocSearchState::ListSearch);
                runBolt();
                return true;
            }
        if (watched == names_ && enter) {
            nb_.searchState().setActiveSearch(TocSearchState::NameList);
            runBolt();
            return true;
        }
        // The coordinate and range boxes rule their own keystrokes.
        std::optional<geo::EntryBox> kind;
        for (int i = 0; i < 10; ++i)
            if (watched == coords_[size_t(i)])
                kind = geo::SearchCoordBox(i);
        if (watched == ranges_[0] || watched == ranges_[1])
            kind = geo::EntryBox::SearchRange;
        if (kind) {
            const geo::KeyDecision d = geo::FilterKey(*kind, key->key(), key->text());
            switch (d.action) {
            case geo::KeyAction::Accept:
                if (d.text.isEmpty())
                    return false;
                static_cast<QLineEdit *>(watched)->insert(d.text);
                return true;
            case geo::KeyAction::Reject: prompt().beep(); return true;
            case geo::KeyAction::MoveNext: {
                // Enter moves on as Tab does.
                QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
                QCoreApplication::sendEvent(watched, &tab);
                return true;
            }
            case geo::KeyAction::RunSearch:
                if (watched == ranges_[0])
                    nb_.searchState().setActiveSearch(TocSearchState::HeadingSearch);
                else if (watched == ranges_[1])
                    nb_.searchState().setActiveSearch(TocSearchState::RadiusSearch);
                else
                    nb_.searchState().setActiveSearch(TocSearchState::AreaSearch);
                runBolt();
                return true;
            }
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace kelpo

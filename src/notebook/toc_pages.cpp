#include "notebook/toc_pages.h"

#include "geo/entry_keys.h"
#include "notebook/symbol_box.h"
#include "platform/prompt.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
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
        // already chosen chooses it again.
        connect(list, &QListWidget::currentItemChanged, this, [this, k](QListWidgetItem *item) {
            listChanged_ = true;
            if (item)
                chooseList(k);
        });
        connect(list, &QListWidget::itemClicked, this, [this, k] {
            if (!listChanged_)
                chooseList(k);
            listChanged_ = false;
        });
        connect(list, &QListWidget::itemDoubleClicked, this, [this] {
            nb_.setActiveSearch(NC::ListSearch);
            runBolt();
        });
    }
    connect(&nb_, &NC::regionListChanged, this, &TocPages::fillRegionList);

    // Page 2: the word and the field boxes.
    word_ = child<QLineEdit>(notebook, QStringLiteral("tbxZSearch"));
    if (word_) {
        word_->installEventFilter(this);
        connect(word_, &QLineEdit::returnPressed, this, [this] {
            nb_.setActiveSearch(NC::WordSearch);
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

    // Page 3: the name list.
    names_ = child<QListWidget>(notebook, QStringLiteral("lbxName"));
    if (names_) {
        names_->installEventFilter(this);
        connect(names_, &QListWidget::itemClicked, this, [this] {
            nb_.setActiveSearch(NC::NameList);
            runBolt();
        });
    }
    connect(&nb_, &NC::nameListChanged, this, &TocPages::fillNameList);
    if (auto *reset = child<QAbstractButton>(notebook, indexed("btnCancel", 2)))
        connect(reset, &QAbstractButton::clicked, this, [this] {
            prompt().setBusy(true);
            nb_.FillNameList();
            prompt().setBusy(false);
        });

    // Page 4: the letter outline and "Reset".
    outline_ = child<QTreeWidget>(notebook, QStringLiteral("Outline1"));
    if (outline_) {
        // The + marker of a letter shows its sites; the letter stays collapsed.
        connect(outline_, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem *item) {
            const QSignalBlocker block(outline_);
            item->setExpanded(false);
            nb_.ExpandLetter(item->text(0));
            nb_.ClickLetter(QString());
        });
        connect(outline_, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem *item) {
            if (item->parent())
                nb_.ExpandLetter(item->parent()->text(0));
            nb_.ClickLetter(item->text(0));
        });
    }
    connect(&nb_, &NC::letterOutlineChanged, this, &TocPages::fillLetterOutline);
    alphaReset_ = child<QAbstractButton>(notebook, indexed("btnCancel", 3));
    if (alphaReset_) {
        alphaReset_->setVisible(nb_.alphaResetVisible());
        connect(alphaReset_, &QAbstractButton::clicked, &nb_, &NC::ResetAlphaMode);
        connect(&nb_, &NC::alphaResetChanged, alphaReset_, &QWidget::setVisible);
    }

    // Page 5: the Include boxes and Clear.
    for (int i = 0; i < 5; ++i) {
        SymbolBox *box = child<SymbolBox>(notebook, indexed("TOCImgIn", i));
        include_[size_t(i)] = box;
        if (box)
            connect(box, &SymbolBox::symbolDropped, this, [this, i](int number) { nb_.DropIncludeSymbol(i, number); });
    }
    if (auto *clear = child<QAbstractButton>(notebook, indexed("btnCancel", 4)))
        connect(clear, &QAbstractButton::clicked, &nb_, &NC::ClearSymbols);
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

    connect(&nb_, &NC::runSearch, this, &TocPages::runSearch);
}

NotebookController::TocInputs TocPages::inputs() const
{
    NotebookController::TocInputs in;
    if (word_)
        in.word = word_->text();
    for (size_t i = 0; i < 19; ++i)
        in.checks[i] = checks_[i] && checks_[i]->isChecked();
    if (names_ && names_->currentItem() && names_->currentItem()->isSelected())
        in.nameItem = names_->currentItem()->text();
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
    if (code == NotebookController::GroupingSearch && recordDirty && recordDirty())
        if (auto *add = child<QAbstractButton>(notebook_, indexed("btnAdd", 1)))
            add->click();
    nb_.RunSearch(code, inputs());
}

void TocPages::runBolt()
{
    if (auto *bolt = child<QAbstractButton>(notebook_, indexed("btnBar", 0)); bolt && bolt->isEnabled())
        bolt->click();
    else if (!bolt)
        nb_.LightningBolt();
}

void TocPages::fillRegionList()
{
    if (!lists_[0])
        return;
    fillList(lists_[0], nb_.regionItems());
}

void TocPages::chooseList(int k)
{
    TocSelection items;
    for (size_t j = 0; j < 4; ++j)
        if (lists_[j] && lists_[j]->currentItem())
            items[j] = lists_[j]->currentItem()->text();
    const QStringList next = nb_.ChooseListItem(k, items);
    for (int j = k + 1; j < 4; ++j)
        if (lists_[size_t(j)])
            fillList(lists_[size_t(j)], j == k + 1 ? next : QStringList());
}

void TocPages::fieldBoxChanged(int box, bool checked)
{
    FieldChecks now{};
    for (size_t i = 0; i < 19; ++i)
        now[i] = checks_[i] && checks_[i]->isChecked();
    const FieldChecks linked = LinkFieldBoxes(now, box, checked, nb_.allFieldsPressed());
    nb_.setActiveSearch(NotebookController::WordSearch);
    for (size_t i = 0; i < 19; ++i) {
        if (checks_[i] && checks_[i]->isChecked() != linked[i]) {
            const QSignalBlocker block(checks_[i]);
            checks_[i]->setChecked(linked[i]);
        }
    }
}

void TocPages::fillNameList()
{
    if (!names_)
        return;
    const QSignalBlocker block(names_);
    names_->clear();
    for (const NameRow &row : nb_.nameRows()) {
        auto *item = new QListWidgetItem(row.itemText(), names_);
        item->setData(Qt::UserRole, row.id);
    }
}

void TocPages::fillLetterOutline()
{
    if (!outline_)
        return;
    const QSignalBlocker block(outline_);
    outline_->clear();
    const auto &marks = nb_.letterMarkers();
    for (int i = 0; i < 26; ++i) {
        auto *letter = new QTreeWidgetItem(QStringList(QString(QChar('A' + i))));
        outline_->addTopLevelItem(letter);
        if (marks[size_t(i)])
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
    nb_.ClearTocPage(page);
}

bool TocPages::eventFilter(QObject *watched, QEvent *event)
{
    using NC = NotebookController;
    const auto type = event->type();
    // The search a page's box belongs to.
    auto searchOf = [this](QObject *w) -> int {
        for (int i = 0; i < 10; ++i)
            if (w == coords_[size_t(i)])
                return i < 4 ? NC::AreaSearch : i < 8 ? NC::HeadingSearch : NC::RadiusSearch;
        if (w == ranges_[0])
            return NC::HeadingSearch;
        if (w == ranges_[1])
            return NC::RadiusSearch;
        if (w == word_)
            return NC::WordSearch;
        return -1;
    };

    if (type == QEvent::FocusIn || type == QEvent::MouseButtonPress) {
        const int search = searchOf(watched);
        if (search >= 0) {
            nb_.setActiveSearch(search);
            // Entering a search box selects its text, so that typing replaces it.
            if (type == QEvent::FocusIn)
                if (auto *box = qobject_cast<QLineEdit *>(watched))
                    QTimer::singleShot(0, box, [box] { box->selectAll(); });
        }
        if (type == QEvent::MouseButtonPress)
            for (int i = 0; i < 19; ++i)
                if (watched == checks_[size_t(i)])
                    nb_.allFieldsPressed() = i == 0;
    }

    if (type == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        for (int k = 0; k < 4; ++k)
            if (watched == lists_[size_t(k)] && enter) {
                nb_.setActiveSearch(NC::ListSearch);
                runBolt();
                return true;
            }
        if (watched == names_ && enter) {
            nb_.setActiveSearch(NC::NameList);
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
                    nb_.setActiveSearch(NC::HeadingSearch);
                else if (watched == ranges_[1])
                    nb_.setActiveSearch(NC::RadiusSearch);
                else
                    nb_.setActiveSearch(NC::AreaSearch);
                runBolt();
                return true;
            }
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace kelpo

#include "notebook/toc_page9.h"

#include "platform/control_names.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace kelpo {
namespace {
void setItems(QComboBox *box, const QStringList &items)
{
    const QString text = box->currentText();
    box->clear();
    box->addItems(items);
    box->setEditText(text);
}
} // namespace

TocPage9::TocPage9(GroupingMaintenance &maintenance, QWidget *parent) : TocPage(parent), gm_(maintenance)
{
    auto *v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    auto *grid = new QGridLayout;
    const char *names[4] = {"cboTArea", "cboTCategory", "cboTSubCat", "cboTSiteType"};
    const char *labelTexts[4] = {" Region: ", " Area: ", " Rating: ", " Type: "};
    const char *tips[4] = {"Select or type a Region item.", "Select or type an Area item.",
                           "Select or type a Rating item.", "Select or type a Site Type item."};
    for (int i = 0; i < 4; ++i) {
        labels_[size_t(i)] = new QLabel(QString::fromLatin1(labelTexts[i]), this);
        labels_[size_t(i)]->setObjectName(indexed("lblSearch", i));
        grid->addWidget(labels_[size_t(i)], i, 0);
        boxes_[size_t(i)] = combo(names[i], tips[i]);
        grid->addWidget(boxes_[size_t(i)], i, 1);
        // The Area and Rating boxes come and go; their rows keep their room, so
        // that the boxes and buttons below never move under the pointer.
        for (QWidget *w : {static_cast<QWidget *>(labels_[size_t(i)]), static_cast<QWidget *>(boxes_[size_t(i)])}) {
            QSizePolicy policy = w->sizePolicy();
            policy.setRetainSizeWhenHidden(true);
            w->setSizePolicy(policy);
        }
    }
    auto *unitLabel = new QLabel(QStringLiteral(" UOM: "), this);
    unitLabel->setObjectName(indexed("lblSearch", 6));
    grid->addWidget(unitLabel, 4, 0);
    unit_ = combo("cboUOM", "Units of Measure");
    grid->addWidget(unit_, 4, 1);
    grid->setColumnStretch(1, 1);
    v->addLayout(grid);

    auto *row = new QHBoxLayout;
    auto makeButton = [&](const QString &name, const QString &caption, const QString &tip) {
        auto *b = new QPushButton(caption, this);
        b->setObjectName(name);
        b->setToolTip(tip);
        row->addWidget(b);
        return b;
    };
    modeGroupings_ = makeButton(indexed("btnMod", 2), QStringLiteral("\u25c0 Groupings"),
                                QStringLiteral("Dropbox Grouping maintenance"));
    modeUnits_ =
        makeButton(indexed("btnMod", 3), QStringLiteral("Units \u25b6"), QStringLiteral("Unit of Measure maintenance"));
    for (QPushButton *b : {modeGroupings_, modeUnits_})
        b->setCheckable(true);
    auto *modes = new QButtonGroup(this);
    modes->setExclusive(true);
    modes->addButton(modeGroupings_);
    modes->addButton(modeUnits_);
    modeGroupings_->setChecked(true);
    v->addLayout(row);
    auto *row2 = new QHBoxLayout;
    std::swap(row, row2);
    add_ = makeButton(indexed("btnAdd", 1), QStringLiteral("&Add"), gm_.addTooltip());
    del_ = makeButton(indexed("btnDel", 1), QStringLiteral("&Delete"), QStringLiteral("Delete displayed Grouping"));
    modify_ = makeButton(QStringLiteral("btnModify"), QStringLiteral("&Modify"), gm_.modifyTooltip());
    cancel_ = makeButton(indexed("btnCancel", 8), QStringLiteral("Cancel"), QStringLiteral("Cancel entries"));
    v->addLayout(row);
    // Add, Delete and Modify come and go with the steps of a modify (Modify
    // turns into Pick, Add into Go): each keeps its place, so that the button
    // under the pointer is never another one.
    for (QPushButton *b : {add_, del_, modify_}) {
        QSizePolicy policy = b->sizePolicy();
        policy.setRetainSizeWhenHidden(true);
        b->setSizePolicy(policy);
    }
    instructions_ = new QLabel(this);
    instructions_->setObjectName(indexed("lblSearch", 5));
    instructions_->setWordWrap(true);
    v->addWidget(instructions_);
    v->addStretch();

    connect(modeGroupings_, &QPushButton::clicked, this, [this] { gm_.setMode(GroupingMaintenance::Mode::Groupings); });
    connect(modeUnits_, &QPushButton::clicked, this, [this] { gm_.setMode(GroupingMaintenance::Mode::Units); });
    connect(add_, &QPushButton::clicked, this, [this] { gm_.addPressed(); });
    connect(del_, &QPushButton::clicked, this, [this] { gm_.deletePressed(); });
    connect(modify_, &QPushButton::clicked, this, [this] { gm_.modifyPressed(); });
    connect(cancel_, &QPushButton::clicked, this, [this] { gm_.cancelPressed(); });

    // Picking from a list and typing are told apart, as the page reacts differently.
    connect(boxes_[0], &QComboBox::activated, this, [this](int i) { gm_.pickRegion(boxes_[0]->itemText(i)); });
    connect(boxes_[1], &QComboBox::activated, this, [this](int i) { gm_.pickArea(boxes_[1]->itemText(i)); });
    connect(boxes_[2], &QComboBox::activated, this, [this](int i) { gm_.pickRating(boxes_[2]->itemText(i)); });
    connect(boxes_[3], &QComboBox::activated, this, [this](int i) { gm_.pickSiteType(boxes_[3]->itemText(i)); });
    connect(boxes_[0]->lineEdit(), &QLineEdit::textEdited, this, [this](const QString &t) {
        gm_.typeRegion(t);
        followRegion();
    });
    connect(boxes_[1]->lineEdit(), &QLineEdit::textEdited, this, [this](const QString &t) { gm_.typeArea(t); });
    connect(boxes_[2]->lineEdit(), &QLineEdit::textEdited, this,
            [this](const QString &t) { gm_.items[GroupingMaintenance::Rating] = t; });
    connect(boxes_[3]->lineEdit(), &QLineEdit::textEdited, this,
            [this](const QString &t) { gm_.items[GroupingMaintenance::SiteType] = t; });
    connect(unit_->lineEdit(), &QLineEdit::textEdited, this, [this](const QString &t) { gm_.unit = t; });
    connect(unit_, &QComboBox::activated, this, [this](int i) { gm_.unit = unit_->itemText(i); });
    connect(&gm_, &GroupingMaintenance::pageChanged, this, &TocPage9::refresh);
    connect(&gm_, &GroupingMaintenance::unitsChanged, this, &TocPage9::reloadLists);
    refresh();
}

QComboBox *TocPage9::combo(const char *name, const char *tip)
{
    auto *c = new QComboBox(this);
    c->setEditable(true);
    c->setInsertPolicy(QComboBox::NoInsert);
    c->setObjectName(QString::fromLatin1(name));
    c->setToolTip(QString::fromLatin1(tip));
    c->installEventFilter(this);
    c->lineEdit()->installEventFilter(this);
    return c;
}

void TocPage9::readInputs(NotebookController::TocInputs &in) const
{
    for (size_t i = 0; i < boxes_.size(); ++i)
        in.pickers[i] = boxes_[i]->currentText();
}

QWidget *TocPage9::focusControl() const { return boxes_[0]; }

void TocPage9::pressAdd() { add_->click(); }

void TocPage9::reloadLists()
{
    setItems(boxes_[0], gm_.regions());
    areasOf_ = gm_.areaListRegion();
    setItems(boxes_[1], gm_.areasOf(areasOf_));
    setItems(boxes_[2], gm_.ratings());
    setItems(boxes_[3], gm_.siteTypes());
    setItems(unit_, gm_.units());
}

void TocPage9::refresh()
{
    for (int i = 0; i < 4; ++i)
        if (boxes_[size_t(i)]->currentText() != gm_.items[size_t(i)])
            boxes_[size_t(i)]->setEditText(gm_.items[size_t(i)]);
    if (unit_->currentText() != gm_.unit)
        unit_->setEditText(gm_.unit);
    followRegion();
    for (int i : {1, 2}) {
        const bool shown = i == 1 ? gm_.areaVisible : gm_.ratingVisible;
        boxes_[size_t(i)]->setVisible(shown);
        labels_[size_t(i)]->setVisible(shown);
    }
    const bool units = gm_.mode() == GroupingMaintenance::Mode::Units;
    unit_->setEnabled(units);
    for (QComboBox *b : boxes_)
        b->setEnabled(!units);
    modify_->setEnabled(!units);
    add_->setVisible(gm_.addShown());
    add_->setToolTip(gm_.addTooltip());
    add_->setText(gm_.addIsGo() ? QStringLiteral("&Go") : QStringLiteral("&Add"));
    del_->setVisible(gm_.deleteShown());
    modify_->setVisible(gm_.modifyShown());
    modify_->setToolTip(gm_.modifyTooltip());
    modify_->setText(gm_.modifyIsPick() ? QStringLiteral("&Pick") : QStringLiteral("&Modify"));
    if (gm_.bookReadOnly()) {
        // The lists still choose what the contents pages search; nothing is changed.
        const QString why = gm_.readOnlyTooltip();
        for (QPushButton *b : {add_, del_, modify_}) {
            b->setEnabled(false);
            b->setToolTip(why);
        }
    }
    instructions_->setText(gm_.instructions());
}

void TocPage9::followRegion()
{
    const QString region = gm_.areaListRegion();
    if (!gm_.areaVisible || region == areasOf_)
        return;
    areasOf_ = region;
    setItems(boxes_[1], gm_.areasOf(region));
}

bool TocPage9::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusIn)
        emit entered();
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            // Enter moves on to the next control.
            if (auto *w = qobject_cast<QWidget *>(watched)) {
                QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
                QCoreApplication::sendEvent(w, &tab);
            }
            return true;
        }
    }
    return TocPage::eventFilter(watched, event);
}

} // namespace kelpo

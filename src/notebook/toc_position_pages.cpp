/*
 * Builds the three position-search pages of the table of contents (area, heading and radius) on a
 * shared base that keeps a list of the page's line edits, each tagged with its index and whether
 * it is a range box. The constructors of the three pages lay out their boxes through coordBox and
 * rangeBox, which register the box and route its events through the base's eventFilter. That
 * filter makes the page's search the active one on focus or click, and passes each keystroke
 * through filterKey to accept, replace, reject, move on or run the search. readInputs copies the
 * box texts into the controller's TocInputs by index, and clear empties them and resets the page
 * in the controller.
 */
#include "notebook/toc_position_pages.h"

#include "notebook/entry_keys.h"
#include "platform/control_names.h"
#include "platform/prompt.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kelpo {

// The page number picks the search the page makes active: 6 gives AreaSearch, 7 gives
// HeadingSearch, and any other number gives RadiusSearch.
PositionSearchPage::PositionSearchPage(NotebookController &controller, int page, QWidget *parent)
    : TocPage(parent), nb_(controller), page_(page), search_(page == 6   ? TocSearchState::AreaSearch
                                                             : page == 7 ? TocSearchState::HeadingSearch
                                                                         : TocSearchState::RadiusSearch)
{
}

// The object name follows the control-array form, so index 8 gives "tbxCoord(8)". Installing this
// page as the event filter sends every key, focus and click on the box through eventFilter before
// the box sees it. The box is recorded in layout order, which focusControl relies on.
QLineEdit *PositionSearchPage::coordBox(int index, const QString &tip)
{
    QLineEdit *e = box(indexed("tbxCoord", index), tip, this);
    e->installEventFilter(this);
    boxes_.push_back({e, index, false});
    return e;
}

// Like coordBox, but the entry is flagged as a range box, so readInputs writes it to ranges and
// eventFilter checks its keys as a search range.
QLineEdit *PositionSearchPage::rangeBox(int index, const QString &tip)
{
    QLineEdit *e = box(indexed("tbxRange", index), tip, this);
    e->installEventFilter(this);
    boxes_.push_back({e, index, true});
    return e;
}

// The button is named after the page number less one, so page 7 gets "btnCancel(6)".
QPushButton *PositionSearchPage::clearButton()
{
    QPushButton *b = button(indexed("btnCancel", page_ - 1), QStringLiteral("Clear"),
                            QStringLiteral("Clear Word/Coordinate fields"), this);
    connect(b, &QPushButton::clicked, this, &PositionSearchPage::clear);
    return b;
}

// Returns the first coordinate box in the order the constructor added it, skipping range boxes;
// for page 7 that is tbxCoord(4). It returns null only if no coordinate box was made.
QWidget *PositionSearchPage::focusControl() const
{
    for (const Box &b : boxes_)
        if (!b.range)
            return b.edit;
    return nullptr;
}

// Each box writes to its own slot by index, so page 8 fills coords[8], coords[9] and ranges[1] and
// leaves other pages' slots as they are. at() throws std::out_of_range for an index past the
// arrays.
void PositionSearchPage::readInputs(NotebookController::TocInputs &in) const
{
    for (const Box &b : boxes_)
        (b.range ? in.ranges.at(size_t(b.index)) : in.coords.at(size_t(b.index))) = b.edit->text();
}

// The boxes are emptied before the controller is told, so the page shows no stale text when the
// controller clears its side of the search.
void PositionSearchPage::clear()
{
    for (const Box &b : boxes_)
        b.edit->clear();
    nb_.clearTocPage(page_);
}

const PositionSearchPage::Box *PositionSearchPage::boxOf(QObject *o) const
{
    for (const Box &b : boxes_)
        if (b.edit == o)
            return &b;
    return nullptr;
}

// Returning true consumes the event; every other path falls through to the base filter. Events on
// objects that are not one of this page's boxes go straight to TocPage.
bool PositionSearchPage::eventFilter(QObject *watched, QEvent *event)
{
    const Box *box = boxOf(watched);
    if (!box)
        return TocPage::eventFilter(watched, event);
    const auto type = event->type();
    // A click or focus on any box makes this page's search the one the lightning bolt runs. Only
    // focus also selects the box's text.
    if (type == QEvent::FocusIn || type == QEvent::MouseButtonPress) {
        nb_.searchState().setActiveSearch(search_);
        if (type == QEvent::FocusIn)
            selectAllSoon(box->edit);
    } else if (type == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        // Every range box is checked as a search range, while each coordinate box gets the kind
        // that searchCoordBox derives from its index.
        const EntryBox kind = box->range ? EntryBox::SearchRange : searchCoordBox(box->index);
        const KeyDecision d = filterKey(kind, key->key(), key->text());
        switch (d.action) {
        case KeyAction::Accept:
            // An accepted key with no replacement text is left for the line edit to handle as
            // usual. A key with replacement text inserts that text instead of the typed one.
            if (d.text.isEmpty())
                return false;
            box->edit->insert(d.text);
            return true;
        case KeyAction::Reject:
            nb_.context().prompt.beep();
            return true;
        case KeyAction::MoveNext: {
            // Enter moves on as Tab does.
            QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
            // sendEvent delivers the Tab at once to the box itself, so the synthetic key also
            // passes through this filter before the box handles it.
            QCoreApplication::sendEvent(box->edit, &tab);
            return true;
        }
        case KeyAction::RunSearch:
            // The active search is set again here so that Enter runs this page's search even if
            // the focus and click handling did not set it.
            nb_.searchState().setActiveSearch(search_);
            emit boltRequested();
            return true;
        }
    }
    return TocPage::eventFilter(watched, event);
}

// Row i holds coordinate box i, so tbxCoord(0) to (3) are the north, south, west and east bounds.
// Page 6 has no range box.
TocPage6::TocPage6(NotebookController &controller, QWidget *parent) : PositionSearchPage(controller, 6, parent)
{
    auto *v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    v->addWidget(label(QStringLiteral(" Coordinates: "), this));
    auto *grid = new QGridLayout;
    const char *labels[4] = {" North Latitude ", " South Latitude ", " West Longitude ", " East Longitude "};
    const char *tips[4] = {"Ex. 2640.5", "Ex. 2620.5", "Ex. 8220.5", "Ex. 8205.5"};
    for (int i = 0; i < 4; ++i) {
        grid->addWidget(label(QString::fromLatin1(labels[i]), this), i, 0);
        grid->addWidget(coordBox(i, QString::fromLatin1(tips[i])), i, 1);
    }
    v->addLayout(grid);
    v->addWidget(clearButton(), 0, Qt::AlignLeft);
    v->addWidget(label(QStringLiteral(" Lightning Bolt to Search "), this));
    v->addStretch();
}

// Start and end positions take tbxCoord(4) to (7) in that order, and the range box comes last, so
// focusControl lands on tbxCoord(4).
TocPage7::TocPage7(NotebookController &controller, QWidget *parent) : PositionSearchPage(controller, 7, parent)
{
    auto *v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    auto *grid = new QGridLayout;
    grid->addWidget(label(QStringLiteral(" Starting Latitude/Longitude "), this), 0, 0, 1, 2);
    grid->addWidget(coordBox(4, QStringLiteral("Ex. 2620.25")), 1, 0);
    grid->addWidget(coordBox(5, QStringLiteral("Ex. 8155.25")), 1, 1);
    grid->addWidget(label(QStringLiteral(" Ending Latitude/Longitude "), this), 2, 0, 1, 2);
    grid->addWidget(coordBox(6, QStringLiteral("Ex. 2625.5")), 3, 0);
    grid->addWidget(coordBox(7, QStringLiteral("Ex. 8157.5")), 3, 1);
    grid->addWidget(label(QStringLiteral("  Nautical Mile Range to Track->  "), this), 4, 0);
    grid->addWidget(rangeBox(0, QStringLiteral("Range value.")), 4, 1);
    v->addLayout(grid);
    v->addWidget(clearButton(), 0, Qt::AlignLeft);
    v->addWidget(label(QStringLiteral(" Lightning Bolt to Search "), this));
    v->addStretch();
}

// The centre's latitude and longitude are tbxCoord(8) and (9), followed by the radius in
// tbxRange(1).
TocPage8::TocPage8(NotebookController &controller, QWidget *parent) : PositionSearchPage(controller, 8, parent)
{
    auto *v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    auto *grid = new QGridLayout;
    grid->addWidget(label(QStringLiteral(" Latitude/Longitude Coordinates "), this), 0, 0, 1, 2);
    grid->addWidget(label(QStringLiteral(" Latitude "), this), 1, 0);
    grid->addWidget(label(QStringLiteral(" Longitude "), this), 1, 1);
    grid->addWidget(coordBox(8, QStringLiteral("Ex. 2620.5")), 2, 0);
    grid->addWidget(coordBox(9, QStringLiteral("Ex. 8156.5")), 2, 1);
    grid->addWidget(label(QStringLiteral("  Nautical Miles Radius Range ->  "), this), 3, 0);
    grid->addWidget(rangeBox(1, QStringLiteral("Range value")), 3, 1);
    v->addLayout(grid);
    v->addWidget(clearButton(), 0, Qt::AlignLeft);
    v->addWidget(label(QStringLiteral(" Lightning Bolt to Search "), this));
    v->addStretch();
}

} // namespace kelpo

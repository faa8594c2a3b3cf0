#include "notebook/notebook_window.h"

#include "notebook/grouping_maintenance.h"
#include "notebook/notebook_widgets.h"
#include "notebook/toc_page9.h"
#include "notebook/toc_pages.h"
#include "notebook/site_editor.h"
#include "notebook/site_page.h"
#include "notebook/symbol_box.h"
#include "platform/folders.h"
#include "platform/prompt.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QPainter>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace kelpo {
namespace {

QString indexed(const char *name, int i) { return QStringLiteral("%1(%2)").arg(QLatin1String(name)).arg(i); }

QLabel *label(const QString &text, QWidget *parent, bool wrap = false)
{
    auto *l = new QLabel(text, parent);
    l->setWordWrap(wrap);
    return l;
}

QLabel *title(const QString &text, QWidget *parent)
{
    auto *l = new QLabel(text, parent);
    // Long titles ("Page 9: Add/Maintain Groupings Or Units of Measure") wrap on a narrow page.
    l->setWordWrap(true);
    QFont f = l->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() * 1.15);
    l->setFont(f);
    l->setStyleSheet(QStringLiteral("color: #1f3f6f;"));
    return l;
}

QLineEdit *box(const QString &name, const QString &tip, QWidget *parent)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setToolTip(tip);
    e->setMaximumWidth(160);
    return e;
}

QPushButton *button(const QString &name, const QString &caption, const QString &tip, QWidget *parent)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(name);
    b->setToolTip(tip);
    return b;
}

// The lightning bolt, the help mark and the door of the button bar, drawn.
QIcon drawnIcon(char kind)
{
    QPixmap pm(64, 64);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    if (kind == 'b') {
        QPolygonF bolt;
        bolt << QPointF(38, 2) << QPointF(12, 36) << QPointF(30, 36) << QPointF(22, 62) << QPointF(52, 24)
             << QPointF(34, 24) << QPointF(44, 2);
        p.setBrush(QColor(0xf5, 0xc2, 0x18));
        p.setPen(QPen(QColor(0x8a, 0x5a, 0x00), 3));
        p.drawPolygon(bolt);
    } else if (kind == 't') {
        p.setBrush(QColor(0xf4, 0xec, 0xd2));
        p.setPen(QPen(QColor(0x5a, 0x4a, 0x2a), 3));
        p.drawRect(10, 8, 44, 48);
        for (int y = 20; y < 50; y += 9)
            p.drawLine(18, y, 46, y);
    } else if (kind == 'h') {
        p.setBrush(QColor(0x3a, 0x78, 0xc8));
        p.setPen(Qt::NoPen);
        p.drawEllipse(4, 4, 56, 56);
        QFont f;
        f.setPixelSize(40);
        f.setBold(true);
        p.setFont(f);
        p.setPen(Qt::white);
        p.drawText(QRect(0, 0, 64, 64), Qt::AlignCenter, QStringLiteral("?"));
    } else {
        p.setBrush(QColor(0x8a, 0x5a, 0x3a));
        p.setPen(QPen(QColor(0x40, 0x28, 0x18), 3));
        p.drawRect(16, 6, 32, 52);
        p.setBrush(QColor(0xf0, 0xd0, 0x40));
        p.drawEllipse(38, 30, 6, 6);
    }
    return QIcon(pm);
}

// Inside the red margin line of the paper, the same on every page so that the
// dog-ears sit in the same corners.
const QMargins kPageMargins(46, 12, 16, 12);

const char *kFieldBoxes[19] = {"All Fields", "Region ", "Area",      "Rating", "Site Type", "TD1",    "TD2",
                               "Latitude",   "Longitude", "Site #", "GRI",    "Name",      "Waterbody", "From",
                               "Chart #",    "Depth",   "Source",    "Notes", "Distance"};

} // namespace

NotebookWindow::NotebookWindow(const Context &context, Database &book, QWidget *parent)
    : QWidget(parent), ctx_{context, book, addMode_}
{
    setObjectName(QStringLiteral("frmBook"));
    setWindowTitle(QStringLiteral("Notebook"));

    editor_ = new SiteEditor(ctx_, controller_, this);
    maintenance_ = new GroupingMaintenance(ctx_, this);
    controller_.setEditorHooks({
        [this] { return editor_->leavePage(); },
        [this] { editor_->add(); },
        [this] { turnPage(); },
        [this](const TocSelection &sel) {
            for (int i = 0; i < SiteEditor::kPickerCount; ++i)
                editor_->setPickerText(i, sel[size_t(i)]);
            editor_->keepStartingValues();
        },
    });

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(10, 6, 10, 10);
    outer->setSpacing(4);
    outer->addWidget(buildButtonBar());

    auto *row = new QHBoxLayout;
    row->setSpacing(0);
    body_ = new QStackedWidget(this);
    body_->addWidget(buildToc());
    body_->addWidget(buildSiteSpread());
    row->addWidget(body_, 1);
    tabs_ = new TabStrip(this);
    row->addWidget(tabs_);
    outer->addLayout(row, 1);

    // The search pages of the contents: their controls, lists and the lightning bolt's searches.
    auto *tocPages = new TocPages(this, controller_);
    tocPages->recordDirty = [this] { return editor_->recordDirty(); };

    connect(tabs_, &TabStrip::tabClicked, &controller_, &NotebookController::SelectTab);
    connect(tabs_, &TabStrip::scrollClicked, &controller_, &NotebookController::ScrollTabs);
    connect(&controller_, &NotebookController::tabsChanged, this, &NotebookWindow::updateTabs);
    connect(&controller_, &NotebookController::tocShown, this, &NotebookWindow::showToc);
    connect(&controller_, &NotebookController::siteShown, this, &NotebookWindow::showSite);
    connect(&controller_, &NotebookController::mainCaptionChanged, this, &NotebookWindow::mainCaptionChanged);
    connect(&controller_, &NotebookController::flashFirstPage, this, [this] { flash(lblFirstPg_); });
    connect(&controller_, &NotebookController::flashLastPage, this, [this] { flash(lblLastPg_); });
    connect(&controller_, &NotebookController::focusRequested, this, &NotebookWindow::focusOn);
    connect(&controller_, &NotebookController::listsChanged, this, [this] {
        controller_.FillRegionList();
        controller_.FillNameList();
        controller_.FillLetterOutline();
        editor_->reloadLists();
    });
    connect(&controller_, &NotebookController::pageEndsChanged, this, [this](bool atFirst, bool atLast) {
        earPrior_->setVisible(!atFirst);
        earNext_->setVisible(!atLast && !addMode_);
        moveButtons_[0]->setEnabled(!atFirst);
        moveButtons_[1]->setEnabled(!atFirst);
        moveButtons_[2]->setEnabled(!atLast);
        moveButtons_[3]->setEnabled(!atLast);
    });
    connect(editor_, &SiteEditor::endProgram, this, &NotebookWindow::endProgram);
    connect(maintenance_, &GroupingMaintenance::endProgram, this, &NotebookWindow::endProgram);
    // Page 9 changed groupings or sites: the whole notebook is reread, staying on page 9.
    connect(maintenance_, &GroupingMaintenance::notebookChanged, this, [this] {
        controller_.setActiveSearch(NotebookController::GroupingSearch);
        controller_.RefreshNotebook();
        page9_->reloadLists();
    });
    connect(maintenance_, &GroupingMaintenance::unitsChanged, editor_, &SiteEditor::reloadLists);
    connect(page9_, &TocPage9::entered, this,
            [this] { controller_.setActiveSearch(NotebookController::GroupingSearch); });
    connect(&controller_, &NotebookController::listsChanged, page9_, &TocPage9::reloadLists);

    // Typed apostrophes never reach a statement: they become a left quotation mark.
    qApp->installEventFilter(this);
}

NotebookWindow::~NotebookWindow() { qApp->removeEventFilter(this); }

QWidget *NotebookWindow::tocPage(int page) const { return page >= 1 && page <= 9 ? tocPages_[size_t(page)] : nullptr; }

QWidget *NotebookWindow::buildButtonBar()
{
    auto *bar = new QWidget(this);
    auto *h = new QHBoxLayout(bar);
    h->setContentsMargins(0, 0, 0, 0);
    lblBar_ = new QLabel(QStringLiteral(" Search-> "), bar);
    lblBar_->setObjectName(QStringLiteral("lblBar"));
    h->addWidget(lblBar_);
    const QSize iconSize(28, 28);
    auto makeButton = [&](int i, char icon, const QString &tip) {
        auto *b = new QToolButton(bar);
        b->setObjectName(indexed("btnBar", i));
        b->setIcon(drawnIcon(icon));
        b->setIconSize(iconSize);
        b->setToolTip(tip);
        b->setAutoRaise(true);
        h->addWidget(b);
        return b;
    };
    bolt_ = makeButton(0, 'b', QStringLiteral("Search or Return to TOC"));
    bolt_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Return));
    QToolButton *help = makeButton(1, 'h', QStringLiteral("Specific Help "));
    QToolButton *end = makeButton(2, 'e', QStringLiteral("End program"));
    connect(bolt_, &QToolButton::clicked, this, [this] {
        bolt_->setEnabled(false);
        controller_.LightningBolt();
        bolt_->setEnabled(true);
        prompt().setBusy(false);
    });
    connect(help, &QToolButton::clicked, this, [this] { NotYetAvailable(ctx_.prompt, QStringLiteral("Help")); });
    connect(end, &QToolButton::clicked, this, &NotebookWindow::exitRequested);
    h->addStretch();

    // The add-on buttons are lit only when their programs are present.
    auto addOn = [&](const char *name, const QString &tip, const QString &exe) {
        auto *b = new QToolButton(bar);
        b->setObjectName(QString::fromLatin1(name));
        b->setText(tip);
        b->setToolTip(tip);
        b->setAutoRaise(true);
        b->setEnabled(QFile::exists(inFolder(programFolder(), exe)));
        h->addWidget(b);
    };
    addOn("btnConvert", QStringLiteral("Open Converter"), QStringLiteral("KCONVERT.EXE"));
    addOn("btnPhoto", QStringLiteral("Open Photo Album"), QStringLiteral("KPHOTO.EXE"));
    return bar;
}

QWidget *NotebookWindow::buildPage(int number, const QString &pageTitle)
{
    auto *page = new PaperPage(this);
    page->setObjectName(QStringLiteral("TocPage%1").arg(number));
    auto *v = new QVBoxLayout(page);
    v->setContentsMargins(kPageMargins);
    v->addWidget(title(pageTitle, page));
    tocPages_[size_t(number)] = page;
    return page;
}

QWidget *NotebookWindow::blankPage()
{
    auto *page = new PaperPage(this);
    auto *v = new QVBoxLayout(page);
    v->setContentsMargins(kPageMargins);
    return page;
}

QWidget *NotebookWindow::buildToc()
{
    spreads_ = new QStackedWidget(this);
    auto spread = [&](QWidget *left, QWidget *right) {
        auto *w = new QWidget(spreads_);
        auto *h = new QHBoxLayout(w);
        h->setContentsMargins(0, 0, 0, 0);
        h->setSpacing(0);
        // Both pages of every spread are exactly half the book, whatever they
        // hold, so the rings stay in one place while the pages turn.
        for (QWidget *page : {left, right}) {
            QSizePolicy policy = page->sizePolicy();
            policy.setHorizontalPolicy(QSizePolicy::Ignored);
            page->setSizePolicy(policy);
        }
        h->addWidget(left, 1);
        auto *rings = new RingBinding(w);
        h->addWidget(rings);
        h->addWidget(right, 1);
        // Never narrower than the wider page needs, twice.
        const int page = std::max(left->minimumSizeHint().width(), right->minimumSizeHint().width());
        w->setMinimumWidth(2 * page + rings->width());
        spreads_->addWidget(w);
        return w;
    };
    auto addEar = [&](QWidget *page, DogEar::Corner corner, int index, const QString &tip) {
        auto *e = new DogEar(corner, page);
        e->setObjectName(indexed("ImgEar", index));
        e->setToolTip(tip);
        auto *row = new QHBoxLayout;
        if (corner == DogEar::BottomRight)
            row->addStretch();
        row->addWidget(e);
        if (corner == DogEar::BottomLeft)
            row->addStretch();
        static_cast<QVBoxLayout *>(page->layout())->addLayout(row);
        connect(e, &DogEar::clicked, this, [this, index] { controller_.TurnTocDogEar(index); });
    };

    // Spread 0: the cover and page 1.
    auto *cover = new QLabel(this);
    cover->setObjectName(QStringLiteral("TocCover"));
    cover->setAlignment(Qt::AlignCenter);
    cover->setText(QStringLiteral("<div style='color:#f4ecd2'><h1>Kelpo</h1><p>Fishing &amp; Diving Sites</p></div>"));
    cover->setStyleSheet(QStringLiteral("background: qlineargradient(x1:0, y1:0, x2:1, y2:1, stop:0 #1d4e6b, stop:1 #0c2a3c);"));
    QWidget *p1 = buildPage(1, QStringLiteral(" Table of Contents (TOC) "));
    fillPage1(p1);
    addEar(p1, DogEar::BottomRight, 0, QStringLiteral("Turn to Next Page"));
    spread(cover, p1);

    // Spread 1: word search and name list.
    QWidget *p2 = buildPage(2, QStringLiteral(" Page 2: Text (Wildcard) Search "));
    {
        auto *v = static_cast<QVBoxLayout *>(p2->layout());
        auto *row = new QHBoxLayout;
        row->addWidget(label(QStringLiteral(" Key Word(s)-> "), p2));
        auto *word = box(QStringLiteral("tbxZSearch"), QStringLiteral("Type word then hit 'Enter' key"), p2);
        word->setMaximumWidth(QWIDGETSIZE_MAX);
        row->addWidget(word, 1);
        row->addWidget(button(indexed("btnCancel", 1), QStringLiteral("Reset"), {}, p2));
        v->addLayout(row);
        v->addWidget(label(QStringLiteral("Check fields to be searched then type text into Key Words box. Use wildcards "
                                          "with text  searches only (not for numeric searches)."),
                           p2, true));
        auto *grid = new QGridLayout;
        for (int i = 0; i < 19; ++i) {
            auto *c = new QCheckBox(QString::fromLatin1(kFieldBoxes[i]), p2);
            c->setObjectName(indexed("Check", i));
            c->setChecked(i == 0);
            grid->addWidget(c, i == 0 ? 0 : 1 + (i - 1) / 3, i == 0 ? 0 : (i - 1) % 3);
        }
        v->addLayout(grid);
        v->addWidget(label(QStringLiteral(" Press Enter or Click Lightning Bolt to Search "), p2));
        v->addStretch();
    }
    addEar(p2, DogEar::BottomLeft, 1, QStringLiteral("Turn to Prior Page"));
    QWidget *p3 = buildPage(3, QStringLiteral(" Page 3: Name Listbox  "));
    {
        auto *v = static_cast<QVBoxLayout *>(p3->layout());
        v->addWidget(label(QStringLiteral(" Click on a name from the Name listbox to display that site.  "), p3, true));
        auto *names = new QListView(p3);
        names->setObjectName(QStringLiteral("lbxName"));
        v->addWidget(names, 1);
        auto *reset = button(indexed("btnCancel", 2), QStringLiteral("Reset"),
                             QStringLiteral("Reset contents of Site Listbox below"), p3);
        v->addWidget(reset, 0, Qt::AlignLeft);
    }
    addEar(p3, DogEar::BottomRight, 2, QStringLiteral("Turn to Next Page"));
    spread(p2, p3);

    // Spread 2: alphabetical tabs and symbol search.
    QWidget *p4 = buildPage(4, QStringLiteral(" Page 4: Sort Notebook Alphabetically By Site Name "));
    {
        auto *v = static_cast<QVBoxLayout *>(p4->layout());
        v->addWidget(label(QStringLiteral("Click on any active letter (+) to change the Notebook Sort order to "
                                          "Alphabetical by Site Name.  Notebook tab captions will then become letters "
                                          "rather than Region names. Click the Reset button (when visible) to revert back "
                                          "to Region order."),
                           p4, true));
        auto *outline = new QTreeWidget(p4);
        outline->setObjectName(QStringLiteral("Outline1"));
        outline->setToolTip(QStringLiteral("Click letter with blue + to see sites"));
        outline->setHeaderHidden(true);
        for (char c = 'A'; c <= 'Z'; ++c)
            outline->addTopLevelItem(new QTreeWidgetItem(QStringList(QString(QLatin1Char(c)))));
        v->addWidget(outline, 1);
        auto *reset = button(indexed("btnCancel", 3), QStringLiteral("Reset"), QStringLiteral("Reset tab captions to Regions"), p4);
        reset->hide();
        v->addWidget(reset, 0, Qt::AlignLeft);
    }
    addEar(p4, DogEar::BottomLeft, 3, QStringLiteral("Turn to Prior Page"));
    QWidget *p5 = buildPage(5, QStringLiteral(" Page 5: Symbol Search: "));
    {
        auto *v = static_cast<QVBoxLayout *>(p5->layout());
        auto *frame = new QGroupBox(QStringLiteral("Include Only These Symbols"), p5);
        frame->setObjectName(indexed("Frame1", 0));
        auto *h = new QHBoxLayout(frame);
        for (int i = 0; i < 5; ++i) {
            auto *b = new SymbolBox(frame);
            b->setObjectName(indexed("TOCImgIn", i));
            b->setToolTip(QStringLiteral("Drop Symbol here"));
            b->setMinimumSize(48, 48);
            b->setFrameShape(QFrame::Box);
            h->addWidget(b);
            connect(b, &SymbolBox::clicked, this, &NotebookWindow::openSymbolToolbox);
        }
        v->addWidget(frame);
        v->addWidget(button(indexed("btnCancel", 4), QStringLiteral("Clear"), QStringLiteral("Clear Inclusion Symbol boxes"), p5),
                     0, Qt::AlignLeft);
        auto *help = label(QStringLiteral("Click any 'Include' Symbol box to display the Symbol Toolbar.  Drag Symbols "
                                          "from the  toolbar and drop them within the Include boxes below. You may "
                                          "include up to 5 Symbols. Press the Lightning Bolt button to search for sites "
                                          "with these symbols.  Clear Symbols and reset search settings by pressing the "
                                          "Clear button. Note:The TOC Page1 searches will also limit results to only "
                                          "those records containing these Symbols."),
                           p5, true);
        help->setObjectName(indexed("lblSearch", 7));
        v->addWidget(help);
        v->addWidget(label(QStringLiteral(" Lightning Bolt to Search "), p5));
        v->addStretch();
    }
    addEar(p5, DogEar::BottomRight, 4, QStringLiteral("Turn to Next Page"));
    spread(p4, p5);

    // Spread 3: area search (page 6) beside a blank page.
    QWidget *p6 = buildPage(6, QStringLiteral(" Page 6: Area Search:   "));
    {
        auto *v = static_cast<QVBoxLayout *>(p6->layout());
        v->addWidget(label(QStringLiteral(" Coordinates: "), p6));
        auto *grid = new QGridLayout;
        const char *labels[4] = {" North Latitude ", " South Latitude ", " West Longitude ", " East Longitude "};
        const char *tips[4] = {"Ex. 2640.5", "Ex. 2620.5", "Ex. 8220.5", "Ex. 8205.5"};
        for (int i = 0; i < 4; ++i) {
            grid->addWidget(label(QString::fromLatin1(labels[i]), p6), i, 0);
            grid->addWidget(box(indexed("tbxCoord", i), QString::fromLatin1(tips[i]), p6), i, 1);
        }
        v->addLayout(grid);
        v->addWidget(button(indexed("btnCancel", 5), QStringLiteral("Clear"), QStringLiteral("Clear Word/Coordinate fields"), p6),
                     0, Qt::AlignLeft);
        v->addWidget(label(QStringLiteral(" Lightning Bolt to Search "), p6));
        v->addStretch();
    }
    addEar(p6, DogEar::BottomLeft, 5, QStringLiteral("Turn to Prior Page"));
    QWidget *blank3 = blankPage();
    static_cast<QVBoxLayout *>(blank3->layout())->addStretch();
    addEar(blank3, DogEar::BottomRight, 6, QStringLiteral("Turn to Next Page"));
    spread(p6, blank3);

    // Spread 4: heading and radius searches.
    QWidget *p7 = buildPage(7, QStringLiteral(" Page 7: Heading Search: "));
    {
        auto *v = static_cast<QVBoxLayout *>(p7->layout());
        auto *grid = new QGridLayout;
        grid->addWidget(label(QStringLiteral(" Starting Latitude/Longitude "), p7), 0, 0, 1, 2);
        grid->addWidget(box(indexed("tbxCoord", 4), QStringLiteral("Ex. 2620.25"), p7), 1, 0);
        grid->addWidget(box(indexed("tbxCoord", 5), QStringLiteral("Ex. 8155.25"), p7), 1, 1);
        grid->addWidget(label(QStringLiteral(" Ending Latitude/Longitude "), p7), 2, 0, 1, 2);
        grid->addWidget(box(indexed("tbxCoord", 6), QStringLiteral("Ex. 2625.5"), p7), 3, 0);
        grid->addWidget(box(indexed("tbxCoord", 7), QStringLiteral("Ex. 8157.5"), p7), 3, 1);
        grid->addWidget(label(QStringLiteral("  Nautical Mile Range to Track->  "), p7), 4, 0);
        grid->addWidget(box(indexed("tbxRange", 0), QStringLiteral("Range value."), p7), 4, 1);
        v->addLayout(grid);
        v->addWidget(button(indexed("btnCancel", 6), QStringLiteral("Clear"), QStringLiteral("Clear Word/Coordinate fields"), p7),
                     0, Qt::AlignLeft);
        v->addWidget(label(QStringLiteral(" Lightning Bolt to Search "), p7));
        v->addStretch();
    }
    addEar(p7, DogEar::BottomLeft, 7, QStringLiteral("Turn to Prior Page"));
    QWidget *p8 = buildPage(8, QStringLiteral(" Page 8: Radius Search: "));
    {
        auto *v = static_cast<QVBoxLayout *>(p8->layout());
        auto *grid = new QGridLayout;
        grid->addWidget(label(QStringLiteral(" Latitude/Longitude Coordinates "), p8), 0, 0, 1, 2);
        grid->addWidget(label(QStringLiteral(" Latitude "), p8), 1, 0);
        grid->addWidget(label(QStringLiteral(" Longitude "), p8), 1, 1);
        grid->addWidget(box(indexed("tbxCoord", 8), QStringLiteral("Ex. 2620.5"), p8), 2, 0);
        grid->addWidget(box(indexed("tbxCoord", 9), QStringLiteral("Ex. 8156.5"), p8), 2, 1);
        grid->addWidget(label(QStringLiteral("  Nautical Miles Radius Range ->  "), p8), 3, 0);
        grid->addWidget(box(indexed("tbxRange", 1), QStringLiteral("Range value"), p8), 3, 1);
        v->addLayout(grid);
        v->addWidget(button(indexed("btnCancel", 7), QStringLiteral("Clear"), QStringLiteral("Clear Word/Coordinate fields"), p8),
                     0, Qt::AlignLeft);
        v->addWidget(label(QStringLiteral(" Lightning Bolt to Search "), p8));
        v->addStretch();
    }
    addEar(p8, DogEar::BottomRight, 8, QStringLiteral("Turn to Next Page"));
    spread(p7, p8);

    // Spread 5: grouping maintenance (page 9) beside a blank page.
    QWidget *p9 = buildPage(9, QStringLiteral(" Page 9: Add/Maintain Groupings Or Units of Measure"));
    {
        page9_ = new TocPage9(*maintenance_, p9);
        auto *v = static_cast<QVBoxLayout *>(p9->layout());
        v->addWidget(page9_);
        v->addStretch();
    }
    addEar(p9, DogEar::BottomLeft, 9, QStringLiteral("Turn to Prior Page"));
    spread(p9, blankPage());
    return spreads_;
}

void NotebookWindow::fillPage1(QWidget *page)
{
    auto *v = static_cast<QVBoxLayout *>(page->layout());
    auto *help = label(QStringLiteral("Quick Help: Begin by clicking on the colored tab of the Region of interest. Each "
                                      "tab contains sites within that Region. Or, narrow the site selections by clicking "
                                      "on the lists below and then hitting the 'Enter' key.  Additional search types are "
                                      "located on other Table of Content pages (turn pages by clicking the page dogears). "
                                      "For more instructions just click the small Notebook toolbar [?] button."),
                       page, true);
    v->addWidget(help);
    // Two rows of two lists: on a half-book page each list is wide enough for
    // its names.
    auto *grid = new QGridLayout;
    const char *labels[4] = {" Region ", " Area ", " Rating ", "Site Type "};
    const char *tips[4] = {"Click on available Region", "Click on available Area", "Click on available Rating",
                           "Click on available Site Type"};
    for (int i = 0; i < 4; ++i) {
        const int row = (i / 2) * 2;
        const int column = i % 2;
        grid->addWidget(label(QString::fromLatin1(labels[i]), page), row, column);
        auto *list = new QListWidget(page);
        list->setObjectName(indexed("lstContents", i));
        list->setToolTip(QString::fromLatin1(tips[i]));
        list->setMinimumHeight(list->fontMetrics().height() * 4);
        grid->addWidget(list, row + 1, column);
        grid->setRowStretch(row + 1, 1);
        if (i == 0)
            regionList_ = list;
    }
    // Region names are the longest: their column gets the most room.
    grid->setColumnStretch(0, 3);
    grid->setColumnStretch(1, 2);
    v->addLayout(grid, 1);
}

QWidget *NotebookWindow::buildSiteSpread()
{
    auto *w = new QWidget(this);
    auto *h = new QHBoxLayout(w);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(0);
    h->addWidget(new RingBinding(w));
    auto *column = new QWidget(w);
    auto *v = new QVBoxLayout(column);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);
    sitePage_ = new SitePage(*editor_, column);
    connect(sitePage_, &SitePage::symbolToolboxRequested, this, &NotebookWindow::openSymbolToolbox);
    // The windows these buttons open come with later versions.
    connect(sitePage_, &SitePage::siteDetailsRequested, this, [this] { NotYetAvailable(ctx_.prompt, QStringLiteral("Site Details")); });
    connect(sitePage_, &SitePage::sourceDetailsRequested, this,
            [this] { NotYetAvailable(ctx_.prompt, QStringLiteral("Source Details")); });
    connect(sitePage_, &SitePage::logRequested, this, [this] { NotYetAvailable(ctx_.prompt, QStringLiteral("The Fish/Dive Log")); });
    connect(sitePage_, &SitePage::sketchRequested, this, [this] { NotYetAvailable(ctx_.prompt, QStringLiteral("The Sketch Pad")); });
    connect(sitePage_, &SitePage::plotRequested, this, [this] { NotYetAvailable(ctx_.prompt, QStringLiteral("The Plotting Tool")); });
    v->addWidget(sitePage_, 1);

    // The foot of the page: dog-ears, move buttons and the first/last page flashes.
    auto *foot = new PaperPage(column);
    auto *f = new QHBoxLayout(foot);
    f->setContentsMargins(6, 2, 6, 2);
    earPrior_ = new DogEar(DogEar::BottomLeft, foot);
    earPrior_->setObjectName(QStringLiteral("ImgEarP"));
    earPrior_->setToolTip(QStringLiteral("Turn to Prior Page."));
    f->addWidget(earPrior_);
    lblFirstPg_ = new QLabel(QStringLiteral(" First Page "), foot);
    lblFirstPg_->setObjectName(QStringLiteral("lblFirstPg"));
    lblFirstPg_->setStyleSheet(QStringLiteral("background:#c0392b; color:white; font-weight:bold;"));
    lblFirstPg_->hide();
    f->addWidget(lblFirstPg_);
    f->addStretch();
    const char *tips[4] = {"Move to first", "Move to prior", "Move to next", "Move to last"};
    const QStyle::StandardPixmap icons[4] = {QStyle::SP_MediaSkipBackward, QStyle::SP_MediaSeekBackward,
                                             QStyle::SP_MediaSeekForward, QStyle::SP_MediaSkipForward};
    for (int i = 0; i < 4; ++i) {
        auto *b = new QToolButton(foot);
        b->setObjectName(indexed("BtnFL", i));
        b->setToolTip(QString::fromLatin1(tips[i]));
        b->setIcon(style()->standardIcon(icons[i]));
        b->setAutoRaise(true);
        moveButtons_[size_t(i)] = b;
        f->addWidget(b);
    }
    connect(moveButtons_[0], &QToolButton::clicked, &controller_, &NotebookController::FirstSite);
    connect(moveButtons_[1], &QToolButton::clicked, &controller_, &NotebookController::PriorSite);
    connect(moveButtons_[2], &QToolButton::clicked, &controller_, &NotebookController::NextSite);
    connect(moveButtons_[3], &QToolButton::clicked, &controller_, &NotebookController::LastSite);
    f->addStretch();
    lblLastPg_ = new QLabel(QStringLiteral(" Last Page "), foot);
    lblLastPg_->setObjectName(QStringLiteral("lblLastpg"));
    lblLastPg_->setStyleSheet(QStringLiteral("background:#c0392b; color:white; font-weight:bold;"));
    lblLastPg_->hide();
    f->addWidget(lblLastPg_);
    earNext_ = new DogEar(DogEar::BottomRight, foot);
    earNext_->setObjectName(QStringLiteral("ImgEarN"));
    earNext_->setToolTip(QStringLiteral("Turn to Next Page."));
    f->addWidget(earNext_);
    // The move buttons keep their places at every site: a hidden dog-ear or
    // page flash keeps its room, so a second click at the same spot presses the
    // same button.
    for (QWidget *w : std::initializer_list<QWidget *>{earPrior_, lblFirstPg_, lblLastPg_, earNext_}) {
        QSizePolicy policy = w->sizePolicy();
        policy.setRetainSizeWhenHidden(true);
        w->setSizePolicy(policy);
    }
    lblFirstPg_->setMinimumWidth(lblLastPg_->sizeHint().width());
    lblLastPg_->setMinimumWidth(lblFirstPg_->sizeHint().width());
    connect(earPrior_, &DogEar::clicked, &controller_, &NotebookController::PriorSite);
    connect(earNext_, &DogEar::clicked, &controller_, &NotebookController::NextSite);
    v->addWidget(foot);
    h->addWidget(column, 1);
    return w;
}

QRect NotebookWindow::symbolTargets() const
{
    auto global = [](const QWidget *w) { return QRect(w->mapToGlobal(QPoint(0, 0)), w->size()); };
    QRect targets;
    if (body_->currentIndex() == 1) {
        for (int b = 0; b < 2; ++b)
            if (auto *box = sitePage_->findChild<QWidget *>(indexed("Lead1", b)); box && box->isVisible())
                targets |= global(box);
    } else if (auto *frame = findChild<QWidget *>(indexed("Frame1", 0)); frame && frame->isVisible()) {
        targets = global(frame);
    }
    return targets.isEmpty() ? global(body_) : targets;
}

void NotebookWindow::activate()
{
    controller_.Activate();
    updateTabs();
}

void NotebookWindow::setFieldFont(const QFont &font) { sitePage_->setFieldFont(font); }

void NotebookWindow::updateTabs()
{
    tabs_->setCaptions(controller_.captions());
    tabs_->setCurrent(controller_.shownTab());
    tabs_->setMore(controller_.regionsBefore(), controller_.regionsAfter());
}

void NotebookWindow::showToc(int spread)
{
    body_->setCurrentIndex(0);
    spreads_->setCurrentIndex(spread);
    lblBar_->setText(QStringLiteral(" Search-> "));
    updateTabs();
}

void NotebookWindow::showSite()
{
    body_->setCurrentIndex(1);
    lblBar_->setText(QStringLiteral("TOC   ->"));
    updateTabs();
}

// Shows the record set's current site. When the page shown is replaced by
// another site, the old page slides away like a turned leaf; the flip speed
// (3, 10 or 30) sets how long the turn takes.
void NotebookWindow::turnPage()
{
    const qint64 id = controller_.records().currentId();
    const int position = controller_.currentPosition();
    const bool turning = body_->currentIndex() == 1 && sitePage_->isVisible() && shownSiteId_ != 0 &&
                         id != shownSiteId_ && !addMode_;
    QPixmap leaf;
    if (turning)
        leaf = sitePage_->grab();
    editor_->loadCurrent();
    const bool forward = position >= shownPosition_;
    shownSiteId_ = id;
    shownPosition_ = position;
    if (leaf.isNull())
        return;
    auto *overlay = new QLabel(sitePage_->parentWidget());
    overlay->setPixmap(leaf);
    overlay->setGeometry(sitePage_->geometry());
    overlay->setAttribute(Qt::WA_TransparentForMouseEvents);
    overlay->show();
    overlay->raise();
    auto *slide = new QPropertyAnimation(overlay, "geometry", overlay);
    const QRect from = sitePage_->geometry();
    slide->setDuration(controller_.flipSpeed() * 12);
    slide->setStartValue(from);
    slide->setEndValue(forward ? QRect(from.left(), from.top(), 0, from.height())
                               : QRect(from.right(), from.top(), 0, from.height()));
    slide->setEasingCurve(QEasingCurve::InQuad);
    connect(slide, &QPropertyAnimation::finished, overlay, &QObject::deleteLater);
    slide->start();
}

void NotebookWindow::flash(QLabel *label)
{
    label->show();
    QTimer::singleShot(600, label, &QLabel::hide);
}

void NotebookWindow::focusOn(const QString &what)
{
    QWidget *w = nullptr;
    if (what == QLatin1String("regions"))
        w = regionList_;
    else if (what == QLatin1String("word"))
        w = findChild<QWidget *>(QStringLiteral("tbxZSearch"));
    else if (what.startsWith(QLatin1String("coord")))
        w = findChild<QWidget *>(indexed("tbxCoord", what.mid(5).toInt()));
    else if (what == QLatin1String("picker9"))
        w = findChild<QWidget *>(QStringLiteral("cboTArea"));
    if (w && w->isVisible())
        w->setFocus();
}

bool NotebookWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        auto *target = qobject_cast<QWidget *>(watched);
        if (key->text() == QLatin1String("'") && target && isAncestorOf(target) &&
            target->objectName() != QLatin1String("tbxResults(5)")) {
            // The site Name refuses an apostrophe itself; everywhere else it is typed as a quotation mark.
            QKeyEvent replaced(QEvent::KeyPress, 0, key->modifiers(), QString(QChar(0x2018)));
            QApplication::sendEvent(target, &replaced);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void NotebookWindow::paintEvent(QPaintEvent *)
{
    // The notebook's cover board behind the pages.
    QPainter p(this);
    p.fillRect(rect(), QColor(0x2c, 0x3e, 0x4a));
}

} // namespace kelpo

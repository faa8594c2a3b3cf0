#include "notebook/notebook_window.h"

#include "book/sites.h"
#include "notebook/edit_recovery.h"
#include "notebook/grouping_maintenance.h"
#include "notebook/notebook_widgets.h"
#include "notebook/site_editor.h"
#include "notebook/site_page.h"
#include "notebook/symbol_box.h"
#include "notebook/toc_page1.h"
#include "notebook/toc_page2.h"
#include "notebook/toc_page3.h"
#include "notebook/toc_page4.h"
#include "notebook/toc_page5.h"
#include "notebook/toc_page9.h"
#include "notebook/toc_position_pages.h"
#include "platform/control_names.h"
#include "platform/folders.h"
#include "platform/help_window.h"
#include "platform/prompt.h"

#include <QApplication>
#include <algorithm>
#include <QFile>
#include <QHBoxLayout>
#include <QJsonArray>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPropertyAnimation>
#include <QStackedWidget>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace kelpo {
namespace {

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

} // namespace

NotebookWindow::NotebookWindow(const Context &context, Database &book, QWidget *parent)
    : QWidget(parent), ctx_{context, book, addMode_}, controller_(ctx_)
{
    setObjectName(QStringLiteral("frmBook"));
    setWindowTitle(QStringLiteral("Notebook"));

    editor_ = new SiteEditor(ctx_, controller_, this);
    recovery_ = new EditRecovery(*editor_, book.path(), this);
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
    tabs_ = new TabStripView(this);
    row->addWidget(tabs_);
    outer->addLayout(row, 1);

    connect(tabs_, &TabStripView::tabClicked, &controller_, &NotebookController::SelectTab);
    connect(tabs_, &TabStripView::scrollClicked, &controller_, &NotebookController::scrollTabs);
    connect(&controller_, &NotebookController::tabsChanged, this, &NotebookWindow::updateTabs);
    connect(&controller_, &NotebookController::tocShown, this, &NotebookWindow::showToc);
    connect(&controller_, &NotebookController::siteShown, this, &NotebookWindow::showSite);
    connect(&controller_, &NotebookController::mainCaptionChanged, this, &NotebookWindow::mainCaptionChanged);
    connect(&controller_, &NotebookController::flashFirstPage, this, [this] { flash(lblFirstPg_); });
    connect(&controller_, &NotebookController::flashLastPage, this, [this] { flash(lblLastPg_); });
    connect(&controller_, &NotebookController::focusRequested, this, &NotebookWindow::focusOn);
    connect(&controller_, &NotebookController::searchRequested, this, &NotebookWindow::runSearch);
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
        controller_.searchState().setActiveSearch(TocSearchState::GroupingSearch);
        controller_.refreshNotebook();
        page9_->reloadLists();
    });
    connect(maintenance_, &GroupingMaintenance::unitsChanged, editor_, &SiteEditor::reloadLists);
    connect(page9_, &TocPage9::entered, this,
            [this] { controller_.searchState().setActiveSearch(TocSearchState::GroupingSearch); });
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
    connect(bolt_, &QToolButton::clicked, this, &NotebookWindow::pressBolt);
    connect(help, &QToolButton::clicked, this, &NotebookWindow::showHelp);
    connect(end, &QToolButton::clicked, this, &NotebookWindow::exitRequested);
    h->addStretch();

    // The add-on buttons are lit only when their programs are present.
    // The converter is "kconvert" on this system, "KCONVERT.EXE" where the add-ons came from.
    auto addOn = [&](const char *name, const QString &tip, const QStringList &programs) {
        auto *b = new QToolButton(bar);
        b->setObjectName(QString::fromLatin1(name));
        b->setText(tip);
        b->setToolTip(tip);
        b->setAutoRaise(true);
        b->setEnabled(std::any_of(programs.begin(), programs.end(),
                                  [](const QString &exe) { return QFile::exists(inFolder(programFolder(), exe)); }));
        h->addWidget(b);
        return b;
    };
    convert_ = addOn("btnConvert", QStringLiteral("Open Converter"),
                     {QStringLiteral("kconvert"), QStringLiteral("KCONVERT.EXE")});
    connect(convert_, &QToolButton::clicked, this, &NotebookWindow::requestConverter);
    addOn("btnPhoto", QStringLiteral("Open Photo Album"), {QStringLiteral("KPHOTO.EXE")});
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

// The page's controls fill the paper below its title.
void NotebookWindow::setContent(int number, TocPage *content)
{
    static_cast<QVBoxLayout *>(tocPages_[size_t(number)]->layout())->addWidget(content, 1);
    contents_[size_t(number)] = content;
    connect(content, &TocPage::boltRequested, this, &NotebookWindow::pressBolt);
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
        connect(e, &DogEar::clicked, this, [this, index] { controller_.turnTocDogEar(index); });
    };

    // Spread 0: the cover and page 1.
    auto *cover = new QLabel(this);
    cover->setObjectName(QStringLiteral("TocCover"));
    cover->setAlignment(Qt::AlignCenter);
    cover->setText(QStringLiteral("<div style='color:#f4ecd2'><h1>Kelpo</h1><p>Fishing &amp; Diving Sites</p></div>"));
    cover->setStyleSheet(
        QStringLiteral("background: qlineargradient(x1:0, y1:0, x2:1, y2:1, stop:0 #1d4e6b, stop:1 #0c2a3c);"));
    QWidget *p1 = buildPage(1, QStringLiteral(" Table of Contents (TOC) "));
    setContent(1, new TocPage1(controller_, p1));
    addEar(p1, DogEar::BottomRight, 0, QStringLiteral("Turn to Next Page"));
    spread(cover, p1);

    // Spread 1: word search and name list.
    QWidget *p2 = buildPage(2, QStringLiteral(" Page 2: Text (Wildcard) Search "));
    setContent(2, new TocPage2(controller_, p2));
    addEar(p2, DogEar::BottomLeft, 1, QStringLiteral("Turn to Prior Page"));
    QWidget *p3 = buildPage(3, QStringLiteral(" Page 3: Name Listbox  "));
    setContent(3, new TocPage3(controller_, p3));
    addEar(p3, DogEar::BottomRight, 2, QStringLiteral("Turn to Next Page"));
    spread(p2, p3);

    // Spread 2: alphabetical tabs and symbol search.
    QWidget *p4 = buildPage(4, QStringLiteral(" Page 4: Sort Notebook Alphabetically By Site Name "));
    setContent(4, new TocPage4(controller_, p4));
    addEar(p4, DogEar::BottomLeft, 3, QStringLiteral("Turn to Prior Page"));
    QWidget *p5 = buildPage(5, QStringLiteral(" Page 5: Symbol Search: "));
    page5_ = new TocPage5(controller_, p5);
    connect(page5_, &TocPage5::symbolToolboxRequested, this, &NotebookWindow::openSymbolToolbox);
    setContent(5, page5_);
    addEar(p5, DogEar::BottomRight, 4, QStringLiteral("Turn to Next Page"));
    spread(p4, p5);

    // Spread 3: area search (page 6) beside a blank page.
    QWidget *p6 = buildPage(6, QStringLiteral(" Page 6: Area Search:   "));
    setContent(6, new TocPage6(controller_, p6));
    addEar(p6, DogEar::BottomLeft, 5, QStringLiteral("Turn to Prior Page"));
    QWidget *blank3 = blankPage();
    static_cast<QVBoxLayout *>(blank3->layout())->addStretch();
    addEar(blank3, DogEar::BottomRight, 6, QStringLiteral("Turn to Next Page"));
    spread(p6, blank3);

    // Spread 4: heading and radius searches.
    QWidget *p7 = buildPage(7, QStringLiteral(" Page 7: Heading Search: "));
    setContent(7, new TocPage7(controller_, p7));
    addEar(p7, DogEar::BottomLeft, 7, QStringLiteral("Turn to Prior Page"));
    QWidget *p8 = buildPage(8, QStringLiteral(" Page 8: Radius Search: "));
    setContent(8, new TocPage8(controller_, p8));
    addEar(p8, DogEar::BottomRight, 8, QStringLiteral("Turn to Next Page"));
    spread(p7, p8);

    // Spread 5: grouping maintenance (page 9) beside a blank page.
    QWidget *p9 = buildPage(9, QStringLiteral(" Page 9: Add/Maintain Groupings Or Units of Measure"));
    page9_ = new TocPage9(*maintenance_, p9);
    setContent(9, page9_);
    addEar(p9, DogEar::BottomLeft, 9, QStringLiteral("Turn to Prior Page"));
    spread(p9, blankPage());
    return spreads_;
}

void NotebookWindow::requestLog()
{
    // The log belongs to a stored site: a changed page is asked about first
    // (Cancel, or a save that fails or is refused, opens nothing).
    if (!controller_.leavePage())
        return;
    if (const qint64 id = controller_.pages().currentId(); id > 0)
        emit openLog(id);
}

void NotebookWindow::requestConverter()
{
    if (!convert_->isEnabled() || !controller_.onSitePage() || !controller_.leavePage())
        return;
    if (const qint64 id = controller_.pages().currentId(); id > 0)
        emit openConverter(id);
}

void NotebookWindow::reloadSite()
{
    if (controller_.onSitePage() && !editor_->pending())
        editor_->loadCurrent();
}

HelpTopic NotebookWindow::helpTopic() const
{
    if (body_->currentIndex() == 1)
        return HelpTopic::SitePage;
    static const HelpTopic spreads[6] = {HelpTopic::TocPage1, HelpTopic::TocPages2And3, HelpTopic::TocPages4And5,
                                         HelpTopic::TocPage6, HelpTopic::TocPages7And8, HelpTopic::TocPage9};
    const int spread = spreads_->currentIndex();
    return spread >= 0 && spread < 6 ? spreads[spread] : HelpTopic::TocPage1;
}

void NotebookWindow::showHelp()
{
    kelpo::showHelp(this, helpTopic(), body_->currentIndex() == 1 ? body_->currentWidget() : spreads_->currentWidget());
}

void NotebookWindow::keepRecoveryCopy() { recovery_->flush(); }

bool NotebookWindow::restorePendingEdit(const RecoveredEdit &copy)
{
    QJsonObject edit = copy.edit;
    const bool newSite = copy.kind == QLatin1String("new") || copy.site <= 0 || !SiteExists(ctx_.book, copy.site);
    if (newSite) {
        const QJsonObject fields = edit.value(QStringLiteral("fields")).toObject();
        if (copy.kind != QLatin1String("new")) {
            // The site was deleted since: the edit comes back as a new site with the groupings it showed.
            QJsonArray pickers;
            for (const char *column : {"Area", "Category", "SubCat", "SiteType"})
                pickers.append(fields.value(QString::fromLatin1(column)).toString());
            edit[QStringLiteral("kind")] = QStringLiteral("new");
            edit[QStringLiteral("pickers")] = pickers;
        }
        // On the tab of its Region when there is one, else on the first tab.
        const QString region = edit.value(QStringLiteral("pickers")).toArray().at(0).toString().trimmed();
        if (!controller_.turnToRegion(region)) {
            if (controller_.tabStrip().caption(0).isEmpty())
                return false;
            controller_.SelectTab(0);
        }
    } else if (!controller_.turnToSite(copy.site)) {
        return false;
    }
    if (!controller_.onSitePage() || (editor_->pending() && !(newSite && editor_->addMode())))
        return false;
    editor_->restorePending(edit);
    recovery_->adopt();
    return true;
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
    connect(sitePage_, &SitePage::logRequested, this, &NotebookWindow::requestLog);
    connect(sitePage_, &SitePage::calculateRequested, this, &NotebookWindow::calculateRequested);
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
            if (const QWidget *box = sitePage_->symbolBox(b); box->isVisible())
                targets |= global(box);
    } else if (const QWidget *frame = page5_->includeFrame(); frame->isVisible()) {
        targets = global(frame);
    }
    return targets.isEmpty() ? global(body_) : targets;
}

// The lightning bolt is pressed (or a page asks for it): it stays disabled
// while its work runs, and a request meanwhile does nothing.
void NotebookWindow::pressBolt()
{
    if (!bolt_->isEnabled())
        return;
    bolt_->setEnabled(false);
    controller_.lightningBolt();
    bolt_->setEnabled(true);
}

// The lightning bolt on the contents: the search reads the texts of the pages' boxes.
void NotebookWindow::runSearch(int search)
{
    // An edit started on the site page is taken through page 9's Add first.
    if (search == TocSearchState::GroupingSearch && editor_->recordDirty())
        page9_->pressAdd();
    NotebookController::TocInputs in;
    for (const TocPage *page : contents_)
        if (page)
            page->readInputs(in);
    controller_.runSearch(search, in);
}

void NotebookWindow::activate()
{
    controller_.activate();
    updateTabs();
}

void NotebookWindow::setFieldFont(const QFont &font) { sitePage_->setFieldFont(font); }

void NotebookWindow::updateTabs()
{
    tabs_->setCaptions(controller_.tabStrip().captions());
    tabs_->setCurrent(controller_.tabStrip().shownTab());
    tabs_->setMore(controller_.tabStrip().rowsBefore(), controller_.tabStrip().rowsAfter());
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
    const qint64 id = controller_.pages().currentId();
    const int position = controller_.pages().position();
    const bool turning =
        body_->currentIndex() == 1 && sitePage_->isVisible() && shownSiteId_ != 0 && id != shownSiteId_ && !addMode_;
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

void NotebookWindow::focusOn(int page)
{
    const TocPage *content = page >= 1 && page <= 9 ? contents_[size_t(page)] : nullptr;
    if (QWidget *w = content ? content->focusControl() : nullptr; w && w->isVisible())
        w->setFocus();
}

bool NotebookWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        auto *target = qobject_cast<QWidget *>(watched);
        if (key->text() == QLatin1String("'") && target && isAncestorOf(target) &&
            target != sitePage_->field(SiteEditor::Name)) {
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

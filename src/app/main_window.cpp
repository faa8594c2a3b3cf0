#include "app/main_window.h"

#include "app/menu_state.h"
#include "app/no_book_hint.h"
#include "app/tooltips.h"
#include "app/wait_window.h"
#include "book/book_session.h"
#include "notebook/edit_recovery.h"
#include "notebook/notebook_window.h"
#include "notebook/symbol_toolbox.h"
#include "platform/help_window.h"
#include "platform/paper.h"
#include "utilities/statistics.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QFontDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLinearGradient>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>

namespace kelpo {
namespace {

// The menu tree: internal name, caption, depth below the top menu, whether the
// entry opens a submenu. Top menus have depth -1.
struct MenuEntry {
    const char *name;
    const char *caption;
    int depth;
    bool submenu;
};

const MenuEntry kMenus[] = {
    {"mnu_File", "&File", -1, true},
    {"mnu_File_New", "&New", 0, false},
    {"mnu_File_Open", "&Open", 0, false},
    {"mnu_File_SaveAs", "Save &As", 0, false},
    {"mnu_File_Close", "&Close", 0, false},
    {"", "-", 0, false},
    {"mnu_File_Print", "&Print", 0, true},
    {"mnu_Print_Page", "A Site &Page", 1, false},
    {"mnu_Print_Tab", "A &Tab's Sites", 1, false},
    {"mnu_Print_Sites", "Notebook &Sites", 1, false},
    {"mnu_Print_Dups", "&Duplicate Sites", 1, false},
    {"mnu_Print_Cnt", "&Region Counts", 1, false},
    {"mnu_Print_Chart", "Print Chart/Tab", 1, false},
    {"mnu_File_PrinterSetup", "Printer Se&tup", 0, false},
    {"", "-", 0, false},
    {"mnu_File_exit", "E&xit", 0, false}, // the menu shows its shortcut, Alt+F4, beside it
    {"mnu_File_List(0)", "-", 0, false},
    {"mnu_File_List(1)", "", 0, false},
    {"mnu_Edit", "&Edit", -1, true},
    {"mnu_Edit_Undo", "&Undo", 0, false},
    {"", "-", 0, false},
    {"mnu_Edit_Cut", "Cu&t", 0, false},
    {"mnu_Edit_Copy", "&Copy", 0, false},
    {"mnu_Edit_Paste", "&Paste", 0, false},
    {"mnu_Edit_Delete", "De&lete", 0, false},
    {"", "-", 0, false},
    {"mnu_Edit_AddT", "&Add Tab Labels", 0, false},
    {"mnu_Edit_DelT", "&Delete Tab Label", 0, false},
    {"mnu_Edit_Reset", "&Refresh Notebook", 0, false},
    {"mnu_Utilities", "&Utilities", -1, true},
    {"mnu_Utilities_Back", "&Backup Site File", 0, false},
    {"mnu_Utilities_Repair", "&Repair Book", 0, false},
    {"mnu_Utilities_Compress", "&Compress Book", 0, false},
    {"mnu_Utilities_Statistics", "&Notebook Statistics", 0, false},
    {"mnu_Utilities_ConvertTDs", "Convert T&Ds of this Tab", 0, false},
    {"mnu_Utilities_System", "&System Resources", 0, false},
    {"mnu_Utilities_Import", "&Import Sites", 0, false},
    {"", "-", 0, false},
    {"mnu_Utilities_Dups", "Allow &Duplicates", 0, false},
    {"mnu_Tools", "&Tools", -1, true},
    {"mnu_Tools_Symbols", "&Symbol Toolbox", 0, false},
    {"mnu_Tools_Sketch", "S&ketch Pad", 0, false},
    {"mnu_Tools_Sites", "Site &Details", 0, false},
    {"mnu_Tools_Log", "Fish/Dive &Log", 0, false},
    {"mnu_Tools_Tides", "&Tides && Moon", 0, false},
    {"mnu_Tools_Plot", "&Plotting Tool", 0, false},
    {"mnu_Tools_Export", "&Export Waypoints", 0, true},
    {"mnu_Tools_EGarmin", "Garmin", 1, true},
    {"mnu_Tools_EGarPCX5", "PCX5", 2, true},
    {"mnu_Tools_EGarWay", "Waypoint", 3, false},
    {"mnu_Tools_EGarTrack", "Track", 3, false},
    {"mnu_Tools_EGarRoute", "Route", 3, false},
    {"mnu_Tools_EGpx", "&GPX", 1, true},
    {"mnu_Tools_EGpxWay", "&Waypoints", 2, false},
    {"mnu_Tools_EGpxTrack", "&Track", 2, false},
    {"mnu_Tools_EGpxRoute", "&Route", 2, false},
    {"mnu_Tools_Import", "&Import Waypoints", 0, true},
    {"mnu_Tools_IGarmin", "Garmin", 1, true},
    {"mnu_Tools_IGarPCX5", "PCX5", 2, true},
    {"mnu_Tools_IGarWay", "Waypoint", 3, false},
    {"mnu_Tools_IGarTrack", "Track", 3, false},
    {"mnu_Tools_IGarRoute", "Route", 3, false},
    {"mnu_Tools_IGpx", "&GPX", 1, false},
    {"mnu_Tools_Convert", "&Convertion", 0, false},
    {"mnu_Tools_Photo", "Photo &Album", 0, false},
    {"mnu_View", "&View", -1, true},
    {"mnu_View_T0", "See TOC 1", 0, false},
    {"mnu_View_T1", "See TOC 2/3", 0, false},
    {"mnu_View_T2", "See TOC 4/5", 0, false},
    {"mnu_View_T3", "See TOC 6", 0, false},
    {"mnu_View_T4", "See TOC 7/8", 0, false},
    {"mnu_View_T5", "See TOC 9", 0, false},
    {"mnu_View_Go", "&Goto Site #", 0, false},
    {"mnu_View_Flip", "&Flip Speed", 0, true},
    {"mnu_View_FF", "&Fast", 1, false},
    {"mnu_View_FM", "&Medium", 1, false},
    {"mnu_View_FS", "&Slow", 1, false},
    {"mnu_options", "&Options", -1, true},
    {"mnu_Options_Booktips", "Show &Tooltips", 0, false},
    {"mnu_Options_Pref_Fonts", "Set &Fonts", 0, false},
    {"mnu_options_coast", "Coastline Files", 0, false},
    {"mnu_Options_Pref_Reset", "&Reset Options", 0, false},
    {"mnu_Help", "&Help", -1, true},
    {"mnu_Help_Contents", "&Help Contents", 0, false},
    {"mnu_Help_Search", "&Search Help", 0, false},
    {"mnu_Help_Tutorial", "Open &Tutorial", 0, false},
    {"", "-", 0, false},
    {"mnu_Help_About", "&About Kelpo", 0, false},
};

} // namespace

MainWindow::MainWindow(const Context &context, BookSession &session, QWidget *parent)
    : QMainWindow(parent), ctx_(context), session_(session)
{
    setObjectName(QStringLiteral("frmMDI"));
    setWindowTitle(MainWindowTitle({}, false, {}));
    mdi_ = new QMdiArea(this);
    mdi_->setObjectName(QStringLiteral("Picture1"));
    QLinearGradient sea(0, 0, 0, 900);
    sea.setColorAt(0, QColor(0x2f, 0x6f, 0x8f));
    sea.setColorAt(1, QColor(0x12, 0x3a, 0x52));
    mdi_->setBackground(sea);
    setCentralWidget(mdi_);
    // While no Book is open the sea behind the notebook says how to get one.
    hint_ = new NoBookHint(mdi_->viewport());
    connect(hint_, &NoBookHint::newRequested, &session_, &BookSession::FileNew);
    connect(hint_, &NoBookHint::openRequested, &session_, [this] { session_.FileOpen(); });
    connect(hint_, &NoBookHint::reopenRequested, &session_, &BookSession::FileOpenPath);
    // A comfortable size for when the window is restored, never larger than the screen.
    QSize size(1024, 740);
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        size = size.boundedTo(screen->availableSize() * 0.95);
    resize(size);

    buildMenus();
    wireCommands();
    applySettings();
    setMenusForBook(false);

    connect(&session_, &BookSession::loadNotebook, this, &MainWindow::loadNotebook);
    connect(&session_, &BookSession::unloadNotebook, this, &MainWindow::unloadNotebook);
    connect(&session_, &BookSession::menusChanged, this, &MainWindow::setMenusForBook);
    connect(&session_, &BookSession::recentBookChanged, this, &MainWindow::setRecentBook);
    connect(&session_, &BookSession::captionChanged, this, [this] {
        notebookCaption_.clear();
        updateTitle();
    });
    session_.setLeaveNotebook([this] { return settlePendingEdit(); });
    // F1 asks for the help of the window in front, whichever window that is.
    qApp->installEventFilter(this);
}

bool MainWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_F1 &&
        static_cast<QKeyEvent *>(event)->modifiers() == Qt::NoModifier) {
        showContextHelp();
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

void MainWindow::showContextHelp()
{
    QWidget *front = QApplication::activeModalWidget();
    if (!front)
        front = QApplication::activeWindow();
    if (qobject_cast<HelpWindow *>(front))
        return; // its own page is shown already
    if (!front || front == this) {
        if (NotebookWindow *book = notebook())
            book->showHelp();
        else
            showHelp(this, HelpTopic::MainWindow, this);
        return;
    }
    showHelp(front, helpTopicOfWindow(front->objectName()), front);
}

QAction *MainWindow::item(const QString &name) const { return items_.value(name); }

QAction *MainWindow::addItem(QMenu *menu, const QString &name, const QString &caption)
{
    QAction *a = caption == QLatin1String("-") ? menu->addSeparator() : menu->addAction(caption);
    if (!name.isEmpty()) {
        a->setObjectName(name);
        items_.insert(name, a);
    }
    return a;
}

void MainWindow::buildMenus()
{
    QMenu *levels[4] = {nullptr, nullptr, nullptr, nullptr};
    for (const MenuEntry &e : kMenus) {
        const QString name = QString::fromLatin1(e.name);
        const QString caption = QString::fromLatin1(e.caption);
        if (e.depth < 0) {
            levels[0] = menuBar()->addMenu(caption);
            levels[0]->setObjectName(name);
            levels[0]->menuAction()->setObjectName(name);
            items_.insert(name, levels[0]->menuAction());
            continue;
        }
        QMenu *parentMenu = levels[e.depth];
        if (e.submenu) {
            QMenu *sub = parentMenu->addMenu(caption);
            sub->setObjectName(name);
            sub->menuAction()->setObjectName(name);
            items_.insert(name, sub->menuAction());
            levels[e.depth + 1] = sub;
        } else {
            addItem(parentMenu, name, caption);
        }
    }

    item(QStringLiteral("mnu_File_Open"))->setToolTip(QStringLiteral("Open an existing document."));
    item(QStringLiteral("mnu_File_Print"))->setToolTip(QStringLiteral("Print the active document."));
    item(QStringLiteral("mnu_Edit_Cut"))->setToolTip(QStringLiteral("Cut the selection and put it on the Clipboard"));
    item(QStringLiteral("mnu_Edit_Copy"))->setToolTip(QStringLiteral("Copy the selection and put it on the Clipboard"));
    item(QStringLiteral("mnu_Edit_Paste"))->setToolTip(QStringLiteral("Insert Clipboard contents"));
    item(QStringLiteral("mnu_Edit_Delete"))->setToolTip(QStringLiteral("Delete"));

    item(QStringLiteral("mnu_File_exit"))->setShortcut(QKeySequence(Qt::ALT | Qt::Key_F4));
    item(QStringLiteral("mnu_Help_Tutorial"))->setShortcut(QKeySequence(Qt::Key_F4));

    for (const char *c : {"mnu_Utilities_Dups", "mnu_Options_Booktips"})
        item(QString::fromLatin1(c))->setCheckable(true);
    flipGroup_ = new QActionGroup(this);
    for (const char *c : {"mnu_View_FF", "mnu_View_FM", "mnu_View_FS"}) {
        QAction *a = item(QString::fromLatin1(c));
        a->setCheckable(true);
        flipGroup_->addAction(a);
    }
    item(QStringLiteral("mnu_View_FM"))->setChecked(true);

    item(QStringLiteral("mnu_File_List(0)"))->setVisible(false);
    item(QStringLiteral("mnu_File_List(1)"))->setVisible(false);

    // The menus whose commands a read-only Book turns off show why.
    for (const char *menu : {"mnu_Utilities", "mnu_Tools"})
        QMenu::menuInAction(item(QString::fromLatin1(menu)))->setToolTipsVisible(true);

    QMenu *edit = QMenu::menuInAction(item(QStringLiteral("mnu_Edit")));
    connect(edit, &QMenu::aboutToShow, this, &MainWindow::updateEditMenu);
}

void MainWindow::wireCommands()
{
    auto on = [this](const char *name, auto slot) {
        connect(item(QString::fromLatin1(name)), &QAction::triggered, this, slot);
    };
    on("mnu_File_New", [this] { session_.FileNew(); });
    on("mnu_File_Open", [this] { session_.FileOpen(); });
    on("mnu_File_Close", [this] { session_.FileClose(); });
    on("mnu_File_exit", [this] {
        BusyPointer busy(ctx_.prompt);
        close();
    });

    on("mnu_Utilities_Dups", [this] {
        ctx_.settings.allowDups = item(QStringLiteral("mnu_Utilities_Dups"))->isChecked();
        saveOptions();
    });
    on("mnu_Options_Booktips", [this] {
        ctx_.settings.tooltips = item(QStringLiteral("mnu_Options_Booktips"))->isChecked();
        ApplyTooltips(ctx_.settings, ctx_.settings.tooltips);
        saveOptions();
    });
    on("mnu_View_FF", [this] {
        ctx_.settings.flipSpeed = FlipSpeed::Fast;
        if (NotebookWindow *book = notebook())
            book->controller().setFlipSpeed(flipSpeedValue());
        saveOptions();
    });
    on("mnu_View_FM", [this] {
        ctx_.settings.flipSpeed = FlipSpeed::Medium;
        if (NotebookWindow *book = notebook())
            book->controller().setFlipSpeed(flipSpeedValue());
        saveOptions();
    });
    on("mnu_View_FS", [this] {
        ctx_.settings.flipSpeed = FlipSpeed::Slow;
        if (NotebookWindow *book = notebook())
            book->controller().setFlipSpeed(flipSpeedValue());
        saveOptions();
    });
    on("mnu_Options_Pref_Reset", [this] {
        try {
            ResetOptions(ctx_.settings);
        } catch (const Error &e) {
            reportError(ctx_.prompt, e, session_.bookPath());
        }
        applySettings();
        applyNotebookFont();
    });
    on("mnu_Options_Pref_Fonts", [this] {
        bool ok = false;
        QFont current(ctx_.settings.fontName, ctx_.settings.fontSize);
        current.setBold(ctx_.settings.fontBold);
        current.setItalic(ctx_.settings.fontItalic);
        const QFont f = QFontDialog::getFont(&ok, current, this, QStringLiteral("Set Fonts"));
        if (!ok)
            return;
        ctx_.settings.fontName = f.family();
        ctx_.settings.fontSize = qMax(1, f.pointSize());
        ctx_.settings.fontBold = f.bold();
        ctx_.settings.fontItalic = f.italic();
        applyNotebookFont();
        saveOptions();
    });

    for (int i = 0; i < 6; ++i) {
        connect(item(QStringLiteral("mnu_View_T%1").arg(i)), &QAction::triggered, this, [this, i] {
            if (NotebookWindow *book = notebook())
                book->controller().ShowTocSpread(i);
        });
    }
    on("mnu_View_Go", [this] {
        if (NotebookWindow *book = notebook())
            book->controller().GotoSite();
    });
    on("mnu_Edit_Reset", [this] {
        if (NotebookWindow *book = notebook())
            book->controller().refreshNotebook();
    });
    // New Regions are added and old ones removed on TOC page 9.
    on("mnu_Edit_AddT", [this] {
        if (NotebookWindow *book = notebook())
            book->controller().ShowTocSpread(5);
    });
    on("mnu_Edit_DelT", [this] {
        if (NotebookWindow *book = notebook())
            book->controller().ShowTocSpread(5);
    });
    on("mnu_Tools_Symbols", [this] { showSymbolToolbox(); });
    wireWaypointCommands();
    wireLogCommands();
    wireConvertCommands();
    wireImportCommands();
    wireDetailsCommands();
    wireReportCommands();
    wireUtilityCommands();
    wireSketchCommands();
    wirePlotCommands();
    wireTidesCommands();
    on("mnu_Utilities_Statistics", [this] {
        if (!session_.book() || !settlePendingEdit())
            return;
        const NotebookStatistics stats = [this] {
            BusyPointer busy(ctx_.prompt);
            return GatherNotebookStatistics(*session_.book(), session_.bookPath());
        }();
        ctx_.prompt.message(NotebookStatisticsLines(stats).join(kLineBreak), kNotebookStatisticsTitle,
                            Prompt::Icon::Information);
    });
    // On a site page these press the notebook's add-on buttons, which start nothing.
    on("mnu_Tools_Convert", [this] {
        NotebookWindow *book = notebook();
        if (!book || !book->controller().onSitePage())
            notOnSitePage(QStringLiteral("the Conversion can be loaded."));
        else
            book->requestConverter(); // as btnConvert does
    });
    on("mnu_Tools_Photo", [this] {
        NotebookWindow *book = notebook();
        if (!book || !book->controller().onSitePage())
            notOnSitePage(QStringLiteral("the Photo Album can be loaded."));
    });

    on("mnu_Edit_Undo", [] {
        if (auto *le = qobject_cast<QLineEdit *>(QApplication::focusWidget()))
            le->undo();
    });
    on("mnu_Edit_Cut", [] {
        if (auto *le = qobject_cast<QLineEdit *>(QApplication::focusWidget()))
            le->cut();
    });
    on("mnu_Edit_Copy", [] {
        if (auto *le = qobject_cast<QLineEdit *>(QApplication::focusWidget()))
            le->copy();
    });
    on("mnu_Edit_Paste", [] {
        if (auto *le = qobject_cast<QLineEdit *>(QApplication::focusWidget()))
            le->paste();
    });
    on("mnu_Edit_Delete", [] {
        if (auto *le = qobject_cast<QLineEdit *>(QApplication::focusWidget()))
            le->del();
    });

    // The built-in help: the list of its pages; Search Help with the focus in its find box.
    on("mnu_Help_Contents", [this] { showHelp(this, HelpTopic::Contents); });
    on("mnu_Help_Search", [this] { showHelp(this, HelpTopic::Contents)->focusFind(); });
    on("mnu_Help_About", [this] {
        QMessageBox::about(this, QStringLiteral("About Kelpo"),
                           QStringLiteral("<b>Kelpo</b> %1<br>A notebook of fishing and diving sites for boaters, "
                                          "anglers and divers.")
                               .arg(QApplication::applicationVersion()));
    });

    // Commands whose windows come with later versions say so; a feature's row
    // goes when its window is built.
    static const struct {
        const char *item;
        const char *feature;
    } kNotYet[] = {
        {"mnu_Help_Tutorial", "The tutorial"},
    };
    for (const auto &row : kNotYet) {
        const QString feature = QString::fromLatin1(row.feature);
        on(row.item, [this, feature] { NotYetAvailable(ctx_.prompt, feature); });
    }
}

void MainWindow::notOnSitePage(const QString &what)
{
    // The notebook's site pages arrive with the notebook window; until then no site page is shown.
    ctx_.prompt.beep();
    ctx_.prompt.message(lines({QStringLiteral("You must turn to a Site Page before"), what}),
                        QStringLiteral("Not on A Site Page"), Prompt::Icon::Information);
}

void MainWindow::saveOptions()
{
    try {
        SaveOptions(ctx_.settings);
    } catch (const Error &e) {
        reportError(ctx_.prompt, e, session_.bookPath());
    }
}

void MainWindow::applySettings()
{
    item(QStringLiteral("mnu_Utilities_Dups"))->setChecked(ctx_.settings.allowDups);
    item(QStringLiteral("mnu_Options_Booktips"))->setChecked(ctx_.settings.tooltips);
    const char *flip = ctx_.settings.flipSpeed == FlipSpeed::Fast   ? "mnu_View_FF"
                       : ctx_.settings.flipSpeed == FlipSpeed::Slow ? "mnu_View_FS"
                                                                    : "mnu_View_FM";
    item(QString::fromLatin1(flip))->setChecked(true);
}

void MainWindow::setMenusForBook(bool bookOpen)
{
    bookOpen_ = bookOpen;
    const bool readOnly = bookOpen && session_.readOnly();
    const auto states = MenuStatesFor(bookOpen, readOnly);
    for (auto it = states.cbegin(); it != states.cend(); ++it)
        item(it.key())->setEnabled(it.value());
    // The commands that would change a read-only Book say why they are off.
    const QString why = readOnly && session_.book() ? ReadOnlyTooltip(*session_.book()) : QString();
    for (const QString &name : BookChangingItems())
        item(name)->setToolTip(why);
    if (!bookOpen)
        setRecentBook(QString());
    hint_->setVisible(!bookOpen);
    updateTitle();
}

void MainWindow::updateTitle()
{
    // The menus follow the Book before the session lets go of it on Close.
    const bool open = bookOpen_ && session_.isOpen();
    setWindowTitle(
        MainWindowTitle(open ? session_.bookPath() : QString(), open && session_.readOnly(), notebookCaption_));
}

void MainWindow::setRecentBook(const QString &path)
{
    if (!path.isEmpty())
        hint_->setRecentBook(path); // offered again once the Book is closed
    QAction *entry = item(QStringLiteral("mnu_File_List(1)"));
    entry->setText(path);
    entry->setVisible(!path.isEmpty());
    item(QStringLiteral("mnu_File_List(0)"))->setVisible(!path.isEmpty());
}

bool MainWindow::notebookActive() const
{
    QMdiSubWindow *active = mdi_->activeSubWindow();
    return active && active == notebook_;
}

void MainWindow::updateEditMenu()
{
    QLineEdit *box = nullptr;
    if (notebookActive())
        box = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    if (box && !notebook_->isAncestorOf(box))
        box = nullptr;
    const bool hasText = QApplication::clipboard() && !QApplication::clipboard()->text().isEmpty();
    item(QStringLiteral("mnu_Edit_Undo"))->setEnabled(box && box->isUndoAvailable());
    item(QStringLiteral("mnu_Edit_Cut"))->setEnabled(box && box->hasSelectedText());
    item(QStringLiteral("mnu_Edit_Copy"))->setEnabled(box && box->hasSelectedText());
    item(QStringLiteral("mnu_Edit_Delete"))->setEnabled(box && box->hasSelectedText());
    item(QStringLiteral("mnu_Edit_Paste"))->setEnabled(box && hasText);
    const bool nb = notebookActive();
    for (const char *c : {"mnu_Edit_AddT", "mnu_Edit_DelT", "mnu_Edit_Reset"})
        item(QString::fromLatin1(c))->setEnabled(nb);
}

void MainWindow::loadNotebook()
{
    unloadNotebook();
    auto *book = new NotebookWindow(ctx_, *session_.book());
    notebookCaption_.clear();
    connect(book, &NotebookWindow::mainCaptionChanged, this, [this](const QString &caption) {
        notebookCaption_ = caption;
        updateTitle();
    });
    // Both arrive while the notebook's own code is still running: the window
    // closes (and deletes the notebook) only after that code has returned.
    connect(book, &NotebookWindow::endProgram, this, &MainWindow::endProgram, Qt::QueuedConnection);
    connect(book, &NotebookWindow::exitRequested, this, &QWidget::close, Qt::QueuedConnection);
    connect(book, &NotebookWindow::openSymbolToolbox, this, &MainWindow::showSymbolToolbox);
    connect(book, &NotebookWindow::openLog, this, &MainWindow::showLog);
    connect(book, &NotebookWindow::calculateRequested, this, &MainWindow::calculateSite);
    connect(book, &NotebookWindow::openConverter, this, &MainWindow::showConverter);
    wireDetailsButtons(book);
    wireSketchButton(book);
    wirePlotButton(book);
    wireTidesButton(book);
    connect(&book->controller(), &NotebookController::closeSymbolToolbox, this, [] { SymbolToolbox::closeToolbox(); });
    book->controller().setFlipSpeed(flipSpeedValue());
    notebook_ = mdi_->addSubWindow(book, Qt::FramelessWindowHint);
    applyNotebookFont();
    notebook_->setWindowTitle(session_.bookPath());
    notebook_->showMaximized();
    book->activate();
    // Once the window shows the notebook: an edit an earlier run could not save.
    if (isVisible())
        QTimer::singleShot(0, this, &MainWindow::offerRecovery);
    else
        offerWhenShown_ = true;
}

void MainWindow::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    if (offerWhenShown_) {
        offerWhenShown_ = false;
        QTimer::singleShot(0, this, &MainWindow::offerRecovery);
    }
}

// The notebook font of the settings on the site page fields.
void MainWindow::applyNotebookFont()
{
    NotebookWindow *book = notebook();
    if (!book)
        return;
    book->setFieldFont(NotebookFont(ctx_.settings));
}

void MainWindow::showSymbolToolbox()
{
    NotebookWindow *book = notebook();
    const QRect targets = book ? book->symbolTargets() : QRect(mdi_->mapToGlobal(QPoint(0, 0)), mdi_->size());
    SymbolToolbox::show(ctx_.prompt, this, targets);
}

NotebookWindow *MainWindow::notebook() const
{
    return notebook_ ? qobject_cast<NotebookWindow *>(notebook_->widget()) : nullptr;
}

int MainWindow::flipSpeedValue() const
{
    switch (ctx_.settings.flipSpeed) {
    case FlipSpeed::Fast:
        return 3;
    case FlipSpeed::Slow:
        return 30;
    default:
        return 10;
    }
}

void MainWindow::unloadNotebook()
{
    // The toolbox's drop boxes and the plotting tool go with the notebook.
    SymbolToolbox::closeToolbox();
    closePlot();
    if (notebook_) {
        notebook_->close();
        delete notebook_;
    }
}

bool MainWindow::bringToFront()
{
    // While the program starts (a question of the start-up, the splash) the
    // window is not shown yet: what is shown comes to the front instead.
    if (!isVisible() || windowGone_) {
        if (QWidget *modal = QApplication::activeModalWidget()) {
            modal->raise();
            modal->activateWindow();
        }
        return false;
    }
    if (isMinimized())
        showMaximized();
    raise();
    activateWindow();
    if (QWidget *modal = QApplication::activeModalWidget()) {
        modal->raise();
        modal->activateWindow();
    }
    return true;
}

namespace {

// Something runs over the notebook that it cannot be taken from under: a
// window of its own (a modal window, a question, a file dialog) or a long
// operation pumping events under the wait window and the hourglass.
bool commandRunning()
{
    if (QApplication::activeModalWidget() || QThread::currentThread()->loopLevel() > 1 ||
        QApplication::overrideCursor())
        return true;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (qobject_cast<WaitWindow *>(w) && w->isVisible())
            return true;
    return false;
}

} // namespace

void MainWindow::offerRecovery()
{
    NotebookWindow *book = notebook();
    if (!book)
        return;
    const std::optional<RecoveredEdit> copy = ReadRecoveryCopy(session_.bookPath());
    if (!copy)
        return;
    ctx_.prompt.beep();
    const Prompt::Answer answer = ctx_.prompt.message(RecoveryQuestion(*copy), kRecoveryTitle, Prompt::Icon::Question,
                                                      Prompt::Buttons::RestoreDiscard);
    if (answer == Prompt::Answer::No) {
        RemoveRecoveryCopy(session_.bookPath());
        return;
    }
    // Restore (or a box closed without a choice): nothing typed is dropped unasked.
    if (!book->restorePendingEdit(*copy))
        ctx_.prompt.message(lines({QStringLiteral("The unsaved change could not be put back on a site page."),
                                   QStringLiteral("It is kept and offered again when this Book opens.")}),
                            kRecoveryTitle, Prompt::Icon::Information);
}

void MainWindow::requestEnd()
{
    if (NotebookWindow *book = notebook())
        book->keepRecoveryCopy();
    if (QPointer<QWidget> modal = QApplication::activeModalWidget()) {
        // The window over the notebook goes first, asking about its own changes.
        modal->close();
        if (modal && modal->isVisible())
            return; // the user stays in it: the program goes on
        QTimer::singleShot(50, this, &MainWindow::requestEnd);
        return;
    }
    if (commandRunning()) {
        QTimer::singleShot(100, this, &MainWindow::requestEnd);
        return;
    }
    if (windowGone_ || !isVisible()) {
        endKeepingEdits();
        return;
    }
    close();
}

bool MainWindow::commitSession(bool mayAsk)
{
    NotebookWindow *book = notebook();
    if (!book)
        return true;
    book->keepRecoveryCopy();
    if (!mayAsk || windowGone_ || !isVisible())
        return true;
    return settlePendingEdit();
}

void MainWindow::windowDestroyed()
{
    if (windowGone_)
        return;
    windowGone_ = true;
    emit windowLost();
    endAfterWindowGone();
}

void MainWindow::endAfterWindowGone()
{
    if (NotebookWindow *book = notebook())
        book->keepRecoveryCopy();
    // A window still open over the notebook is the user's to finish.
    if (commandRunning()) {
        QTimer::singleShot(200, this, &MainWindow::endAfterWindowGone);
        return;
    }
    // The page's question in a box of its own; Cancel keeps the recovery copy.
    settlePendingEdit();
    endKeepingEdits();
}

void MainWindow::endKeepingEdits()
{
    if (NotebookWindow *book = notebook())
        book->keepRecoveryCopy();
    ending_ = true;
    unloadNotebook();
    session_.CloseDatabase();
    emit programEnded();
}

bool MainWindow::settlePendingEdit()
{
    NotebookWindow *book = notebook();
    return !book || book->controller().leavePage();
}

void MainWindow::endProgram()
{
    ending_ = true;
    close();
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    if (!ending_ && !settlePendingEdit()) {
        event->ignore();
        return;
    }
    // Shutdown: the notebook window goes, then the Book is closed.
    unloadNotebook();
    session_.CloseDatabase();
    event->accept();
}

} // namespace kelpo

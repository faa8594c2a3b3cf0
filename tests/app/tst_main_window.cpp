// The main window on the sample Book: the whole menu tree and its states.
#include "app/main_window.h"
#include "book/book_file.h"
#include "book/book_session.h"
#include "support/book_fixture.h"
#include "support/write_faults.h"

#include "app/no_book_hint.h"
#include "notebook/notebook_controller.h"
#include "notebook/notebook_widgets.h"
#include "notebook/notebook_window.h"
#include "notebook/site_editor.h"
#include "notebook/site_page.h"
#include "notebook/symbol_toolbox.h"
#include "platform/help_window.h"
#include "platform/prompt.h"
#include "platform/settings.h"
#include "platform/wait.h"
#include "waypoints/export_window.h"
#include "waypoints/pcx5_import.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QScreen>
#include <QStackedWidget>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTextBrowser>
#include <QTimer>
#include <QWindow>
#include <QtTest>

#include <functional>
#include <memory>

using namespace kelpo;
using Answer = Prompt::Answer;

namespace {

// The program on a copy of the sample Book as it starts: the settings read,
// the Book chosen, the main window shown at 1024x768. `beforeStart` may change
// the settings read before the window is made.
struct Program {
    test::BookFixture fx;
    test::ScriptedPrompt &prompt = fx.prompt;
    BookSession session{fx.context()};
    std::unique_ptr<MainWindow> window;
    QString book;
    SettingsResult settingsRead = SettingsResult::EndProgram;
    bool started = false;

    explicit Program(const std::function<void(Settings &)> &beforeStart = {})
    {
        fx.folder.copyShipped(book::kTemplateFile);
        book = fx.folder.copyShipped(book::kSampleBook);
        settingsRead = ReadSettings(fx.settings, fx.prompt);
        if (beforeStart)
            beforeStart(fx.settings);
        window = std::make_unique<MainWindow>(fx.context(), session);
        started = session.StartupChooseBook();
        window->resize(1024, 768);
        window->show();
    }
    ~Program() { window.reset(); }
    NotebookWindow *notebook() const { return window->notebook(); }
    QLineEdit *field(int f) const { return qobject_cast<QLineEdit *>(notebook()->sitePage()->field(f)); }
    // Page 2 of the Carolinas (Papoose, site 18) with "X" typed after its name.
    void editPapoose() const
    {
        notebook()->controller().SelectTab(1);
        notebook()->findChild<QAbstractButton *>("BtnFL(2)")->click();
        field(SiteEditor::Name)->setFocus();
        QTest::keyClick(field(SiteEditor::Name), Qt::Key_End);
        QTest::keyClicks(field(SiteEditor::Name), "X");
    }
    // What the Book file holds, read with a connection of its own.
    QString storedName(qint64 id) const
    {
        return Database::open(book)->scalar("SELECT Name FROM Records WHERE ID = ?", {id}).toString();
    }
    void settle() const
    {
        QApplication::processEvents();
        QApplication::processEvents();
    }
};

} // namespace

class TestMainWindow : public QObject {
    Q_OBJECT

    static QStringList captions(QMenu *menu)
    {
        QStringList out;
        for (QAction *a : menu->actions())
            out << (a->isSeparator() ? QStringLiteral("-") : a->text());
        return out;
    }

    static QRect inWindow(const QWidget *w) { return QRect(w->mapTo(w->window(), QPoint(0, 0)), w->size()); }

    // Every control shown in `area` lies inside the window and inside its sheet
    // of paper (`sheet` returns it), and has at least the room it needs to read.
    static void checkFits(const QWidget *area, const std::function<const QWidget *(const QWidget *)> &sheet,
                          const QString &where)
    {
        const QRect window = area->window()->rect();
        const auto controls = area->findChildren<QWidget *>();
        int checked = 0;
        for (const QWidget *w : controls) {
            const bool control = qobject_cast<const QLabel *>(w) || qobject_cast<const QAbstractButton *>(w) ||
                                 qobject_cast<const QLineEdit *>(w) || qobject_cast<const QComboBox *>(w) ||
                                 qobject_cast<const QAbstractItemView *>(w) || qobject_cast<const QGroupBox *>(w);
            if (!control || !w->isVisibleTo(area->window()) ||
                w->sizePolicy().horizontalPolicy() == QSizePolicy::Ignored)
                continue;
            if (qobject_cast<const QAbstractItemView *>(w->parentWidget()) ||
                qobject_cast<const QComboBox *>(w->parentWidget()))
                continue; // parts of a list or box
            const auto *text = qobject_cast<const QLabel *>(w);
            const QString name = where + ": " + w->metaObject()->className() + " " + w->objectName() + " " +
                                 (text ? text->text().left(30) : QString());
            const QRect r = inWindow(w);
            QVERIFY2(window.contains(r), qPrintable(name + " leaves the window"));
            if (const QWidget *paper = sheet(w))
                QVERIFY2(inWindow(paper).contains(r), qPrintable(name + " leaves its page"));
            const QSize need = w->minimumSizeHint().boundedTo(w->maximumSize()); // a deliberate limit wins
            QVERIFY2(w->width() >= need.width() && w->height() >= need.height(), qPrintable(name + " is squeezed"));
            ++checked;
        }
        QVERIFY2(checked > 0, qPrintable(where));
    }

  private slots:
    // At 1024x768 every table-of-contents spread and the site page fit and read:
    // nothing leaves its page or the window, nothing is squeezed, the page-1
    // lists show their names whole, and the rings stay in one place.
    void everyPageFitsAt1024x768()
    {
        Program shell;
        NotebookWindow *book = shell.notebook();
        QVERIFY(book);
        QVERIFY(QTest::qWaitForWindowExposed(shell.window.get()));
        QCOMPARE(shell.window->size(), QSize(1024, 768));
        NotebookController &nb = book->controller();
        auto sheetOf = [](const QWidget *w) -> const QWidget * {
            for (const QWidget *p = w; p; p = p->parentWidget())
                if (qobject_cast<const PaperPage *>(p) || p->objectName() == "SitePage")
                    return p;
            return nullptr;
        };

        // Page 1 with a Region chosen, so that its Area list holds names too.
        auto *regions = book->findChild<QListWidget *>("lstContents(0)");
        QVERIFY(regions && regions->count() > 0);
        regions->setCurrentRow(0);
        emit regions->itemClicked(regions->item(0));
        shell.settle();

        int spine = -1;
        for (int spread = 0; spread <= 5; ++spread) {
            nb.ShowTocSpread(spread);
            shell.settle();
            const QWidget *page = book->tocPage(QList<int>{1, 2, 4, 6, 7, 9}[spread]);
            const QWidget *shown = page->parentWidget();
            QVERIFY(shown->isVisible());
            checkFits(shown, sheetOf, QString("spread %1").arg(spread));
            const auto *rings = shown->findChild<RingBinding *>();
            QVERIFY(rings);
            if (spine < 0)
                spine = inWindow(rings).x();
            QCOMPARE(inWindow(rings).x(), spine);
            // Both pages are half the book.
            const int left = inWindow(rings).x() - inWindow(shown).x();
            const int right = inWindow(shown).right() - inWindow(rings).right();
            QVERIFY2(qAbs(left - right) <= 1, qPrintable(QString("%1 / %2").arg(left).arg(right)));
        }
        for (int i = 0; i < 2; ++i) {
            auto *list = book->findChild<QListWidget *>(QString("lstContents(%1)").arg(i));
            QVERIFY(list->count() > 0);
            QVERIFY2(list->sizeHintForColumn(0) <= list->viewport()->width(), qPrintable(list->objectName()));
        }

        nb.SelectTab(1);
        shell.settle();
        checkFits(book->sitePage()->parentWidget()->parentWidget(), sheetOf, "site page");
    }

    // Commands and buttons of features still to come say so in a message box.
    void unbuiltFeatureSaysSo_data()
    {
        QTest::addColumn<QString>("control"); // a menu item or a button of the notebook
        QTest::addColumn<QString>("feature");
        QTest::newRow("tutorial") << "mnu_Help_Tutorial"
                                  << "The tutorial";
    }
    void unbuiltFeatureSaysSo()
    {
        QFETCH(QString, control);
        QFETCH(QString, feature);
        Program shell;
        shell.notebook()->controller().SelectTab(1); // the site page's buttons show
        shell.settle();
        shell.prompt.clear();
        if (QAction *a = shell.window->item(control)) {
            a->trigger();
        } else {
            auto *button = shell.window->findChild<QAbstractButton *>(control);
            QVERIFY(button && button->isVisible());
            button->click();
        }
        QCOMPARE(shell.prompt.shown.size(), 1);
        QCOMPARE(shell.prompt.last().text, feature + " is not available in this version of Kelpo yet.");
        QCOMPARE(shell.prompt.last().title, QString("Not Available Yet"));
        QCOMPARE(shell.prompt.last().icon, Prompt::Icon::Information);
    }

    // Help > Help Contents lists the built-in pages; the notebook's [?] button
    // and F1 show the page of what is shown, with its controls' tooltips.
    void helpPages()
    {
        Program shell;
        shell.settle();
        shell.prompt.clear();
        shell.window->item("mnu_Help_Contents")->trigger();
        HelpWindow *help = HelpWindow::current();
        QVERIFY(help && help->isVisible());
        QCOMPARE(help->topic(), HelpTopic::Contents);
        QVERIFY(help->browser()->toPlainText().contains("Fish/Dive Log"));
        emit help->browser()->anchorClicked(QUrl(helpLink(HelpTopic::TocPage9)));
        QCOMPARE(help->topic(), HelpTopic::TocPage9);

        shell.notebook()->controller().SelectTab(1);
        shell.settle();
        shell.window->findChild<QAbstractButton *>("btnBar(1)")->click();
        QCOMPARE(HelpWindow::current()->topic(), HelpTopic::SitePage);
        QString text = HelpWindow::current()->browser()->toPlainText();
        QVERIFY(text.contains("The site page"));
        QVERIFY(text.contains("Region (Required)"));
        QVERIFY(text.contains("Move to next"));

        shell.notebook()->controller().ShowTocSpread(5);
        shell.settle();
        QApplication::setActiveWindow(shell.window.get());
        QTest::keyClick(shell.window.get(), Qt::Key_F1);
        QCOMPARE(HelpWindow::current()->topic(), HelpTopic::TocPage9);
        text = HelpWindow::current()->browser()->toPlainText();
        QVERIFY(text.contains("Select or type a Region item."));
        QVERIFY(!text.contains("Region (Required)"));
        QVERIFY(shell.prompt.shown.isEmpty());
        HelpWindow::current()->close();

        // Every window has its page by its name; F1 in a window without one shows the list.
        QCOMPARE(helpTopicOfWindow("frmLog"), HelpTopic::LogBook);
        QCOMPARE(helpTopicOfWindow("frmPreview"), HelpTopic::PlotTool);
        QCOMPARE(helpTopicOfWindow("frmSketch"), HelpTopic::SketchPad);
        QCOMPARE(helpTopicOfWindow("QMessageBox"), HelpTopic::Contents);
        for (int i = 0; i < kHelpTopicCount; ++i)
            QVERIFY(!helpText(HelpTopic(i)).body.isEmpty());
    }

    // The plotting tool opens from the site page's Plot button and from the
    // Tools menu by asking for the centre (no answer: it stays shut);
    // Options > Coastline Files remembers the file chosen.
    void plotCommands()
    {
        Program shell;
        shell.notebook()->controller().SelectTab(1);
        shell.settle();
        for (const QString &control : {QStringLiteral("btnPlot"), QStringLiteral("mnu_Tools_Plot")}) {
            shell.prompt.clear();
            shell.prompt.dialogTitles.clear();
            if (QAction *a = shell.window->item(control))
                a->trigger();
            else
                shell.window->findChild<QAbstractButton *>(control)->click();
            QCOMPARE(shell.prompt.dialogTitles, QStringList{"Latitude Center"});
            QCOMPARE(shell.prompt.last().title, QString("No Data to Plot"));
        }
        // Options > Coastline Files: its plain choices; Choose a File picks one.
        shell.prompt.dialogTitles.clear();
        shell.prompt.files = {QStringLiteral("/charts/keys.cst")};
        QTimer chooser;
        QObject::connect(&chooser, &QTimer::timeout, [&] {
            if (QWidget *choice = QApplication::activeModalWidget();
                choice && choice->objectName() == QLatin1String("frmCoastline")) {
                chooser.stop();
                choice->findChild<QAbstractButton *>(QStringLiteral("btnChooseFile"))->click();
            }
        });
        chooser.start(5);
        shell.window->item("mnu_options_coast")->trigger();
        QCOMPARE(shell.prompt.dialogTitles, QStringList{"Set the CST Coast/State Outline file."});
        QCOMPARE(ReadICoast(), QString("/charts/keys.cst"));
    }

    // Utilities > System Resources shows the system's figures with the open Book.
    void systemResourcesShowsTheFigures()
    {
        Program shell;
        shell.prompt.clear();
        shell.window->item("mnu_Utilities_System")->trigger();
        QCOMPARE(shell.prompt.shown.size(), 1);
        QCOMPARE(shell.prompt.last().title, QString("System Resources"));
        QVERIFY(shell.prompt.last().text.contains("Data File=" + shell.session.bookPath()));
    }

    // The waypoint commands in the program: the export needs a site page; the
    // track goes through the export list; the import shows its sites: new
    // groupings return the notebook to its contents, more sites on the Import
    // tab shown appear on it, and a changed site page is asked about first.
    void waypointCommands()
    {
        Program shell;
        NotebookController &nb = shell.notebook()->controller();
        EventPump::setDefaultInterval(0);
        shell.prompt.clear();
        shell.window->item("mnu_Tools_EGarWay")->trigger();
        QCOMPARE(shell.prompt.last().title, QString("Not on A Site Page"));
        QCOMPARE(shell.prompt.last().text,
                 QString("You must be on a Site Page before\nattempting to export waypoints."));

        SavePCX("PCX5 2.09");
        nb.SelectTab(1); // the Carolinas: 3 of its 4 sites have a position
        shell.settle();
        const QString wpt = shell.fx.folder.file("Carolina.WPT");
        shell.prompt.files << wpt; // the save dialog's answer
        shell.window->item("mnu_Tools_EGarWay")->trigger();
        QCOMPARE(shell.prompt.last().text,
                 "Export Waypoint file created at\n" + wpt + "\n1 site without a readable position was left out.");

        // Track: the export list opens with the tab's sites; the last one moves up, then Go.
        QTimer::singleShot(0, [&] {
            auto *list = qobject_cast<ExportWindow *>(QApplication::activeModalWidget());
            QVERIFY(list);
            QCOMPARE(list->listBox()->count(), 4);
            list->listBox()->setCurrentRow(2);
            list->findChild<QAbstractButton *>("btnUp")->click();
            list->findChild<QAbstractButton *>("btnGo")->click();
        });
        const QString trk = shell.fx.folder.file("Carolina.TRK");
        shell.prompt.files << trk;
        shell.window->item("mnu_Tools_EGarTrack")->trigger();
        QCOMPARE(shell.prompt.last().text,
                 "Export Track file created at\n" + trk + "\n1 site without a readable position was left out.");
        QVERIFY(test::ReadFile(trk).contains("T  N3505.4000  W07520.1000  "));
        QVERIFY(test::ReadFile(trk).indexOf("N3505.4000") < test::ReadFile(trk).indexOf("N3408.3000"));

        // A Book that has the Import Region, Area and Site Type already (put
        // there by another program): an import adds no groupings, and its
        // sites appear at once on the Import tab shown, the page kept.
        const PcxReadResult read = ReadPcxFile(wpt, PcxKind::Waypoint);
        QVERIFY(ImportPcxPoints(*shell.session.book(), read.points, QDateTime::currentDateTime()).groupingsAdded);
        nb.refreshNotebook();
        QVERIFY(nb.turnToRegion("Import"));
        QCOMPARE(nb.pages().records().count(), 3);
        nb.NextSite();
        const qint64 shown = nb.pages().currentId();
        shell.prompt.files << wpt;
        shell.window->item("mnu_Tools_IGarWay")->trigger();
        QCOMPARE(shell.prompt.last().text, QString("Loaded 3 waypoints into Import tab!"));
        QVERIFY(nb.onSitePage());
        QCOMPARE(nb.pages().records().count(), 6);
        QCOMPARE(nb.pages().currentId(), shown);

        // A track adds the Area "Track": the notebook reads its tabs again,
        // and after every later import of this run too, although that adds
        // no groupings itself.
        shell.prompt.files << trk;
        shell.window->item("mnu_Tools_IGarTrack")->trigger();
        QVERIFY(!nb.onSitePage());
        QVERIFY(nb.turnToSite(shown));
        shell.prompt.files << wpt;
        shell.window->item("mnu_Tools_IGarWay")->trigger();
        QVERIFY(!nb.onSitePage());
        QVERIFY(nb.turnToSite(shown));
        QCOMPARE(nb.pages().records().count(), 12);

        // With a changed name on the page, the user is asked; Cancel keeps what was typed.
        shell.field(SiteEditor::Name)->setFocus();
        QTest::keyClick(shell.field(SiteEditor::Name), Qt::Key_End);
        QTest::keyClicks(shell.field(SiteEditor::Name), "X");
        shell.prompt.files << wpt;
        shell.prompt.answers << Answer::Cancel;
        shell.window->item("mnu_Tools_IGarWay")->trigger();
        QVERIFY(shell.prompt.sawTitle("Save Record?"));
        QVERIFY(shell.field(SiteEditor::Name)->text().endsWith("X"));
        QCOMPARE(nb.pages().currentId(), shown);
        EventPump::setDefaultInterval(50);
    }

    // After File > Close the window says how to go on: New, Open, or the Book just closed.
    void hintWhileNoBook()
    {
        Program shell;
        NoBookHint *hint = shell.window->noBookHint();
        QVERIFY(hint);
        QVERIFY(!hint->isVisible());
        const QString book = shell.session.bookPath();
        shell.window->item("mnu_Tools_Symbols")->trigger();
        QVERIFY(SymbolToolbox::isOpen());
        shell.window->item("mnu_File_Close")->trigger();
        shell.settle();
        QVERIFY(hint->isVisible());
        QVERIFY(!SymbolToolbox::isOpen()); // its drop boxes went with the notebook
        const QRect area(QPoint(0, 0), shell.window->mdiArea()->viewport()->size());
        QVERIFY(area.contains(hint->geometry()));
        QCOMPARE(hint->geometry().center(), area.center());
        for (const char *name : {"btnHintNew", "btnHintOpen", "btnHintReopen"})
            QVERIFY2(hint->findChild<QAbstractButton *>(name)->isVisible(), name);
        QCOMPARE(hint->findChild<QAbstractButton *>("btnHintReopen")->text(), QString("Reopen SAMPLE.MDB"));

        // Open asks for a file as File > Open does; cancelled, nothing changes.
        hint->findChild<QAbstractButton *>("btnHintOpen")->click();
        QCOMPARE(shell.prompt.dialogTitles.size(), 1);
        QVERIFY(hint->isVisible());

        // Reopen opens the Book closed last, and the notebook takes the window again.
        hint->findChild<QAbstractButton *>("btnHintReopen")->click();
        shell.settle();
        QCOMPARE(shell.session.bookPath(), book);
        QVERIFY(shell.notebook());
        QVERIFY(!hint->isVisible());
    }

    // The symbol toolbox opens beside the boxes it serves, on the screen and off the menu.
    void symbolToolboxBesideTheNotebook_data()
    {
        QTest::addColumn<int>("tab");     // -1: the contents, page 5
        QTest::addColumn<bool>("byMenu"); // Tools > Symbol Toolbox, else a click on a box
        QTest::newRow("page 5 Include box") << -1 << false;
        QTest::newRow("page 5, menu") << -1 << true;
        QTest::newRow("site page symbol box") << 1 << false;
        QTest::newRow("site page, menu") << 1 << true;
    }
    void symbolToolboxBesideTheNotebook()
    {
        QFETCH(int, tab);
        QFETCH(bool, byMenu);
        Program shell;
        // The whole screen, as a maximised window has it.
        shell.window->setGeometry(shell.window->screen()->availableGeometry());
        QVERIFY(QTest::qWaitForWindowExposed(shell.window.get()));
        NotebookController &nb = shell.notebook()->controller();
        if (tab < 0)
            nb.ShowTocSpread(2);
        else
            nb.SelectTab(tab);
        shell.settle();
        QWidget *box = shell.window->findChild<QWidget *>(tab < 0 ? "TOCImgIn(0)" : "Lead1(0)");
        QVERIFY(box && box->isVisible());
        if (byMenu)
            shell.window->item("mnu_Tools_Symbols")->trigger();
        else
            QTest::mouseClick(box, Qt::LeftButton);
        QTRY_VERIFY(SymbolToolbox::isOpen());
        const QWidget *toolbox = SymbolToolbox::instance();
        const QRect placed = toolbox->frameGeometry();
        QVERIFY2(placed.topLeft() != QPoint(0, 0), "at the corner of the screen");
        QVERIFY(shell.window->screen()->availableGeometry().contains(placed));
        auto global = [](const QWidget *w) { return QRect(w->mapToGlobal(QPoint(0, 0)), w->size()); };
        QVERIFY(!placed.intersects(global(shell.window->menuBar())));
        QVERIFY(!placed.intersects(global(box)));
        SymbolToolbox::closeToolbox();
    }

    void menuTreeAndStates()
    {
        Program p;
        QCOMPARE(p.settingsRead, SettingsResult::Ok);
        QVERIFY(p.started);
        MainWindow &window = *p.window;
        test::ScriptedPrompt &prompt = p.prompt;
        Settings &settings = p.fx.settings;
        QVERIFY(p.session.isOpen());
        QCOMPARE(window.windowTitle(), QString("Kelpo \u2014 SAMPLE.MDB"));

        QStringList top;
        for (QAction *a : window.menuBar()->actions())
            top << a->text();
        QCOMPARE(top, QStringList({"&File", "&Edit", "&Utilities", "&Tools", "&View", "&Options", "&Help"}));

        auto *file = window.findChild<QMenu *>("mnu_File");
        QVERIFY(file);
        QCOMPARE(captions(file), QStringList({"&New", "&Open", "Save &As", "&Close", "-", "&Print", "Printer Se&tup",
                                              "-", "E&xit", "-", p.session.bookPath()}));
        QCOMPARE(captions(window.findChild<QMenu *>("mnu_File_Print")),
                 QStringList({"A Site &Page", "A &Tab's Sites", "Notebook &Sites", "&Duplicate Sites", "&Region Counts",
                              "Print Chart/Tab"}));
        QCOMPARE(captions(window.findChild<QMenu *>("mnu_Edit")),
                 QStringList({"&Undo", "-", "Cu&t", "&Copy", "&Paste", "De&lete", "-", "&Add Tab Labels",
                              "&Delete Tab Label", "&Refresh Notebook"}));
        QCOMPARE(captions(window.findChild<QMenu *>("mnu_Tools_Export")), QStringList({"Garmin", "&GPX"}));
        QCOMPARE(captions(window.findChild<QMenu *>("mnu_Tools_EGarmin")), QStringList({"PCX5"}));
        QCOMPARE(captions(window.findChild<QMenu *>("mnu_Tools_EGarPCX5")),
                 QStringList({"Waypoint", "Track", "Route"}));
        QCOMPARE(captions(window.findChild<QMenu *>("mnu_Tools_EGpx")),
                 QStringList({"&Waypoints", "&Track", "&Route"}));
        QCOMPARE(captions(window.findChild<QMenu *>("mnu_Tools_Import")), QStringList({"Garmin", "&GPX"}));
        QCOMPARE(captions(window.findChild<QMenu *>("mnu_Tools_IGarPCX5")),
                 QStringList({"Waypoint", "Track", "Route"}));
        QCOMPARE(captions(window.findChild<QMenu *>("mnu_View_Flip")), QStringList({"&Fast", "&Medium", "&Slow"}));
        QCOMPARE(captions(window.findChild<QMenu *>("mnu_Help")),
                 QStringList({"&Help Contents", "&Search Help", "Open &Tutorial", "-", "&About Kelpo"}));
        QVERIFY(window.findChild<QAction *>("mnu_Tools_EGarWay"));
        QVERIFY(window.findChild<QAction *>("mnu_Tools_IGarRoute"));
        QVERIFY(window.findChild<QAction *>("mnu_Utilities_Dups")->isCheckable());
        QVERIFY(window.findChild<QAction *>("mnu_View_FM")->isChecked());

        // With a Book open.
        auto enabled = [&](const char *name) { return window.item(QString::fromLatin1(name))->isEnabled(); };
        for (const char *on : {"mnu_File_SaveAs", "mnu_File_Print", "mnu_File_Close", "mnu_Utilities_Statistics",
                               "mnu_Tools_Export", "mnu_Tools_Import"})
            QVERIFY2(enabled(on), on);
        for (const char *off : {"mnu_File_New", "mnu_File_Open", "mnu_Utilities_Back", "mnu_Utilities_Repair",
                                "mnu_Utilities_Compress", "mnu_Utilities_Import"})
            QVERIFY2(!enabled(off), off);
        QVERIFY(window.item("mnu_File_List(1)")->isVisible());
        QVERIFY(window.item("mnu_File_List(0)")->isVisible());
        QCOMPARE(window.mdiArea()->subWindowList().size(), 1);
        QVERIFY(window.mdiArea()->findChild<QWidget *>("frmBook"));

        // Utilities > Notebook Statistics on the open Book.
        window.item("mnu_Utilities_Statistics")->trigger();
        QCOMPARE(prompt.last().title, QString("Notebook Facts"));
        QVERIFY(prompt.last().text.contains("Number of Site Records: 20"));

        // File > Close: the reverse, the recent entry hidden, the notebook gone.
        window.item("mnu_File_Close")->trigger();
        for (const char *off : {"mnu_File_SaveAs", "mnu_File_Print", "mnu_File_Close", "mnu_Utilities_Statistics",
                                "mnu_Tools_Export", "mnu_Tools_Import"})
            QVERIFY2(!enabled(off), off);
        for (const char *on : {"mnu_File_New", "mnu_File_Open", "mnu_Utilities_Back", "mnu_Utilities_Repair",
                               "mnu_Utilities_Compress", "mnu_Utilities_Import"})
            QVERIFY2(enabled(on), on);
        QVERIFY(!window.item("mnu_File_List(1)")->isVisible());
        QCOMPARE(window.item("mnu_File_List(1)")->text(), QString());
        QTRY_COMPARE(window.mdiArea()->subWindowList().size(), 0);
        QCOMPARE(window.windowTitle(), QString("Kelpo"));

        // The Edit menu's notebook items follow the active child.
        emit window.findChild<QMenu *>("mnu_Edit")->aboutToShow();
        QVERIFY(!enabled("mnu_Edit_AddT"));
        QVERIFY(!enabled("mnu_Edit_Cut"));

        // Conversion needs a site page.
        window.item("mnu_Tools_Convert")->trigger();
        QCOMPARE(prompt.last().title, QString("Not on A Site Page"));
        QCOMPARE(prompt.last().text, QString("You must turn to a Site Page before\nthe Conversion can be loaded."));

        // Option commands write the settings file.
        window.item("mnu_View_FF")->trigger();
        QCOMPARE(settings.flipSpeed, FlipSpeed::Fast);
        settings = Settings{};
        QCOMPARE(ReadSettings(settings, prompt), SettingsResult::Ok);
        QCOMPARE(settings.flipSpeed, FlipSpeed::Fast);
        QVERIFY(settings.lastDBPresent);
        QVERIFY(settings.lastDB.isEmpty());
        window.close();
    }

    // Closing the Book or the program with a changed site page asks first:
    // Yes saves, No discards, Cancel keeps the user where they were; a save the
    // user declines (a duplicate) also keeps them there.
    void closingWithAChangedPage_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("duplicate"); // a new site with another site's TDs, declined as duplicate
        const int yes = int(Answer::Yes), no = int(Answer::No), cancel = int(Answer::Cancel);
        QTest::newRow("File > Close, Yes") << "close" << yes << false;
        QTest::newRow("File > Close, No") << "close" << no << false;
        QTest::newRow("File > Close, Cancel") << "close" << cancel << false;
        QTest::newRow("File > Close, Yes, duplicate declined") << "close" << yes << true;
        QTest::newRow("File > Exit, Yes") << "exit" << yes << false;
        QTest::newRow("File > Exit, Cancel") << "exit" << cancel << false;
        QTest::newRow("door button, No") << "door" << no << false;
        QTest::newRow("door button, Cancel") << "door" << cancel << false;
        QTest::newRow("door button, Yes, duplicate declined") << "door" << yes << true;
        QTest::newRow("window closed, Yes") << "window" << yes << false;
        QTest::newRow("window closed, Cancel") << "window" << cancel << false;
    }
    void closingWithAChangedPage()
    {
        QFETCH(QString, command);
        QFETCH(int, answer);
        QFETCH(bool, duplicate);
        Program p;
        QVERIFY(p.notebook());
        if (duplicate) {
            p.notebook()->controller().SelectTab(1);
            p.notebook()->findChild<QAbstractButton *>("btnAdd(0)")->click();
            const std::pair<int, const char *> typed[] = {
                {SiteEditor::Name, "Copy"}, {SiteEditor::TD1, "27076.3"}, {SiteEditor::TD2, "39434.3"}};
            for (const auto &[f, text] : typed) {
                p.field(f)->setFocus();
                QTest::keyClicks(p.field(f), text);
            }
        } else {
            p.editPapoose();
        }
        QVERIFY(p.notebook()->editor()->pending());
        p.prompt.clear();
        p.prompt.answers << Answer(answer) << Answer::No; // the second answers "Save Duplicate Site?"

        if (command == "close")
            p.window->item("mnu_File_Close")->trigger();
        else if (command == "exit")
            p.window->item("mnu_File_exit")->trigger();
        else if (command == "door")
            p.notebook()->findChild<QAbstractButton *>("btnBar(2)")->click();
        else
            p.window->windowHandle()->close();
        QCoreApplication::processEvents();

        QCOMPARE(p.prompt.shown.value(0).title, QString("Save Record?"));
        QCOMPARE(p.prompt.shown.value(0).text, QString("Save changes before closing?"));
        QCOMPARE(p.prompt.shown.value(0).buttons, Prompt::Buttons::YesNoCancel);
        const bool stays = answer == int(Answer::Cancel) || duplicate;
        const bool done = command == "close" ? !p.session.isOpen() : !p.window->isVisible();
        QCOMPARE(done, !stays);
        if (stays) {
            QVERIFY(p.notebook()->editor()->pending());
            QCOMPARE(p.field(SiteEditor::Name)->text(), duplicate ? QString("Copy") : QString("PapooseX"));
            QVERIFY(p.window->isVisible());
        }
        QCOMPARE(p.storedName(18), answer == int(Answer::Yes) && !duplicate ? QString("PapooseX") : QString("Papoose"));
        QCOMPARE(Database::open(p.book)->scalar("SELECT count(*) FROM Records WHERE Name = 'Copy'").toInt(), 0);
    }

    // An error the report answers with "end the program" while the notebook's
    // own code is running (here the save of a changed page on a tab click):
    // the program ends after that code has returned, without asking again.
    // Under the sanitizers an earlier close shows as a use after free.
    // A Book the program may not write opens read-only: the title says so,
    // the commands that would change it are off and say why, and File > Save
    // As makes a copy that opens for writing. The title names the open Book.
    void readOnlyBookShowsItself()
    {
        Program p;
        p.window->item("mnu_File_Close")->trigger();
        test::Unwritable unwritable(p.book);
        if (!unwritable.ok())
            QSKIP("this file system lets the test's user write anything");
        p.session.FileOpenPath(p.book);
        QVERIFY(p.session.readOnly());
        QCOMPARE(p.window->windowTitle(), QString("Kelpo \u2014 SAMPLE.MDB (read-only)"));
        const QString why = "SAMPLE.MDB is read-only: Kelpo shows it but cannot change it.\n"
                            "File > Save As makes a copy you can change.";
        for (const char *off : {"mnu_Tools_Import", "mnu_Utilities_ConvertTDs"}) {
            QVERIFY2(!p.window->item(off)->isEnabled(), off);
            QCOMPARE(p.window->item(off)->toolTip(), why);
        }
        for (const char *on : {"mnu_File_SaveAs", "mnu_Tools_Export", "mnu_File_Print"})
            QVERIFY2(p.window->item(on)->isEnabled(), on);
        SitePage *page = p.notebook()->sitePage();
        for (const char *off : {"btnAdd(0)", "btnDel(0)", "btnCalculate"}) {
            auto *b = page->findChild<QAbstractButton *>(off);
            QVERIFY2(!b->isEnabled(), off);
            QCOMPARE(b->toolTip(), why);
        }
        p.notebook()->controller().SelectTab(1);
        QVERIFY(p.field(SiteEditor::Name)->isReadOnly());
        QVERIFY(p.window->windowTitle().startsWith("Kelpo \u2014 SAMPLE.MDB (read-only) \u2014 1 of"));

        const QString copy = p.fx.folder.file("COPY.MDB");
        p.prompt.files << copy;
        p.window->item("mnu_File_SaveAs")->trigger();
        QVERIFY(p.session.isOpen());
        QCOMPARE(p.session.bookPath(), copy);
        QVERIFY(!p.session.readOnly());
        QCOMPARE(p.window->windowTitle(), QString("Kelpo \u2014 COPY.MDB"));
        QVERIFY(p.window->item("mnu_Tools_Import")->isEnabled());
        QVERIFY(p.window->item("mnu_Tools_Import")->toolTip().isEmpty() ||
                !p.window->item("mnu_Tools_Import")->toolTip().contains("read-only"));
        QVERIFY(p.notebook()->sitePage()->findChild<QAbstractButton *>("btnAdd(0)")->isEnabled());
    }

    void errorThatEndsTheProgramWaitsForTheCommand()
    {
        Program p;
        p.editPapoose();
        p.session.book()->execute(
            "CREATE TRIGGER broken BEFORE UPDATE ON Records BEGIN SELECT count(*) FROM NoSuchTable; END");
        p.prompt.clear();
        p.prompt.answers << Answer::Yes;
        p.notebook()->controller().SelectTab(2);
        QVERIFY(p.prompt.last().title.endsWith(" 3078"));
        QVERIFY(p.prompt.last().text.startsWith("An unusual error has occurred."));
        QVERIFY(p.window->isVisible());
        QTRY_VERIFY(!p.window->isVisible());
        int questions = 0;
        for (const auto &m : p.prompt.shown)
            questions += m.title == QLatin1String("Save Record?");
        QCOMPARE(questions, 1);
        QVERIFY(!p.session.book());
        QCOMPARE(p.storedName(18), QString("Papoose"));
    }

    // The notebook font of the settings reaches the site page fields at the
    // start, and Options > Reset Options puts size 8, not bold, there at once.
    void notebookFontOnSitePage()
    {
        Program p([](Settings &settings) {
            settings.fontName = QStringLiteral("DejaVu Serif");
            settings.fontSize = 14;
            settings.fontItalic = true;
        });
        QCOMPARE(p.settingsRead, SettingsResult::Ok);
        QVERIFY(p.started);
        MainWindow &window = *p.window;
        auto *name = window.mdiArea()->findChild<QWidget *>("tbxResults(5)");
        QVERIFY(name);
        QCOMPARE(name->font().pointSize(), 14);
        QVERIFY(name->font().bold()); // the start-up default
        QVERIFY(name->font().italic());

        window.item("mnu_Options_Pref_Reset")->trigger();
        for (const char *field : {"tbxResults(5)", "tbxResults(4)", "tbxResults(10)"}) {
            const QFont f = window.mdiArea()->findChild<QWidget *>(field)->font();
            QCOMPARE(f.pointSize(), 8);
            QVERIFY(!f.bold());
            QVERIFY(!f.italic());
        }
        window.close();
    }
};

QTEST_MAIN(TestMainWindow)
#include "tst_main_window.moc"

// The main window on the sample Book: the whole menu tree and its states.
#include "app/book_session.h"
#include "app/main_window.h"
#include "app/settings.h"
#include "book/book_file.h"
#include "platform/app_state.h"
#include "support/scripted_prompt.h"
#include "support/temp_book.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QtTest>

using namespace kelpo;

class TestMainWindow : public QObject {
    Q_OBJECT

    static QStringList captions(QMenu *menu)
    {
        QStringList out;
        for (QAction *a : menu->actions())
            out << (a->isSeparator() ? QStringLiteral("-") : a->text());
        return out;
    }

private slots:
    void menuTreeAndStates()
    {
        test::TempProgramFolder folder;
        folder.copyShipped(book::kTemplateFile);
        folder.copyShipped(book::kSampleBook);
        test::ScriptedPrompt prompt;
        test::ScriptedWait wait;
        settings() = Settings{};
        QCOMPARE(ReadSettings(), SettingsResult::Ok);

        BookSession session;
        MainWindow window(session);
        QVERIFY(session.StartupChooseBook());
        window.show();
        QVERIFY(session.isOpen());
        QCOMPARE(window.windowTitle(), QString("Vovud & EVE Kelpo"));

        QStringList top;
        for (QAction *a : window.menuBar()->actions())
            top << a->text();
        QCOMPARE(top, QStringList({"&File", "&Edit", "&Utilities", "&Tools", "&View", "&Options", "&Help"}));

        auto *file = window.findChild<QMenu *>("mnu_File");
        QVERIFY(file);
        QCOMPARE(captions(file), QStringList({"&New", "&Open", "Save &As", "&Close", "-", "&Print", "Printer Se&tup", "-",
                                              "E&xit (Alt+F4)", "-", state().currentBookPath}));
        QCOMPARE(captions(window.findChild<QMenu *>("mnu_File_Print")),
                 QStringList({"A Site &Page", "A &Tab's Sites", "Notebook &Sites", "&Duplicate Sites",
                              "&Region Counts", "Print Chart/Tab"}));
        QCOMPARE(captions(window.findChild<QMenu *>("mnu_Edit")),
                 QStringList({"&Undo", "-", "Cu&t", "&Copy", "&Paste", "De&lete", "-", "&Add Tab Labels",
                              "&Delete Tab Label", "&Refresh  Notebook"}));
        QCOMPARE(captions(window.findChild<QMenu *>("mnu_Tools_EGarmin")),
                 QStringList({"PCX5", "Waypoint", "Track", "Route"}));
        QCOMPARE(captions(window.findChild<QMenu *>("mnu_View_Flip")), QStringList({"&Fast", "&Medium", "&Slow"}));
        QCOMPARE(captions(window.findChild<QMenu *>("mnu_Help")),
                 QStringList({"&Help Contents", "&Search Help", "Open &Tutorial", "-", "&About the Kelpo"}));
        QVERIFY(window.findChild<QAction *>("mnu_Tools_EGarWay"));
        QVERIFY(window.findChild<QAction *>("mnu_Tools_IGarRoute"));
        QVERIFY(window.findChild<QAction *>("mnu_Utilities_Dups")->isCheckable());
        QVERIFY(window.findChild<QAction *>("mnu_View_FM")->isChecked());

        // With a Book open.
        auto enabled = [&](const char *name) { return window.item(QString::fromLatin1(name))->isEnabled(); };
        for (const char *on : {"mnu_File_SaveAs", "mnu_File_Print", "mnu_File_Close", "mnu_Utilities_Statistics"})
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
        for (const char *off : {"mnu_File_SaveAs", "mnu_File_Print", "mnu_File_Close", "mnu_Utilities_Statistics"})
            QVERIFY2(!enabled(off), off);
        for (const char *on : {"mnu_File_New", "mnu_File_Open", "mnu_Utilities_Back", "mnu_Utilities_Repair",
                               "mnu_Utilities_Compress", "mnu_Utilities_Import"})
            QVERIFY2(enabled(on), on);
        QVERIFY(!window.item("mnu_File_List(1)")->isVisible());
        QCOMPARE(window.item("mnu_File_List(1)")->text(), QString());
        QTRY_COMPARE(window.mdiArea()->subWindowList().size(), 0);
        QCOMPARE(window.windowTitle(), QString("Loran and GPS Kelpo "));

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
        QCOMPARE(settings().flipSpeed, FlipSpeed::Fast);
        settings() = Settings{};
        QCOMPARE(ReadSettings(), SettingsResult::Ok);
        QCOMPARE(settings().flipSpeed, FlipSpeed::Fast);
        QVERIFY(settings().lastDBPresent);
        QVERIFY(settings().lastDB.isEmpty());
        window.close();
        state().database.reset();
        state().currentBookPath.clear();
    }

    // The notebook font of the settings reaches the site page fields at the
    // start, and Options > Reset Options puts size 8, not bold, there at once.
    void notebookFontOnSitePage()
    {
        test::TempProgramFolder folder;
        folder.copyShipped(book::kTemplateFile);
        folder.copyShipped(book::kSampleBook);
        test::ScriptedPrompt prompt;
        test::ScriptedWait wait;
        settings() = Settings{};
        QCOMPARE(ReadSettings(), SettingsResult::Ok);
        settings().fontName = QStringLiteral("DejaVu Serif");
        settings().fontSize = 14;
        settings().fontItalic = true;

        BookSession session;
        MainWindow window(session);
        QVERIFY(session.StartupChooseBook());
        window.show();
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
        state().database.reset();
        state().currentBookPath.clear();
    }
};

QTEST_MAIN(TestMainWindow)
#include "tst_main_window.moc"

// The main window on the sample Book: the whole menu tree and its states.
#include "app/book_session.h"
#include "app/main_window.h"
#include "app/settings.h"
#include "book/book_file.h"
#include "platform/app_state.h"
#include "support/scripted_prompt.h"
#include "support/temp_book.h"

#include "notebook/notebook_window.h"
#include "notebook/site_editor.h"
#include "notebook/site_page.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QWindow>
#include <QtTest>

#include <memory>

using namespace kelpo;
using Answer = Prompt::Answer;

namespace {

// The program on a copy of the sample Book, its main window shown.
struct Program {
    test::TempProgramFolder folder;
    test::ScriptedPrompt prompt;
    test::ScriptedWait wait;
    BookSession session;
    std::unique_ptr<MainWindow> window;
    QString book;

    Program()
    {
        folder.copyShipped(book::kTemplateFile);
        book = folder.copyShipped(book::kSampleBook);
        settings() = Settings{};
        ReadSettings();
        window = std::make_unique<MainWindow>(session);
        session.StartupChooseBook();
        window->show();
    }
    ~Program()
    {
        window.reset();
        state().database.reset();
        state().currentBookPath.clear();
    }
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
                {SiteEditor::Name, "Copy"}, {SiteEditor::TD1, "26998.4"}, {SiteEditor::TD2, "39390.8"}};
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
    void errorThatEndsTheProgramWaitsForTheCommand()
    {
        Program p;
        p.editPapoose();
        state().database->execute(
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
        QVERIFY(!state().database);
        QCOMPARE(p.storedName(18), QString("Papoose"));
    }
};

QTEST_MAIN(TestMainWindow)
#include "tst_main_window.moc"

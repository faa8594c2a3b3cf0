// One rule for a changed site page in every command of the program: a command
// that reads the site shown, its tab or the Book's sites asks the page's own
// question first. Yes saves and the command goes on with the saved site; No
// discards and it goes on with the stored one; Cancel stops it before it shows
// anything, the page keeping what was typed.
#include "app/main_window.h"
#include "book/book_file.h"
#include "book/book_session.h"
#include "notebook/notebook_controller.h"
#include "notebook/notebook_window.h"
#include "notebook/site_editor.h"
#include "notebook/site_page.h"
#include "platform/wait.h"
#include "support/book_fixture.h"

#include <QAbstractButton>
#include <QDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTimer>
#include <QtTest>

#include <memory>

using namespace kelpo;
using Answer = Prompt::Answer;
using E = SiteEditor;

namespace {

// The program on a copy of the sample Book, its main window shown.
struct Program {
    test::BookFixture fx;
    test::ScriptedPrompt &prompt = fx.prompt;
    BookSession session{fx.context()};
    std::unique_ptr<MainWindow> window;
    QString book;

    Program()
    {
        fx.folder.copyShipped(book::kTemplateFile);
        book = fx.folder.copyShipped(book::kSampleBook);
        // The converter's button is lit only when its program is beside Kelpo.
        test::WriteFile(fx.folder.file("kconvert"), "");
        ReadSettings(fx.settings, fx.prompt);
        window = std::make_unique<MainWindow>(fx.context(), session);
        session.StartupChooseBook();
        window->resize(1024, 768);
        window->show();
    }
    NotebookWindow *notebook() const { return window->notebook(); }
    NotebookController &nb() const { return notebook()->controller(); }
    QLineEdit *field(int f) const { return qobject_cast<QLineEdit *>(notebook()->sitePage()->field(f)); }
    void type(int f, const QString &text) const
    {
        field(f)->setFocus();
        QTest::keyClick(field(f), Qt::Key_End);
        QTest::keyClicks(field(f), text);
    }
    QVariant stored(const QString &sql) const { return Database::open(book)->scalar(sql); }
};

// Closes every modal window a command opens (the log, the details, a report's
// preview, the export list ...) and remembers which opened.
class ModalCloser : public QObject {
  public:
    QStringList opened;
    ModalCloser()
    {
        timer_.setInterval(10);
        QObject::connect(&timer_, &QTimer::timeout, this, [this] {
            QWidget *modal = QApplication::activeModalWidget();
            if (!modal)
                return;
            opened << QString::fromLatin1(modal->metaObject()->className());
            if (auto *dialog = qobject_cast<QDialog *>(modal))
                dialog->reject();
            else
                modal->close();
        });
        timer_.start();
    }

  private:
    QTimer timer_;
};

} // namespace

class TestPendingCommands : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() { EventPump::setDefaultInterval(0); }

    // Every command of the menus and the site page that reads the site shown,
    // its tab or the Book's sites, with "X" typed after Papoose's name.
    void everyCommandAsksFirst_data()
    {
        QTest::addColumn<QString>("control"); // a menu item, else a button of the notebook
        QTest::addColumn<int>("answer");
        const QStringList controls = {"mnu_Tools_Log",
                                      "btnLog",
                                      "mnu_Tools_Sites",
                                      "btnSite",
                                      "btnSource",
                                      "mnu_Tools_Sketch",
                                      "btnSketch",
                                      "mnu_Tools_Plot",
                                      "btnPlot",
                                      "mnu_Tools_EGarWay",
                                      "mnu_Tools_EGarTrack",
                                      "mnu_Tools_EGarRoute",
                                      "mnu_Tools_EGpxWay",
                                      "mnu_Tools_EGpxRoute",
                                      "mnu_Tools_IGarWay",
                                      "mnu_Tools_IGpx",
                                      "mnu_Print_Page",
                                      "mnu_Print_Tab",
                                      "mnu_Print_Sites",
                                      "mnu_Print_Dups",
                                      "mnu_Print_Cnt",
                                      "mnu_Utilities_Statistics",
                                      "mnu_Utilities_ConvertTDs",
                                      "mnu_Tools_Convert",
                                      "btnConvert",
                                      "mnu_File_SaveAs"};
        for (const QString &c : controls)
            for (const auto &[a, name] :
                 {std::pair{Answer::Yes, "Yes"}, std::pair{Answer::No, "No"}, std::pair{Answer::Cancel, "Cancel"}})
                QTest::newRow(qPrintable(c + ", " + name)) << c << int(a);
    }
    void everyCommandAsksFirst()
    {
        QFETCH(QString, control);
        QFETCH(int, answer);
        Program p;
        p.nb().SelectTab(1);
        p.notebook()->findChild<QAbstractButton *>("BtnFL(2)")->click();
        QCOMPARE(p.field(E::Name)->text(), QString("Papoose"));
        p.type(E::Name, "X");
        QVERIFY(p.notebook()->editor()->pending());
        p.prompt.clear();
        p.prompt.dialogTitles.clear();
        p.prompt.answers << Answer(answer);

        ModalCloser closer;
        if (QAction *a = p.window->item(control)) {
            QVERIFY(a->isEnabled());
            a->trigger();
        } else {
            auto *button = p.window->findChild<QAbstractButton *>(control);
            QVERIFY2(button && button->isEnabled(), qPrintable(control));
            button->click();
        }
        QApplication::processEvents();

        QVERIFY(!p.prompt.shown.isEmpty());
        QCOMPARE(p.prompt.shown.first().title, QString("Save Record?"));
        QCOMPARE(p.prompt.shown.first().text, QString("Save changes before closing?"));
        QCOMPARE(p.prompt.shown.first().buttons, Prompt::Buttons::YesNoCancel);
        QCOMPARE(p.stored("SELECT Name FROM Records WHERE ID = 18").toString(),
                 answer == int(Answer::Yes) ? QString("PapooseX") : QString("Papoose"));
        const bool wentOn = p.prompt.shown.size() > 1 || !p.prompt.dialogTitles.isEmpty() || !closer.opened.isEmpty();
        if (answer == int(Answer::Cancel)) {
            QVERIFY2(!wentOn, qPrintable(closer.opened.join(' ') + p.prompt.dialogTitles.join(' ')));
            QVERIFY(p.notebook()->editor()->pending());
            QCOMPARE(p.field(E::Name)->text(), QString("PapooseX"));
        } else {
            QVERIFY(wentOn);
            QVERIFY(!p.notebook()->editor() || !p.notebook()->editor()->pending());
        }
    }

    // Export writes what the page shows once it is saved: the latitude typed
    // over Spiegel Grove's reaches the GPX file with Yes, the stored one with No.
    void exportWritesTheSavedPosition_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("latitude"); // in the file; empty: no file
        QTest::newRow("Yes") << int(Answer::Yes) << "25.066650000";
        QTest::newRow("No") << int(Answer::No) << "25.066166667";
        QTest::newRow("Cancel") << int(Answer::Cancel) << "";
    }
    void exportWritesTheSavedPosition()
    {
        QFETCH(int, answer);
        QFETCH(QString, latitude);
        Program p;
        QVERIFY(p.nb().turnToSite(11));
        QCOMPARE(p.field(E::LAT)->text(), QString("2503.970"));
        p.field(E::LAT)->setFocus();
        p.field(E::LAT)->selectAll();
        QTest::keyClicks(p.field(E::LAT), "2503.999");
        const QString gpx = p.fx.folder.file("keys.gpx");
        p.prompt.files << gpx;
        p.prompt.answers << Answer(answer);
        p.window->item("mnu_Tools_EGpxWay")->trigger();
        QCOMPARE(p.prompt.shown.value(0).title, QString("Save Record?"));
        const QByteArray written = test::ReadFile(gpx);
        if (latitude.isEmpty()) {
            QVERIFY(written.isEmpty());
            QCOMPARE(p.field(E::LAT)->text(), QString("2503.999"));
        } else {
            QVERIFY2(written.contains("lat=\"" + latitude.toLatin1() + "\""), written.left(600));
        }
    }

    // Import Waypoints asks before its wait window shows (which stays on top
    // of every other window), so the question is never hidden under it: Cancel
    // shows no wait window and imports nothing.
    void importAsksBeforeTheWaitWindow_data()
    {
        QTest::addColumn<int>("answer");
        QTest::newRow("Yes") << int(Answer::Yes);
        QTest::newRow("Cancel") << int(Answer::Cancel);
    }
    void importAsksBeforeTheWaitWindow()
    {
        QFETCH(int, answer);
        Program p;
        p.nb().SelectTab(1);
        p.type(E::Name, "X");
        const QString gpx = p.fx.folder.file("in.gpx");
        test::WriteFile(gpx, "<?xml version=\"1.0\"?><gpx version=\"1.1\" creator=\"t\" "
                             "xmlns=\"http://www.topografix.com/GPX/1/1\"><wpt lat=\"25.1\" lon=\"-80.3\">"
                             "<name>REEF</name></wpt></gpx>");
        p.prompt.files << gpx;
        p.prompt.answers << Answer(answer);
        p.fx.wait.headlines.clear();
        p.window->item("mnu_Tools_IGpx")->trigger();
        QCOMPARE(p.prompt.shown.value(0).title, QString("Save Record?"));
        int questions = 0;
        for (const auto &m : p.prompt.shown)
            questions += m.title == QLatin1String("Save Record?");
        QCOMPARE(questions, 1);
        const bool yes = answer == int(Answer::Yes);
        QCOMPARE(p.fx.wait.headlines.isEmpty(), !yes);
        QCOMPARE(p.stored("SELECT count(*) FROM Records WHERE Name = 'REEF'").toInt(), yes ? 1 : 0);
        if (!yes)
            QCOMPARE(p.field(E::Name)->text(), QString("U-352X"));
        QCOMPARE(p.stored("SELECT Name FROM Records WHERE ID = 17").toString(),
                 yes ? QString("U-352X") : QString("U-352"));
    }

    // Cancel on the page's question leaves the Notes as they were: the focus
    // comes back with the cursor where it was and nothing selected, so the next
    // key adds to the notes instead of replacing them. (A click on a button of
    // the notebook hands the focus to its frame, which hands it back.)
    void cancelKeepsTheCursorInTheNotes_data()
    {
        QTest::addColumn<QString>("control");
        QTest::newRow("door button") << "btnBar(2)";
        QTest::newRow("next arrow") << "BtnFL(2)";
        QTest::newRow("prior arrow") << "BtnFL(1)";
        QTest::newRow("next dog-ear") << "ImgEarN";
    }
    void cancelKeepsTheCursorInTheNotes()
    {
        QFETCH(QString, control);
        Program p;
        QVERIFY(QTest::qWaitForWindowActive(p.window.get()));
        QVERIFY(p.nb().turnToSite(18)); // page 2 of 4: every arrow leads off it
        auto *notes = qobject_cast<QPlainTextEdit *>(p.notebook()->sitePage()->field(E::Notes));
        QTest::mouseClick(notes->viewport(), Qt::LeftButton, {}, QPoint(4, 4));
        QTRY_VERIFY(notes->hasFocus());
        QApplication::processEvents();
        notes->moveCursor(QTextCursor::End);
        QTest::keyClicks(notes, " Calm.");
        const QString typed = notes->toPlainText();
        const int cursor = notes->textCursor().position();
        p.prompt.clear();
        p.prompt.answers << Answer::Cancel;

        QWidget *target = p.window->findChild<QWidget *>(control);
        QVERIFY(target && target->isVisible());
        QTest::mouseClick(target, Qt::LeftButton, {}, target->rect().center());
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
        QCOMPARE(p.prompt.shown.value(0).title, QString("Save Record?"));
        QVERIFY(p.window->isVisible());

        QTRY_VERIFY(notes->hasFocus());
        QApplication::processEvents();
        QVERIFY2(!notes->textCursor().hasSelection(), qPrintable(notes->textCursor().selectedText()));
        QCOMPARE(notes->textCursor().position(), cursor);
        QTest::keyClick(notes, Qt::Key_Exclam, Qt::ShiftModifier);
        QCOMPARE(notes->toPlainText(), typed + "!");
    }
};

QTEST_MAIN(TestPendingCommands)
#include "tst_pending_commands.moc"

// The structure and source windows opened from the site page of the sample
// Book in the program's main window, driven as a user drives them.
#include "app/main_window.h"
#include "book/book_file.h"
#include "book/book_session.h"
#include "details/structure_details.h"
#include "notebook/notebook_controller.h"
#include "notebook/notebook_window.h"
#include "notebook/site_editor.h"
#include "notebook/site_page.h"
#include "platform/settings.h"
#include "support/book_fixture.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTimer>
#include <QtTest>

#include <functional>
#include <memory>

using namespace kelpo;
using Answer = Prompt::Answer;

namespace {

// The program on a copy of the sample Book, its main window shown at 1024x768.
struct Program {
    test::BookFixture fx;
    test::ScriptedPrompt &prompt = fx.prompt;
    BookSession session{fx.context()};
    std::unique_ptr<MainWindow> window;
    QString book;

    explicit Program(const QByteArray &sqlBefore = {})
    {
        fx.folder.copyShipped(book::kTemplateFile);
        book = fx.folder.copyShipped(book::kSampleBook);
        if (!sqlBefore.isEmpty())
            test::PlainSql(book, sqlBefore);
        ReadSettings(fx.settings, fx.prompt);
        window = std::make_unique<MainWindow>(fx.context(), session);
        session.StartupChooseBook();
        window->resize(1024, 768);
        window->show();
    }
    ~Program() { window.reset(); }
    NotebookWindow *notebook() const { return window->notebook(); }
    QAbstractButton *pageButton(const char *name) const
    {
        return notebook()->sitePage()->findChild<QAbstractButton *>(QLatin1String(name));
    }
    QVariant stored(const QString &sql, const QVariantList &params = {}) const
    {
        return Database::open(book)->scalar(sql, params);
    }
};

// Runs `body` on the modal window that `open` opens; the window is closed
// afterwards if the body left it open (a failed check), so the test never hangs.
void onModal(const std::function<void()> &open, const std::function<void(QDialog *)> &body)
{
    bool ran = false;
    QTimer::singleShot(0, [&] {
        ran = true;
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        QVERIFY2(dialog, "no modal window opened");
        dialog->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(dialog));
        body(dialog);
        if (dialog->isVisible()) {
            dialog->setResult(QDialog::Rejected);
            dialog->hide();
        }
    });
    open();
    QVERIFY2(ran, "the window did not open");
}

template <typename T = QWidget> T *child(QDialog *d, const char *name)
{
    T *w = d->findChild<T *>(QLatin1String(name));
    if (!w)
        qWarning() << "missing" << name;
    return w;
}

} // namespace

class TestDetailsWindow : public QObject {
    Q_OBJECT

  private slots:
    // Structure opens "Site Structure Details" for the site shown, with every
    // control, label and tooltip, the stored row in its boxes.
    void structureWindowShowsSite()
    {
        Program p;
        QVERIFY(p.notebook()->controller().turnToSite(4));
        onModal(
            [&] { p.pageButton("btnSite")->click(); },
            [&](QDialog *d) {
                QCOMPARE(d->windowTitle(), QStringLiteral("Site Structure Details"));
                QCOMPARE(child<QLabel>(d, "lblid")->text(), QStringLiteral("4"));
                const char *tips[] = {"Structure description (40 chrs)", "Structure cause, ie. Wreck (50 chrs)",
                                      "Site text data (50 chrs)", "Structure length (value)", "Structure tons (value)"};
                for (int i = 0; i < 5; ++i) {
                    auto *box = d->findChild<QLineEdit *>(QStringLiteral("txtSite(%1)").arg(i));
                    QVERIFY(box);
                    QCOMPARE(box->toolTip(), QLatin1String(tips[i]));
                }
                QCOMPARE(child<QLineEdit>(d, "txtSite(0)")->text(), QStringLiteral("South Dakota class battleship"));
                QCOMPARE(child<QLineEdit>(d, "txtSite(0)")->maxLength(), 40);
                QCOMPARE(child<QLineEdit>(d, "txtSite(4)")->text(), QStringLiteral("10288"));
                QCOMPARE(child<QLineEdit>(d, "mskDates(0)")->text(), QStringLiteral("06/10/1896"));
                QCOMPARE(child<QLineEdit>(d, "mskDates(1)")->text(), QString());
                QCOMPARE(child<QLineEdit>(d, "mskDates(2)")->text(), QStringLiteral("01/22/1921"));
                QCOMPARE(d->findChild<QGroupBox *>()->title(), QStringLiteral("  Dates (MM/DD/YYYY)  "));
                auto *research = child<QCheckBox>(d, "ckResearch");
                QCOMPARE(research->text(), QStringLiteral("Need Research"));
                QCOMPARE(research->toolTip(), QStringLiteral("Indicate Research Needed"));
                QVERIFY(research->isChecked());
                QCOMPARE(child(d, "btnSave")->toolTip(), QStringLiteral("Save changes"));
                QCOMPARE(child(d, "btnCancel")->toolTip(), QStringLiteral("Cancel changes since last save"));
                QCOMPARE(child(d, "btnClose")->toolTip(), QStringLiteral("Close Site Structure window"));
                QVERIFY(!child(d, "btnSave")->isEnabled()); // nothing to save yet
                // It reads on a small screen, and keeps the size of its
                // contents (a resizable one gets an empty resize strip at its foot).
                QVERIFY(d->width() <= 1024 && d->height() <= 768);
                QCOMPARE(d->minimumSize(), d->maximumSize());
                child<QAbstractButton>(d, "btnClose")->click();
                QVERIFY(!d->isVisible());
            });
        QVERIFY(p.prompt.shown.isEmpty());
        QVERIFY(!p.fx.addMode);
    }

    // Typing as a user: a year typed into a date box becomes a date on
    // leaving it, Enter moves on, Save stores the row and closes the window.
    void structureWindowSaves()
    {
        Program p;
        QVERIFY(p.notebook()->controller().turnToSite(4));
        onModal([&] { p.pageButton("btnSite")->click(); },
                [&](QDialog *d) {
                    auto *cause = child<QLineEdit>(d, "txtSite(1)");
                    cause->setFocus();
                    QApplication::processEvents();
                    QCOMPARE(cause->selectedText(), QStringLiteral("Target practice")); // entering selects
                    QTest::keyClicks(cause, "Sunk as target");
                    QTest::keyClick(cause, Qt::Key_Return);
                    QVERIFY(child<QLineEdit>(d, "txtSite(2)")->hasFocus());
                    QVERIFY(d->isVisible());              // Enter pressed no button
                    QCOMPARE(cause->cursorPosition(), 0); // leaving shows the start
                    auto *salvaged = child<QLineEdit>(d, "mskDates(1)");
                    salvaged->setFocus();
                    QTest::keyClicks(salvaged, "1962");
                    QTest::keyClick(salvaged, Qt::Key_Tab);
                    QCOMPARE(salvaged->text(), QStringLiteral("01/01/1962"));
                    auto *lost = child<QLineEdit>(d, "mskDates(2)");
                    lost->setFocus();
                    QApplication::processEvents();
                    QTest::keyClick(lost, Qt::Key_Delete); // entering selected it all
                    QTest::keyClick(lost, Qt::Key_Tab);
                    QCOMPARE(lost->text(), QString());
                    QCOMPARE(p.prompt.beeps, 0);
                    child<QAbstractButton>(d, "btnSave")->click();
                    QVERIFY(!d->isVisible());
                });
        QCOMPARE(p.stored("SELECT Cause FROM Site WHERE ID = 4").toString(), QStringLiteral("Sunk as target"));
        QCOMPARE(p.stored("SELECT Salvaged FROM Site WHERE ID = 4").toString(), QStringLiteral("1962-01-01"));
        QCOMPARE(p.stored("SELECT Lost FROM Site WHERE ID = 4"), QVariant()); // the emptied box
    }

    // A date that is no date is refused on Save with a message: the window
    // stays with what was typed, the focus in that box, and the Book keeps
    // the date it had. Put right, Save stores it and closes.
    void structureWindowRefusesInvalidDate_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::newRow("February 30") << "02/30/2003";
        QTest::newRow("no slashes, no such day") << "02302003";
    }
    void structureWindowRefusesInvalidDate()
    {
        QFETCH(QString, typed);
        Program p("UPDATE Site SET Salvaged = '2003-03-15' WHERE ID = 4;");
        QVERIFY(p.notebook()->controller().turnToSite(4));
        onModal([&] { p.pageButton("btnSite")->click(); },
                [&](QDialog *d) {
                    auto *salvaged = child<QLineEdit>(d, "mskDates(1)");
                    QCOMPARE(salvaged->text(), QStringLiteral("03/15/2003"));
                    salvaged->setFocus();
                    QApplication::processEvents();
                    QTest::keyClicks(salvaged, typed); // replaces the selected date
                    QTest::mouseClick(child<QAbstractButton>(d, "btnSave"), Qt::LeftButton);
                    QVERIFY(d->isVisible());
                    QCOMPARE(p.prompt.last().title, QStringLiteral("Invalid Date"));
                    QVERIFY(p.prompt.last().text.endsWith(QStringLiteral("The structure details were not saved.")));
                    QCOMPARE(salvaged->text(), typed);
                    QVERIFY(salvaged->hasFocus());
                    QCOMPARE(p.stored("SELECT Salvaged FROM Site WHERE ID = 4").toString(),
                             QStringLiteral("2003-03-15"));
                    QTest::keyClicks(salvaged, "03162003");
                    QTest::mouseClick(child<QAbstractButton>(d, "btnSave"), Qt::LeftButton);
                    QVERIFY(!d->isVisible());
                });
        QCOMPARE(p.stored("SELECT Salvaged FROM Site WHERE ID = 4").toString(), QStringLiteral("2003-03-16"));
    }

    // Closing by Esc or the window's frame with a change asks first; No keeps
    // the Book as it was, and the window does close.
    void structureWindowAsksOnClose_data()
    {
        QTest::addColumn<bool>("escape");
        QTest::addColumn<Answer>("answer");
        QTest::addColumn<QString>("cause");
        QTest::newRow("escape, no") << true << Answer::No << "Target practice";
        QTest::newRow("escape, yes") << true << Answer::Yes << "Target practiceX";
        QTest::newRow("frame, yes") << false << Answer::Yes << "Target practiceX";
    }
    void structureWindowAsksOnClose()
    {
        QFETCH(bool, escape);
        QFETCH(Answer, answer);
        QFETCH(QString, cause);
        Program p;
        QVERIFY(p.notebook()->controller().turnToSite(4));
        onModal([&] { p.pageButton("btnSite")->click(); },
                [&](QDialog *d) {
                    auto *box = child<QLineEdit>(d, "txtSite(1)");
                    box->setFocus();
                    QTest::keyClick(box, Qt::Key_End);
                    QTest::keyClicks(box, "X");
                    p.prompt.answers = {answer};
                    if (escape)
                        QTest::keyClick(box, Qt::Key_Escape);
                    else
                        d->close();
                    QVERIFY(!d->isVisible());
                });
        QCOMPARE(p.prompt.shown.size(), 1);
        QCOMPARE(p.prompt.last().title, QStringLiteral("Save Record?"));
        QCOMPARE(p.stored("SELECT Cause FROM Site WHERE ID = 4").toString(), cause);
        QVERIFY(!p.fx.addMode);
    }

    // A changed site page is asked about before the window opens (Yes saves
    // it); the menu command asks for a site page first.
    void asksAboutSitePageFirst()
    {
        Program p;
        p.window->item("mnu_Tools_Sites")->trigger(); // the contents are shown
        QCOMPARE(p.prompt.last().title, QStringLiteral("Not on A Site Page"));
        QCOMPARE(p.prompt.last().text,
                 QStringLiteral("You must turn to a Site Page before\nthe Site Details can be loaded."));

        QVERIFY(p.notebook()->controller().turnToSite(3));
        auto *name = qobject_cast<QLineEdit *>(p.notebook()->sitePage()->field(SiteEditor::Name));
        name->setFocus();
        QTest::keyClick(name, Qt::Key_End);
        QTest::keyClicks(name, " North");
        p.prompt.clear();
        p.prompt.answers = {Answer::Yes};
        onModal([&] { p.window->item("mnu_Tools_Sites")->trigger(); },
                [&](QDialog *d) {
                    QCOMPARE(d->objectName(), QStringLiteral("frmSite"));
                    QCOMPARE(child<QLabel>(d, "lblid")->text(), QStringLiteral("3"));
                    QVERIFY(child(d, "btnSave")->isEnabled()); // a new row is pending
                    QCOMPARE(p.prompt.shown.value(0).title, QStringLiteral("Save Record?"));
                    p.prompt.answers = {Answer::No};
                    child<QAbstractButton>(d, "btnClose")->click();
                });
        QCOMPARE(p.stored("SELECT Name FROM Records WHERE ID = 3").toString(),
                 QStringLiteral("Capt'n Bob's Ledge North"));
        QCOMPARE(p.stored("SELECT count(*) FROM Site WHERE ID = 3").toInt(), 0);
    }

    // "!" opens "Source" with the entry the site's Source names, read-only.
    void sourceWindowShowsEntry()
    {
        Program p;
        QVERIFY(p.notebook()->controller().turnToSite(1));
        onModal([&] { p.pageButton("btnSource")->click(); },
                [&](QDialog *d) {
                    QCOMPARE(d->windowTitle(), QStringLiteral("Source"));
                    QCOMPARE(child<QLabel>(d, "lblName")->text(), QStringLiteral("County reef program"));
                    QCOMPARE(child<QLabel>(d, "lblPhone")->text(), QStringLiteral("555-0178"));
                    auto *notes = child<QPlainTextEdit>(d, "tbxNotes");
                    QCOMPARE(notes->toPlainText(),
                             QStringLiteral("Published deployment list of the artificial reef program."));
                    QVERIFY(notes->isReadOnly());
                    QCOMPARE(child(d, "btnClose")->toolTip(), QStringLiteral("Close Site Structure window"));
                    QVERIFY(child(d, "btnEdit")->isVisible());
                    QVERIFY(!child(d, "btnAdd")->isVisible());
                    QVERIFY(!child(d, "btnSave")->isVisible());
                    QTest::keyClick(d, Qt::Key_Escape);
                    QVERIFY(!d->isVisible());
                });
        QVERIFY(p.prompt.shown.isEmpty());
    }

    // A site whose Source names no entry shows "No Name" and "No Phone" and
    // offers Add; the entry typed is stored under the site's Source.
    void sourceWindowAddsEntry()
    {
        Program p("UPDATE Records SET Source = 'Bob''s [old] charts*' WHERE ID = 3;");
        QVERIFY(p.notebook()->controller().turnToSite(3));
        onModal([&] { p.pageButton("btnSource")->click(); },
                [&](QDialog *d) {
                    QCOMPARE(child<QLabel>(d, "lblName")->text(), QStringLiteral("No Name"));
                    QCOMPARE(child<QLabel>(d, "lblPhone")->text(), QStringLiteral("No Phone"));
                    QVERIFY(!child(d, "btnEdit")->isVisible());
                    child<QAbstractButton>(d, "btnAdd")->click();
                    QCOMPARE(child<QLabel>(d, "lblName")->text(), QStringLiteral("Bob's [old] charts*"));
                    auto *phone = child<QLineEdit>(d, "tbxPhone");
                    QVERIFY(phone->isVisible() && phone->hasFocus());
                    QTest::keyClicks(phone, "555-0123");
                    auto *notes = child<QPlainTextEdit>(d, "tbxNotes");
                    QVERIFY(!notes->isReadOnly());
                    notes->setFocus();
                    QTest::keyClicks(notes, "Hand-drawn charts");
                    child<QAbstractButton>(d, "btnSave")->click();
                    QVERIFY(notes->isReadOnly());
                    QCOMPARE(child<QLabel>(d, "lblPhone")->text(), QStringLiteral("555-0123"));
                    child<QAbstractButton>(d, "btnClose")->click();
                    QVERIFY(!d->isVisible());
                });
        QVERIFY(p.prompt.shown.isEmpty());
        QCOMPARE(p.stored("SELECT Phone FROM Source WHERE Source = ?", {"Bob's [old] charts*"}).toString(),
                 QStringLiteral("555-0123"));
        QCOMPARE(p.stored("SELECT Notes FROM Source WHERE Source = ?", {"Bob's [old] charts*"}).toString(),
                 QStringLiteral("Hand-drawn charts"));
    }
};

QTEST_MAIN(TestDetailsWindow)
#include "tst_details_window.moc"

// The recovery copy of a pending site page edit: on disk within a second of
// typing while the edit is pending, gone once it is saved or dropped, and put
// back on its page by a later run as if typed.
#include "book/book_file.h"
#include "book/sites.h"
#include "notebook/edit_recovery.h"
#include "notebook/notebook_window.h"
#include "notebook/site_editor.h"
#include "notebook/site_page.h"
#include "platform/folders.h"
#include "support/book_fixture.h"

#include <QAbstractButton>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QtTest>

#include <memory>

using namespace kelpo;
using Answer = Prompt::Answer;
using E = SiteEditor;

class TestEditRecovery : public QObject {
    Q_OBJECT
    std::unique_ptr<test::BookFixture> fx;
    std::unique_ptr<NotebookWindow> window;

    NotebookController &nb() { return window->controller(); }
    SiteEditor &editor() { return *window->editor(); }
    QLineEdit *field(int f) { return qobject_cast<QLineEdit *>(window->sitePage()->field(f)); }
    QAbstractButton *button(const char *name) { return window->findChild<QAbstractButton *>(name); }
    void type(int f, const QString &text)
    {
        field(f)->setFocus();
        QTest::keyClick(field(f), Qt::Key_End);
        QTest::keyClicks(field(f), text);
    }
    QString copyPath() { return RecoveryCopyPath(fx->bookPath()); }
    // A notebook window on the open Book, as a new run of the program opens it.
    void openWindow()
    {
        window = std::make_unique<NotebookWindow>(fx->context(), fx->book());
        window->resize(1024, 740);
        window->show();
        window->activate();
    }
    // Papoose (site 18, page 2 of the Carolinas) with "X" typed after its name
    // and a line added to its notes.
    void editPapoose()
    {
        QVERIFY(nb().turnToSite(18));
        type(E::Name, "X");
        auto *notes = qobject_cast<QPlainTextEdit *>(window->sitePage()->field(E::Notes));
        notes->setFocus();
        notes->moveCursor(QTextCursor::End);
        QTest::keyClicks(notes, " Sharks.");
    }

  private slots:
    void init()
    {
        fx = std::make_unique<test::BookFixture>();
        fx->openShipped(book::kSampleBook);
        openWindow();
    }
    void cleanup()
    {
        window.reset();
        fx.reset();
    }

    // Typing puts the copy on disk within a second or two; it names the Book,
    // the site and what was typed.
    void typingWritesTheCopy()
    {
        editPapoose();
        QVERIFY(!QFile::exists(copyPath()));
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(copyPath()), 2 * EditRecovery::kDelayMs + 500);
        const auto copy = ReadRecoveryCopy(fx->bookPath());
        QVERIFY(copy);
        QCOMPARE(copy->site, qint64(18));
        QCOMPARE(copy->kind, QString("edit"));
        QCOMPARE(copy->name, QString("PapooseX"));
        QVERIFY(qAbs(copy->written.secsTo(QDateTime::currentDateTime())) < 10);
        QVERIFY(QFileInfo(recoveryFolder()).permissions() & QFile::ExeOwner);
        QVERIFY(!(QFileInfo(copyPath()).permissions() & QFile::ReadOther));
        QCOMPARE(RecoveryQuestion(*copy).section('\n', 0, 0),
                 "Kelpo found an unsaved change to site 18 (PapooseX) from " +
                     QLocale().toString(copy->written, QLocale::ShortFormat) + ".");
    }

    // Every way the edit ends removes the copy; Cancel on the page's question
    // keeps the edit and its copy.
    void copyGoesWithTheEdit_data()
    {
        QTest::addColumn<QString>("way");
        QTest::addColumn<bool>("kept");
        QTest::newRow("Save button") << "save" << false;
        QTest::newRow("Cancel button") << "cancel" << false;
        QTest::newRow("next page, Yes") << "next yes" << false;
        QTest::newRow("next page, No") << "next no" << false;
        QTest::newRow("next page, Cancel") << "next cancel" << true;
        QTest::newRow("typed back to the stored text") << "undo" << false;
    }
    void copyGoesWithTheEdit()
    {
        QFETCH(QString, way);
        QFETCH(bool, kept);
        editPapoose();
        window->keepRecoveryCopy();
        QVERIFY(QFile::exists(copyPath()));
        if (way == "save") {
            button("btnAdd(0)")->click();
        } else if (way == "cancel") {
            button("btnCancel(0)")->click();
        } else if (way == "undo") {
            QTest::keyClick(field(E::Name), Qt::Key_Backspace);
            auto *notes = qobject_cast<QPlainTextEdit *>(window->sitePage()->field(E::Notes));
            for (int i = 0; i < 8; ++i)
                QTest::keyClick(notes, Qt::Key_Backspace);
        } else {
            fx->prompt.answers << (way.endsWith("yes")  ? Answer::Yes
                                   : way.endsWith("no") ? Answer::No
                                                        : Answer::Cancel);
            nb().NextSite();
            QVERIFY(fx->prompt.sawTitle("Save Record?"));
        }
        QCOMPARE(QFile::exists(copyPath()), kept);
        QCOMPARE(editor().hasChanges(), kept);
        // Nothing is written later either.
        QTest::qWait(EditRecovery::kDelayMs + 200);
        QCOMPARE(QFile::exists(copyPath()), kept);
    }

    // A later run puts the edit back on its page, pending: the stored site is
    // as it was until the user saves, and the copy goes with the save. A
    // change of the site's groupings comes back with its pickers.
    void restoredEditIsPendingOnItsPage_data()
    {
        QTest::addColumn<bool>("groupings");
        QTest::newRow("fields typed") << false;
        QTest::newRow("fields typed and the Area changed") << true;
    }
    void restoredEditIsPendingOnItsPage()
    {
        QFETCH(bool, groupings);
        editPapoose();
        if (groupings) {
            editor().startGroupingEdit();
            editor().choosePickerItem(1, "Cape Hatteras");
        }
        window->keepRecoveryCopy();
        const auto copy = ReadRecoveryCopy(fx->bookPath());
        QVERIFY(copy);
        window.reset(); // the run ends without a word: killed
        openWindow();
        QCOMPARE(fx->book().scalar("SELECT Name FROM Records WHERE ID = 18").toString(), QString("Papoose"));

        QVERIFY(window->restorePendingEdit(*copy));
        QVERIFY(nb().onSitePage());
        QCOMPARE(nb().pages().currentId(), qint64(18));
        QVERIFY(editor().pending());
        QCOMPARE(field(E::Name)->text(), QString("PapooseX"));
        QVERIFY(editor().text(E::Notes).endsWith(" Sharks."));
        QCOMPARE(editor().groupingEdit(), groupings);
        if (groupings)
            QCOMPARE(editor().pickerText(1), QString("Cape Hatteras"));
        QCOMPARE(fx->book().scalar("SELECT Name FROM Records WHERE ID = 18").toString(), QString("Papoose"));
        button("btnAdd(0)")->click();
        QCOMPARE(fx->book().scalar("SELECT Name FROM Records WHERE ID = 18").toString(), QString("PapooseX"));
        QCOMPARE(fx->book().scalar("SELECT Category FROM Records WHERE ID = 18").toString(),
                 groupings ? QString("Cape Hatteras") : QString("Morehead City"));
        QVERIFY(fx->book().scalar("SELECT Notes FROM Records WHERE ID = 18").toString().endsWith(" Sharks."));
        QVERIFY(!QFile::exists(copyPath()));
    }

    // A new site comes back on a new page of its Region; an edit of a site
    // deleted meanwhile comes back as a new site with what the page showed.
    void restoredNewSite_data()
    {
        QTest::addColumn<bool>("deletedSite");
        QTest::newRow("new site") << false;
        QTest::newRow("edit of a deleted site") << true;
    }
    void restoredNewSite()
    {
        QFETCH(bool, deletedSite);
        if (deletedSite) {
            editPapoose();
        } else {
            nb().SelectTab(1);
            button("btnAdd(0)")->click();
            type(E::Name, "Wreck X");
            type(E::LAT, "3400.5");
            type(E::LON, "07600.5");
        }
        window->keepRecoveryCopy();
        const auto copy = ReadRecoveryCopy(fx->bookPath());
        QVERIFY(copy);
        QCOMPARE(copy->kind, deletedSite ? QString("edit") : QString("new"));
        window.reset();
        if (deletedSite)
            DeleteSite(fx->book(), 18);
        openWindow();
        QVERIFY(window->restorePendingEdit(*copy));
        QVERIFY(window->context().addMode);
        QCOMPARE(nb().selectedTabCaption(), QString("Carolinas"));
        QCOMPARE(field(E::Name)->text(), deletedSite ? QString("PapooseX") : QString("Wreck X"));
        QCOMPARE(editor().pickerText(0), QString("Carolinas"));
        button("btnAdd(0)")->click();
        const QString name = deletedSite ? "PapooseX" : "Wreck X";
        QCOMPARE(
            fx->book().scalar("SELECT count(*) FROM Records WHERE Name = ? AND Area = 'Carolinas'", {name}).toInt(), 1);
        if (!deletedSite)
            QCOMPARE(fx->book().scalar("SELECT LAT FROM Records WHERE Name = 'Wreck X'").toString(), QString("3400.5"));
        QVERIFY(!QFile::exists(copyPath()));
    }

    // The copy belongs to its Book: another Book has none, and a copy whose
    // file names another Book is not taken for this one's.
    void copyBelongsToItsBook()
    {
        editPapoose();
        window->keepRecoveryCopy();
        const QString other = fx->folder.copyShipped(book::kSampleBook, "OTHER.MDB");
        QVERIFY(!ReadRecoveryCopy(other));
        QVERIFY(RecoveryCopyPath(other) != copyPath());
        QVERIFY(QFile::copy(copyPath(), RecoveryCopyPath(other)));
        QVERIFY(!ReadRecoveryCopy(other));
        QVERIFY(ReadRecoveryCopy(fx->bookPath()));
    }
};

QTEST_MAIN(TestEditRecovery)
#include "tst_edit_recovery.moc"

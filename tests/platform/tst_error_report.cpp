#include "platform/error_report.h"
#include "support/scripted_prompt.h"
#include "support/write_faults.h"

#include <QtTest>

using kelpo::ErrorResponse;
using kelpo::Prompt;
using kelpo::test::ScriptedPrompt;

Q_DECLARE_METATYPE(Prompt::Icon)
Q_DECLARE_METATYPE(kelpo::ErrorResponse)

class TestErrorReport : public QObject {
    Q_OBJECT

  private slots:
    // A null message means the report shows nothing.
    void report_data()
    {
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("title");
        QTest::addColumn<Prompt::Icon>("icon");
        QTest::addColumn<int>("action");

        using I = Prompt::Icon;
        QTest::newRow("32755 dialog cancelled")
            << 32755 << "Cancel was selected." << QString() << QString() << I::None << 30;
        QTest::newRow("6 silent") << 6 << "Overflow" << QString() << QString() << I::None << 20;
        QTest::newRow("380 silent") << 380 << "Invalid property value" << QString() << QString() << I::None << 20;
        QTest::newRow("58 silent end") << 58 << "File already exists" << QString() << QString() << I::None << 50;
        QTest::newRow("3204 silent end") << 3204 << "Database already exists." << QString() << QString() << I::None
                                         << 50;
        QTest::newRow("71 retry") << 71 << "Disk not ready"
                                  << "Disk not ready"
                                  << "Disk not ready" << I::Warning << 10;
        QTest::newRow("3000 standard title")
            << 3000 << "Reserved error"
            << "You violated referenial DB rules. You have entered a duplicate key (Site)."
            << "Reserved error  3000" << I::Warning << 20;
        QTest::newRow("53 quotes the Book") << 53 << "File not found"
                                            << "File /home/me/Reefs.MDB not found."
                                            << "File not found  53" << I::Critical << 30;
        QTest::newRow("3011 quotes the Book")
            << 3011 << "Couldn't find object."
            << "/home/me/Reefs.MDB may not be a Kelpo Database file or it may be an old version."
            << "Couldn't find object.  3011" << I::Warning << 50;
        QTest::newRow("3021 empty table")
            << 3021 << "No current record."
            << "No Matching records found. One or more tables are empty. Try changing your Selection Criteria or "
               "adding records. You may also be working with an empty Photo Album. This is just a warning."
            << "No current record. Empty Table Warning" << I::Information << 20;
        QTest::newRow("3022 single break") << 3022 << "Duplicate value."
                                           << "You are trying to save a record.\nwhich already exists."
                                           << "Duplicate value.  3022" << I::Warning << 20;
        QTest::newRow("3029 number without blank") << 3029 << "Not a valid account name or password."
                                                   << "Security level or access inappropriate. "
                                                   << "Access Denied - 3029" << I::Critical << 30;
        QTest::newRow("3049 site file error") << 3049 << "Can't open database."
                                              << "Database Corrupted, Need to run Repair\nfrom Tools Menu Option"
                                              << "Site File Error  3049" << I::Warning << 30;
        QTest::newRow("8261 referential") << 8261 << "Integrity rule broken."
                                          << "Integrity rule broken."
                                          << "Referential Integrity Error  8261" << I::Warning << 20;
        QTest::newRow("3315 error code colon") << 3315 << "Field can't be a zero-length string."
                                               << "Field can't be a zero-length string."
                                               << "Error Code:   3315" << I::Critical << 30;
        QTest::newRow("3426 error code") << 3426 << "Action was cancelled."
                                         << "Action was cancelled."
                                         << "Error Code  3426" << I::Warning << 30;
        // Failures a user can recover from leave the command instead of ending the program.
        QTest::newRow("7 out of memory leaves")
            << 7 << "Out of memory"
            << "There is not enough memory to finish this command.\nClose other programs, then try it again."
            << "Out of memory  7" << I::Warning << 30;
        QTest::newRow("93 unusable pattern leaves")
            << 93 << "Invalid pattern string"
            << "The search pattern cannot be used: every [ needs its closing ].\nCorrect the pattern and search again."
            << "Invalid pattern string  93" << I::Warning << 30;
        QTest::newRow("3314 required value leaves")
            << 3314 << "NOT NULL constraint failed: Records.Area"
            << "A required value is missing, so the change was not saved:\nNOT NULL constraint failed: Records.Area"
            << "NOT NULL constraint failed: Records.Area  3314" << I::Warning << 30;
        QTest::newRow("unknown ends the program")
            << 9999 << "Something odd"
            << kelpo::lines({"An unusual error has occurred.", "Note this message, the title and",
                             "value then call Technical Support.", "Something odd"})
            << "Something odd 9999" << I::Critical << 40;
    }
    void report()
    {
        QFETCH(int, number);
        QFETCH(QString, text);
        QFETCH(QString, message);
        QFETCH(QString, title);
        QFETCH(Prompt::Icon, icon);
        QFETCH(int, action);

        ScriptedPrompt p;
        QCOMPARE(kelpo::ErrorReport(p, number, text, QStringLiteral("/home/me/Reefs.MDB")), action);
        // The prompt hears of every answer that ends the program.
        QCOMPARE(p.programEnded, action == 40 || action == 50 ? QList<int>{number} : QList<int>{});
        if (message.isNull()) {
            QVERIFY(p.shown.isEmpty());
            QCOMPARE(p.beeps, 0);
            return;
        }
        QCOMPARE(p.shown.size(), 1);
        QCOMPARE(p.beeps, 1);
        QCOMPARE(p.last().text, message);
        QCOMPARE(p.last().title, title);
        QCOMPARE(p.last().icon, icon);
        QCOMPARE(p.last().buttons, Prompt::Buttons::Ok);
    }

    // A write that fails for a reason the user can act on is said in plain
    // words naming the Book, offers Retry where trying again can help, and
    // never ends the program (the scripted prompt fails the test if it does).
    void writeFailures_data()
    {
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("firstLine");
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("retry");

        QTest::newRow("3027 read-only") << 3027 << "attempt to write a readonly database"
                                        << "Reefs.MDB cannot be written: it is read-only."
                                        << "Cannot Write" << false;
        QTest::newRow("3045 locked") << 3045 << "database is locked"
                                     << "Reefs.MDB is in use by another program; try again when it has finished."
                                     << "Book In Use" << true;
        QTest::newRow("3026 disk full") << 3026 << "database or disk is full"
                                        << "Reefs.MDB cannot be written: the disk is full."
                                        << "Disk Full" << true;
        QTest::newRow("61 disk full") << 61 << "No space left on device"
                                      << "Reefs.MDB cannot be written: the disk is full."
                                      << "Disk Full" << true;
        QTest::newRow("3043 disk error")
            << 3043 << "disk I/O error"
            << "Reefs.MDB could not be read or written: the disk reported an error (disk I/O error)."
            << "Disk Error" << true;
    }
    void writeFailures()
    {
        QFETCH(int, number);
        QFETCH(QString, text);
        QFETCH(QString, firstLine);
        QFETCH(QString, title);
        QFETCH(bool, retry);

        for (const Prompt::Answer answer : {Prompt::Answer::Retry, Prompt::Answer::Cancel}) {
            ScriptedPrompt p;
            p.answers = {answer};
            const int action = kelpo::ErrorReport(p, number, text, QStringLiteral("/home/me/Reefs.MDB"));
            QCOMPARE(p.shown.size(), 1);
            QCOMPARE(p.beeps, 1);
            QCOMPARE(p.last().text.split(kelpo::kLineBreak).first(), firstLine);
            QCOMPARE(p.last().title, title);
            QCOMPARE(p.last().icon, Prompt::Icon::Warning);
            QCOMPARE(p.last().buttons, retry ? Prompt::Buttons::RetryCancel : Prompt::Buttons::Ok);
            QCOMPARE(action, retry && answer == Prompt::Answer::Retry ? 10 : 30);
            QVERIFY(p.programEnded.isEmpty());
        }
    }

    // A Book whose folder turned read-only can be written again once the
    // folder is writable: the report says it is the folder and offers Retry.
    void readOnlyFolderOffersRetry()
    {
        QTemporaryDir dir;
        const QString book = dir.filePath("SITES.MDB");
        QFile f(book);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        kelpo::test::Unwritable unwritable(dir.path());
        if (!unwritable.ok())
            QSKIP("this file system lets the test's user write anything");
        ScriptedPrompt p;
        p.answers = {Prompt::Answer::Retry};
        QCOMPARE(kelpo::ErrorReport(p, 3027, "attempt to write a readonly database", book), 10);
        QVERIFY(p.last().text.startsWith("SITES.MDB cannot be written: its folder is read-only.\n"));
        QCOMPARE(p.last().buttons, Prompt::Buttons::RetryCancel);
    }

    void protocol_data()
    {
        QTest::addColumn<int>("number");
        QTest::addColumn<ErrorResponse>("response");
        QTest::newRow("71 retry") << 71 << ErrorResponse::Retry;
        QTest::newRow("3000 continue") << 3000 << ErrorResponse::Continue;
        QTest::newRow("32755 leave") << 32755 << ErrorResponse::Leave;
        QTest::newRow("648 end (40)") << 648 << ErrorResponse::End;
        QTest::newRow("91 end (50)") << 91 << ErrorResponse::End;
        QTest::newRow("unknown end") << 12345 << ErrorResponse::End;
        QTest::newRow("3043 disk error leaves") << 3043 << ErrorResponse::Leave;
    }
    void protocol()
    {
        QFETCH(int, number);
        QFETCH(ErrorResponse, response);
        ScriptedPrompt p;
        QCOMPARE(kelpo::reportError(p, kelpo::Error(number, QStringLiteral("the text"))), response);
        QCOMPARE(kelpo::lastError().number, number);
        QCOMPARE(kelpo::lastError().text, QStringLiteral("the text"));
    }
};

QTEST_GUILESS_MAIN(TestErrorReport)
#include "tst_error_report.moc"

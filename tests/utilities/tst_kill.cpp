// The kill test: Compress, Repair of a damaged Book, Save As, the upgrade of
// an older Book and Import Sites (into a Book and into a new one) run in a
// child process (kill_child.cpp) that is killed with
// SIGKILL at 50 moments spread evenly over the operation's steps. After every
// kill the Book at its path opens (an unfinished change rolled back first, as
// opening does), passes the engine's integrity check and the Book check, and
// holds its old content or its new one, never a mix; the old Book or its
// backup is whole.
//
// To add an operation: a row in kOperations of kill_child.cpp, and a row in
// operations_data() below with the folder it starts from (prepare) and the
// files that must be whole after a kill (check).
#include "book/book_file.h"
#include "book_samples.h"
#include "platform/database.h"
#include "platform/folders.h"
#include "support/temp_book.h"
#include "utilities/book_health.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>

using namespace kelpo;

namespace {

const int kMoments = 50;

struct Outcome {
    QString folder;
    QString book() const { return folder + "/SITES.MDB"; }
    QString file(const QString &name) const { return folder + "/" + name; }
};

// What the Books looked like before the operation and after a whole run.
struct Reference {
    QByteArray oldBytes;   // SITES.MDB as prepared
    QByteArray oldContent; // its rows
    QByteArray newContent; // its rows after the whole operation
};

using Prepare = std::function<void(const QString &folder)>;
using Check = std::function<void(const Outcome &, const Reference &)>;

// The Book at its path opens, is whole and holds the old or the new content.
void requireWholeBook(const QString &path, const Reference &ref, bool oldMayBeDamaged = false)
{
    QVERIFY2(QFileInfo::exists(path), qPrintable(path + " is gone"));
    if (oldMayBeDamaged && test::FileHash(path) == ref.oldBytes)
        return; // the damaged Book as it was, untouched
    Database::RecoverUnfinishedChange(path);
    const BookHealth health = CheckBookHealth(path);
    QVERIFY2(health.good(), qPrintable(path + ": " + BookHealthText(health)));
    const QByteArray content = test::BookContent(path);
    QVERIFY2(content == ref.oldContent || content == ref.newContent, qPrintable(path + " holds a mix"));
}

void copyFolder(const QString &from, const QString &to)
{
    QDir().mkpath(to);
    for (const QFileInfo &f : QDir(from).entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (f.isDir())
            copyFolder(f.filePath(), to + "/" + f.fileName());
        else
            QFile::copy(f.filePath(), to + "/" + f.fileName());
    }
}

// Runs the child; returns its steps when it ran to the end, -1 when killed.
long long runChild(const QString &operation, const QString &folder, long long killAt)
{
    QProcess child;
    child.setProgram(QStringLiteral(KELPO_KILL_CHILD));
    child.setArguments({operation, folder, QString::number(killAt)});
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start();
    if (!child.waitForFinished(120000)) {
        child.kill();
        child.waitForFinished();
        qWarning("the child did not finish");
        return -2;
    }
    if (child.exitStatus() == QProcess::CrashExit)
        return -1;
    if (child.exitCode() != 0) {
        qWarning("the child failed with status %d", child.exitCode());
        return -2;
    }
    return child.readAllStandardOutput().trimmed().toLongLong();
}

QString sample(const QString &folder)
{
    const QString path = folder + "/SITES.MDB";
    QFile::copy(inFolder(QStringLiteral(KELPO_PROGRAM_DIR), book::kSampleBook), path);
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    test::AddSites(path, 300);
    return path;
}

} // namespace

Q_DECLARE_METATYPE(Prepare)
Q_DECLARE_METATYPE(Check)

class TestKill : public QObject {
    Q_OBJECT

  private slots:
    void operations_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<Prepare>("prepare");
        QTest::addColumn<Check>("check");

        QTest::newRow("compress") << "compress" << Prepare([](const QString &folder) {
            test::PlainSql(sample(folder), "DELETE FROM Records WHERE ID % 3 = 0");
            test::WriteFile(folder + "/SITES.BAK", "an older backup");
        }) << Check([](const Outcome &o, const Reference &ref) {
            requireWholeBook(o.book(), ref);
            // The backup is the older one until the old Book takes its place whole.
            const QByteArray bak = test::ReadFile(o.file("SITES.BAK"));
            QVERIFY2(bak == "an older backup" || test::FileHash(o.file("SITES.BAK")) == ref.oldBytes, "SITES.BAK");
            if (test::FileHash(o.book()) != ref.oldBytes)
                QCOMPARE(test::FileHash(o.file("SITES.BAK")), ref.oldBytes);
        });

        QTest::newRow("repair of a damaged Book") << "repair" << Prepare([](const QString &folder) {
            const QString path = sample(folder);
            test::AddSites(path, 1500);
            test::DamageRecordsPage(path);
        }) << Check([](const Outcome &o, const Reference &ref) {
            requireWholeBook(o.book(), ref, true);
            const QString kept = o.file("SITES.DAMAGED.MDB");
            if (test::FileHash(o.book()) != ref.oldBytes)
                QCOMPARE(test::FileHash(kept), ref.oldBytes);
            else if (QFileInfo::exists(kept))
                QCOMPARE(test::FileHash(kept), ref.oldBytes);
        });

        QTest::newRow("save as") << "saveas" << Prepare([](const QString &folder) { sample(folder); })
                                 << Check([](const Outcome &o, const Reference &ref) {
                                        requireWholeBook(o.book(), ref);
                                        QCOMPARE(test::BookContent(o.book()), ref.oldContent);
                                        if (QFileInfo::exists(o.file("COPY.MDB")))
                                            requireWholeBook(o.file("COPY.MDB"), ref);
                                    });

        QTest::newRow("import sites") << "import" << Prepare([](const QString &folder) {
            sample(folder);
            // The source: the same sample renamed, so every site is new to SITES.MDB,
            // with log entries that follow their sites.
            const QString from = folder + "/FROM.MDB";
            QFile::copy(folder + "/SITES.MDB", from);
            test::PlainSql(from, "UPDATE Records SET Name = Name || ' (from the old Book)', TD1 = NULL, TD2 = NULL, "
                                 "LAT = printf('%d.%03d', 2000 + ID / 1000, ID % 1000), LON = '08000.000'");
            test::PlainSql(from, "INSERT INTO Log (SiteID, Buddy, Comment) SELECT ID, 'Ann', Name FROM Records");
        }) << Check([](const Outcome &o, const Reference &ref) {
            requireWholeBook(o.book(), ref);
            QVERIFY2(CheckBookHealth(o.file("FROM.MDB")).good(), "the source Book was harmed");
        });

        QTest::newRow("import sites into a new Book")
            << "importnew" << Prepare([](const QString &folder) { sample(folder); })
            << Check([](const Outcome &o, const Reference &ref) {
                   QCOMPARE(test::BookContent(o.book()), ref.oldContent);
                   // The new Book appears at its path whole, or not at all.
                   if (QFileInfo::exists(o.file("NEW.MDB"))) {
                       Database::RecoverUnfinishedChange(o.file("NEW.MDB"));
                       const BookHealth health = CheckBookHealth(o.file("NEW.MDB"));
                       QVERIFY2(health.good(), qPrintable("NEW.MDB: " + BookHealthText(health)));
                       QCOMPARE(test::BookContent(o.file("NEW.MDB")), ref.newContent);
                   }
               });

        QTest::newRow("upgrade of an older Book") << "upgrade" << Prepare([](const QString &folder) {
            test::PlainSql(sample(folder), "UPDATE Version SET Ver = '4/11/98'");
        }) << Check([](const Outcome &o, const Reference &ref) {
            requireWholeBook(o.book(), ref);
            const QString backup = o.file("back/SITES.MDB");
            if (QFileInfo::exists(backup))
                QCOMPARE(test::FileHash(backup), ref.oldBytes);
            if (test::BookContent(o.book()) == ref.newContent)
                QVERIFY2(QFileInfo::exists(backup), "upgraded without a backup");
        });
    }

    void operations()
    {
        QFETCH(QString, operation);
        QFETCH(Prepare, prepare);
        QFETCH(Check, check);

        QTemporaryDir scratch;
        const QString master = scratch.filePath("master");
        QDir().mkpath(master);
        QFile::copy(inFolder(QStringLiteral(KELPO_PROGRAM_DIR), book::kTemplateFile), master + "/TEMP.TDB");
        prepare(master);

        Reference ref;
        ref.oldBytes = test::FileHash(master + "/SITES.MDB");
        if (operation != "repair")
            ref.oldContent = test::BookContent(master + "/SITES.MDB");

        // A whole run: how many steps the operation takes and what it leaves.
        const QString whole = scratch.filePath("whole");
        copyFolder(master, whole);
        const long long steps = runChild(operation, whole, 0);
        QVERIFY2(steps > 10, qPrintable(QStringLiteral("%1 steps").arg(steps)));
        const QString result = operation == "saveas"      ? QStringLiteral("COPY.MDB")
                               : operation == "importnew" ? QStringLiteral("NEW.MDB")
                                                          : QStringLiteral("SITES.MDB");
        ref.newContent = test::BookContent(whole + "/" + result);
        if (operation.startsWith(QLatin1String("import")) || operation == "upgrade")
            QVERIFY2(ref.newContent != ref.oldContent, "the operation changed nothing");
        if (operation == "saveas")
            QCOMPARE(ref.newContent, ref.oldContent);

        int killed = 0;
        for (int i = 0; i < kMoments; ++i) {
            const long long at = 1 + (steps - 1) * i / (kMoments - 1);
            const QString run = scratch.filePath(QStringLiteral("run%1").arg(i));
            copyFolder(master, run);
            const long long result = runChild(operation, run, at);
            QVERIFY2(result != -2, qPrintable(QStringLiteral("step %1").arg(at)));
            if (result == -1)
                ++killed;
            check(Outcome{run}, ref);
            if (QTest::currentTestFailed()) {
                qWarning("%s killed at step %lld of %lld", qPrintable(operation), at, steps);
                return;
            }
            QDir(run).removeRecursively();
        }
        QVERIFY(killed >= kMoments - 1);
    }
};

QTEST_GUILESS_MAIN(TestKill)
#include "tst_kill.moc"

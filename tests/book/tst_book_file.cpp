// Telling Books from other files, the template Book, and the Book's tables.
#include "book/book_file.h"
#include "support/temp_book.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QtTest>

using namespace kelpo;
using namespace kelpo::book;

class TestBookFile : public QObject {
    Q_OBJECT

  private slots:
    void verDates_data()
    {
        QTest::addColumn<QString>("ver");
        QTest::addColumn<QDate>("date");
        QTest::newRow("schema date") << "4/12/98" << QDate(1998, 4, 12);
        QTest::newRow("day before") << "4/11/98" << QDate(1998, 4, 11);
        QTest::newRow("four-digit year") << "12/13/2026" << QDate(2026, 12, 13);
        QTest::newRow("two-digit 2000s") << "1/2/05" << QDate(2005, 1, 2);
        QTest::newRow("padded") << " 04/12/1998 " << QDate(1998, 4, 12);
        QTest::newRow("not a date") << "version 4" << QDate();
        QTest::newRow("impossible") << "2/30/98" << QDate();
    }
    void verDates()
    {
        QFETCH(QString, ver);
        QFETCH(QDate, date);
        const auto d = ParseVerDate(ver);
        QCOMPARE(d.value_or(QDate()), date);
    }

    void templateIsAnEmptyCurrentBook()
    {
        test::TempProgramFolder folder;
        const QString path = folder.copyShipped(kTemplateFile, "NEW.MDB");
        const BookCheck c = CheckBook(path);
        QCOMPARE(int(c.kind), int(BookCheck::Kind::Book));
        QVERIFY(!c.older);
        auto db = Database::open(path);
        QCOMPARE(db->scalar("SELECT count(*) FROM Records").toInt(), 0);
        QVERIFY(db->scalar("SELECT count(*) FROM UOM WHERE UOM = 'Fathoms'").toInt() == 1);
        QVERIFY(db->scalar("SELECT count(*) FROM SiteTypes WHERE SiteType = 'Fish/Dive'").toInt() == 1);
        for (const QString &t : BookTables())
            QVERIFY2(db->hasTable(t), qPrintable(t));
    }

    void titles_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("exact") << "Vovud & EVE" << true;
        QTest::newRow("blanks around") << "  Vovud & EVE   " << true;
        QTest::newRow("lower case") << "vovud & eve" << false;
        QTest::newRow("other") << "Photo Album" << false;
    }
    void titles()
    {
        QFETCH(QString, title);
        QFETCH(bool, accepted);
        test::TempProgramFolder folder;
        const QString path = folder.copyShipped(kTemplateFile, "T.MDB");
        Database::open(path)->execute("UPDATE Version SET Title = ?", {title});
        QCOMPARE(CheckBook(path).kind == BookCheck::Kind::Book, accepted);
    }

    // None of these is a Book, and looking at them changes nothing on disk.
    void otherFilesAreRefusedUntouched_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("expected");
        QTest::newRow("text renamed") << "text" << int(BookCheck::Kind::Failed);
        QTest::newRow("zero bytes") << "empty" << int(BookCheck::Kind::Failed);
        QTest::newRow("truncated Book") << "truncated" << int(BookCheck::Kind::Failed);
        QTest::newRow("other SQLite database") << "sqlite" << int(BookCheck::Kind::Failed);
        QTest::newRow("Version without rows") << "noversion" << int(BookCheck::Kind::NotABook);
        QTest::newRow("Jet database") << "jet" << int(BookCheck::Kind::JetBook);
    }
    void otherFilesAreRefusedUntouched()
    {
        QFETCH(QString, kind);
        QFETCH(int, expected);
        test::TempProgramFolder folder;
        const QString path = folder.file("SITES.MDB");
        if (kind == "text") {
            kelpo::test::WriteFile(path, "Wreck at 2620.5 8156.25\nReef north of the pass\n");
        } else if (kind == "empty") {
            kelpo::test::WriteFile(path, {});
        } else if (kind == "truncated") {
            const QString whole = folder.copyShipped(kSampleBook, "WHOLE.MDB");
            QFile f(whole);
            QVERIFY(f.open(QIODevice::ReadOnly));
            kelpo::test::WriteFile(path, f.read(f.size() / 3));
            f.close();
            QFile::remove(whole);
        } else if (kind == "sqlite") {
            auto db = Database::create(path);
            db->execScript("CREATE TABLE contacts (name TEXT); INSERT INTO contacts VALUES ('x');");
        } else if (kind == "noversion") {
            folder.copyShipped(kTemplateFile, "SITES.MDB");
            Database::open(path)->execute("DELETE FROM Version");
        } else if (kind == "jet") {
            QByteArray jet(4096, '\0');
            jet.replace(0, 4, QByteArray("\x00\x01\x00\x00", 4));
            jet.replace(4, 15, "Standard Jet DB");
            kelpo::test::WriteFile(path, jet);
        }
        const QByteArray before = test::FolderFingerprint(folder.path());
        const BookCheck c = CheckBook(path);
        QCOMPARE(int(c.kind), expected);
        QCOMPARE(test::FolderFingerprint(folder.path()), before);
    }

    void missingTableIsNotABook()
    {
        test::TempProgramFolder folder;
        const QString path = folder.copyShipped(kTemplateFile, "T.MDB");
        Database::open(path)->execute("DROP TABLE Log");
        QCOMPARE(int(CheckBook(path).kind), int(BookCheck::Kind::Failed));
    }

    // What the Book's tables allow, on the sample Book.
    void sampleBookRows()
    {
        test::TempProgramFolder folder;
        auto db = Database::open(folder.copyShipped(kSampleBook));
        // A site with TDs but no position is a valid site; the position guard skips it.
        QVERIFY(db->scalar("SELECT count(*) FROM Records WHERE LAT IS NULL AND TD1 IS NOT NULL").toInt() > 0);
        const int guarded = db->scalar("SELECT count(*) FROM Records WHERE (Records.LAT Is Not Null) AND "
                                       "(Records.LON Is Not Null) AND val(Records.LAT) BETWEEN 0 AND 9000")
                                .toInt();
        QCOMPARE(guarded, db->scalar("SELECT count(*) FROM Records WHERE LAT IS NOT NULL").toInt());
        // A Region without sites counts 0.
        db->execute("INSERT INTO Area (Area) VALUES (?)", {QString("Bahamas")});
        QCOMPARE(db->scalar("SELECT Count(Area) AS Exprs1 From Records WHERE Records.Area = ?", {QString("Bahamas")})
                     .toInt(),
                 0);
        // Two sites may share a name; the ID tells them apart.
        db->execute("INSERT INTO Records (Name, Area) VALUES ('Molasses Reef', 'Florida Keys')");
        QCOMPARE(db->scalar("SELECT count(DISTINCT ID) FROM Records WHERE Name = 'Molasses Reef'").toInt(), 2);
        // Region is required.
        QVERIFY_THROWS_EXCEPTION(Error, db->execute("INSERT INTO Records (Name) VALUES ('No Region')"));
        // An Area belongs to one Region only, whatever its case.
        QVERIFY_THROWS_EXCEPTION(Error,
                                 db->execute("INSERT INTO Categories (Category, Area) VALUES ('DESTIN', 'Carolinas')"));
    }

    void copyIsWholeOrAbsent()
    {
        test::TempProgramFolder folder;
        const QString sample = folder.copyShipped(kSampleBook);
        CopyFileWhole(sample, folder.file("COPY.MDB"));
        QCOMPARE(QFileInfo(folder.file("COPY.MDB")).size(), QFileInfo(sample).size());
        QVERIFY_THROWS_EXCEPTION(Error, CopyFileWhole(folder.file("NONE.TDB"), folder.file("X.MDB")));
        QVERIFY(!QFile::exists(folder.file("X.MDB")));
        try {
            CopyFileWhole(sample, folder.file("no/such/folder/X.MDB"));
            QFAIL("copy into a missing folder must fail");
        } catch (const Error &e) {
            QCOMPARE(e.number(), err::PathNotFound);
        }
    }
};

QTEST_GUILESS_MAIN(TestBookFile)
#include "tst_book_file.moc"

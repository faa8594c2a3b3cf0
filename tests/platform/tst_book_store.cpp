// The Book store: Like and val() inside statements, bound parameters, transactions
// and the error numbers the engine's failures become.
#include "platform/database.h"
#include "platform/like.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace kelpo;

class TestBookStore : public QObject {
    Q_OBJECT
    QTemporaryDir dir;
    std::unique_ptr<Database> db;

  private slots:
    void init()
    {
        QFile::remove(dir.filePath("store.db"));
        db = Database::create(dir.filePath("store.db"));
        db->execScript("CREATE TABLE Area (Area TEXT);"
                       "CREATE TABLE Categories (Category TEXT COLLATE NOCASE UNIQUE, Area TEXT);"
                       "CREATE TABLE Records (ID INTEGER PRIMARY KEY AUTOINCREMENT, Name TEXT, Area TEXT NOT NULL,"
                       " LAT TEXT, LON TEXT, TD1 REAL, Notes TEXT, Page BLOB);");
    }
    void cleanup() { db.reset(); }

    void like_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<bool>("match");
        QTest::newRow("case-insensitive") << "Artificial REEF"
                                          << "*reef*" << true;
        QTest::newRow("star any run") << "Gulf - Panhandle"
                                      << "Gulf*" << true;
        QTest::newRow("star empty run") << "Gulf"
                                        << "Gulf*" << true;
        QTest::newRow("no star is whole text") << "Gulf of Mexico"
                                               << "Gulf" << false;
        QTest::newRow("question one char") << "Reef"
                                           << "R??f" << true;
        QTest::newRow("question not zero") << "Ref"
                                           << "R??f" << false;
        QTest::newRow("hash digit") << "Wreck 7"
                                    << "Wreck #" << true;
        QTest::newRow("hash not letter") << "Wreck A"
                                         << "Wreck #" << false;
        QTest::newRow("list") << "bay"
                              << "[bcd]ay" << true;
        QTest::newRow("range") << "Kay"
                               << "[a-m]ay" << true;
        QTest::newRow("negated list") << "bay"
                                      << "[!bcd]ay" << false;
        QTest::newRow("negated list passes") << "ray"
                                             << "[!bcd]ay" << true;
        QTest::newRow("bracketed star is literal") << "a*b"
                                                   << "a[*]b" << true;
        QTest::newRow("bracketed star not wildcard") << "axb"
                                                     << "a[*]b" << false;
        QTest::newRow("percent is literal") << "50% off"
                                            << "50% off" << true;
        QTest::newRow("percent not wildcard") << "50 off"
                                              << "50% off" << false;
        QTest::newRow("underscore literal") << "a-b"
                                            << "a_b" << false;
        QTest::newRow("apostrophe") << "Capt'n Bob's"
                                    << "*'n Bob's" << true;
        QTest::newRow("accents fold") << QString::fromUtf8("ÉPAVE Sénégal") << QString::fromUtf8("épave*") << true;
        QTest::newRow("n tilde") << QString::fromUtf8("Cañon") << QString::fromUtf8("CAÑON") << true;
        QTest::newRow("backtracking") << "reef reef wreck"
                                      << "*reef*wreck" << true;
        QTest::newRow("star then tail fails") << "reefs"
                                              << "*reef" << false;
        QTest::newRow("empty pattern") << ""
                                       << "" << true;
    }
    void like()
    {
        QFETCH(QString, text);
        QFETCH(QString, pattern);
        QFETCH(bool, match);
        QCOMPARE(Like(text.toStdString(), pattern.toStdString()), match);
        // The same comparison inside a statement, with both sides bound.
        QCOMPARE(db->scalar("SELECT ? LIKE ?", {text, pattern}).toInt() == 1, match);
    }

    void likeLiteralMatchesOnlyItself()
    {
        for (const char *text : {"Reef [North]", "50% * #1?", "Capt'n"}) {
            const std::string lit = LikeLiteral(text);
            QVERIFY(Like(text, lit));
            QVERIFY(Like(QString(text).toUpper().toStdString(), lit));
            QVERIFY(!Like(std::string(text) + "x", lit));
        }
        QVERIFY(!Like("Reef X1", LikeLiteral("Reef X#")));
    }

    void invalidPatternIsAnErrorNotACrash()
    {
        db->execute("INSERT INTO Area VALUES ('Gulf')");
        try {
            db->scalar("SELECT count(*) FROM Area WHERE Area LIKE ?", {QString("[abc")});
            QFAIL("an unclosed bracket must be refused");
        } catch (const Error &e) {
            QCOMPARE(e.number(), 93);
        }
    }

    void valReadsPositionTexts_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<double>("value");
        QTest::newRow("blank between degrees and minutes") << QVariant("26 20.5") << 2620.5;
        QTest::newRow("trailing zeros") << QVariant("2620.500") << 2620.5;
        QTest::newRow("leading zero") << QVariant("08156.25") << 8156.25;
        QTest::newRow("letter after") << QVariant("2620.5N") << 2620.5;
        QTest::newRow("letter before") << QVariant("N2620.5") << 0.0;
        QTest::newRow("two periods") << QVariant("12.34.5") << 12.34;
        QTest::newRow("null") << QVariant() << 0.0;
        QTest::newRow("number") << QVariant(12345.78) << 12345.78;
    }
    void valReadsPositionTexts()
    {
        QFETCH(QVariant, stored);
        QFETCH(double, value);
        db->execute("INSERT INTO Records (Name, Area, LAT) VALUES ('x', 'Gulf', ?)", {stored});
        QCOMPARE(db->scalar("SELECT val(LAT) FROM Records").toDouble(), value);
    }

    void boundTextNeverBecomesSql()
    {
        const QStringList awkward{"Bob's Reef", "50% [North] #1 *", "'; DROP TABLE Records; --", "a\"b"};
        for (const QString &region : awkward) {
            db->execute("INSERT INTO Area (Area) VALUES (?)", {region});
            db->execute("INSERT INTO Records (Name, Area) VALUES (?, ?)", {region, region});
        }
        for (const QString &region : awkward) {
            QCOMPARE(db->scalar("SELECT count(*) FROM Records WHERE Records.Area = ?", {region}).toInt(), 1);
            const QString lit = QString::fromStdString(LikeLiteral(region.toStdString()));
            QCOMPARE(db->scalar("SELECT count(*) FROM Area WHERE Area LIKE ?", {lit}).toInt(), 1);
        }
        QVERIFY(db->hasTable("Records"));
        QCOMPARE(db->scalar("SELECT count(*) FROM Records").toInt(), awkward.size());
    }

    void longValuesRoundTripWhole()
    {
        const QString notes = QString(70000, QChar(0x00e9)) + "end";
        QByteArray picture(300000, '\0');
        for (int i = 0; i < picture.size(); ++i)
            picture[i] = char(i * 7);
        db->execute("INSERT INTO Records (Name, Area, Notes, Page) VALUES ('x', 'Gulf', ?, ?)", {notes, picture});
        Statement st = db->prepare("SELECT Notes, Page FROM Records");
        QVERIFY(st.step());
        QCOMPARE(st.text("Notes"), notes);
        QCOMPARE(st.value("page").toByteArray(), picture);
        try {
            st.value("NoSuchField");
            QFAIL("unknown field must fail");
        } catch (const Error &e) {
            QCOMPARE(e.number(), err::ItemNotFound);
        }
    }

    void transactionRollsBackUnlessCommitted()
    {
        {
            Transaction tx(*db);
            db->execute("INSERT INTO Area VALUES ('Gulf')");
        }
        QCOMPARE(db->scalar("SELECT count(*) FROM Area").toInt(), 0);
        {
            Transaction tx(*db);
            db->execute("INSERT INTO Area VALUES ('Gulf')");
            tx.commit();
        }
        QCOMPARE(db->scalar("SELECT count(*) FROM Area").toInt(), 1);
        QVERIFY(!db->inTransaction());
    }

    void engineFailuresBecomeSystemNumbers()
    {
        db->execute("INSERT INTO Categories VALUES ('Destin', 'Gulf')");
        auto number = [&](auto &&f) {
            try {
                f();
            } catch (const Error &e) {
                return e.number();
            }
            return 0;
        };
        QCOMPARE(number([&] { db->execute("INSERT INTO Categories VALUES ('DESTIN', 'Keys')"); }), err::DuplicateKey);
        QCOMPARE(number([&] { db->execute("SELECT * FROM NoSuchTable"); }), err::TableNotFound);
        QCOMPARE(number([&] { Database::open(dir.filePath("missing.mdb")); }), err::DatabaseNotFound);
        QCOMPARE(number([&] { Database::open(dir.filePath("nofolder/x.mdb")); }), err::InvalidPath);
        QFile text(dir.filePath("notes.mdb"));
        QVERIFY(text.open(QIODevice::WriteOnly));
        text.write(QByteArray("These are my notes, not a database at all.\n").repeated(40));
        text.close();
        QCOMPARE(number([&] { Database::open(dir.filePath("notes.mdb")); }), err::UnrecognizedFormat);
    }

    void idCountersAreNeverReused()
    {
        db->execute("INSERT INTO Records (Name, Area) VALUES ('a', 'Gulf'), ('b', 'Gulf')");
        const qint64 last = db->lastInsertId();
        db->execute("DELETE FROM Records WHERE ID = ?", {last});
        db->execute("INSERT INTO Records (Name, Area) VALUES ('c', 'Gulf')");
        QVERIFY(db->lastInsertId() > last);
    }
};

QTEST_GUILESS_MAIN(TestBookStore)
#include "tst_book_store.moc"

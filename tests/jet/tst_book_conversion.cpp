// Converting an old Book into a new one through the reading layer's table
// interface, and what File > Open and Import Sites say about Jet files that
// are no Book or cannot be read.
#include "book/book_file.h"
#include "book/book_session.h"
#include "jet/book_conversion.h"
#include "jet/jet_offer.h"
#include "platform/folders.h"
#include "support/book_fixture.h"

#include <QDir>
#include <QtTest>

using namespace kelpo;
using namespace kelpo::jet;

namespace {

const QString kFixtures = QStringLiteral(KELPO_JET_FIXTURES);

QDateTime at(int y, int m, int d, int h = 0, int min = 0) { return QDateTime(QDate(y, m, d), QTime(h, min), Qt::UTC); }

// Tables held in memory, shaped as the old engine gives them.
class MemorySource final : public TableSource {
  public:
    struct Table {
        QStringList columns;
        QList<QVariantList> rows;
    };
    QMap<QString, Table> data;

    QStringList tables() override { return data.keys(); }
    QStringList columns(const QString &table) override
    {
        if (!data.contains(table))
            throw Error(err::TableNotFound, table);
        return data[table].columns;
    }
    void readRows(const QString &table, const std::function<bool(const QVariantList &)> &row) override
    {
        for (const QVariantList &r : data[table].rows)
            if (!row(r))
                return;
    }
};

const QByteArray kSketch = QByteArray("BM\x00\x01\xff", 5) + QByteArray(3000, '\x7f');

// An old Book: its column names in other cases than the new Book's, a site
// with a sketch, structure details of a ship built before 1900, a log entry
// with its times, its own list of units, and a table of the user's own.
MemorySource oldBook(const QString &title = QStringLiteral(" Vovud & EVE "))
{
    MemorySource s;
    const QVariant null;
    s.data["VERSION"] = {{"Ver", "Title"}, {{"1/5/97", title}}};
    s.data["Area"] = {{"Area"}, {{"Florida Keys"}, {QString::fromUtf8("Baie des Chaleurs – Gaspé")}}};
    s.data["UOM"] = {{"UOM"}, {{"Feet"}, {"Fathoms"}}};
    s.data["Records"] = {
        {"ID", "NAME", "Area", "TD1", "TD2", "LAT", "LON", "Notes", "Page", "Fresh", "Verified", "Sym1"},
        {{qint64(7), "Eagle", "Florida Keys", 14010.5, 43220.25, "2452.100", "08031.200", "Notes\r\nover two lines",
          kSketch, true, false, qint64(3)},
         {qint64(12), QString::fromUtf8("Épave du Carnatic"), null, null, null, null, null, null, null, false, true,
          null}}};
    s.data["Site"] = {{"ID", "Built", "Lost", "Cause"}, {{qint64(7), at(1896, 5, 1), at(2040, 1, 2), "Scuttled"}}};
    s.data["Log"] = {{"ID", "SiteID", "Date", "StartTime", "EndTime", "Buddy"},
                     {{qint64(3), qint64(7), at(1962, 7, 4), at(1899, 12, 30, 8, 30), at(1899, 12, 30, 9, 5), "Ann"}}};
    s.data["MyQueries"] = {{"Text"}, {{"SELECT *"}}};
    return s;
}

} // namespace

class TestBookConversion : public QObject {
    Q_OBJECT
    std::unique_ptr<test::BookFixture> fx;

    QString templatePath() { return fx->folder.copyShipped(book::kTemplateFile); }

  private slots:
    void init()
    {
        fx = std::make_unique<test::BookFixture>();
        EventPump::setDefaultInterval(0);
    }
    void cleanup() { fx.reset(); }

    void everyTableIsCopiedWithItsRows()
    {
        MemorySource source = oldBook();
        QCOMPARE(CheckSourceBook(source).kind, SourceBookCheck::Kind::Book);
        const QString path = fx->folder.file("OLD-converted.MDB");
        const ConversionResult r = ConvertToBook(fx->context(), source, templatePath(), path);
        QVERIFY(r.converted);
        QCOMPARE(r.tablesLeftOut, QStringList{"MyQueries"});
        QCOMPARE(r.rows.value("Records"), 2);
        QCOMPARE(book::CheckBook(path).kind, book::BookCheck::Kind::Book);
        QCOMPARE(QDir(fx->folder.path()).entryList({"OLD*"}, QDir::Files), QStringList{"OLD-converted.MDB"});

        auto db = Database::open(path);
        QCOMPARE(db->scalar("SELECT Ver FROM Version").toString(), QString("4/12/98"));
        // The site keeps its number, so its details and log still find it.
        QCOMPARE(db->scalar("SELECT Name FROM Records WHERE ID = 7").toString(), QString("Eagle"));
        QCOMPARE(db->scalar("SELECT TD2 FROM Records WHERE ID = 7").toDouble(), 43220.25);
        QCOMPARE(db->scalar("SELECT Notes FROM Records WHERE ID = 7").toString(), QString("Notes\r\nover two lines"));
        QCOMPARE(db->scalar("SELECT Page FROM Records WHERE ID = 7").toByteArray(), kSketch);
        QCOMPARE(db->scalar("SELECT Fresh || Verified FROM Records WHERE ID = 7").toString(), QString("10"));
        QCOMPARE(db->scalar("SELECT Name FROM Records WHERE ID = 12").toString(),
                 QString::fromUtf8("Épave du Carnatic"));
        QCOMPARE(db->scalar("SELECT Area FROM Records WHERE ID = 12").toString(), QString(""));
        QCOMPARE(db->scalar("SELECT Built || ' ' || Lost FROM Site WHERE ID = 7").toString(),
                 QString("1896-05-01 2040-01-02"));
        QCOMPARE(db->scalar("SELECT Date || ' ' || StartTime || ' ' || EndTime FROM Log WHERE SiteID = 7").toString(),
                 QString("1962-07-04 08:30 09:05"));
        // The old Book's own lists, not the template's.
        QCOMPARE(db->scalar("SELECT group_concat(UOM) FROM UOM").toString(), QString("Feet,Fathoms"));
        QCOMPARE(db->scalar("SELECT count(*) FROM Area").toInt(), 2);
        QCOMPARE(db->scalar("SELECT count(*) FROM SiteTypes").toInt(), 7); // the source has none: the template's stay
    }

    void cancelOrAnExistingFileLeavesNothing()
    {
        MemorySource source = oldBook();
        const QString path = fx->folder.file("NEW.MDB");
        fx->wait.cancelAfterLines = 1;
        const ConversionResult r = ConvertToBook(fx->context(), source, templatePath(), path);
        QVERIFY(r.cancelled);
        QVERIFY(!r.converted);
        QCOMPARE(QDir(fx->folder.path()).entryList({"NEW*"}, QDir::Files), QStringList());

        fx->wait.cancelAfterLines = -1;
        test::WriteFile(path, "mine");
        QVERIFY_THROWS_EXCEPTION(Error, ConvertToBook(fx->context(), source, templatePath(), path));
        QCOMPARE(test::ReadFile(path), QByteArray("mine"));
        QCOMPARE(QDir(fx->folder.path()).entryList({"NEW*"}, QDir::Files), QStringList{"NEW.MDB"});
    }

    void bookCheck_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("book");
        QTest::newRow("blanks around") << "  Vovud & EVE  " << true;
        QTest::newRow("other case") << "vovud & eve" << false;
        QTest::newRow("empty") << "" << false;
    }
    void bookCheck()
    {
        QFETCH(QString, title);
        QFETCH(bool, book);
        MemorySource source = oldBook(title);
        QCOMPARE(CheckSourceBook(source).kind == SourceBookCheck::Kind::Book, book);
        source.data.remove("VERSION");
        QCOMPARE(CheckSourceBook(source).kind, SourceBookCheck::Kind::NotABook);
    }

    void convertedNameIsFree()
    {
        const QString old = fx->folder.file("SITES.MDB");
        QCOMPARE(ConvertedBookPath(old), fx->folder.file("SITES-converted.MDB"));
        test::WriteFile(fx->folder.file("SITES-converted.MDB"), "x");
        QCOMPARE(ConvertedBookPath(old), fx->folder.file("SITES-converted-2.MDB"));
    }

    // File > Open on Jet files that are no Book or cannot be read: a clear
    // message, no Book open, nothing written.
    void openRefusesJetFilesThatAreNoBook_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("firstLines");
        QTest::newRow("Jet 3, not a Book") << "nwind.mdb"
                                           << "is not a Kelpo Book file. See";
        QTest::newRow("Jet 4, not a Book") << "DateTestDatabase.mdb"
                                           << "is not a Kelpo Book file. See";
        QTest::newRow("damaged") << ""
                                 << "is in the old Jet (.MDB) database format";
    }
    void openRefusesJetFilesThatAreNoBook()
    {
        QFETCH(QString, file);
        QFETCH(QString, firstLines);
        QString path;
        if (file.isEmpty()) {
            path = fx->folder.file("DAMAGED.MDB");
            test::WriteFile(path, QByteArray(4, '\0') + "Standard Jet DB" + QByteArray(4000, '\xee'));
        } else {
            if (!QDir(kFixtures).exists())
                QSKIP("The Jet fixtures are not beside the project; set KELPO_JET_FIXTURES when configuring.");
            path = fx->folder.file("OLD.MDB");
            QVERIFY(QFile::copy(QDir(kFixtures).filePath(file), path));
        }
        const QByteArray before = test::FolderFingerprint(fx->folder.path());
        BookSession session(fx->context());
        session.setConvertJet([this](const QString &p) { return OfferJetConversion(fx->context(), p); });
        fx->prompt.files << path;
        session.FileOpen();
        QVERIFY(!session.isOpen());
        QCOMPARE(fx->prompt.shown.size(), 1);
        QCOMPARE(fx->prompt.last().title, QString("Invalid File Format"));
        const QStringList lines = fx->prompt.last().text.split('\n');
        QCOMPARE(lines.value(0), "The file " + path);
        QCOMPARE(lines.value(1), firstLines);
        QCOMPARE(test::FolderFingerprint(fx->folder.path()), before);
    }
};

QTEST_GUILESS_MAIN(TestBookConversion)
#include "tst_book_conversion.moc"

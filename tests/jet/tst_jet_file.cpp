// The Jet reading layer on two public Jet databases (a Jet 3 and a Jet 4
// file): tables, long text, dates far from today, Yes/No, money, pictures'
// bytes and text beyond ASCII. The expected values were taken once with
// mdbtools' own mdb-export.
#include "jet/jet_file.h"
#include "platform/error.h"

#include <QDir>
#include <QtTest>

using namespace kelpo;
using namespace kelpo::jet;

namespace {

const QString kFixtures = QStringLiteral(KELPO_JET_FIXTURES);

// Every row of a table, its values by column name.
QList<QVariantMap> rowsOf(TableSource &source, const QString &table)
{
    const QStringList cols = source.columns(table);
    QList<QVariantMap> rows;
    source.readRows(table, [&](const QVariantList &row) {
        QVariantMap m;
        for (int i = 0; i < cols.size(); ++i)
            m.insert(cols[i], row.value(i));
        rows << m;
        return true;
    });
    return rows;
}

} // namespace

class TestJetFile : public QObject {
    Q_OBJECT

    QString fixture(const QString &name)
    {
        const QString path = QDir(kFixtures).filePath(name);
        if (!QFile::exists(path))
            return {};
        return path;
    }

  private slots:
    void initTestCase()
    {
        if (!QDir(kFixtures).exists())
            QSKIP(qPrintable(QStringLiteral("The Jet fixtures are not at %1 (the shared fixtures folder beside "
                                            "the project); set KELPO_JET_FIXTURES when configuring.")
                                 .arg(kFixtures)));
    }

    void jet3TablesAndText()
    {
        auto file = JetFile::open(fixture("nwind.mdb"));
        QCOMPARE(file->format(), QString("JET3"));
        QStringList tables = file->tables();
        tables.sort();
        QCOMPARE(tables, QStringList({"Categories", "Customers", "Employees", "Order Details", "Orders", "Products",
                                      "Shippers", "Suppliers", QString::fromUtf8("Umsätze")}));

        const QList<QVariantMap> customers = rowsOf(*file, "Customers");
        QCOMPARE(customers.size(), 91);
        QStringList names;
        for (const QVariantMap &c : customers)
            names << c.value("CompanyName").toString();
        QVERIFY(names.contains(QString::fromUtf8("Antonio Moreno Taquería")));
        QVERIFY(names.contains(QString::fromUtf8("Berglunds snabbköp")));

        // The table with a non-ASCII name is read by that name; money keeps its cents.
        const QList<QVariantMap> sales = rowsOf(*file, QString::fromUtf8("Umsätze"));
        QVERIFY(!sales.isEmpty());
        QCOMPARE(sales.first().value("OrderID").toLongLong(), 10330);
        QCOMPARE(sales.first().value("Freight").toDouble(), 12.75);
        QCOMPARE(sales.first().value("ShipAddress").toString(),
                 QString::fromUtf8("Carrera 52 con Ave. Bolívar #65-98 Llano Largo"));
        QCOMPARE(sales.first().value("OrderDate").toDateTime().date(), QDate(1994, 11, 16));
    }

    void jet3MemoDatesYesNoAndPictures()
    {
        auto file = JetFile::open(fixture("nwind.mdb"));
        const QList<QVariantMap> employees = rowsOf(*file, "Employees");
        QCOMPARE(employees.size(), 9);
        const QVariantMap nancy = employees.first();
        QCOMPARE(nancy.value("LastName").toString(), QString("Davolio"));
        // A date before 1970, with no time of day.
        QCOMPARE(nancy.value("BirthDate").toDateTime(), QDateTime(QDate(1948, 12, 8), QTime(0, 0), Qt::UTC));
        QCOMPARE(nancy.value("HireDate").toDateTime().date(), QDate(1992, 5, 1));
        // Long text over several hundred characters, whole.
        const QString andrew = employees.at(1).value("Notes").toString();
        QCOMPARE(andrew.size(), 448);
        QVERIFY(andrew.endsWith("the Pacific Rim Importers Association."));
        // The picture's bytes as stored: its OLE header first.
        const QByteArray photo = nancy.value("Photo").toByteArray();
        QCOMPARE(photo.size(), 21626);
        QCOMPARE(photo.left(12).toHex().toUpper(), QByteArray("151C2F00020000000D000E00"));

        const QList<QVariantMap> categories = rowsOf(*file, "Categories");
        QCOMPARE(categories.size(), 8);
        for (const QVariantMap &c : categories)
            QCOMPARE(c.value("Picture").toByteArray().size(), 10746);

        QMap<qint64, bool> discontinued;
        for (const QVariantMap &p : rowsOf(*file, "Products")) {
            QCOMPARE(p.value("Discontinued").metaType().id(), QMetaType::Bool);
            discontinued.insert(p.value("ProductID").toLongLong(), p.value("Discontinued").toBool());
        }
        QCOMPARE(discontinued.value(1), false);
        QCOMPARE(discontinued.value(5), true);
        QCOMPARE(discontinued.value(9), true);
    }

    // Jet 4: years far from today come back with their real years.
    void jet4FarDates()
    {
        auto file = JetFile::open(fixture("DateTestDatabase.mdb"));
        QCOMPARE(file->format(), QString("JET4"));
        QCOMPARE(file->tables(), QStringList{"DateTest"});
        const QList<QVariantMap> rows = rowsOf(*file, "DateTest");
        QCOMPARE(rows.size(), 6);
        QCOMPARE(rows.at(0).value("DateTimeCol").toDateTime().date(), QDate(2021, 12, 2));
        QCOMPARE(rows.at(1).value("DateCol").toDateTime().date().year(), 9999);
        QCOMPARE(rows.at(1).value("ShortTextCol").toString(), QString("Year 1999"));
        QVERIFY(rows.at(2).value("DateCol").toDateTime().date().year() < 1900);
        QVERIFY(rows.at(3).value("DateCol").toDateTime().date().year() < 1000);
        QCOMPARE(rows.at(5).value("LongTextCol").toString(), QString("New line\r\nin field"));
    }

    void jetDateNumbers_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QDateTime>("expected");
        auto at = [](int y, int m, int d, int h = 0, int min = 0) {
            return QDateTime(QDate(y, m, d), QTime(h, min), Qt::UTC);
        };
        QTest::newRow("day zero") << 0.0 << at(1899, 12, 30);
        QTest::newRow("noon of day one") << 1.5 << at(1899, 12, 31, 12);
        // Before day zero the time of day still counts forward from midnight.
        QTest::newRow("before day zero") << -1.25 << at(1899, 12, 29, 6);
        QTest::newRow("after 2038") << 50000.75 << at(2036, 11, 21, 18);
        QTest::newRow("last day") << 2958465.0 << at(9999, 12, 31);
        QTest::newRow("year 100") << -657434.0 << at(100, 1, 1);
        QTest::newRow("beyond 9999") << 2958466.0 << QDateTime();
        QTest::newRow("not a number") << qQNaN() << QDateTime();
    }
    void jetDateNumbers()
    {
        QFETCH(double, value);
        QFETCH(QDateTime, expected);
        QCOMPARE(JetDateTime(value), expected);
    }

    void refusesWhatIsNoJetFile_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("text") << QByteArray("not a database\n").repeated(300);
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("header only") << QByteArray(4, '\0') + QByteArray("Standard Jet DB") + QByteArray(2048, '\0');
    }
    void refusesWhatIsNoJetFile()
    {
        QFETCH(QByteArray, bytes);
        try {
            auto file = JetFile::openBytes(bytes);
            file->tables();
            QFAIL("read as a Jet file");
        } catch (const Error &e) {
            QCOMPARE(e.number(), err::UnrecognizedFormat);
        }
    }
};

QTEST_GUILESS_MAIN(TestJetFile)
#include "tst_jet_file.moc"

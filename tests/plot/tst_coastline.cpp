// Coastline outline files: the point lines, the count on line 2 as a hint,
// lines that cannot be read, the exact conversion to minutes, and a long file.
#include "plot/chart_model.h"
#include "plot/coastline.h"

#include "platform/error.h"
#include "support/scripted_prompt.h"
#include "support/temp_book.h"

#include <QTemporaryDir>
#include <QtTest>

#include <cmath>

using namespace kelpo;
using namespace kelpo::plot;

namespace {

Coastline parse(const QByteArray &text)
{
    return ParseCoastline(std::string_view(text.constData(), size_t(text.size())));
}

QByteArray pointsFile(int count, int announced)
{
    QByteArray text = "Test coast\r\n" + QByteArray::number(announced) + "\r\n";
    for (int i = 0; i < count; ++i)
        text += "    " + QByteArray::number(25 + i * 1e-4, 'f', 5) + "-" + QByteArray::number(80 + i * 1e-4, 'f', 5) +
                "\r\n";
    return text;
}

} // namespace

class TestCoastline : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() { EventPump::setDefaultInterval(0); }

    void pointLine_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<bool>("read");
        QTest::addColumn<double>("lat");
        QTest::addColumn<double>("lon");
        QTest::newRow("minus") << QByteArray("    27.55830-082.12345") << true << 1653.498 << 4927.407;
        QTest::newRow("plus") << QByteArray("abcd27.55830+082.12345") << true << 1653.498 << 4927.407;
        QTest::newRow("blanks around") << QByteArray("     27.5 + 82 ") << true << 1650.0 << 4920.0;
        QTest::newRow("plus before minus") << QByteArray("    -27.5+82") << false << 0.0 << 0.0;
        QTest::newRow("neither sign") << QByteArray("    27.55830 082.12345") << false << 0.0 << 0.0;
        QTest::newRow("short") << QByteArray("27-8") << false << 0.0 << 0.0;
        QTest::newRow("garbage") << QByteArray("    reef-wreck") << false << 0.0 << 0.0;
        QTest::newRow("no longitude") << QByteArray("    27.5-") << false << 0.0 << 0.0;
        QTest::newRow("two points") << QByteArray("    27.5.5-82") << false << 0.0 << 0.0;
        QTest::newRow("beyond the globe") << QByteArray("    27.5-99999") << false << 0.0 << 0.0;
    }
    void pointLine()
    {
        QFETCH(QByteArray, line);
        QFETCH(bool, read);
        QFETCH(double, lat);
        QFETCH(double, lon);
        double latMinutes = 0, lonMinutes = 0;
        QCOMPARE(ParseCoastPoint(std::string_view(line.constData(), size_t(line.size())), latMinutes, lonMinutes),
                 read);
        if (read) {
            QVERIFY(std::fabs(latMinutes - lat) < 1e-9);
            QVERIFY(std::fabs(lonMinutes - lon) < 1e-9);
        }
    }

    void decimalDegreesLandWhereTheSiteLands()
    {
        // 27.55830 N / 082.12345 W is 27 33.498 N / 82 07.407 W.
        double lat = 0, lon = 0;
        QVERIFY(ParseCoastPoint("    27.55830-082.12345", lat, lon));
        ChartModel m;
        m.centre = {8200, 2730};
        const ChartSite site(8207.407, 2733.498, 1);
        const QPointF coast = m.toChart(lon, lat), mark = m.toChart(site.lonMinutes, site.latMinutes);
        QVERIFY(std::fabs(coast.x() - mark.x()) < 1e-6);
        QVERIFY(std::fabs(coast.y() - mark.y()) < 1e-6);
    }

    void file()
    {
        // An empty line breaks the outline and uses an entry; unreadable lines are counted, not fatal.
        const Coastline c = parse("Outline\r\n 6 \r\n    27.5-82\r\n    27.6-82.1\r\n\r\n    27.7+82.2\r\n"
                                  "    no sign here\r\nab\r\n    x-y\r\n    27.8-82.3\r\n");
        QCOMPARE(c.announced, qint64(6));
        QCOMPARE(c.entries(), qint64(5));
        QCOMPARE(c.skipped, qint64(3));
        QVERIFY(!c.isBreak(1));
        QVERIFY(c.isBreak(2));
        QCOMPARE(c.lat[3], 27.7 * 60);
        QCOMPARE(c.lon[4], 82.3 * 60);
        QCOMPARE(CoastlineNotice(c), QStringLiteral("The coastline file announces 6 points and holds 5;\n"
                                                    "the 5 points it holds were loaded.\n"
                                                    "3 lines could not be read and were skipped."));
    }

    void announcedCount_data()
    {
        QTest::addColumn<QByteArray>("count");
        QTest::addColumn<int>("points");
        QTest::addColumn<bool>("notice");
        QTest::newRow("as announced, LF only") << QByteArray("3") << 3 << false;
        QTest::newRow("as announced, CR only") << QByteArray("3") << 3 << false;
        QTest::newRow("fewer") << QByteArray("10") << 3 << true;
        QTest::newRow("more") << QByteArray("1") << 3 << true;
        QTest::newRow("past 16 bits") << QByteArray("40000") << 40000 << false;
        QTest::newRow("past 32 bits") << QByteArray("5000000000") << 2 << true;
        QTest::newRow("not a number") << QByteArray("many") << 2 << true;
        QTest::newRow("negative") << QByteArray("-5") << 2 << true;
    }
    void announcedCount()
    {
        QFETCH(QByteArray, count);
        QFETCH(int, points);
        QFETCH(bool, notice);
        QByteArray text = pointsFile(points, 0);
        text.replace("\r\n0\r\n", "\r\n" + count + "\r\n");
        if (QByteArray(QTest::currentDataTag()).contains("LF"))
            text.replace("\r\n", "\n");
        if (QByteArray(QTest::currentDataTag()).contains("CR only"))
            text.replace("\r\n", "\r");
        const Coastline c = parse(text);
        QCOMPARE(c.entries(), qint64(points));
        QCOMPARE(c.skipped, qint64(0));
        QCOMPARE(!CoastlineNotice(c).isEmpty(), notice);
        if (count == "5000000000")
            QCOMPARE(c.announced, qint64(5000000000));
        QCOMPARE(c.lat.back(), (25 + (points - 1) * 1e-4) * 60);
    }

    // A file that gives nothing to draw says why, naming the file; one with
    // points says nothing.
    void nothingToDraw_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("says");
        QTest::newRow("empty") << QByteArray() << "The coastline file KEYS.CST is empty";
        QTest::newRow("title only") << QByteArray("Outline only") << "is empty";
        QTest::newRow("carriage returns only") << QByteArray("\r\r\r\r") << "only empty lines";
        QTest::newRow("no point lines") << QByteArray("Outline\r\n0\r\n") << "holds no point lines";
        QTest::newRow("only empty lines") << QByteArray("Outline\r\n3\r\n\r\n\r\n\r\n") << "only empty lines";
        QTest::newRow("junk") << QByteArray("GIF89a\x01\x02\n\x7fjunk\nmore junk\nand more\n")
                              << "no point that can be read";
        QTest::newRow("points") << QByteArray("Outline\r\n1\r\n    27.5-82\r\n") << "";
    }
    void nothingToDraw()
    {
        QFETCH(QByteArray, text);
        QFETCH(QString, says);
        const QString problem = CoastlineProblem(parse(text), QStringLiteral("/charts/KEYS.CST"));
        if (says.isEmpty())
            QVERIFY(problem.isEmpty());
        else
            QVERIFY2(problem.contains(says) && problem.contains(QStringLiteral("KEYS.CST")), qPrintable(problem));
    }

    void headerOnly()
    {
        QCOMPARE(parse("").entries(), qint64(0));
        QCOMPARE(parse("Outline only").entries(), qint64(0));
        QCOMPARE(parse("Outline\r\n0\r\n").entries(), qint64(0));
        QVERIFY(CoastlineNotice(parse("Outline\r\n0\r\n")).isEmpty());
    }

    void readFile()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("COAST.CST"));
        test::WriteFile(path, pointsFile(40000, 40000));
        test::ScriptedWait wait;
        const Coastline c = ReadCoastlineFile(path, wait);
        QVERIFY(!c.cancelled);
        QCOMPARE(c.entries(), qint64(40000));
        QCOMPARE(wait.headlines.value(0), QStringLiteral(" Loading "));
        QVERIFY(!wait.progress.isEmpty());
        QVERIFY(!wait.visible);

        // Cancel in the wait window stops the reading.
        test::ScriptedWait cancelling;
        cancelling.cancelAfterLines = 2;
        const Coastline stopped = ReadCoastlineFile(path, cancelling);
        QVERIFY(stopped.cancelled);
        QVERIFY(stopped.entries() < 40000);
        QVERIFY(!cancelling.cancelToken().requested());

        try {
            ReadCoastlineFile(dir.filePath(QStringLiteral("NONE.CST")), wait);
            QFAIL("a missing file was read");
        } catch (const Error &e) {
            QCOMPARE(e.number(), err::FileNotFound);
        }
        test::WriteFile(dir.filePath(QStringLiteral("EMPTY.CST")), QByteArray());
        QCOMPARE(ReadCoastlineFile(dir.filePath(QStringLiteral("EMPTY.CST")), wait).entries(), qint64(0));
    }
};

QTEST_MAIN(TestCoastline)
#include "tst_coastline.moc"

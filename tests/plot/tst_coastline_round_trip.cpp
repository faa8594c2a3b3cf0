#include "plot/coastline.h"
#include "plot/cst_writer.h"
#include "plot/gshhg.h"

#include <QFile>
#include <QTest>

#include <cmath>

using namespace kelpo::plot;

// A coastline file made from the shorelines reads back through the plot
// tool's reader as written: every line taken, the count on line 2 the entries
// read, each point at its five-decimal position in minutes of arc and the
// breaks where the pieces end.
class TestCoastlineRoundTrip : public QObject {
    Q_OBJECT

  private slots:
    void readsBackAsWritten();
};

void TestCoastlineRoundTrip::readsBackAsWritten()
{
    std::vector<ShorelinePiece> pieces{{{27.5583, 82.12345}, {27.56, 82.1}, {9.5, 5.25}},
                                       {{35.222516, 75.529004}, {35.3, 75.5}}};
    const QString intermediate = ShorelineFile(DefaultShorelineFolder(), ShorelineResolution::Intermediate);
    if (QFile::exists(intermediate)) {
        const ShorelineExtract keys = ExtractShorelines(intermediate, {25.0, 24.4, 82.0, 80.5});
        QVERIFY2(keys.error.isEmpty(), qPrintable(keys.error));
        QVERIFY(keys.pieces.size() > 1);
        pieces.insert(pieces.end(), keys.pieces.begin(), keys.pieces.end());
    }
    const QByteArray text = CoastlineText(QStringLiteral("round trip"), pieces);
    const Coastline coast = ParseCoastline(std::string_view(text.constData(), size_t(text.size())));
    QCOMPARE(coast.skipped, 0);
    QCOMPARE(coast.announced, CoastlineEntryCount(pieces));
    QCOMPARE(coast.entries(), coast.announced);
    QCOMPARE(CoastlineNotice(coast), QString());
    // The Part's example point lands on 27 33.498 N, 82 07.407 W in minutes.
    QCOMPARE(coast.lat[0], 27 * 60 + 33.498);
    QCOMPARE(coast.lon[0], 82 * 60 + 7.407);

    // The lines each piece is written as: repeated texts once, pieces of
    // fewer than two lines left out.
    size_t at = 0;
    bool first = true;
    for (const ShorelinePiece &piece : pieces) {
        std::vector<ShorelinePoint> written;
        QString previous;
        for (const ShorelinePoint &point : piece) {
            const QString text = QString::number(point.latitude, 'f', 5) + QString::number(point.longitude, 'f', 5);
            if (text != previous)
                written.push_back(point);
            previous = text;
        }
        if (written.size() < 2)
            continue;
        if (!first) {
            QVERIFY(coast.isBreak(at));
            ++at;
        }
        first = false;
        for (const ShorelinePoint &point : written) {
            QVERIFY(at < size_t(coast.entries()));
            QVERIFY(std::abs(coast.lat[at] - std::round(point.latitude * 1e5) / 1e5 * 60) < 1e-7);
            QVERIFY(std::abs(coast.lon[at] - std::round(point.longitude * 1e5) / 1e5 * 60) < 1e-7);
            ++at;
        }
    }
    QCOMPARE(qint64(at), coast.entries());
}

QTEST_GUILESS_MAIN(TestCoastlineRoundTrip)
#include "tst_coastline_round_trip.moc"

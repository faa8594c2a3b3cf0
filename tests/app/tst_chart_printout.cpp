// Print Chart/Tab: the chart page, then the Tab's Sites report, as one printout.
#include "app/chart_printout.h"
#include "plot/plot_controller.h"
#include "reports/report_render.h"

#include "book/selection.h"
#include "support/book_fixture.h"

#include <QProcess>
#include <QStandardPaths>
#include <QtTest>

using namespace kelpo;

class TestChartPrintout : public QObject {
    Q_OBJECT

  private slots:
    void chartThenTab()
    {
        test::BookFixture f;
        Database &db = f.openShipped(QStringLiteral("SAMPLE.MDB"));
        ReportRequest tab;
        tab.kind = ReportKind::TabSites;
        tab.caption = QStringLiteral("Florida Keys");
        tab.ids = SelectedSiteIds(db, Selection::Region(tab.caption));
        plot::ChartModel chart;
        chart.sites = plot::ReadChartSites(db, tab.ids);
        chart.centre = {8130, 2440};
        plot::Coastline coast;
        coast.lon = {81.5 * 60, 81.2 * 60};
        coast.lat = {24.5 * 60, 24.7 * 60};
        ReportSetup setup;
        setup.bookPath = f.bookPath();
        const ReportModel printout = ChartPrintout(db, tab, setup, f.wait, chart, &coast);
        QCOMPARE(printout.title, QStringLiteral("Chart of Florida Keys"));
        QVERIFY(printout.pages.size() >= 2);
        QCOMPARE(printout.pages[0].drawings.size(), size_t(1));
        QVERIFY(printout.pages[0].lines.empty());
        QVERIFY(printout.pages[1].drawings.empty());

        const QString pdf = f.folder.file(QStringLiteral("chart.pdf"));
        QVERIFY(WriteReportPdf(printout, pdf).isEmpty());
        const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
        if (pdftotext.isEmpty())
            QSKIP("pdftotext is not installed");
        QProcess p;
        p.start(pdftotext, {pdf, QStringLiteral("-")});
        QVERIFY(p.waitForFinished(60000));
        const QStringList pages = QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\f'));
        const QString first = pages.value(0).simplified(), second = pages.value(1).simplified();
        const plot::EdgeTexts e = chart.edgeTexts();
        QVERIFY2(first.contains(QStringLiteral("Top Latitude =%1, Bottom Latitude =%2, Left Longitude=%3, "
                                               "Right Longitude=%4")
                                    .arg(e.top, e.bottom, e.left, e.right)
                                    .simplified()),
                 qPrintable(first));
        QVERIFY(first.contains(QLatin1String("Center=8130-2440, Increments= 10")));
        QVERIFY2(second.contains(QLatin1String("Florida Keys Tab Sites as of")), qPrintable(second));
        QVERIFY(second.contains(QLatin1String("END OF REPORT")));
    }
};

QTEST_MAIN(TestChartPrintout)
#include "tst_chart_printout.moc"

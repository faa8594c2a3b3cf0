#include "plot/shoreline_dialog.h"
#include "platform/settings.h"
#include "support/scripted_prompt.h"
#include "support/temp_book.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <optional>

using namespace kelpo;
using namespace kelpo::plot;
using kelpo::test::ScriptedPrompt;
using kelpo::test::ScriptedWait;

class TestShorelineDialog : public QObject {
    Q_OBJECT

  private slots:
    void init()
    {
        EventPump::setDefaultInterval(0);
        program_.emplace();
        prompt_.emplace();
        wait_.emplace();
    }
    void cleanup()
    {
        wait_.reset();
        prompt_.reset();
        program_.reset();
    }

    void edgeTexts_data();
    void edgeTexts();
    void formProblems_data();
    void formProblems();
    void makeWritesOrTells();
    void cancelWritesNothing();
    void offerMakesTheCoastlineFile();

  private:
    Context ctx() { return {*prompt_, *wait_, settings_}; }
    static bool haveLow() { return QFile::exists(ShorelineFile(DefaultShorelineFolder(), ShorelineResolution::Low)); }

    std::optional<test::TempProgramFolder> program_;
    std::optional<ScriptedPrompt> prompt_;
    std::optional<ScriptedWait> wait_;
    Settings settings_;
};

// Edges are written and read as the Book writes positions.
void TestShorelineDialog::edgeTexts_data()
{
    QTest::addColumn<double>("degrees");
    QTest::addColumn<QString>("text");
    QTest::newRow("whole degrees") << 36.5 << "3630";
    QTest::newRow("tenths of a minute") << 81.675 << "8140.5";
    QTest::newRow("one-digit minutes") << 24.1 << "2406";
    QTest::newRow("zero") << 0.0 << "0";
}

void TestShorelineDialog::edgeTexts()
{
    QFETCH(double, degrees);
    QFETCH(QString, text);
    QCOMPARE(EdgePositionText(degrees), text);
    const std::optional<double> back = EdgeDegrees(text);
    QVERIFY(back);
    QVERIFY(std::abs(*back - degrees) < 1e-9);
    QCOMPARE(EdgeDegrees(QStringLiteral("24 38.5")).value_or(0), 24 + 38.5 / 60);
}

void TestShorelineDialog::formProblems_data()
{
    QTest::addColumn<QStringList>("edges");
    QTest::addColumn<QString>("output");
    QTest::addColumn<QString>("problem");
    const QStringList box{"2500", "2400", "8200", "8100"};
    QTest::newRow("fine") << box << "COAST.CST"
                          << "";
    QTest::newRow("not a position") << QStringList{"2500", "24N", "8200", "8100"} << "COAST.CST"
                                    << "South: '24N' is not a position";
    QTest::newRow("sixty minutes") << QStringList{"2500", "2400", "8260", "8100"} << "COAST.CST"
                                   << "West: '8260' has 60 minutes";
    QTest::newRow("edges swapped") << QStringList{"2500", "2400", "8100", "8200"} << "COAST.CST"
                                   << "west edge";
    QTest::newRow("no file") << box << "  "
                             << "Name the coastline file";
}

void TestShorelineDialog::formProblems()
{
    QFETCH(QStringList, edges);
    QFETCH(QString, output);
    QFETCH(QString, problem);
    if (!haveLow())
        QSKIP("the low resolution of the shorelines is not installed");
    ShorelineForm form{edges[0], edges[1], edges[2], edges[3], ShorelineResolution::Low, output};
    const ReadForm read = ReadShorelineForm(form);
    if (problem.isEmpty()) {
        QVERIFY2(read.request, qPrintable(read.problem));
        QCOMPARE(read.request->box.west, 82.0);
        QCOMPARE(read.request->output, output);
    } else {
        QVERIFY(!read.request);
        QVERIFY2(read.problem.contains(problem), qPrintable(read.problem));
    }
    // A resolution that is not installed is named.
    if (problem.isEmpty()) {
        QTemporaryDir empty;
        QVERIFY(ReadShorelineForm(form, empty.path()).problem.contains(QStringLiteral("low resolution")));
    }
}

void TestShorelineDialog::makeWritesOrTells()
{
    if (!haveLow())
        QSKIP("the low resolution of the shorelines is not installed");
    const QString file = ShorelineFile(DefaultShorelineFolder(), ShorelineResolution::Low);
    ShorelineRequest request{{25.0, 24.0, 82.0, 81.0}, ShorelineResolution::Low, file, program_->file("KEYS.CST")};
    QCOMPARE(MakeCoastline(ctx(), request), CoastlineOutcome::Written);
    QVERIFY(test::ReadFile(request.output).startsWith("Kelpo coastline from the GSHHG shorelines (low): N 2500, "));
    // Done is said, with the file and what it holds.
    QCOMPARE(prompt_->shown.size(), 1);
    QVERIFY2(prompt_->last().text.startsWith(
                 QStringLiteral("The coastline file %1 was written: ").arg(QDir::toNativeSeparators(request.output))) &&
                 prompt_->last().text.contains(QStringLiteral("low shorelines")),
             qPrintable(prompt_->last().text));
    QCOMPARE(wait_->headlines.value(0), QStringLiteral("Reading the low shorelines.  Please Wait."));
    QVERIFY(!wait_->progress.isEmpty());
    QVERIFY(wait_->progress.last().startsWith(QStringLiteral("Bins read: ")));
    QVERIFY(!wait_->visible);

    // Open sea: told, nothing written.
    request.box = {30.0, 28.0, 70.0, 68.0};
    request.output = program_->file("SEA.CST");
    QCOMPARE(MakeCoastline(ctx(), request), CoastlineOutcome::NoShore);
    QVERIFY(prompt_->last().text.contains(QStringLiteral("No sea shore crosses this box")));
    QVERIFY(!QFile::exists(request.output));

    // A damaged shoreline file: told, nothing written.
    const QString damaged = program_->file("binned_GSHHS_l.nc");
    test::WriteFile(damaged, "CDF\x01 damaged");
    request.shorelineFile = damaged;
    QCOMPARE(MakeCoastline(ctx(), request), CoastlineOutcome::Failed);
    QCOMPARE(prompt_->last().title, kShorelineTitle);
    QVERIFY(prompt_->last().text.contains(damaged));
    QVERIFY(!QFile::exists(request.output));
}

void TestShorelineDialog::cancelWritesNothing()
{
    if (!haveLow())
        QSKIP("the low resolution of the shorelines is not installed");
    wait_->cancelAfterLines = 1;
    const ShorelineRequest request{DefaultCoastlineBox(), ShorelineResolution::Low,
                                   ShorelineFile(DefaultShorelineFolder(), ShorelineResolution::Low),
                                   program_->file("COAST.CST")};
    QCOMPARE(MakeCoastline(ctx(), request), CoastlineOutcome::Cancelled);
    QVERIFY(!QFile::exists(request.output));
    QVERIFY(prompt_->shown.isEmpty());
    QVERIFY(!wait_->cancelToken().requested());
}

// The window for the view's box: Make writes the file, which becomes the
// coastline file of the settings.
void TestShorelineDialog::offerMakesTheCoastlineFile()
{
    if (!haveLow())
        QSKIP("the low resolution of the shorelines is not installed");
    QString seen;
    QTimer::singleShot(0, this, [&] {
        auto *dialog = qobject_cast<ShorelineDialog *>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        seen = dialog->findChild<QLineEdit *>(QStringLiteral("tbxWest"))->text() + QLatin1Char('/') +
               dialog->findChild<QLineEdit *>(QStringLiteral("tbxNorth"))->text();
        auto *resolution = dialog->findChild<QComboBox *>(QStringLiteral("cboResolution"));
        resolution->setCurrentIndex(resolution->findData(int(ShorelineResolution::Low)));
        dialog->findChild<QLineEdit *>(QStringLiteral("tbxFile"))->setText(program_->file("VIEW.CST"));
        dialog->findChild<QPushButton *>(QStringLiteral("btnMake"))->click();
    });
    const QString path = OfferCoastlineFromShorelines(ctx(), nullptr, ShorelineBox{24.75, 24.4, 81.95, 81.5});
    QCOMPARE(seen, QStringLiteral("8157/2445"));
    QCOMPARE(path, program_->file("VIEW.CST"));
    QVERIFY(QFile::exists(path));
    QCOMPARE(ReadICoast(), path);

    // Closing the window makes nothing and keeps the setting.
    QTimer::singleShot(0, this, [] { QApplication::activeModalWidget()->close(); });
    QCOMPARE(OfferCoastlineFromShorelines(ctx(), nullptr), QString());
    QCOMPARE(ReadICoast(), path);
}

QTEST_MAIN(TestShorelineDialog)
#include "tst_shoreline_dialog.moc"

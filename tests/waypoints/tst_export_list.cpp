// The export list of the track and route exports: its entries, the moves, the
// removal and the closing questions, and its window driven by the keyboard.
#include "support/scripted_prompt.h"
#include "waypoints/export_list.h"
#include "waypoints/export_window.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

Q_DECLARE_METATYPE(kelpo::PcxSite)

using namespace kelpo;
using Answer = Prompt::Answer;

namespace {

std::vector<PcxSite> threeSites()
{
    return {PcxSite{11, "N", "2620.5", "W", "8156.5", "Alpha", {}}, PcxSite{12, "N", "2621", "W", "8157", "Bravo", {}},
            PcxSite{13, "N", "2622", "W", "8158", "Charlie", {}}};
}

QList<qint64> idsOf(const ExportList &list)
{
    QList<qint64> out;
    for (qint64 id : list.ids())
        out << id;
    return out;
}

} // namespace

class TestExportList : public QObject {
    Q_OBJECT

  private slots:
    void entryText_data()
    {
        QTest::addColumn<PcxSite>("site");
        QTest::addColumn<QString>("text");
        QTest::newRow("full") << PcxSite{12, "N", "2620.5", "W", "08156.5", "Blue Hole", 3}
                              << "12     Lat:N2620.5 Lon:W08156.5 Blue Hole";
        QTest::newRow("no position, no name") << PcxSite{7, {}, {}, {}, {}, {}, {}} << "7      Lat: Lon: ";
        QTest::newRow("name cut to 25") << PcxSite{123456, "S", "33.5", "E", "1", "Blue Hole Reef North Side Wall", {}}
                                        << "123456 Lat:S33.5 Lon:E1 Blue Hole Reef North Side";
        QTest::newRow("seven-digit ID kept whole")
            << PcxSite{1234567, "N", "1", "W", "2", "x", {}} << "1234567 Lat:N1 Lon:W2 x";
    }
    void entryText()
    {
        QFETCH(PcxSite, site);
        QFETCH(QString, text);
        QCOMPARE(ExportList::entryText(site), text);
    }

    // A tab of 3 sites opens with 3 entries in the tab's order, the first selected.
    void opening()
    {
        test::ScriptedPrompt prompt;
        ExportList list(prompt, ListExportKind::PcxRoute, threeSites());
        QCOMPARE(list.count(), 3);
        QCOMPARE(list.sitesLabel(), QString("Sites= 3"));
        QCOMPARE(list.selected(), 0);
        QCOMPARE(idsOf(list), QList<qint64>({11, 12, 13}));
        QCOMPARE(list.kind(), ListExportKind::PcxRoute);
        QVERIFY(!list.changed());

        ExportList empty(prompt, ListExportKind::PcxTrack, {});
        QCOMPARE(empty.sitesLabel(), QString("Sites= 0"));
        QCOMPARE(empty.selected(), -1);
        QVERIFY(prompt.shown.isEmpty());
    }

    // Up, Down and Remove on the list of three, step by step: "select N",
    // "up", "down", "remove yes", "remove no".
    void moves_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QList<qint64>>("ids");
        QTest::addColumn<int>("selected");
        QTest::addColumn<bool>("changed");
        QTest::addColumn<QString>("message"); // the title, or the text of an untitled message
        QTest::newRow("remove the second, Yes")
            << QStringList{"select 1", "remove yes"} << QList<qint64>{11, 13} << 1 << true << "Remove from Export";
        QTest::newRow("remove the first, Yes: the new second is selected")
            << QStringList{"select 0", "remove yes"} << QList<qint64>{12, 13} << 1 << true << "Remove from Export";
        QTest::newRow("remove, No") << QStringList{"select 1", "remove no"} << QList<qint64>{11, 12, 13} << 1 << true
                                    << "Remove from Export";
        QTest::newRow("remove down to one entry: nothing selected")
            << QStringList{"select 1", "remove yes", "remove yes"} << QList<qint64>{11} << -1 << true
            << "Remove from Export";
        QTest::newRow("up from the middle")
            << QStringList{"select 1", "up"} << QList<qint64>{12, 11, 13} << 0 << true << "";
        QTest::newRow("down from the first")
            << QStringList{"select 0", "down"} << QList<qint64>{12, 11, 13} << 1 << true << "";
        QTest::newRow("up on the first") << QStringList{"select 0", "up"} << QList<qint64>{11, 12, 13} << 0 << true
                                         << "";
        QTest::newRow("down on the last")
            << QStringList{"select 2", "down"} << QList<qint64>{11, 12, 13} << 2 << true << "";
        QTest::newRow("last to first") << QStringList{"select 2", "up", "up"} << QList<qint64>{13, 11, 12} << 0 << true
                                       << "";
        QTest::newRow("up without a selection") << QStringList{"select -1", "up"} << QList<qint64>{11, 12, 13} << -1
                                                << true << "Must select an item first.";
        QTest::newRow("down without a selection") << QStringList{"select -1", "down"} << QList<qint64>{11, 12, 13} << -1
                                                  << true << "Must select an item first.";
        QTest::newRow("remove without a selection: no change")
            << QStringList{"select -1", "remove yes"} << QList<qint64>{11, 12, 13} << -1 << false
            << "Must select an item first.";
    }
    void moves()
    {
        QFETCH(QStringList, steps);
        QFETCH(QList<qint64>, ids);
        QFETCH(int, selected);
        QFETCH(bool, changed);
        QFETCH(QString, message);
        test::ScriptedPrompt prompt;
        ExportList list(prompt, ListExportKind::PcxTrack, threeSites());
        for (const QString &step : steps) {
            const QStringList words = step.split(' ');
            if (words[0] == "select") {
                list.select(words[1].toInt());
            } else if (words[0] == "up") {
                list.up();
            } else if (words[0] == "down") {
                list.down();
            } else {
                prompt.answers << (words[1] == "yes" ? Answer::Yes : Answer::No);
                list.remove();
            }
        }
        QCOMPARE(idsOf(list), ids);
        QCOMPARE(list.selected(), selected);
        QCOMPARE(list.changed(), changed);
        QCOMPARE(list.sitesLabel(), "Sites= " + QString::number(ids.size()));
        // The entries' texts moved with their IDs.
        for (int i = 0; i < list.count(); ++i)
            QVERIFY(list.texts()[i].startsWith(QString::number(ids[i]) + "    "));
        if (message.isEmpty()) {
            QVERIFY(prompt.shown.isEmpty());
        } else {
            QVERIFY(!prompt.shown.isEmpty());
            const auto &shown = prompt.shown.first();
            if (shown.title.isEmpty()) {
                QCOMPARE(shown.text, message);
                QCOMPARE(shown.buttons, Prompt::Buttons::Ok);
            } else {
                QCOMPARE(shown.title, message);
                QCOMPARE(shown.text, QString("Delete the selected item?"));
                QCOMPARE(shown.buttons, Prompt::Buttons::YesNo);
                QCOMPARE(shown.icon, Prompt::Icon::Question);
            }
        }
    }

    // Exit asks only after a change, even a Down that moved nothing.
    void exitAndPerform_data()
    {
        QTest::addColumn<int>("sites");
        QTest::addColumn<bool>("downFirst");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("closes");
        QTest::addColumn<bool>("asked");
        QTest::newRow("no change") << 3 << false << int(Answer::No) << true << false;
        QTest::newRow("changed, Yes") << 3 << true << int(Answer::Yes) << true << true;
        QTest::newRow("changed, No") << 3 << true << int(Answer::No) << false << true;
        QTest::newRow("Down on the only entry, No") << 1 << true << int(Answer::No) << false << true;
    }
    void exitAndPerform()
    {
        QFETCH(int, sites);
        QFETCH(bool, downFirst);
        QFETCH(int, answer);
        QFETCH(bool, closes);
        QFETCH(bool, asked);
        test::ScriptedPrompt prompt;
        std::vector<PcxSite> all = threeSites();
        all.resize(size_t(sites));
        ExportList list(prompt, ListExportKind::PcxTrack, all);
        if (downFirst) {
            list.select(list.count() - 1);
            list.down();
        }
        prompt.answers << Answer(answer);
        QCOMPARE(list.exit(), closes);
        QCOMPARE(prompt.sawTitle("Exit Export"), asked);
        if (asked)
            QCOMPARE(prompt.last().text, QString("Abandon export procedure?"));
        // Perform Export runs only with two entries or more.
        QCOMPARE(list.perform(), sites > 1);
    }

    // The window: the label, the tooltips, and the keys (Ctrl+Up/Down move,
    // Delete removes, Enter performs with the entries' order).
    void windowKeys()
    {
        test::ScriptedPrompt prompt;
        ExportList list(prompt, ListExportKind::PcxRoute, threeSites());
        std::vector<qint64> written;
        int performed = 0;
        ExportWindow window(list, [&](const std::vector<qint64> &ids) {
            ++performed;
            written = ids;
        });
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(window.windowTitle(), QString("Export Details"));
        QCOMPARE(window.findChild<QLabel *>("Label1")->text(), QString("Sites= 3"));
        const QStringList tips{"Perform Export", "Exit Export", "Remove from list", "Move item down", "Move item up"};
        const QStringList buttons{"btnGo", "btnCancel", "btnDelete", "btnDown", "btnUp"};
        for (int i = 0; i < buttons.size(); ++i)
            QCOMPARE(window.findChild<QPushButton *>(buttons[i])->toolTip(), tips[i]);
        QListWidget *box = window.listBox();
        QCOMPARE(box->count(), 3);
        QCOMPARE(box->currentRow(), 0);

        QTest::keyClick(box, Qt::Key_Down); // the selection moves, not the entry
        QCOMPARE(list.selected(), 1);
        QTest::keyClick(box, Qt::Key_Up, Qt::ControlModifier);
        QCOMPARE(idsOf(list), QList<qint64>({12, 11, 13}));
        QCOMPARE(box->currentRow(), 0);
        QVERIFY(box->item(0)->text().startsWith("12 "));

        prompt.answers << Answer::Yes;
        QTest::keyClick(box, Qt::Key_Delete);
        QCOMPARE(box->count(), 2);
        QCOMPARE(window.findChild<QLabel *>("Label1")->text(), QString("Sites= 2"));
        QCOMPARE(box->currentRow(), 1);
        QVERIFY(box->item(1)->text().startsWith("13 "));

        // Escape after a change asks; No keeps the window.
        QTest::keyClick(box, Qt::Key_Escape);
        QVERIFY(window.isVisible());
        QCOMPARE(prompt.last().title, QString("Exit Export"));

        QTest::keyClick(box, Qt::Key_Return);
        QVERIFY(!window.isVisible());
        QCOMPARE(performed, 1);
        QCOMPARE(written, std::vector<qint64>({11, 13}));
    }

    // With fewer than two entries Perform Export closes without writing.
    void windowPerformsNothingWithOneEntry()
    {
        test::ScriptedPrompt prompt;
        std::vector<PcxSite> one = threeSites();
        one.resize(1);
        ExportList list(prompt, ListExportKind::GpxTrack, one);
        int performed = 0;
        ExportWindow window(list, [&](const std::vector<qint64> &) { ++performed; });
        window.show();
        window.findChild<QPushButton *>("btnGo")->click();
        QVERIFY(!window.isVisible());
        QCOMPARE(window.result(), int(QDialog::Accepted));
        QCOMPARE(performed, 0);
        QVERIFY(prompt.shown.isEmpty());
    }
};

QTEST_MAIN(TestExportList)
#include "tst_export_list.moc"

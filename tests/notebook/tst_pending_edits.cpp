// A site page holding changes is never left silently: every way off the page
// asks "Save changes before closing?", and Cancel keeps the page and the tab
// strip exactly as they were.
#include "book/book_file.h"
#include "notebook/notebook_window.h"
#include "notebook/site_editor.h"
#include "notebook/site_page.h"
#include "support/book_fixture.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QtTest>

#include <functional>
#include <memory>

using namespace kelpo;
using Answer = Prompt::Answer;
using E = SiteEditor;

namespace {

// What the user sees of the notebook: where it is and what the page shows.
struct View {
    bool onSitePage;
    int shownTab;
    std::array<QString, 6> captions;
    qint64 site;
    int position;
    int count;
    QString name;
    bool pending;
    bool operator==(const View &) const = default;
};

} // namespace

class TestPendingEdits : public QObject {
    Q_OBJECT
    std::unique_ptr<test::BookFixture> fx;
    test::ScriptedPrompt *prompt = nullptr;
    std::unique_ptr<NotebookWindow> window;

    NotebookController &nb() { return window->controller(); }
    QLineEdit *field(int f) { return qobject_cast<QLineEdit *>(window->sitePage()->field(f)); }
    QAbstractButton *button(const char *name)
    {
        return window->findChild<QAbstractButton *>(QString::fromLatin1(name));
    }
    View view()
    {
        return {nb().onSitePage(),        nb().tabStrip().shownTab(), nb().tabStrip().captions(),
                nb().pages().currentId(), nb().pages().position(),    nb().pages().count(),
                field(E::Name)->text(),   window->editor()->pending()};
    }
    QVariant stored(const QString &sql) { return fx->book().scalar(sql); }
    void type(int f, const QString &text)
    {
        field(f)->setFocus();
        QTest::keyClick(field(f), Qt::Key_End);
        QTest::keyClicks(field(f), text);
    }

    // The sample Book with `extraRegions` more Regions after its five, each with one site.
    void openNotebook(int extraRegions = 0)
    {
        Database &db = fx->openShipped(book::kSampleBook);
        for (int i = 1; i <= extraRegions; ++i) {
            const QString region = QStringLiteral("Zone %1").arg(i);
            db.execute("INSERT INTO Area (Area) VALUES (?)", {region});
            db.execute("INSERT INTO Records (Name, Area) VALUES (?, ?)", {region + " wreck", region});
        }
        window = std::make_unique<NotebookWindow>(fx->context(), db);
        window->resize(1024, 740);
        window->show();
        window->activate();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    }

  private slots:
    void init()
    {
        fx = std::make_unique<test::BookFixture>();
        prompt = &fx->prompt;
    }
    void cleanup()
    {
        window.reset();
        fx.reset();
    }

    // An edited site (Papoose, page 2 of the Carolinas) and every way off its page.
    void everyWayOffAnEditedPageAsks_data()
    {
        QTest::addColumn<QString>("way");
        QTest::addColumn<int>("answer");
        const QStringList ways = {
            "another tab", "lightning bolt",   "next",     "prior", "first", "last", "next dog-ear",
            "Goto Site #", "Refresh Notebook", "See TOC 9"};
        for (int i = 0; i < ways.size(); ++i) {
            const QByteArray w = ways[i].toUtf8();
            QTest::newRow(w + ", Cancel") << ways[i] << int(Answer::Cancel);
            const Answer a = i % 2 == 0 ? Answer::Yes : Answer::No;
            QTest::newRow(w + (a == Answer::Yes ? ", Yes" : ", No")) << ways[i] << int(a);
        }
    }
    void everyWayOffAnEditedPageAsks()
    {
        QFETCH(QString, way);
        QFETCH(int, answer);
        openNotebook();
        const std::map<QString, std::function<void()>> go = {
            {"another tab", [&] { nb().SelectTab(2); }},
            {"lightning bolt", [&] { button("btnBar(0)")->click(); }},
            {"next", [&] { button("BtnFL(2)")->click(); }},
            {"prior", [&] { button("BtnFL(1)")->click(); }},
            {"first", [&] { button("BtnFL(0)")->click(); }},
            {"last", [&] { button("BtnFL(3)")->click(); }},
            {"next dog-ear", [&] { button("ImgEarN")->click(); }},
            {"Goto Site #",
             [&] {
                 prompt->inputs << "1";
                 nb().GotoSite();
             }},
            {"Refresh Notebook", [&] { nb().refreshNotebook(); }},
            {"See TOC 9", [&] { nb().ShowTocSpread(5); }},
        };
        nb().SelectTab(1);
        button("BtnFL(2)")->click();
        QCOMPARE(field(E::Name)->text(), QString("Papoose"));
        type(E::Name, "X");
        const View before = view();
        QVERIFY(before.pending);
        prompt->clear();
        prompt->answers << Answer(answer);

        go.at(way)();
        QCOMPARE(prompt->shown.value(0).title, QString("Save Record?"));
        QCOMPARE(prompt->shown.value(0).text, QString("Save changes before closing?"));
        QCOMPARE(stored("SELECT Name FROM Records WHERE ID = 18").toString(),
                 answer == int(Answer::Yes) ? QString("PapooseX") : QString("Papoose"));
        if (answer == int(Answer::Cancel)) {
            QVERIFY(view() == before);
            QCOMPARE(prompt->shown.size(), 1);
        } else {
            QVERIFY(!window->editor()->pending());
            const View after = view();
            QVERIFY2(after.onSitePage != before.onSitePage || after.site != before.site ||
                         after.shownTab != before.shownTab,
                     "the command did not go on after the answer");
        }
    }

    // A new site typed after Add and another Region tab clicked: with eight
    // Regions the click on the sixth tab would scroll the strip.
    void newSiteOnAnotherTab_data()
    {
        QTest::addColumn<int>("answer");
        QTest::newRow("Yes saves it") << int(Answer::Yes);
        QTest::newRow("No discards it") << int(Answer::No);
        QTest::newRow("Cancel keeps it and the strip") << int(Answer::Cancel);
    }
    void newSiteOnAnotherTab()
    {
        QFETCH(int, answer);
        openNotebook(3);
        nb().SelectTab(1);
        QCOMPARE(nb().selectedTabCaption(), QString("Carolinas"));
        button("btnAdd(0)")->click();
        type(E::Name, "Wreck X");
        type(E::LAT, "3400.5");
        type(E::LON, "07600.5");
        const View before = view();
        const QString clicked = nb().tabStrip().captions()[5];
        prompt->answers << Answer(answer);

        nb().SelectTab(5);
        QVERIFY(prompt->sawTitle("Save Record?"));
        QCOMPARE(stored("SELECT count(*) FROM Records WHERE Name = 'Wreck X' AND Area = 'Carolinas' "
                        "AND LAT = '3400.5' AND LON = '07600.5'")
                     .toInt(),
                 answer == int(Answer::Yes) ? 1 : 0);
        if (answer == int(Answer::Cancel)) {
            QVERIFY(view() == before);
            QVERIFY(window->context().addMode);
            QCOMPARE(nb().mainCaption(), QString("Loran and GPS Kelpo  5 of  5"));
        } else {
            QVERIFY(!window->context().addMode);
            QCOMPARE(nb().selectedTabCaption(), clicked);
        }
    }

    // A tab without sites opens a blank new site; leaving it untouched asks
    // nothing and stores nothing.
    void untouchedNewSiteLeavesQuietly()
    {
        openNotebook();
        fx->book().execute("INSERT INTO Area (Area) VALUES ('Bahamas')");
        nb().refreshNotebook();
        nb().SelectTab(1);
        QCOMPARE(nb().selectedTabCaption(), QString("Bahamas"));
        const int sites = stored("SELECT count(*) FROM Records").toInt();
        nb().SelectTab(2);
        QVERIFY(!prompt->sawTitle("Save Record?"));
        QCOMPARE(nb().selectedTabCaption(), QString("Carolinas"));
        QCOMPARE(stored("SELECT count(*) FROM Records").toInt(), sites);
    }
};

QTEST_MAIN(TestPendingEdits)
#include "tst_pending_edits.moc"

// The Books' one rule for user text: which texts are the same and in which
// order they come, checked through every path that applies it (the program's
// own comparison, the KelpoText collation, the Like and the indexed key).
#include "platform/database.h"
#include "platform/like.h"
#include "platform/text_order.h"

#include <QTemporaryDir>
#include <QtTest>

#include <sqlite3.h>

#include <algorithm>
#include <random>

using namespace kelpo;

namespace {

int sign(int v) { return (v > 0) - (v < 0); }

QString u(const char *utf8) { return QString::fromUtf8(utf8); }

// One character as a text (QString::fromUcs4 would drop U+FEFF).
QString character(char32_t c)
{
    if (!QChar::requiresSurrogates(c))
        return QString(QChar(char16_t(c)));
    const QChar pair[2] = {QChar(QChar::highSurrogate(c)), QChar(QChar::lowSurrogate(c))};
    return QString(pair, 2);
}

} // namespace

class TestTextOrder : public QObject {
    Q_OBJECT
    QTemporaryDir dir;
    std::unique_ptr<Database> db;

    QStringList column(const QString &sql)
    {
        QStringList out;
        Statement st = db->prepare(sql);
        while (st.step())
            out << st.value(0).toString();
        return out;
    }

  private slots:
    void init()
    {
        QFile::remove(dir.filePath("text.db"));
        db = Database::create(dir.filePath("text.db"));
        db->execScript(QStringLiteral("CREATE TABLE T (t TEXT); CREATE INDEX TKey ON T (%1 COLLATE NOCASE);")
                           .arg(TextKeySql(QStringLiteral("t"))));
    }
    void cleanup() { db.reset(); }

    void sameness_data()
    {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<bool>("same");
        QTest::newRow("case") << "North"
                              << "north" << true;
        QTest::newRow("Kelvin sign is K") << u("\u212Aelp Bed") << "KELP BED" << true;
        QTest::newRow("Kelvin sign, other text") << u("\u212Aelp") << "Help" << false;
        QTest::newRow("accented capital") << u("CAFÉ") << u("café") << true;
        QTest::newRow("accent typed as a combining mark") << u("Caf\u00e9") << u("Cafe\u0301") << true;
        QTest::newRow("accent distinguishes") << u("Café") << "Cafe" << false;
        QTest::newRow("capital sharp s") << u("STRA\u1E9EE") << u("straße") << true;
        QTest::newRow("sharp s is not ss") << u("Straße") << "Strasse" << false;
        QTest::newRow("long s") << u("Mi\u017Fs Ledge") << "MISS LEDGE" << true;
        QTest::newRow("typed apostrophe") << u("Bob\u2018s Reef") << "Bob's Reef" << true;
        QTest::newRow("closing quote") << u("BOB\u2019S REEF") << u("bob\u2018s reef") << true;
        QTest::newRow("grave accent is not an apostrophe") << "Bob`s"
                                                           << "Bob's" << false;
        QTest::newRow("Greek question mark") << u("Reef\u037E North") << "reef; north" << true;
        QTest::newRow("brackets stand for themselves") << "Reef [A]"
                                                       << "Reef A" << false;
        QTest::newRow("trailing blank counts") << "Gulf "
                                               << "Gulf" << false;
    }
    void sameness()
    {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(bool, same);
        QCOMPARE(SameText(a, b), same);
        QCOMPARE(SameText(b, a), same);
        QCOMPARE(FoldText(a) == FoldText(b), same);
        QCOMPARE(db->scalar("SELECT ? = ? COLLATE KelpoText", {a, b}).toInt() == 1, same);
        QCOMPARE(Like(a.toStdString(), LikeLiteral(b.toStdString())), same);
        QCOMPARE(db->scalar("SELECT ? LIKE ?", {b, QString::fromStdString(LikeLiteral(a.toStdString()))}).toInt() == 1,
                 same);
        db->execute("INSERT INTO T VALUES (?), (?)", {a, b});
        QCOMPARE(db->scalar("SELECT count(DISTINCT t COLLATE KelpoText) FROM T").toInt(), same ? 1 : 2);
        // The condition the lists and tabs use, through the key index where the text allows it.
        for (const QString &text : {a, b}) {
            QVariantList params;
            const QString where = SameTextCondition(QStringLiteral("t"), text, params);
            QCOMPARE(db->scalar("SELECT count(*) FROM T WHERE " + where, params).toInt(), same ? 2 : 1);
        }
    }

    void order_data()
    {
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<QStringList>("sorted");
        QTest::newRow("case does not split the alphabet")
            << QStringList{"banana", "Cherry", "Apple"} << QStringList{"Apple", "banana", "Cherry"};
        QTest::newRow("Regions") << QStringList{"charlie", "Bravo", "alpha"}
                                 << QStringList{"alpha", "Bravo", "charlie"};
        QTest::newRow("accented letters file under their letter")
            << QStringList{"Zulu", u("Élan"), "Echo", "ebb"} << QStringList{"ebb", "Echo", u("Élan"), "Zulu"};
        QTest::newRow("accents after the letters")
            << QStringList{u("Cafés"), u("Café"), "cafe"} << QStringList{"cafe", u("Café"), u("Cafés")};
        QTest::newRow("sharp s as ss") << QStringList{"Strasze", u("Straße"), "Strase", "Strasse"}
                                       << QStringList{"Strase", "Strasse", u("Straße"), "Strasze"};
        QTest::newRow("Kelvin sign as K")
            << QStringList{"Lobster", u("\u212Aelp"), "Jetty"} << QStringList{"Jetty", u("\u212Aelp"), "Lobster"};
        QTest::newRow("apostrophes alike")
            << QStringList{"Bobs", "Bob's Reef", u("Bob\u2018s")} << QStringList{u("Bob\u2018s"), "Bob's Reef", "Bobs"};
        QTest::newRow("blanks and signs as NOCASE") << QStringList{"reefs", "Reef_2", "Reef2", "Reef-2", "Reef 2"}
                                                    << QStringList{"Reef 2", "Reef-2", "Reef2", "Reef_2", "reefs"};
        QTest::newRow("other alphabets after Latin") << QStringList{u("ель"), u("Ωmega"), u("ёлка"), "Zed"}
                                                     << QStringList{"Zed", u("Ωmega"), u("ёлка"), u("ель")};
    }
    void order()
    {
        QFETCH(QStringList, texts);
        QFETCH(QStringList, sorted);
        for (const QString &t : texts)
            db->execute("INSERT INTO T VALUES (?)", {t});
        QCOMPARE(column("SELECT t FROM T ORDER BY t COLLATE KelpoText"), sorted);
        QStringList own = texts;
        std::sort(own.begin(), own.end(), [](const QString &a, const QString &b) { return CompareText(a, b) < 0; });
        QCOMPARE(own, sorted);
    }

    // Plain ASCII text is ordered and matched exactly as SQLite's NOCASE does,
    // which is what lets NOCASE indexes answer ASCII-only lists.
    void asciiOrderIsNocase()
    {
        std::mt19937 rng(11);
        const std::string alphabet = "aAbBzZ09 _-'[~";
        auto text = [&] {
            std::string s(rng() % 6, ' ');
            for (char &c : s)
                c = alphabet[rng() % alphabet.size()];
            return QString::fromStdString(s);
        };
        for (int i = 0; i < 3000; ++i) {
            const QString a = text(), b = text();
            const int nocase = db->scalar("SELECT (?1 > ?2 COLLATE NOCASE) - (?1 < ?2 COLLATE NOCASE)", {a, b}).toInt();
            QVERIFY2(sign(CompareText(a, b)) == nocase, qPrintable(a + " | " + b));
        }
    }

    // Whatever mix of characters: the order is a total order whose ties are
    // exactly the texts that are the same, and the collation sorts as the program does.
    void orderIsTotalAndTiesAreSameText()
    {
        const QStringList pieces{"a",         "A",    "e",  u("é"), u("É"), u("e\u0301"), "k", u("\u212A"), "'",
                                 u("\u2018"), u("ß"), "ss", " ",    "z",    u("ø"),       "-", "1"};
        std::mt19937 rng(5);
        QStringList texts;
        for (int i = 0; i < 120; ++i) {
            QString t;
            for (int n = int(rng() % 5); n > 0; --n)
                t += pieces[int(rng() % pieces.size())];
            texts << t;
        }
        std::vector<std::u32string> folded;
        for (const QString &t : texts)
            folded.push_back(FoldText(t));
        for (int i = 0; i < texts.size(); ++i)
            for (int j = 0; j < texts.size(); ++j) {
                const int ab = sign(CompareText(texts[i], texts[j]));
                QCOMPARE(ab, -sign(CompareText(texts[j], texts[i])));
                QCOMPARE(ab == 0, folded[size_t(i)] == folded[size_t(j)]);
            }
        std::sort(texts.begin(), texts.end(), [](const QString &a, const QString &b) { return CompareText(a, b) < 0; });
        for (int i = 0; i < texts.size(); ++i)
            for (int j = i + 1; j < texts.size(); ++j)
                QVERIFY2(CompareText(texts[i], texts[j]) <= 0, qPrintable(texts[i] + " | " + texts[j]));

        for (const QString &t : texts)
            db->execute("INSERT INTO T VALUES (?)", {t});
        const QStringList bySql = column("SELECT t FROM T ORDER BY t COLLATE KelpoText");
        QCOMPARE(bySql.size(), texts.size());
        for (int i = 0; i < texts.size(); ++i)
            QVERIFY2(SameText(bySql[i], texts[i]), qPrintable(bySql[i] + " | " + texts[i]));
    }

    // The stored key turns into ASCII exactly the characters whose folded form
    // is ASCII, so an indexed NOCASE comparison of keys misses no text that is the same.
    void textKeyCoversEveryCharacterFoldingToAscii()
    {
        // A leading U+FEFF is a character of the text like any other.
        const QString bom = character(0xFEFF);
        QCOMPARE(FoldText(bom + u("Cafe\u0301")), FoldText(bom + u("caf\u00e9")));
        QCOMPARE(FoldText(bom + u("Cafe\u0301")).size(), size_t(5));
        QString all;
        std::vector<char32_t> points;
        // Planes 0 to 3 and 14; the others hold no characters or private ones only.
        for (char32_t c = 0x80; c <= 0xE0FFF; ++c) {
            if ((c >= 0xD800 && c <= 0xDFFF) || (c >= 0x40000 && c < 0xE0000))
                continue;
            points.push_back(c);
            all += character(c);
        }
        const QList<uint> keyed = db->scalar("SELECT " + TextKeySql("?"), {all}).toString().toUcs4();
        QCOMPARE(keyed.size(), qsizetype(points.size()));
        int folding = 0;
        std::u32string folded;
        for (size_t i = 0; i < points.size(); ++i) {
            const QByteArray utf8 = character(points[i]).toUtf8();
            FoldText(std::string_view(utf8.constData(), size_t(utf8.size())), folded);
            const bool toAscii = std::all_of(folded.begin(), folded.end(), [](char32_t c) { return c < 0x80; });
            folding += toAscii;
            if (toAscii)
                QCOMPARE(char32_t(QChar::toLower(keyed[qsizetype(i)])), folded[0]);
            else
                QCOMPARE(char32_t(keyed[qsizetype(i)]), points[i]);
        }
        QVERIFY(folding > 0);
    }

    // Without val(), the Like or the collation every statement would answer
    // wrongly (SQLite's own LIKE): a refused registration fails instead.
    void refusedRegistrationIsAnError()
    {
        Statement running = db->prepare("SELECT 1 UNION ALL SELECT 2");
        QVERIFY(running.step());
        try {
            RegisterBookFunctions(db->handle());
            QFAIL("a refused registration must not pass unnoticed");
        } catch (const Error &e) {
            QVERIFY2(e.text().contains("could not be set up"), qPrintable(e.text()));
        }
    }
};

QTEST_GUILESS_MAIN(TestTextOrder)
#include "tst_text_order.moc"

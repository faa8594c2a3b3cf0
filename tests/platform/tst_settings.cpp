#include "platform/folders.h"
#include "platform/ini_file.h"
#include "platform/settings.h"
#include "support/scripted_prompt.h"
#include "support/temp_book.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <optional>
#include <sys/resource.h>

using kelpo::FlipSpeed;
using kelpo::Prompt;
using kelpo::Settings;
using kelpo::SettingsResult;
using kelpo::test::ScriptedPrompt;
using kelpo::test::TempProgramFolder;

Q_DECLARE_METATYPE(kelpo::FlipSpeed)
Q_DECLARE_METATYPE(kelpo::Prompt::Answer)
Q_DECLARE_METATYPE(kelpo::SettingsResult)

namespace {

QString key(const QString &section, const QString &name)
{
    return kelpo::IniFile(kelpo::settingsFilePath()).read(section, name, QStringLiteral("FAILED"));
}

} // namespace

class TestSettings : public QObject {
    Q_OBJECT

  private slots:
    void init()
    {
        xdg_.emplace();
        qputenv("XDG_DATA_HOME", xdg_->path().toUtf8());
        program_.emplace();
        prompt_.emplace();
        settings_ = Settings{};
        // Something other than the defaults, so that a read that keeps stale values shows.
        settings_.fontName = QStringLiteral("stale");
        settings_.flipSpeed = FlipSpeed::Slow;
        settings_.tutorialDontAsk = true;
    }
    void cleanup()
    {
        prompt_.reset();
        program_.reset();
        xdg_.reset();
    }

    void missingFileGivesEveryDefault()
    {
        QCOMPARE(kelpo::ReadSettings(settings_, *prompt_), SettingsResult::Ok);
        const Settings &s = settings_;
        QCOMPARE(s.fontName, QStringLiteral("MS Sans Serif"));
        QCOMPARE(s.fontSize, 10);
        QCOMPARE(s.fontBold, true);
        QCOMPARE(s.fontItalic, false);
        QCOMPARE(s.tutorialDontAsk, false);
        QCOMPARE(s.lastDB, QString());
        QCOMPARE(s.tooltips, false);
        QCOMPARE(s.allowDups, false);
        QCOMPARE(s.flipSpeed, FlipSpeed::Medium);
        QVERIFY(prompt_->shown.isEmpty());
        QCOMPARE(kelpo::dataFolder(), program_->path());
        QCOMPARE(kelpo::test::ReadFile(program_->file("KELPO.INI")),
                 QByteArray("[Options]\nSystemDB=" + program_->file("SYSTEM.MDA").toUtf8() + "\n"));
    }

    // One key in the file, checked against the one setting it drives.
    void readsValues_data()
    {
        QTest::addColumn<QByteArray>("ini");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QVariant>("expected");

        const QString longPath =
            QStringLiteral("/home/me/") + QString(200, QLatin1Char('b')) + QStringLiteral("/R.MDB");
        QTest::newRow("FlipSpeed 10") << QByteArray("[DEFAULTS]\nFlipSpeed=10") << "flip"
                                      << QVariant::fromValue(FlipSpeed::Medium);
        QTest::newRow("FlipSpeed 7") << QByteArray("[DEFAULTS]\nFlipSpeed=7") << "flip"
                                     << QVariant::fromValue(FlipSpeed::Medium);
        QTest::newRow("FlipSpeed 3") << QByteArray("[DEFAULTS]\nFlipSpeed=3") << "flip"
                                     << QVariant::fromValue(FlipSpeed::Fast);
        QTest::newRow("FlipSpeed 20") << QByteArray("[DEFAULTS]\nFlipSpeed=20") << "flip"
                                      << QVariant::fromValue(FlipSpeed::Slow);
        QTest::newRow("TutorialDontAsk true")
            << QByteArray("[DEFAULTS]\nTutorialDontAsk=true") << "tutorial" << QVariant(false);
        QTest::newRow("TutorialDontAsk True")
            << QByteArray("[DEFAULTS]\nTutorialDontAsk= True ") << "tutorial" << QVariant(true);
        QTest::newRow("Tooltips True") << QByteArray("[DEFAULTS]\nTooltips=True") << "tooltips" << QVariant(true);
        QTest::newRow("Tooltips true") << QByteArray("[DEFAULTS]\nTooltips=true") << "tooltips" << QVariant(true);
        QTest::newRow("Tooltips -1") << QByteArray("[DEFAULTS]\nTooltips=-1") << "tooltips" << QVariant(true);
        QTest::newRow("Tooltips 0") << QByteArray("[DEFAULTS]\nTooltips=0") << "tooltips" << QVariant(false);
        QTest::newRow("section case") << QByteArray("[defaults]\nallowdups=True") << "dups" << QVariant(true);
        QTest::newRow("AllowDups False") << QByteArray("[DEFAULTS]\nAllowDups=False") << "dups" << QVariant(false);
        QTest::newRow("size leading number") << QByteArray("[ENVIRONS]\nIScreenFSize=14pt") << "size" << QVariant(14);
        QTest::newRow("size half to even") << QByteArray("[ENVIRONS]\nIScreenFSize=12.5") << "size" << QVariant(12);
        QTest::newRow("size no number") << QByteArray("[ENVIRONS]\nIScreenFSize=big") << "size" << QVariant(0);
        QTest::newRow("bold 0") << QByteArray("[ENVIRONS]\nIScreenFBold=0") << "bold" << QVariant(false);
        QTest::newRow("bold True is no number")
            << QByteArray("[ENVIRONS]\nIScreenFBold=True") << "bold" << QVariant(false);
        QTest::newRow("italic -1") << QByteArray("[ENVIRONS]\nIScreenFItalic=-1") << "italic" << QVariant(true);
        QTest::newRow("font name trimmed")
            << QByteArray("[ENVIRONS]\nIScreenFName=  Arial  ") << "font" << QVariant(QStringLiteral("Arial"));
        QTest::newRow("long LastDB") << QByteArray("[DEFAULTS]\nLastDB=" + longPath.toUtf8()) << "last"
                                     << QVariant(longPath);
        QTest::newRow("LastDB FAILED is absent")
            << QByteArray("[DEFAULTS]\nLastDB=FAILED.MDB") << "last" << QVariant(QString());
    }
    void readsValues()
    {
        QFETCH(QByteArray, ini);
        QFETCH(QString, field);
        QFETCH(QVariant, expected);
        kelpo::test::WriteFile(program_->file("KELPO.INI"), ini);
        QCOMPARE(kelpo::ReadSettings(settings_, *prompt_), SettingsResult::Ok);
        const Settings &s = settings_;
        const QHash<QString, QVariant> got{
            {"flip", QVariant::fromValue(s.flipSpeed)},
            {"tutorial", s.tutorialDontAsk},
            {"tooltips", s.tooltips},
            {"dups", s.allowDups},
            {"size", s.fontSize},
            {"bold", s.fontBold},
            {"italic", s.fontItalic},
            {"font", s.fontName},
            {"last", s.lastDB},
        };
        QVERIFY(got.contains(field));
        QCOMPARE(got.value(field), expected);
        QVERIFY(prompt_->shown.isEmpty());
    }

    void badValueEndsProgram_data()
    {
        QTest::addColumn<QByteArray>("ini");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("title");
        QTest::newRow("boolean not convertible")
            << QByteArray("[DEFAULTS]\nTooltips=yes") << "Error reading INI file.Type mismatch"
            << "INI Error Code: 13";
        QTest::newRow("empty boolean") << QByteArray("[DEFAULTS]\nAllowDups=") << "Error reading INI file.Type mismatch"
                                       << "INI Error Code: 13";
        QTest::newRow("size overflow") << QByteArray("[ENVIRONS]\nIScreenFSize=40000")
                                       << "Error reading INI file.Overflow"
                                       << "INI Error Code: 6";
        QTest::newRow("unreadable file") << QByteArray() << "Error reading INI file.Path/File access error"
                                         << "INI Error Code: 75";
    }
    void badValueEndsProgram()
    {
        QFETCH(QByteArray, ini);
        QFETCH(QString, message);
        QFETCH(QString, title);
        if (ini.isEmpty())
            QVERIFY(QDir().mkpath(program_->file("KELPO.INI")));
        else
            kelpo::test::WriteFile(program_->file("KELPO.INI"), ini);
        int splashClosed = 0;
        QCOMPARE(kelpo::ReadSettings(settings_, *prompt_, [&] { ++splashClosed; }), SettingsResult::EndProgram);
        QCOMPARE(splashClosed, 1);
        QCOMPARE(prompt_->shown.size(), 1);
        QCOMPARE(prompt_->beeps, 1);
        QCOMPARE(prompt_->last().text, message);
        QCOMPARE(prompt_->last().title, title);
        QCOMPARE(prompt_->last().icon, Prompt::Icon::Critical);
    }

    void systemDbRewrittenUnlessValid_data()
    {
        QTest::addColumn<QString>("name"); // file created in another folder and named by SystemDB
        QTest::addColumn<bool>("kept");
        QTest::newRow("existing SYSTEM.MDA kept") << "SYSTEM.MDA" << true;
        QTest::newRow("other case rewritten") << "system.mda" << false;
        QTest::newRow("missing file rewritten") << "" << false;
    }
    void systemDbRewrittenUnlessValid()
    {
        QFETCH(QString, name);
        QFETCH(bool, kept);
        QTemporaryDir other;
        QString held = other.filePath(name.isEmpty() ? QStringLiteral("SYSTEM.MDA") : name);
        if (!name.isEmpty())
            kelpo::test::WriteFile(held, "x");
        kelpo::test::WriteFile(program_->file("KELPO.INI"), "[Options]\nSystemDB=" + held.toUtf8() + "\n");
        QCOMPARE(kelpo::ReadSettings(settings_, *prompt_), SettingsResult::Ok);
        QCOMPARE(key("Options", "SystemDB"), kept ? held : program_->file("SYSTEM.MDA"));
    }

    void systemDbWriteFailureEndsProgram()
    {
        kelpo::test::WriteFile(program_->file("KELPO.INI"), "[DEFAULTS]\nLastDB=/home/me/R.MDB\n");
        rlimit old{};
        getrlimit(RLIMIT_FSIZE, &old);
        auto previous = std::signal(SIGXFSZ, SIG_IGN);
        rlimit small = old;
        small.rlim_cur = 8; // the folder stays writable, but KELPO.INI cannot be rewritten
        setrlimit(RLIMIT_FSIZE, &small);
        const SettingsResult result = kelpo::ReadSettings(settings_, *prompt_);
        setrlimit(RLIMIT_FSIZE, &old);
        std::signal(SIGXFSZ, previous);

        QCOMPARE(result, SettingsResult::EndProgram);
        QCOMPARE(prompt_->beeps, 1);
        QCOMPARE(prompt_->shown.size(), 1);
        QCOMPARE(prompt_->last().text, kelpo::lines({"An error occured while attempting",
                                                     "to write to the program's 'ini'", "initialization file."}));
        QCOMPARE(kelpo::test::ReadFile(program_->file("KELPO.INI")), QByteArray("[DEFAULTS]\nLastDB=/home/me/R.MDB\n"));
    }

    // The program folder cannot be written: KELPO.INI goes to the per-user folder.
    void fallbackFolderQuestion_data()
    {
        QTest::addColumn<bool>("iniThere");
        QTest::addColumn<Prompt::Answer>("answer");
        QTest::addColumn<bool>("asked");
        QTest::addColumn<SettingsResult>("result");
        QTest::newRow("KELPO.INI already there") << true << Prompt::Answer::No << false << SettingsResult::Ok;
        QTest::newRow("Yes") << false << Prompt::Answer::Yes << true << SettingsResult::Ok;
        QTest::newRow("No ends") << false << Prompt::Answer::No << true << SettingsResult::EndProgram;
    }
    void fallbackFolderQuestion()
    {
        QFETCH(bool, iniThere);
        QFETCH(Prompt::Answer, answer);
        QFETCH(bool, asked);
        QFETCH(SettingsResult, result);

        kelpo::setProgramFolder(program_->file("not/a/folder"));
        const QString fallback = kelpo::fallbackFolder();
        QVERIFY(fallback.startsWith(xdg_->path()));
        if (iniThere) {
            QVERIFY(QDir().mkpath(fallback));
            kelpo::test::WriteFile(fallback + "/KELPO.INI", "[DEFAULTS]\nLastDB=/home/me/R.MDB\n");
        }
        prompt_->answers = {answer};

        QCOMPARE(kelpo::ReadSettings(settings_, *prompt_), result);
        if (asked) {
            QCOMPARE(prompt_->beeps, 1);
            QCOMPARE(prompt_->last().text,
                     kelpo::lines({"This program appears to be running", "from a CD-ROM.  It must write a small",
                                   "initialization file in order to run", "properly.  Should it write the file",
                                   "at " + fallback + "?"}));
            QCOMPARE(prompt_->last().title, QStringLiteral("Write ini File Information"));
            QCOMPARE(prompt_->last().icon, Prompt::Icon::Question);
            QCOMPARE(prompt_->last().buttons, Prompt::Buttons::YesNo);
        } else {
            QVERIFY(prompt_->shown.isEmpty());
        }
        if (result == SettingsResult::EndProgram) {
            QVERIFY(!QFileInfo::exists(fallback));
            return;
        }
        QCOMPARE(kelpo::dataFolder(), fallback);
        QCOMPARE(kelpo::settingsFilePath(), fallback + "/KELPO.INI");
        QCOMPARE(settings_.lastDB, iniThere ? QStringLiteral("/home/me/R.MDB") : QString());
        QCOMPARE(key("Options", "SystemDB"), kelpo::programFolder() + "/SYSTEM.MDA");
    }

    void fallbackCopiesProgramSettings()
    {
        kelpo::test::WriteFile(program_->file("KELPO.INI"), "[DEFAULTS]\nAllowDups=True\n");
        QFile::setPermissions(program_->path(), QFile::ReadOwner | QFile::ExeOwner);
        const bool writable = kelpo::folderIsWritable(program_->path());
        if (writable) {
            QFile::setPermissions(program_->path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
            QSKIP("running with permission to write any folder");
        }
        prompt_->answers = {Prompt::Answer::Yes};
        const SettingsResult result = kelpo::ReadSettings(settings_, *prompt_);
        QFile::setPermissions(program_->path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QCOMPARE(result, SettingsResult::Ok);
        QCOMPARE(kelpo::dataFolder(), kelpo::fallbackFolder());
        QCOMPARE(settings_.allowDups, true);
    }

    void saveOptionsWritesOrderAndForms_data()
    {
        QTest::addColumn<FlipSpeed>("speed");
        QTest::addColumn<QString>("written");
        QTest::newRow("Fast") << FlipSpeed::Fast << "3";
        QTest::newRow("Medium") << FlipSpeed::Medium << "10";
        QTest::newRow("Slow") << FlipSpeed::Slow << "20";
    }
    void saveOptionsWritesOrderAndForms()
    {
        QFETCH(FlipSpeed, speed);
        QFETCH(QString, written);
        Settings &s = settings_;
        s = Settings{};
        s.fontName = QStringLiteral("Arial");
        s.fontSize = 12;
        s.fontBold = true;
        s.fontItalic = false;
        s.allowDups = true;
        s.tooltips = false;
        s.flipSpeed = speed;
        kelpo::SaveOptions(settings_);
        QCOMPARE(QString::fromUtf8(kelpo::test::ReadFile(program_->file("KELPO.INI"))),
                 QStringLiteral("[ENVIRONS]\nIScreenFName=Arial\nIScreenFSize=12\nIScreenFBold=-1\nIScreenFItalic=0\n"
                                "\n[DEFAULTS]\nAllowDups=True\nTooltips=False\nFlipSpeed=") +
                     written + "\n");

        QCOMPARE(kelpo::ReadSettings(settings_, *prompt_), SettingsResult::Ok);
        QCOMPARE(s.fontName, QStringLiteral("Arial"));
        QCOMPARE(s.fontSize, 12);
        QCOMPARE(s.fontBold, true);
        QCOMPARE(s.allowDups, true);
        QCOMPARE(s.flipSpeed, speed);
    }

    void resetOptions()
    {
        kelpo::test::WriteFile(program_->file("KELPO.INI"),
                               "[ENVIRONS]\nIScreenFName=Arial\nIScreenFSize=12\nIScreenFBold=-1\n"
                               "IScreenFItalic=-1\n[DEFAULTS]\nTutorialDontAsk=True\nTooltips=False\n"
                               "AllowDups=False\nFlipSpeed=3\n");
        QCOMPARE(kelpo::ReadSettings(settings_, *prompt_), SettingsResult::Ok);
        kelpo::ResetOptions(settings_);
        const Settings &s = settings_;
        QCOMPARE(s.fontName, QStringLiteral("MS Sans Serif"));
        QCOMPARE(s.fontSize, 8);
        QCOMPARE(s.fontBold, false);
        QCOMPARE(s.fontItalic, false);
        QCOMPARE(s.tooltips, true);
        QCOMPARE(s.allowDups, true);
        QCOMPARE(s.tutorialDontAsk, false);
        QCOMPARE(s.flipSpeed, FlipSpeed::Fast);
        QCOMPARE(key("ENVIRONS", "IScreenFSize"), QStringLiteral("8"));
        QCOMPARE(key("ENVIRONS", "IScreenFBold"), QStringLiteral("0"));
        QCOMPARE(key("DEFAULTS", "Tooltips"), QStringLiteral("True"));
        QCOMPARE(key("DEFAULTS", "FlipSpeed"), QStringLiteral("3"));
    }

    // Closing the Book writes an empty LastDB, so the next start opens none.
    void lastBookRoundTrip()
    {
        const QString longPath =
            QStringLiteral("/srv/") + QString(180, QLatin1Char('k')) + QStringLiteral("/Reefs.MDB");
        kelpo::SaveLastBook(settings_, longPath);
        QCOMPARE(kelpo::ReadSettings(settings_, *prompt_), SettingsResult::Ok);
        QCOMPARE(settings_.lastDB, longPath);

        kelpo::SaveLastBook(settings_, QString());
        QCOMPARE(settings_.lastDB, QString());
        QCOMPARE(kelpo::ReadSettings(settings_, *prompt_), SettingsResult::Ok);
        QCOMPARE(settings_.lastDB, QString());
    }

    // A fresh KELPO.INI names the shipped coastline as ICoast when it is there;
    // a settings file already in use is left as it is.
    void freshSettingsNameTheShippedCoastline()
    {
        kelpo::test::WriteFile(program_->file("SAMPLE.CST"), "coast\r\n0\r\n");
        QCOMPARE(kelpo::ReadSettings(settings_, *prompt_), SettingsResult::Ok);
        QCOMPARE(kelpo::ReadICoast(), program_->file("SAMPLE.CST"));
        kelpo::SaveICoast(QStringLiteral("/home/me/charts/keys.cst"));
        QCOMPARE(kelpo::ReadSettings(settings_, *prompt_), SettingsResult::Ok);
        QCOMPARE(kelpo::ReadICoast(), QStringLiteral("/home/me/charts/keys.cst"));

        QFile::remove(program_->file("KELPO.INI"));
        QFile::remove(program_->file("SAMPLE.CST"));
        QCOMPARE(kelpo::ReadSettings(settings_, *prompt_), SettingsResult::Ok);
        QCOMPARE(kelpo::ReadICoast(), QString());
    }

    void otherKeysRoundTrip()
    {
        QCOMPARE(kelpo::ReadPCX(), QString());
        QCOMPARE(kelpo::ReadICoast(), QString());
        kelpo::SavePCX(QStringLiteral("PCXPCX5 2.09"));
        kelpo::SaveICoast(QStringLiteral("/home/me/charts/keys.cst"));
        settings_.tutorialDontAsk = true;
        kelpo::SaveTutorialDontAsk(settings_);
        QCOMPARE(kelpo::ReadPCX(), QStringLiteral("PCXPCX5 2.09"));
        QCOMPARE(kelpo::ReadICoast(), QStringLiteral("/home/me/charts/keys.cst"));
        QCOMPARE(key("DEFAULTS", "TutorialDontAsk"), QStringLiteral("True"));
        QCOMPARE(kelpo::ReadSettings(settings_, *prompt_), SettingsResult::Ok);
        QCOMPARE(settings_.tutorialDontAsk, true);
    }

  private:
    std::optional<QTemporaryDir> xdg_;
    std::optional<TempProgramFolder> program_;
    std::optional<ScriptedPrompt> prompt_;
    Settings settings_;
};

QTEST_GUILESS_MAIN(TestSettings)
#include "tst_settings.moc"

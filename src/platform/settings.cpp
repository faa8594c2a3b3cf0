#include "platform/settings.h"

#include "platform/error.h"
#include "platform/error_report.h"
#include "platform/folders.h"
#include "platform/ini_file.h"
#include "platform/number_text.h"
#include "platform/prompt.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cmath>

namespace kelpo {
namespace {

const QString kOptions = QStringLiteral("Options");
const QString kEnvirons = QStringLiteral("ENVIRONS");
const QString kDefaults = QStringLiteral("DEFAULTS");
const QString kFailed = QStringLiteral("FAILED");

// An absent key reads as "FAILED"; so does anything the user wrote starting with it.
bool absent(const QString &value) { return value.startsWith(kFailed); }

QString readKey(const QString &section, const QString &key)
{
    return IniFile(settingsFilePath()).read(section, key, QStringLiteral("FAILED "));
}

void writeKey(const QString &section, const QString &key, const QString &value)
{
    IniFile(settingsFilePath()).write(section, key, value);
}

// Numbers are read by their leading number and rounded half to even into the
// 16-bit range the font settings have always had.
int wholeNumber(const QString &value)
{
    const double d = std::nearbyint(NumericValue(value));
    if (!(d >= -32768 && d <= 32767))
        throw Error(err::Overflow, QStringLiteral("Overflow"));
    return static_cast<int>(d);
}

// "True"/"False" in any case, or any number (0 is false).
bool toBoolean(const QString &value)
{
    const QString t = value.trimmed();
    if (t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
        return true;
    if (t.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
        return false;
    bool ok = false;
    const double d = t.toDouble(&ok);
    const bool numeric = ok && std::isfinite(d) && !t.isEmpty() &&
                         (t.front().isDigit() || t.front() == QLatin1Char('-') || t.front() == QLatin1Char('+') ||
                          t.front() == QLatin1Char('.'));
    if (!numeric)
        throw Error(13, QStringLiteral("Type mismatch"));
    return d != 0;
}

QString trueFalse(bool b) { return b ? QStringLiteral("True") : QStringLiteral("False"); }

// Runs one step of the start-up read; path-not-found and device-unavailable
// failures skip the step and leave its setting as it was.
template <typename F> void step(F &&f)
{
    try {
        f();
    } catch (const Error &e) {
        if (e.number() != err::PathNotFound && e.number() != err::DeviceUnavailable)
            throw;
    }
}

void makeOwnerWritable(const QString &file)
{
    QFile::setPermissions(file, QFile::permissions(file) | QFile::WriteOwner);
}

} // namespace

QString settingsFilePath() { return inFolder(dataFolder(), kSettingsFileName); }

bool ChooseSettingsFolder(Prompt &prompt)
{
    const QString program = programFolder();
    if (folderIsWritable(program)) {
        setDataFolder(program);
        return true;
    }

    const QString fallback = fallbackFolder();
    const QString fallbackIni = inFolder(fallback, kSettingsFileName);
    if (QFileInfo::exists(fallbackIni)) {
        makeOwnerWritable(fallbackIni);
        setDataFolder(fallback);
        return true;
    }

    prompt.beep();
    const Prompt::Answer answer =
        prompt.message(lines({QStringLiteral("This program appears to be running"),
                              QStringLiteral("from a CD-ROM.  It must write a small"),
                              QStringLiteral("initialization file in order to run"),
                              QStringLiteral("properly.  Should it write the file"),
                              QStringLiteral("at ") + fallback + QLatin1Char('?')}),
                       QStringLiteral("Write ini File Information"), Prompt::Icon::Question, Prompt::Buttons::YesNo);
    if (answer != Prompt::Answer::Yes)
        return false;

    if (!QDir().mkpath(fallback))
        throw Error(err::PathFileAccess, QStringLiteral("Path/File access error"));
    const QString programIni = inFolder(program, kSettingsFileName);
    if (QFileInfo::exists(programIni)) {
        if (!QFile::copy(programIni, fallbackIni))
            throw Error(err::PathFileAccess, QStringLiteral("Path/File access error"));
        makeOwnerWritable(fallbackIni);
    }
    setDataFolder(fallback);
    return true;
}

SettingsResult ReadSettings(Settings &s, Prompt &prompt, const std::function<void()> &beforeFatalMessage)
{
    BusyPointer busy(prompt);
    s = Settings{};

    try {
        if (!ChooseSettingsFolder(prompt))
            return SettingsResult::EndProgram;
        const bool fresh = !QFileInfo::exists(settingsFilePath());

        // SystemDB names the engine's system database. SQLite has none, but the
        // key is kept, and writing it proves at start-up that KELPO.INI can be written.
        QString systemDb;
        step([&] { systemDb = readKey(kOptions, QStringLiteral("SystemDB")); });
        const QFileInfo systemFile(systemDb);
        if (systemDb.isEmpty() || absent(systemDb) || systemFile.fileName() != QLatin1String("SYSTEM.MDA") ||
            !systemFile.isFile()) {
            try {
                writeKey(kOptions, QStringLiteral("SystemDB"), inFolder(programFolder(), QStringLiteral("SYSTEM.MDA")));
            } catch (const Error &) {
                if (beforeFatalMessage)
                    beforeFatalMessage();
                prompt.beep();
                prompt.message(
                    lines({QStringLiteral("An error occured while attempting"),
                           QStringLiteral("to write to the program's 'ini'"), QStringLiteral("initialization file.")}),
                    QString(), Prompt::Icon::Critical);
                return SettingsResult::EndProgram;
            }
        }

        // A fresh settings file points the plot tool at the coastline shipped
        // beside the sample Book, so that Load Coastline shows a coast at once.
        const QString shippedCoast = inFolder(programFolder(), kShippedCoastlineFileName);
        if (fresh && QFileInfo(shippedCoast).isFile())
            step([&] { SaveICoast(shippedCoast); });

        step([&] {
            const QString v = readKey(kEnvirons, QStringLiteral("IScreenFName"));
            if (!absent(v))
                s.fontName = v.trimmed();
        });
        step([&] {
            const QString v = readKey(kEnvirons, QStringLiteral("IScreenFSize"));
            if (!absent(v))
                s.fontSize = wholeNumber(v);
        });
        step([&] {
            const QString v = readKey(kEnvirons, QStringLiteral("IScreenFBold"));
            if (!absent(v))
                s.fontBold = wholeNumber(v) != 0;
        });
        step([&] {
            const QString v = readKey(kEnvirons, QStringLiteral("IScreenFItalic"));
            if (!absent(v))
                s.fontItalic = wholeNumber(v) != 0;
        });
        step([&] { s.tutorialDontAsk = readKey(kDefaults, QStringLiteral("TutorialDontAsk")).trimmed() == "True"; });
        step([&] {
            const QString v = readKey(kDefaults, QStringLiteral("LastDB"));
            s.lastDBPresent = !absent(v);
            if (s.lastDBPresent)
                s.lastDB = v.trimmed();
        });
        step([&] {
            const QString v = readKey(kDefaults, QStringLiteral("Tooltips"));
            s.tooltips = absent(v) ? false : toBoolean(v);
        });
        step([&] {
            const QString v = readKey(kDefaults, QStringLiteral("AllowDups"));
            s.allowDups = absent(v) ? false : toBoolean(v);
        });
        step([&] {
            const QString v = readKey(kDefaults, QStringLiteral("FlipSpeed"));
            if (absent(v))
                return;
            if (v == QLatin1String("3"))
                s.flipSpeed = FlipSpeed::Fast;
            else if (v == QLatin1String("20"))
                s.flipSpeed = FlipSpeed::Slow;
            else
                s.flipSpeed = FlipSpeed::Medium;
        });
    } catch (const Error &e) {
        if (beforeFatalMessage)
            beforeFatalMessage();
        prompt.beep();
        prompt.message(QStringLiteral("Error reading INI file.") + e.text(),
                       QStringLiteral("INI Error Code:") + SignedNumberText(e.number()), Prompt::Icon::Critical);
        return SettingsResult::EndProgram;
    }
    return SettingsResult::Ok;
}

void SaveOptions(const Settings &s)
{
    writeKey(kEnvirons, QStringLiteral("IScreenFName"), s.fontName);
    writeKey(kEnvirons, QStringLiteral("IScreenFSize"), QString::number(s.fontSize));
    writeKey(kEnvirons, QStringLiteral("IScreenFBold"), s.fontBold ? QStringLiteral("-1") : QStringLiteral("0"));
    writeKey(kEnvirons, QStringLiteral("IScreenFItalic"), s.fontItalic ? QStringLiteral("-1") : QStringLiteral("0"));
    writeKey(kDefaults, QStringLiteral("AllowDups"), trueFalse(s.allowDups));
    writeKey(kDefaults, QStringLiteral("Tooltips"), trueFalse(s.tooltips));
    const char *speed = s.flipSpeed == FlipSpeed::Fast ? "3" : s.flipSpeed == FlipSpeed::Medium ? "10" : "20";
    writeKey(kDefaults, QStringLiteral("FlipSpeed"), QString::fromLatin1(speed));
}

void SaveLastBook(Settings &s, const QString &bookPath)
{
    s.lastDB = bookPath;
    s.lastDBPresent = true;
    writeKey(kDefaults, QStringLiteral("LastDB"), bookPath);
}

void SaveTutorialDontAsk(const Settings &s)
{
    writeKey(kDefaults, QStringLiteral("TutorialDontAsk"), trueFalse(s.tutorialDontAsk));
}

void ResetOptions(Settings &s)
{
    s.fontName = QStringLiteral("MS Sans Serif");
    s.fontSize = 8;
    s.fontBold = false;
    s.fontItalic = false;
    s.tooltips = true;
    s.allowDups = true;
    s.tutorialDontAsk = false;
    SaveOptions(s);
}

QString ReadPCX()
{
    const QString v = readKey(kDefaults, QStringLiteral("PCX"));
    return absent(v) ? QString() : v;
}

void SavePCX(const QString &value) { writeKey(kDefaults, QStringLiteral("PCX"), value); }

QString ReadICoast()
{
    const QString v = readKey(kDefaults, QStringLiteral("ICoast"));
    return absent(v) ? QString() : v;
}

void SaveICoast(const QString &path) { writeKey(kDefaults, QStringLiteral("ICoast"), path); }

} // namespace kelpo

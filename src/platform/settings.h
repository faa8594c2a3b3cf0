#pragma once

#include <QString>

#include <functional>

namespace kelpo {

class Prompt;

// View > Flip Speed: which of "&Fast", "&Medium", "&Slow" is checked.
enum class FlipSpeed { Fast, Medium, Slow };

// The user settings held in memory while the program runs. The initial values
// are the ones used when KELPO.INI lacks a key.
struct Settings {
    QString fontName = QStringLiteral("MS Sans Serif");
    int fontSize = 10;
    bool fontBold = true;
    bool fontItalic = false;
    bool tutorialDontAsk = false;
    QString lastDB;
    // LastDB is in the file, even when empty: a Book was closed, so the next
    // start opens none instead of the sample Book.
    bool lastDBPresent = false;
    bool tooltips = false;  // check mark of "Show &Tooltips" and the tooltips-on flag
    bool allowDups = false; // check mark of "Allow &Duplicates"
    FlipSpeed flipSpeed = FlipSpeed::Medium;
};

inline const QString kSettingsFileName = QStringLiteral("KELPO.INI");
// The coastline of the sample Book's Regions, made at build time from the
// GSHHG shorelines into the program folder; a fresh KELPO.INI names it as ICoast.
inline const QString kShippedCoastlineFileName = QStringLiteral("SAMPLE.CST");

// KELPO.INI in the data folder.
QString settingsFilePath();

// Picks the folder KELPO.INI lives in and makes it the data folder: the program
// folder when it can be written, else the per-user fallback folder (asking the
// user first unless a KELPO.INI is already there). False when the user declines,
// which ends the program. Throws kelpo::Error when the fallback cannot be set up.
bool ChooseSettingsFolder(Prompt &prompt);

enum class SettingsResult { Ok, EndProgram };

// Start-up: chooses the settings folder, checks and writes SystemDB and reads every
// setting into `settings`. On EndProgram the user has been told why (or declined
// the fallback folder) and the caller ends the program. beforeFatalMessage runs
// before a fatal message is shown (start-up closes its splash window there).
SettingsResult ReadSettings(Settings &settings, Prompt &prompt, const std::function<void()> &beforeFatalMessage = {});

// The writers below throw kelpo::Error when KELPO.INI cannot be written; callers
// pass it to the common error report.

// Writes the font, AllowDups, Tooltips and FlipSpeed, in that order.
void SaveOptions(const Settings &settings);
// Writes the path of the open Book (empty when no Book is open) as LastDB and keeps it in the settings.
void SaveLastBook(Settings &settings, const QString &bookPath);
// Writes tutorialDontAsk.
void SaveTutorialDontAsk(const Settings &settings);
// Options > Reset Options: font "MS Sans Serif" 8, not bold, not italic, tooltips
// and duplicates on, tutorial offer back on; then SaveOptions().
void ResetOptions(Settings &settings);

// The PCX5 export's remembered text and the coastline file path; "" when absent.
QString ReadPCX();
void SavePCX(const QString &value);
QString ReadICoast();
void SaveICoast(const QString &path);

} // namespace kelpo

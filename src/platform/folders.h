#pragma once

#include <QString>

namespace kelpo {

// The program folder: the folder of the executable, where the template Book, the
// sample Book, the symbol pictures and log.dat are shipped.
QString programFolder();
// Tests and tools point the program at another folder.
void setProgramFolder(const QString &folder);

// The folder the program writes into: KELPO.INI, the "back" folder and written
// files. It is the program folder unless that cannot be written, in which case
// the settings file's start-up choice sets the per-user fallback folder.
QString dataFolder();
void setDataFolder(const QString &folder);

// The per-user folder used when the program folder cannot be written.
QString fallbackFolder();

// The user's own folder of recovery copies: a site page's pending edit is kept
// there until it is saved or dropped, so that a crash, a kill or a logout does
// not lose it. It is per user even where the program folder is shared.
QString recoveryFolder();
// Tests point it at a folder of their own.
void setRecoveryFolder(const QString &folder);

// True when a file can be created in the folder (tried, not guessed from modes).
bool folderIsWritable(const QString &folder);

// Joins a folder and a file name with one separator.
QString inFolder(const QString &folder, const QString &name);

} // namespace kelpo

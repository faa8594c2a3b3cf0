#pragma once

#include <QString>

#include <functional>

namespace kelpo {

// Operations that replace a Book file go step by step through FileStep, naming
// each step ("sync", "rename", "write", ...). Nothing happens there in the
// program; a test installs a hook that fails a step (throws kelpo::Error) or
// stops the process at it, to prove that no step leaves the user without a
// whole Book.
using FileStepHook = std::function<void(const char *step)>;
void setFileStepHook(FileStepHook hook);
void FileStep(const char *step);

// Writes the file's data to the disk (fsync). Throws kelpo::Error.
void SyncFile(const QString &path);
// Writes a folder's entries (new names, renames, removals) to the disk.
void SyncFolder(const QString &folder);

// Puts `from` in the place of `to` in one rename, the data of `from` and then
// the folder written to the disk, so that `to` holds either its old content or
// the new one whole, also after a crash or a power cut. Both names must be in
// the same folder. Throws kelpo::Error.
void RenameDurably(const QString &from, const QString &to);

// Gives the file a second name (a hard link), or where the file system has no
// links, a whole copy under that name; an existing file of that name is
// replaced in one rename. Throws kelpo::Error.
void KeepUnderName(const QString &path, const QString &other);

} // namespace kelpo

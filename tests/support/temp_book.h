#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

namespace kelpo::test {

// A throw-away program folder for one test: the shipped data files copied in,
// and the program and data folders pointed at it.
class TempProgramFolder {
  public:
    TempProgramFolder();
    ~TempProgramFolder();
    QString path() const { return dir_.path(); }
    QString file(const QString &name) const;
    // Copies a shipped file (TEMP.TDB, the sample Book) from the build's program folder.
    QString copyShipped(const QString &name, const QString &as = {}) const;

  private:
    QTemporaryDir dir_;
};

// Writes the bytes as the whole file (a failed open fails the test).
void WriteFile(const QString &path, const QByteArray &bytes);
// The whole file, or nothing when it cannot be read.
QByteArray ReadFile(const QString &path);

// Runs SQL through a plain SQLite connection that knows nothing of Kelpo's own
// functions, as any other tool writing a Book does (a failure fails the test).
void PlainSql(const QString &path, const QByteArray &sql);

// Names, bytes and modification times of every file in a folder: whatever
// only reads a Book must leave this unchanged, journal and lock files included.
QByteArray FolderFingerprint(const QString &folder);

} // namespace kelpo::test

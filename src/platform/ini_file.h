#pragma once

#include <QString>

namespace kelpo {

// A private-profile settings file: "[Section]" headers followed by "key=value"
// lines, read and written one key at a time.
//
// - Section and key names match without regard to case; the first match wins.
// - Values are trimmed of blanks, and one pair of surrounding quotes (" or ')
//   is dropped, so a value can keep blanks by quoting them.
// - Values are never cut at any length (long paths survive).
// - Writing rewrites the whole file through a temporary file in the same folder
//   that is then renamed over it, so a crash leaves either the old file or the
//   new one. Every other line, comment, blank line and line ending is kept.
//
// Failures are thrown as kelpo::Error with the system's numbers: 70 permission
// denied, 76 path not found, 61 disk full, 75 path/file access error.
class IniFile {
  public:
    explicit IniFile(QString path) : path_(std::move(path)) {}

    const QString &path() const { return path_; }

    // The value of the key, or the default (trimmed of blanks) when the file,
    // the section or the key is absent. Throws when the file exists but cannot
    // be read, so that a caller never mistakes an unreadable file for an empty one.
    QString read(const QString &section, const QString &key, const QString &defaultValue) const;

    // Sets the key, adding the section and the key when they are absent.
    void write(const QString &section, const QString &key, const QString &value) const;

  private:
    QString path_;
};

} // namespace kelpo

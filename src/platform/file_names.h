#pragma once

#include <QByteArray>
#include <QString>

namespace kelpo {

// File names and command-line words as the system hands them over: bytes that
// need not be UTF-8. A byte that is not part of valid UTF-8 travels inside the
// QString as one of U+DC80..U+DCFF (the byte plus 0xDC00), so that a name read
// from the command line reaches the file system unchanged; a leading U+FEFF is
// kept as a character.
QString TextFromNative(const QByteArray &bytes);
QByteArray NativeFromText(const QString &text);

// UTF-8 text as stored, a leading U+FEFF included.
QString TextFromUtf8(const char *data, qsizetype size);

// What stands in the way of opening a file as a Book.
struct PathCheck {
    enum class Problem {
        None,
        Missing,      // no such file
        NoFolder,     // its folder does not exist
        Folder,       // a folder, not a file
        NotRegular,   // a FIFO, device or socket
        NoPermission, // a folder on the way cannot be entered, or the file cannot be read
        LinkLoop,     // symbolic links that lead round in a circle
        TooLong,      // longer than the Book engine takes
        Other
    };
    Problem problem = Problem::None;
    QString text;   // what to tell the user, naming the path; empty for None
    int number = 0; // the system's error number
    bool ok() const { return problem == Problem::None; }
};

// Looks at the path without opening the file (opening a FIFO would wait for a
// writer): refuses anything that is not a regular file the user may read.
PathCheck CheckBookPath(const QString &path);

// Whether this program may change a Book: the file itself and its folder,
// which holds the journal of every change, must both be writable.
enum class WriteAccess { Writable, FileReadOnly, FolderReadOnly };
WriteAccess BookWriteAccess(const QString &path);

// The longest path, in bytes of the resolved absolute name, the Book engine can
// open with its journal beside it.
inline constexpr int kMaxBookPathBytes = 504;

} // namespace kelpo

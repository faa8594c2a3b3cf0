#pragma once

#include <QString>
#include <exception>
#include <string>

namespace kelpo {

// The system's error numbers. Failures of the Book engine and the file system are
// turned into these at the store's edge so that every handler reacts to the
// numbers the error report knows.
namespace err {
inline constexpr int Overflow = 6;
inline constexpr int OutOfMemory = 7;
inline constexpr int DivisionByZero = 11;
inline constexpr int OutOfStringSpace = 14;
inline constexpr int FileNotFound = 53;
inline constexpr int FileAlreadyExists = 58;
inline constexpr int DiskFull = 61;
inline constexpr int DeviceUnavailable = 68;
inline constexpr int PermissionDenied = 70;
inline constexpr int DiskNotReady = 71;
inline constexpr int PathFileAccess = 75;
inline constexpr int PathNotFound = 76;
inline constexpr int ObjectNotSet = 91;
inline constexpr int InvalidPattern = 93;
inline constexpr int InvalidUseOfNull = 94;
inline constexpr int NoCurrentRecord = 3021;
inline constexpr int DuplicateKey = 3022;
inline constexpr int DatabaseNotFound = 3024;
inline constexpr int DiskFullDatabase = 3026;
inline constexpr int ReadOnlyDatabase = 3027;
inline constexpr int ObjectNotFound = 3011;
inline constexpr int DiskOrNetwork = 3043;
inline constexpr int InvalidPath = 3044;
inline constexpr int FileLocked = 3045;
inline constexpr int CorruptDatabase = 3049;
inline constexpr int SyntaxError = 3075;
inline constexpr int TableNotFound = 3078;
inline constexpr int ItemNotFound = 3265;
inline constexpr int RequiredValue = 3314;
inline constexpr int UnrecognizedFormat = 3343;
inline constexpr int ObjectNoLongerSet = 3420;
inline constexpr int TypeMismatch = 3464;
inline constexpr int DialogCancelled = 32755;
} // namespace err

// Why a change could not be written, when it is something the user can act
// on: the Book (or its folder) is read-only, another program holds it, the
// disk is full, the disk reported an error. None for every other failure.
enum class WriteFailure { None, ReadOnly, Locked, DiskFull, DiskError };

constexpr WriteFailure writeFailureOf(int number)
{
    switch (number) {
    case err::ReadOnlyDatabase:
        return WriteFailure::ReadOnly;
    case err::FileLocked:
        return WriteFailure::Locked;
    case err::DiskFull:
    case err::DiskFullDatabase:
        return WriteFailure::DiskFull;
    case err::DiskOrNetwork:
        return WriteFailure::DiskError;
    default:
        return WriteFailure::None;
    }
}

// A failure carrying the system's error number and the text shown to the user.
class Error : public std::exception {
  public:
    Error(int number, QString text) : number_(number), text_(std::move(text)), what_(text_.toStdString()) {}
    int number() const noexcept { return number_; }
    const QString &text() const noexcept { return text_; }
    const char *what() const noexcept override { return what_.c_str(); }

  private:
    int number_;
    QString text_;
    std::string what_;
};

} // namespace kelpo

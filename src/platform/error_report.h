#pragma once

#include "platform/error.h"

#include <QString>

namespace kelpo {

// The answers of the common error report.
namespace action {
inline constexpr int Retry = 10;    // run the failing statement again
inline constexpr int Continue = 20; // go on with the statement after it
inline constexpr int Leave = 30;    // leave the command
inline constexpr int End = 40;      // end the program
inline constexpr int EndQuietly = 50;
} // namespace action

// The common error report: shows the message the error number calls for (some
// numbers show none) and returns the action code the caller must obey:
// 10, 20, 30, 40 or 50. Messages that name the Book quote state().currentBookPath.
int ErrorReport(int number, const QString &text);

// What a handler does after reporting. Action codes other than 10, 20 and 30
// all end the program.
enum class ErrorResponse { Retry, Continue, Leave, End };

ErrorResponse responseFor(int actionCode);

// The handlers' calling protocol: records the error as the last error
// (state().lastErrorNumber and lastErrorText), reports it, and returns what the
// handler has to do next.
ErrorResponse reportError(int number, const QString &text);
inline ErrorResponse reportError(const Error &e) { return reportError(e.number(), e.text()); }

} // namespace kelpo

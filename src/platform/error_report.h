#pragma once

#include "platform/error.h"

#include <QString>

namespace kelpo {

class Prompt;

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
// 10, 20, 30, 40 or 50. Messages that name the Book quote bookPath, the path
// of the open Book.
int ErrorReport(Prompt &prompt, int number, const QString &text, const QString &bookPath = {});

// What a handler does after reporting. Action codes other than 10, 20 and 30
// all end the program.
enum class ErrorResponse { Retry, Continue, Leave, End };

ErrorResponse responseFor(int actionCode);

// The handlers' calling protocol: records the error as the last error,
// reports it, and returns what the handler has to do next.
ErrorResponse reportError(Prompt &prompt, int number, const QString &text, const QString &bookPath = {});
inline ErrorResponse reportError(Prompt &prompt, const Error &e, const QString &bookPath = {})
{
    return reportError(prompt, e.number(), e.text(), bookPath);
}

// The last error a handler reported: the program's one record of it, written
// by every handler wherever it runs (start-up included, before any window or
// Book exists) and read after the fact.
struct LastError {
    int number = 0;
    QString text;
};
const LastError &lastError();
// Records the last error of a handler that words its own message.
void recordLastError(int number, const QString &text);

} // namespace kelpo

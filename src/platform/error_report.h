#pragma once

#include "platform/error.h"

#include <QString>

#include <optional>

namespace kelpo {

class Database;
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

// The plain words for a write that failed for a reason the user can act on
// (writeFailureOf): the file is named by its name ("SAMPLE.MDB cannot be
// written: it is read-only."), and what the user can do follows. A locked
// Book, a full disk, a disk error and a folder turned read-only can be tried
// again (Retry/Cancel); a read-only Book cannot (OK). bookPath names the file
// written, "" for the Book.
struct WriteFailureMessage {
    QString text;
    QString title;
    bool canRetry = false;
};
WriteFailureMessage DescribeWriteFailure(WriteFailure kind, const QString &errorText, const QString &bookPath);

// Why the Book at the path cannot be changed ("SAMPLE.MDB is read-only: Kelpo
// shows it but cannot change it."), for kelpo-cli and the refusals of the
// import; "" when it can be.
QString ReadOnlyBookReason(const QString &bookPath);
// Why the open Book cannot be changed, for the tooltips of the commands a
// read-only Book disables (the reason and where a writable copy comes from);
// "" when it was opened for writing.
QString ReadOnlyTooltip(const Database &book);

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

// Runs one step of a command, and runs it again while the report of its
// failure answers Retry. Nothing when the step finished; else what the report
// answered to the failure that stopped it.
template <class Step> std::optional<ErrorResponse> RunReported(Prompt &prompt, const QString &bookPath, Step &&step)
{
    for (;;) {
        try {
            step();
            return std::nullopt;
        } catch (const Error &e) {
            const ErrorResponse response = reportError(prompt, e, bookPath);
            if (response != ErrorResponse::Retry)
                return response;
        }
    }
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

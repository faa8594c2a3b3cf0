#include "platform/error_report.h"

#include "platform/database.h"
#include "platform/file_names.h"
#include "platform/number_text.h"
#include "platform/prompt.h"

#include <QFileInfo>

namespace kelpo {
namespace {

using Icon = Prompt::Icon;

enum class Says {
    Nothing,
    Fixed,              // the row's text; "%1" stands for the current Book path
    ErrorText,          // the text the runtime or the engine gave with the error
    FixedThenErrorText, // the row's text, then the error text on a line of its own
};

enum class Title {
    Standard,    // error text + " " + signed number
    ErrorText,   // the error text alone
    TextThen,    // error text + " " + the row's title text
    Prefix,      // the row's title text + signed number
    PrefixPlain, // the row's title text + the number without a leading blank
};

struct Row {
    int numbers[5]; // 0 ends a shorter list
    Says says;
    const char16_t *text;
    Title title;
    const char16_t *titleText;
    Icon icon;
    int action;
};

// The known errors, matched in order. Texts with a single "\n" break where the
// message is split by a bare carriage return rather than the line break text.
const Row kRows[] = {
    {{err::Overflow, err::DivisionByZero, 62, err::InvalidUseOfNull, 380},
     Says::Nothing,
     nullptr,
     Title::Standard,
     nullptr,
     Icon::None,
     action::Continue},
    // The engine ran out of memory: the command stops, the program and the Book stay as they were.
    {{err::OutOfMemory},
     Says::Fixed,
     u"There is not enough memory to finish this command.\nClose other programs, then try it again.",
     Title::Standard,
     nullptr,
     Icon::Warning,
     action::Leave},
    {{err::OutOfStringSpace},
     Says::Fixed,
     u"A memo or picture field is too large.",
     Title::Standard,
     nullptr,
     Icon::Warning,
     action::Continue},
    {{err::FileNotFound}, Says::Fixed, u"File %1 not found.", Title::Standard, nullptr, Icon::Critical, action::Leave},
    {{err::FileAlreadyExists}, Says::Nothing, nullptr, Title::Standard, nullptr, Icon::None, action::EndQuietly},
    {{err::PermissionDenied},
     Says::Fixed,
     u"File Open or Locked. Can't write to it now. May require an increase in the SHARE.EXE value or VSHARE.386 "
     u"commnads.",
     Title::Standard,
     nullptr,
     Icon::Warning,
     action::Leave},
    {{err::DiskNotReady}, Says::ErrorText, nullptr, Title::ErrorText, nullptr, Icon::Warning, action::Retry},
    {{err::ObjectNotSet},
     Says::Fixed,
     u" Object Variable Not Set Error",
     Title::Standard,
     nullptr,
     Icon::Warning,
     action::EndQuietly},
    // A typed search pattern the engine cannot use (a "[" without its "]").
    {{err::InvalidPattern},
     Says::Fixed,
     u"The search pattern cannot be used: every [ needs its closing ].\nCorrect the pattern and search again.",
     Title::Standard,
     nullptr,
     Icon::Warning,
     action::Leave},
    {{383},
     Says::Fixed,
     u"Can't update a Read Only field. Note the value \n then call Technical Support to report the event.",
     Title::Standard,
     nullptr,
     Icon::Critical,
     action::Leave},
    {{648},
     Says::Fixed,
     u"Windows System directory is missing important files. \n A DLL or VBX file is missing (probably VBDB300.DLL)."
     u"\nCheck to see that another program did not remove the files.",
     Title::Standard,
     nullptr,
     Icon::Critical,
     action::End},
    {{3000},
     Says::Fixed,
     u"You violated referenial DB rules. You have entered a duplicate key (Site).",
     Title::Standard,
     nullptr,
     Icon::Warning,
     action::Continue},
    {{err::ObjectNotFound},
     Says::Fixed,
     u"%1 may not be a Kelpo Database file or it may be an old version.",
     Title::Standard,
     nullptr,
     Icon::Warning,
     action::EndQuietly},
    {{3018},
     Says::Fixed,
     u"This is probably an old Album. Export the data to a New Album.",
     Title::Standard,
     nullptr,
     Icon::Warning,
     action::Continue},
    {{err::NoCurrentRecord},
     Says::Fixed,
     u"No Matching records found. One or more tables are empty. Try changing your Selection Criteria or adding "
     u"records. You may also be working with an empty Photo Album. This is just a warning.",
     Title::TextThen,
     u"Empty Table Warning",
     Icon::Information,
     action::Continue},
    {{err::DuplicateKey},
     Says::Fixed,
     u"You are trying to save a record.\nwhich already exists.",
     Title::Standard,
     nullptr,
     Icon::Warning,
     action::Continue},
    {{err::DatabaseNotFound},
     Says::Fixed,
     u"The %1 Database was not found.",
     Title::Standard,
     nullptr,
     Icon::Critical,
     action::Leave},
    {{3029},
     Says::Fixed,
     u"Security level or access inappropriate. ",
     Title::PrefixPlain,
     u"Access Denied - ",
     Icon::Critical,
     action::Leave},
    {{err::CorruptDatabase},
     Says::Fixed,
     u"Database Corrupted, Need to run Repair\nfrom Tools Menu Option",
     Title::Prefix,
     u"Site File Error ",
     Icon::Warning,
     action::Leave},
    {{err::SyntaxError}, Says::ErrorText, nullptr, Title::Prefix, u"Site File Error ", Icon::Warning, action::Leave},
    {{3167},
     Says::Fixed,
     u"A deleted record is causing a problem in the Site Book. Close the book and run the 'Repair Book' command from "
     u"the Utilities menu.",
     Title::Standard,
     nullptr,
     Icon::Warning,
     action::Continue},
    {{3196}, Says::ErrorText, nullptr, Title::Prefix, u"Error Code:  ", Icon::Warning, action::Leave},
    {{3200, 3201, 8261},
     Says::ErrorText,
     nullptr,
     Title::Prefix,
     u"Referential Integrity Error ",
     Icon::Warning,
     action::Continue},
    {{3204}, Says::Nothing, nullptr, Title::Standard, nullptr, Icon::None, action::EndQuietly},
    // A value the Book requires was left empty: nothing of the change is stored.
    {{err::RequiredValue},
     Says::FixedThenErrorText,
     u"A required value is missing, so the change was not saved:",
     Title::Standard,
     nullptr,
     Icon::Warning,
     action::Leave},
    {{3315}, Says::ErrorText, nullptr, Title::Prefix, u"Error Code:  ", Icon::Critical, action::Leave},
    {{err::ObjectNoLongerSet, 3426},
     Says::ErrorText,
     nullptr,
     Title::Prefix,
     u"Error Code ",
     Icon::Warning,
     action::Leave},
    {{err::DialogCancelled}, Says::Nothing, nullptr, Title::Standard, nullptr, Icon::None, action::Leave},
};

const Row *findRow(int number)
{
    for (const Row &row : kRows)
        for (int n : row.numbers)
            if (n != 0 && n == number)
                return &row;
    return nullptr;
}

QString titleFor(const Row &row, int number, const QString &text)
{
    const QString fixed = row.titleText ? QString::fromUtf16(row.titleText) : QString();
    switch (row.title) {
    case Title::Standard:
        return text + QLatin1Char(' ') + SignedNumberText(number);
    case Title::ErrorText:
        return text;
    case Title::TextThen:
        return text + QLatin1Char(' ') + fixed;
    case Title::Prefix:
        return fixed + SignedNumberText(number);
    case Title::PrefixPlain:
        return fixed + QString::number(number);
    }
    return text;
}

QString messageFor(const Row &row, const QString &text, const QString &bookPath)
{
    if (row.says == Says::ErrorText)
        return text;
    if (row.says == Says::FixedThenErrorText)
        return QString::fromUtf16(row.text) + kLineBreak + text;
    return QString::fromUtf16(row.text).replace(QStringLiteral("%1"), bookPath);
}

LastError last;

QString fileNameOf(const QString &bookPath)
{
    const QString name = QFileInfo(bookPath).fileName();
    return name.isEmpty() ? QStringLiteral("The Book") : name;
}

// A failed write the user can act on: said in plain words, the program goes on.
int reportWriteFailure(Prompt &prompt, WriteFailure kind, const QString &text, const QString &bookPath)
{
    const WriteFailureMessage m = DescribeWriteFailure(kind, text, bookPath);
    prompt.beep();
    const Prompt::Answer answer =
        prompt.message(m.text, m.title, Icon::Warning, m.canRetry ? Prompt::Buttons::RetryCancel : Prompt::Buttons::Ok);
    return m.canRetry && answer == Prompt::Answer::Retry ? action::Retry : action::Leave;
}

} // namespace

WriteFailureMessage DescribeWriteFailure(WriteFailure kind, const QString &errorText, const QString &bookPath)
{
    const QString name = fileNameOf(bookPath);
    switch (kind) {
    case WriteFailure::ReadOnly:
        // A folder turned read-only while the Book is open can be made writable again: then Retry helps.
        if (!bookPath.isEmpty() && BookWriteAccess(bookPath) == WriteAccess::FolderReadOnly)
            return {lines({name + QStringLiteral(" cannot be written: its folder is read-only."),
                           QStringLiteral("Nothing was changed. Make the folder writable, then choose Retry;"),
                           QStringLiteral("or File > Save As makes a copy you can change.")}),
                    QStringLiteral("Cannot Write"), true};
        return {lines({name + QStringLiteral(" cannot be written: it is read-only."),
                       QStringLiteral("Nothing was changed. File > Save As makes a copy you can change.")}),
                QStringLiteral("Cannot Write"), false};
    case WriteFailure::Locked:
        return {lines({name + QStringLiteral(" is in use by another program; try again when it has finished."),
                       QStringLiteral("Nothing was changed.")}),
                QStringLiteral("Book In Use"), true};
    case WriteFailure::DiskFull:
        return {lines({name + QStringLiteral(" cannot be written: the disk is full."),
                       QStringLiteral("Nothing was changed. Make room on the disk, then choose Retry.")}),
                QStringLiteral("Disk Full"), true};
    case WriteFailure::DiskError:
        return {lines({name + QStringLiteral(" could not be read or written: the disk reported an error (") +
                           errorText + QStringLiteral(")."),
                       QStringLiteral("Nothing was changed. Check the disk or its connection, then choose Retry.")}),
                QStringLiteral("Disk Error"), true};
    case WriteFailure::None:
        break;
    }
    return {errorText, QStringLiteral("Cannot Write"), false};
}

QString ReadOnlyBookReason(const QString &bookPath)
{
    const QString name = fileNameOf(bookPath);
    switch (BookWriteAccess(bookPath)) {
    case WriteAccess::FileReadOnly:
        return name + QStringLiteral(" is read-only: Kelpo shows it but cannot change it.");
    case WriteAccess::FolderReadOnly:
        return name + QStringLiteral(" is in a read-only folder: Kelpo shows it but cannot change it.");
    case WriteAccess::Writable:
        break;
    }
    return {};
}

int ErrorReport(Prompt &prompt, int number, const QString &text, const QString &bookPath)
{
    if (const WriteFailure kind = writeFailureOf(number); kind != WriteFailure::None)
        return reportWriteFailure(prompt, kind, text, bookPath);
    const Row *row = findRow(number);
    if (!row) {
        prompt.beep();
        prompt.message(
            lines({QStringLiteral("An unusual error has occurred."), QStringLiteral("Note this message, the title and"),
                   QStringLiteral("value then call Technical Support."), text}),
            text + SignedNumberText(number), Icon::Critical);
        prompt.programEnds(number, text);
        return action::End;
    }
    if (row->says != Says::Nothing) {
        prompt.beep();
        prompt.message(messageFor(*row, text, bookPath), titleFor(*row, number, text), row->icon);
    }
    if (responseFor(row->action) == ErrorResponse::End)
        prompt.programEnds(number, text);
    return row->action;
}

QString ReadOnlyTooltip(const Database &book)
{
    if (!book.readOnly())
        return {};
    QString reason = ReadOnlyBookReason(book.path());
    if (reason.isEmpty())
        reason = fileNameOf(book.path()) + QStringLiteral(" is open read-only: Kelpo shows it but cannot change it.");
    return lines({reason, QStringLiteral("File > Save As makes a copy you can change.")});
}

ErrorResponse responseFor(int actionCode)
{
    switch (actionCode) {
    case action::Retry:
        return ErrorResponse::Retry;
    case action::Continue:
        return ErrorResponse::Continue;
    case action::Leave:
        return ErrorResponse::Leave;
    default:
        return ErrorResponse::End;
    }
}

ErrorResponse reportError(Prompt &prompt, int number, const QString &text, const QString &bookPath)
{
    recordLastError(number, text);
    return responseFor(ErrorReport(prompt, number, text, bookPath));
}

const LastError &lastError() { return last; }

void recordLastError(int number, const QString &text) { last = {number, text}; }

} // namespace kelpo

#pragma once

#include "platform/database.h"
#include "platform/error_report.h"
#include "platform/prompt.h"
#include "platform/settings.h"
#include "platform/wait.h"

namespace kelpo {

// What the program's flows work with instead of globals: the prompt that every
// message, question, file dialog and busy pointer goes through, the wait
// window with its Cancel, and the settings. The program builds it from its
// windows, kelpo-cli from its quiet prompt and wait, tests from scripted ones.
// It is passed at construction and copied freely: it only refers.
struct Context {
    Prompt &prompt;
    Wait &wait;
    Settings &settings;
};

// A context with the open Book: what the controllers of the notebook receive
// while it shows a Book.
struct BookContext : Context {
    Database &book;
    // AddMode: a new row is pending (a new site, or a site whose groupings are
    // being changed). One flag shared by the windows that edit the open Book.
    bool &addMode;
};

// The common error report for a flow of the open Book: the messages that name
// the Book quote its path.
inline ErrorResponse reportError(const BookContext &c, const Error &e)
{
    return reportError(c.prompt, e, c.book.path());
}

} // namespace kelpo

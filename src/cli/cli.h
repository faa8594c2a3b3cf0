#pragma once

#include <QStringList>
#include <QTextStream>

namespace kelpo::cli {

// The exit status of kelpo-cli.
enum ExitCode {
    kListed = 0,    // done; the sites asked for were listed
    kNoneFound = 1, // the search or tab found no site
    kFailed = 2,    // bad usage, a missing file, a file that is not a Book, a failure
};

// Runs one kelpo-cli command. args are the command-line arguments after the
// program name; results go to out, messages to err. Never throws.
int RunCli(const QStringList &args, QTextStream &out, QTextStream &err);

} // namespace kelpo::cli

#pragma once

#include "cli/cli.h"

#include <QString>
#include <QStringList>
#include <QTextStream>

namespace kelpo::test {

// One kelpo-cli command run in the test's process: its exit code and what it
// wrote to standard output and standard error.
struct CliRun {
    int code = -1;
    QString out;
    QString err;
    QStringList outLines() const { return out.split(QLatin1Char('\n'), Qt::SkipEmptyParts); }
    QStringList errLines() const { return err.split(QLatin1Char('\n'), Qt::SkipEmptyParts); }
};

inline CliRun RunCliCommand(const QStringList &args)
{
    CliRun r;
    QTextStream out(&r.out);
    QTextStream err(&r.err);
    r.code = cli::RunCli(args, out, err);
    out.flush();
    err.flush();
    return r;
}

} // namespace kelpo::test

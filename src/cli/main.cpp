// kelpo-cli: the Book from the command line.
#include "cli/cli.h"

#include <QCoreApplication>
#include <QTextStream>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("kelpo-cli"));
    QTextStream out(stdout);
    QTextStream err(stderr);
    const int code = kelpo::cli::RunCli(QCoreApplication::arguments().mid(1), out, err);
    out.flush();
    err.flush();
    return code;
}

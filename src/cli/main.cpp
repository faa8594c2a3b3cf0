// kelpo-cli: the Book from the command line.
#include "cli/cli.h"
#include "platform/file_names.h"

#include <QCoreApplication>
#include <QTextStream>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("kelpo-cli"));
    QTextStream out(stdout);
    QTextStream err(stderr);
    // The words exactly as given: a file name that is not UTF-8 still names its
    // file, and a leading U+FEFF of a word stays part of it.
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args << kelpo::TextFromNative(QByteArray(argv[i]));
    const int code = kelpo::cli::RunCli(args, out, err);
    out.flush();
    err.flush();
    return code;
}

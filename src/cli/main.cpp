// kelpo-cli: the Book from the command line.
#include "cli/cli.h"
#include "platform/file_names.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QTextStream>

#include <cstdio>
#include <memory>
#include <vector>

int main(int argc, char **argv)
{
    // Reports and the chart measure and draw their text with the system's
    // fonts, which a GUI application on the offscreen platform gives without
    // a display.
    const bool report = argc > 1 && (qstrcmp(argv[1], "report") == 0 || qstrcmp(argv[1], "plot") == 0);
    std::vector<char *> words(argv, argv + argc);
    char platform[] = "-platform";
    char offscreen[] = "offscreen";
    if (report)
        words.insert(words.begin() + 1, {platform, offscreen});
    int count = int(words.size());
    words.push_back(nullptr);
    std::unique_ptr<QCoreApplication> application;
    if (report)
        application = std::make_unique<QGuiApplication>(count, words.data());
    else
        application = std::make_unique<QCoreApplication>(count, words.data());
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

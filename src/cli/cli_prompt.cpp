#include "cli/cli_prompt.h"

namespace kelpo::cli {

Prompt::Answer CliPrompt::message(const QString &text, const QString &, Icon, Buttons buttons)
{
    ++messages_;
    // The text as the box shows it; the title only names the box and stays out
    // of the way of scripts that compare the message.
    QString shown = text;
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    err_ << shown;
    if (!shown.endsWith(QLatin1Char('\n')))
        err_ << '\n';
    err_.flush();
    switch (buttons) {
    case Buttons::Ok:
        return Answer::Ok;
    case Buttons::YesNo:
    case Buttons::YesNoDefaultNo:
        return Answer::No;
    default:
        return Answer::Cancel;
    }
}

} // namespace kelpo::cli

#include "platform/prompt.h"

namespace kelpo {

QString lines(std::initializer_list<QString> parts)
{
    QString out;
    bool first = true;
    for (const QString &p : parts) {
        if (!first)
            out += kLineBreak;
        out += p;
        first = false;
    }
    return out;
}

Prompt::Answer Prompt::escapeAnswer(Buttons buttons)
{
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

QString counted(qint64 count, const QString &one, const QString &many)
{
    return QString::number(count) + QLatin1Char(' ') + (count == 1 ? one : many);
}

QString NotYetAvailableText(const QString &feature)
{
    return feature + QStringLiteral(" is not available in this version of Kelpo yet.");
}

void NotYetAvailable(Prompt &prompt, const QString &feature)
{
    prompt.message(NotYetAvailableText(feature), QStringLiteral("Not Available Yet"), Prompt::Icon::Information);
}

} // namespace kelpo

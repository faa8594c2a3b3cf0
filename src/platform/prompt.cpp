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
        return Answer::No;
    default:
        return Answer::Cancel;
    }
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

#include "platform/prompt.h"

namespace kelpo {
namespace {

// Used until a real prompt is installed: shows nothing and takes the cautious answer.
class SilentPrompt final : public Prompt {
public:
    void beep() override {}
    Answer message(const QString &, const QString &, Icon, Buttons buttons) override
    {
        switch (buttons) {
        case Buttons::Ok: return Answer::Ok;
        case Buttons::YesNo: return Answer::No;
        default: return Answer::Cancel;
        }
    }
    QString input(const QString &, const QString &, const QString &) override { return {}; }
    QString openFile(const QString &, const QString &, const QString &) override { return {}; }
    QString saveFile(const QString &, const QString &, const QString &) override { return {}; }
    void setBusy(bool) override {}
};

SilentPrompt silentPrompt;
Prompt *current = &silentPrompt;

} // namespace

Prompt &prompt() { return *current; }
void setPrompt(Prompt *p) { current = p ? p : &silentPrompt; }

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

QString NotYetAvailableText(const QString &feature)
{
    return feature + QStringLiteral(" is not available in this version of Kelpo yet.");
}

void NotYetAvailable(Prompt &prompt, const QString &feature)
{
    prompt.message(NotYetAvailableText(feature), QStringLiteral("Not Available Yet"), Prompt::Icon::Information);
}

} // namespace kelpo

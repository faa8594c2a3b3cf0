#include "platform/app_state.h"

namespace kelpo {

AppState &state()
{
    static AppState s;
    return s;
}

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

} // namespace kelpo

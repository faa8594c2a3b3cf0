#include "platform/wait.h"

#include "platform/app_state.h"

#include <QCoreApplication>

namespace kelpo {
namespace {

class QuietWait final : public Wait {
public:
    void showText(const QString &) override {}
    void setLine(const QString &) override {}
    void setCancel(bool, const QString &) override {}
    void close() override {}
    TutorialAnswer offerTutorial(const QString &, const QString &) override { return {}; }
};

QuietWait quietWait;
Wait *current = &quietWait;

} // namespace

Wait &wait() { return *current; }
void setWait(Wait *w) { current = w ? w : &quietWait; }

bool cancelRequested() { return state().statusText == QLatin1String("Cancel"); }

namespace {
int pumpInterval = 50;
}

int EventPump::defaultInterval() { return pumpInterval; }
void EventPump::setDefaultInterval(int ms) { pumpInterval = ms; }

EventPump::EventPump(int intervalMs) : interval_(intervalMs) { timer_.start(); }

bool EventPump::step()
{
    if (timer_.elapsed() < interval_)
        return false;
    now();
    return true;
}

void EventPump::now()
{
    if (QCoreApplication::instance())
        QCoreApplication::processEvents();
    timer_.restart();
}

} // namespace kelpo

#include "platform/wait.h"

#include <QCoreApplication>

namespace kelpo {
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

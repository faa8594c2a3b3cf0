#include "app/window_watch.h"

#include <QCoreApplication>

#include <xcb/xcb.h>

namespace kelpo {

WindowWatch::WindowWatch(quintptr windowId, QObject *parent) : QObject(parent), window_(windowId)
{
    QCoreApplication::instance()->installNativeEventFilter(this);
}

WindowWatch::~WindowWatch()
{
    if (QCoreApplication::instance())
        QCoreApplication::instance()->removeNativeEventFilter(this);
}

bool WindowWatch::isDestroyed(const QByteArray &eventType, const void *message, quintptr windowId)
{
    if (eventType != "xcb_generic_event_t" || !message || windowId == 0)
        return false;
    const auto *event = static_cast<const xcb_generic_event_t *>(message);
    if ((event->response_type & ~0x80) != XCB_DESTROY_NOTIFY)
        return false;
    return static_cast<const xcb_destroy_notify_event_t *>(message)->window == windowId;
}

bool WindowWatch::nativeEventFilter(const QByteArray &eventType, void *message, qintptr *)
{
    if (!gone_ && isDestroyed(eventType, message, window_)) {
        gone_ = true;
        // Qt goes on with the event first; the program reacts from its event loop.
        QMetaObject::invokeMethod(this, &WindowWatch::windowDestroyed, Qt::QueuedConnection);
    }
    return false;
}

} // namespace kelpo

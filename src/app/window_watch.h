#pragma once

#include <QAbstractNativeEventFilter>
#include <QByteArray>
#include <QObject>

namespace kelpo {

// Notices when the X window of a top-level window is destroyed from outside
// the program (a tool such as `xdotool windowclose`, a window manager gone
// wrong): Qt itself keeps the window for shown, so without this the program
// would go on running with no window at all. Elsewhere than on X it does nothing.
class WindowWatch final : public QObject, public QAbstractNativeEventFilter {
    Q_OBJECT
  public:
    // Watches the native window `windowId` (QWidget::winId()).
    explicit WindowWatch(quintptr windowId, QObject *parent = nullptr);
    ~WindowWatch() override;

    // True when the X event in `message` (of the native event type
    // `eventType`) says that the window `windowId` was destroyed.
    static bool isDestroyed(const QByteArray &eventType, const void *message, quintptr windowId);

    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *result) override;

  signals:
    // The window is gone; sent once, after the event has been handled.
    void windowDestroyed();

  private:
    quintptr window_;
    bool gone_ = false;
};

} // namespace kelpo

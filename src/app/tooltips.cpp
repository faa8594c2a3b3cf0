#include "app/tooltips.h"

#include "platform/settings.h"

#include <QApplication>
#include <QHelpEvent>
#include <QPointer>
#include <QToolTip>
#include <QWidget>

namespace kelpo {

namespace {

// True when every widget from piece up to (not including) control is an inner part
// of control rather than a control of its own: the viewport of a text box, the
// line edit of a spin box, the tab bar of a tab widget. Qt names such parts "qt_..."
// or links them to their control as focus proxies.
bool isPartOf(const QWidget *piece, const QWidget *control)
{
    for (const QWidget *w = piece; w && w != control; w = w->parentWidget()) {
        if (w->objectName().startsWith(QLatin1String("qt_")))
            continue;
        if (w->focusProxy() == control || control->focusProxy() == w)
            continue;
        return false;
    }
    return true;
}

class TooltipSwitch : public QObject {
  public:
    TooltipSwitch(const Settings &settings, QObject *parent) : QObject(parent), settings_(settings) {}

  protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::ToolTip || !watched->isWidgetType())
            return false;
        if (!settings_.tooltips) {
            QToolTip::hideText();
            return true;
        }
        // Qt hands a tip request that the control under the pointer turned down
        // (it has no tip) on to the widgets it sits on. Those are not the control
        // the user points at: show nothing and drop the tip of the control left.
        auto *receiver = static_cast<QWidget *>(watched);
        const QPoint global = static_cast<QHelpEvent *>(event)->globalPos();
        QWidget *pointed = QApplication::widgetAt(global);
        if (pointed && pointed != receiver && receiver->isAncestorOf(pointed) && !isPartOf(pointed, receiver)) {
            QToolTip::hideText();
            return true;
        }
        return false;
    }

  private:
    const Settings &settings_;
};

QPointer<TooltipSwitch> &installed()
{
    static QPointer<TooltipSwitch> filter;
    return filter;
}

} // namespace

void InstallTooltipSwitch(QApplication &app, const Settings &settings)
{
    QPointer<TooltipSwitch> &filter = installed();
    if (filter)
        return;
    filter = new TooltipSwitch(settings, &app);
    app.installEventFilter(filter);
}

void ApplyTooltips(Settings &settings, bool on)
{
    settings.tooltips = on;
    if (!on)
        QToolTip::hideText();
}

} // namespace kelpo

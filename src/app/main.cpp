// kelpo: the desktop notebook of fishing and diving sites.
#include "app/main_window.h"
#include "platform/qt_prompt.h"
#include "app/single_instance.h"
#include "app/tooltips.h"
#include "app/wait_window.h"
#include "book/book_session.h"
#include "platform/context.h"

#include <QApplication>
#include <QPainter>
#include <QScreen>
#include <QSplashScreen>

#include <optional>

namespace {

QPixmap splashPicture()
{
    QPixmap pm(420, 220);
    pm.fill(QColor(0x12, 0x3a, 0x52));
    QPainter p(&pm);
    p.setPen(QColor(0xfb, 0xf6, 0xe4));
    QFont f = p.font();
    f.setPointSize(28);
    f.setBold(true);
    p.setFont(f);
    p.drawText(QRect(0, 40, 420, 80), Qt::AlignCenter, QStringLiteral("Kelpo"));
    f.setPointSize(11);
    f.setBold(false);
    p.setFont(f);
    p.drawText(QRect(0, 120, 420, 60), Qt::AlignCenter, QStringLiteral("Fishing and diving sites notebook"));
    return pm;
}

} // namespace

int main(int argc, char **argv)
{
    // The program's settings, read at start-up; they outlive every window and the tooltip switch.
    kelpo::Settings settings;
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("kelpo"));
    QApplication::setApplicationVersion(QStringLiteral(KELPO_VERSION));
    kelpo::InstallTooltipSwitch(app, settings);

    kelpo::SingleInstance instance(QStringLiteral("kelpo-") + qEnvironmentVariable("USER", QStringLiteral("user")));
    if (!instance.claim())
        return 0;

    kelpo::QtPrompt qtPrompt;
    // The hourglass from the start until the main window shows.
    std::optional<kelpo::BusyPointer> starting(std::in_place, qtPrompt);

    QSplashScreen splash(splashPicture(), Qt::WindowStaysOnTopHint);
    splash.show();
    QApplication::processEvents();

    if (kelpo::ReadSettings(settings, qtPrompt, [&] { splash.close(); }) == kelpo::SettingsResult::EndProgram)
        return 1;

    // The wait window belongs to the main window, which takes it once it exists.
    auto *waitWindow = new kelpo::WaitWindow;
    const kelpo::Context context{qtPrompt, *waitWindow, settings};
    kelpo::BookSession session(context);
    kelpo::MainWindow window(context, session);
    qtPrompt.setParent(&window);
    waitWindow->setParent(&window, waitWindow->windowFlags());
    QObject::connect(&instance, &kelpo::SingleInstance::activationRequested, &window, &kelpo::MainWindow::bringToFront);

    try {
        session.StartupChooseBook();
    } catch (const kelpo::Error &e) {
        splash.close();
        if (!session.StartupFailed(e.number(), e.text()))
            return 1;
    }

    QApplication::processEvents();
    splash.close();
    waitWindow->close();
    window.showMaximized();
    starting.reset();
    return QApplication::exec();
}

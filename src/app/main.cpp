// kelpo: the desktop notebook of fishing and diving sites.
#include "app/end_signals.h"
#include "app/main_window.h"
#include "app/single_instance.h"
#include "app/tooltips.h"
#include "app/wait_window.h"
#include "app/window_watch.h"
#include "book/book_session.h"
#include "platform/context.h"
#include "platform/qt_prompt.h"

#include <QApplication>
#include <QMessageBox>
#include <QPainter>
#include <QScreen>
#ifndef QT_NO_SESSIONMANAGER
#include <QSessionManager>
#endif
#include <QSplashScreen>

#include <cstdio>

#include <memory>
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
    if (const auto claim = instance.claim(); claim != kelpo::SingleInstance::Claim::First) {
        // Never a silent end: the user learns where the running Kelpo is.
        const QString text = kelpo::SingleInstance::claimMessage(claim, instance.holder());
        std::fprintf(stderr, "%s\n", qPrintable(text));
        const bool fine = claim != kelpo::SingleInstance::Claim::NoAnswer;
        QMessageBox box(fine ? QMessageBox::Information : QMessageBox::Warning, QStringLiteral("Kelpo"), text,
                        QMessageBox::Ok);
        box.exec();
        return fine ? 0 : 1;
    }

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
    instance.setActivate([&window] { return window.bringToFront(); });
    // The program ends when its window is gone: closed, destroyed from
    // outside, or by a request to end; everything is closed by then.
    QObject::connect(
        &window, &kelpo::MainWindow::programEnded, &app, [] { QCoreApplication::exit(0); }, Qt::QueuedConnection);
    // Without its window the questions come in boxes of their own.
    QObject::connect(&window, &kelpo::MainWindow::windowLost, &window, [&qtPrompt] { qtPrompt.setParent(nullptr); });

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

    // SIGTERM, SIGHUP and SIGINT end the program as File > Exit does.
    kelpo::EndSignals endSignals;
    QObject::connect(&endSignals, &kelpo::EndSignals::endRequested, &window, &kelpo::MainWindow::requestEnd);
    // The window destroyed from outside ends the program too.
    std::unique_ptr<kelpo::WindowWatch> watch;
    if (QGuiApplication::platformName() == QLatin1String("xcb")) {
        watch = std::make_unique<kelpo::WindowWatch>(window.winId());
        QObject::connect(watch.get(), &kelpo::WindowWatch::windowDestroyed, &window,
                         &kelpo::MainWindow::windowDestroyed);
    }
#ifndef QT_NO_SESSIONMANAGER
    // The desktop's logout: a changed site page is asked about when the
    // session allows a question (Cancel cancels the logout), else kept as a
    // recovery copy for the next start.
    QObject::connect(
        &app, &QGuiApplication::commitDataRequest, &window,
        [&window](QSessionManager &manager) {
            const bool mayAsk = manager.allowsInteraction();
            const bool stay = !window.commitSession(mayAsk);
            if (mayAsk) {
                if (stay)
                    manager.cancel();
                manager.release();
            }
        },
        Qt::DirectConnection);
#endif
    return QApplication::exec();
}

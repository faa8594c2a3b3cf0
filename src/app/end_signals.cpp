#include "app/end_signals.h"

#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace kelpo {
namespace {

constexpr int kSignals[] = {SIGTERM, SIGHUP, SIGINT};

// The write end of the pipe of the EndSignals that receives; -1 for none.
volatile sig_atomic_t writeEnd = -1;

extern "C" void onEndSignal(int number)
{
    const int saved = errno;
    const int fd = writeEnd;
    if (fd >= 0) {
        const char byte = char(number);
        // A full pipe already holds a request: this one may be dropped.
        [[maybe_unused]] const ssize_t written = ::write(fd, &byte, 1);
    }
    errno = saved;
}

} // namespace

EndSignals::EndSignals(QObject *parent) : QObject(parent)
{
    if (::pipe2(fds_, O_CLOEXEC | O_NONBLOCK) != 0) {
        fds_[0] = fds_[1] = -1;
        return;
    }
    notifier_ = std::make_unique<QSocketNotifier>(fds_[0], QSocketNotifier::Read);
    connect(notifier_.get(), &QSocketNotifier::activated, this, &EndSignals::readPipe);
    writeEnd = fds_[1];
    struct sigaction action = {};
    action.sa_handler = onEndSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int s : kSignals)
        sigaction(s, &action, nullptr);
}

EndSignals::~EndSignals()
{
    if (fds_[1] < 0)
        return;
    struct sigaction action = {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    for (int s : kSignals)
        sigaction(s, &action, nullptr);
    writeEnd = -1;
    notifier_.reset();
    ::close(fds_[0]);
    ::close(fds_[1]);
}

void EndSignals::readPipe()
{
    char bytes[16];
    ssize_t n;
    int last = 0;
    while ((n = ::read(fds_[0], bytes, sizeof bytes)) > 0)
        last = bytes[n - 1];
    // Several signals at once are one request.
    if (last != 0)
        emit endRequested(last);
}

} // namespace kelpo

#pragma once

#include <QObject>

#include <memory>

class QSocketNotifier;

namespace kelpo {

// The signals that ask a process to end (SIGTERM from a shutdown or `kill`,
// SIGHUP when its session goes, SIGINT from a terminal) reach the program as
// a Qt signal on its event loop. The handler itself only writes the signal's
// number to a pipe, which is all a signal handler may safely do; the pipe's
// notifier does the rest. One at a time: the last one made is the one that
// receives, and destroying it gives the signals their default action back.
class EndSignals final : public QObject {
    Q_OBJECT
  public:
    explicit EndSignals(QObject *parent = nullptr);
    ~EndSignals() override;

  signals:
    // A signal asked the program to end.
    void endRequested(int signalNumber);

  private:
    void readPipe();

    int fds_[2] = {-1, -1};
    std::unique_ptr<QSocketNotifier> notifier_;
};

} // namespace kelpo

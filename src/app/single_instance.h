#pragma once

#include <QLocalServer>
#include <QLockFile>
#include <QObject>

#include <functional>
#include <memory>

namespace kelpo {

// One running program per user: the first start holds a lock file and listens
// on a local socket; a later start finds the lock taken, asks the first one to
// come to the front, waits for its answer and says what happened. The lock
// goes with the process, also when it is killed, so the next start is free.
class SingleInstance final : public QObject {
    Q_OBJECT
  public:
    // What a start found.
    enum class Claim {
        First,     // no other program runs: this one holds the lock
        Activated, // the running program brought its window to the front
        Starting,  // the running program is still starting: its window shows soon
        NoAnswer,  // the lock is held but its program does not answer
    };

    explicit SingleInstance(const QString &key, QObject *parent = nullptr);
    Claim claim();
    // The process that holds the lock (after a claim that found one), 0 when unknown.
    qint64 holder() const { return holder_; }
    // What the first program does when a later start asks it to come to the
    // front: true when its window was shown, false while it is starting.
    void setActivate(std::function<bool()> activate) { activate_ = std::move(activate); }

    // The message a later start shows for what it found ("" for First).
    static QString claimMessage(Claim claim, qint64 holder);

  signals:
    // A later start asked for the window (after the activation was done).
    void activationRequested();

  private:
    QString key_;
    std::unique_ptr<QLockFile> lock_;
    QLocalServer server_;
    std::function<bool()> activate_;
    qint64 holder_ = 0;
};

} // namespace kelpo

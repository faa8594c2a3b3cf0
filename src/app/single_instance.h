#pragma once

#include <QLocalServer>
#include <QLockFile>
#include <QObject>

#include <memory>

namespace kelpo {

// One running program per user: the first start holds a lock file and listens
// on a local socket; a later start finds the lock taken, asks the first one to
// come to the front and ends.
class SingleInstance final : public QObject {
    Q_OBJECT
  public:
    explicit SingleInstance(const QString &key, QObject *parent = nullptr);
    // True when this is the only running program; false when another one was
    // asked to come to the front.
    bool claim();

  signals:
    void activationRequested();

  private:
    QString key_;
    std::unique_ptr<QLockFile> lock_;
    QLocalServer server_;
};

} // namespace kelpo

#include "app/single_instance.h"

#include <QDir>
#include <QLocalSocket>
#include <QStandardPaths>

namespace kelpo {

SingleInstance::SingleInstance(const QString &key, QObject *parent) : QObject(parent), key_(key), server_(this) {}

SingleInstance::Claim SingleInstance::claim()
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty())
        folder = QDir::tempPath();
    lock_ = std::make_unique<QLockFile>(folder + QLatin1Char('/') + key_ + QStringLiteral(".lock"));
    // Only a live process holds the lock: the file of a killed one is taken over.
    lock_->setStaleLockTime(0);
    if (!lock_->tryLock(200)) {
        QString hostname, appname;
        lock_->getLockInfo(&holder_, &hostname, &appname);
        QLocalSocket socket;
        socket.connectToServer(key_);
        if (!socket.waitForConnected(2000))
            return Claim::NoAnswer;
        socket.write("activate\n");
        socket.waitForBytesWritten(1000);
        // The running program answers once its window is in front.
        QByteArray answer;
        while (!answer.contains('\n') && socket.waitForReadyRead(3000))
            answer += socket.readAll();
        socket.disconnectFromServer();
        if (answer.startsWith("shown"))
            return Claim::Activated;
        if (answer.startsWith("starting"))
            return Claim::Starting;
        return Claim::NoAnswer;
    }
    QLocalServer::removeServer(key_);
    server_.setSocketOptions(QLocalServer::UserAccessOption);
    server_.listen(key_);
    connect(&server_, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket *s = server_.nextPendingConnection()) {
            connect(s, &QLocalSocket::readyRead, this, [this, s] {
                if (!s->readAll().startsWith("activate"))
                    return;
                const bool shown = activate_ && activate_();
                s->write(shown ? "shown\n" : "starting\n");
                s->flush();
                s->disconnectFromServer();
                emit activationRequested();
            });
            connect(s, &QLocalSocket::disconnected, s, &QObject::deleteLater);
        }
    });
    return Claim::First;
}

QString SingleInstance::claimMessage(Claim claim, qint64 holder)
{
    switch (claim) {
    case Claim::First:
        return {};
    case Claim::Activated:
        return QStringLiteral("Kelpo is already running: its window has been brought to the front.");
    case Claim::Starting:
        return QStringLiteral("Kelpo is already starting: its window will show in a moment.");
    case Claim::NoAnswer:
        break;
    }
    const QString who = holder > 0 ? QStringLiteral("Kelpo is already running (process %1)").arg(holder)
                                   : QStringLiteral("Kelpo is already running");
    return who + QStringLiteral(" but does not answer; it may be busy with a long task.\n"
                                "Try again in a moment, or end that process and start Kelpo again.");
}

} // namespace kelpo

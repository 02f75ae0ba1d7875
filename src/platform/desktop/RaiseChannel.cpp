#include "RaiseChannel.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>

namespace platform {

namespace {
constexpr QByteArrayView Request = "raise\n";
constexpr QByteArrayView Answer = "raised\n";
} // namespace

QString RaiseListener::socketPath(const QString& dataDir) { return QDir(dataDir).filePath(QStringLiteral("oddword.socket")); }

RaiseListener::RaiseListener(const QString& dataDir, std::function<void()> raise, QObject* parent)
    : QObject(parent), server_(new QLocalServer(this)), raise_(std::move(raise))
{
    const QString path = socketPath(dataDir);
    QLocalServer::removeServer(path); // a crashed launch's; the lock says none is running
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server_->listen(path)) return;
    connect(server_, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* socket = server_->nextPendingConnection()) {
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
                // A line at most; anything else is not a launch of this game.
                if (!socket->canReadLine()) {
                    if (socket->bytesAvailable() > 64) socket->abort();
                    return;
                }
                const bool asked = socket->readLine(64) == Request.toByteArray();
                if (asked && raise_) raise_();
                if (asked) socket->write(Answer.data(), Answer.size());
                socket->disconnectFromServer();
            });
        }
    });
}

RaiseListener::~RaiseListener() = default;

bool RaiseListener::isListening() const { return server_->isListening(); }

bool askRunningLaunchToRaise(const QString& dataDir, int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    QLocalSocket socket;
    socket.connectToServer(RaiseListener::socketPath(dataDir));
    if (!socket.waitForConnected(int(deadline.remainingTime()))) return false;
    socket.write(Request.data(), Request.size());
    if (!socket.waitForBytesWritten(int(deadline.remainingTime()))) return false;
    while (!socket.canReadLine()) {
        if (deadline.hasExpired() || !socket.waitForReadyRead(int(deadline.remainingTime()))) return false;
    }
    return socket.readLine(64) == Answer.toByteArray();
}

} // namespace platform

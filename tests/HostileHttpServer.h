#pragma once
// An HTTP server on a free loopback port whose answers misbehave on purpose, so that a client
// can be shown to survive them: a body that never ends, one dripped a byte at a time, an
// answer held back until the test lets it go, a redirect elsewhere. Each request is answered
// by the script of its path (or a 404).
#include <QHash>
#include <QHostAddress>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <functional>
#include <memory>

class HostileHttpServer : public QObject {
public:
    // Answers one request on its socket (the request itself has been read).
    using Script = std::function<void(QTcpSocket*)>;

    HostileHttpServer()
    {
        server_.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&server_, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = server_.nextPendingConnection()) {
                socket->setParent(this);
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { onData(socket); });
                QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
    }

    quint16 port() const { return server_.serverPort(); }
    // The base address under `host` (the server answers to any name of the loopback).
    QString base(const QString& host = QStringLiteral("127.0.0.1")) const { return QStringLiteral("http://%1:%2/").arg(host).arg(port()); }

    // The script for requests whose path (without the query) is `path`.
    void on(const QString& path, Script script) { scripts_.insert(path, std::move(script)); }
    // "Host header + path" of every request, in order.
    const QStringList& requests() const { return requests_; }
    // Body bytes written by the endless and dripping scripts, all requests together.
    qint64 bodyBytesSent() const { return *sent_; }
    // Sends the answers of every held request.
    void release()
    {
        for (auto& send : std::exchange(held_, {})) send();
    }

    // ---- scripts

    static QByteArray head(int status, const QByteArray& contentType, const QByteArray& extra = {})
    {
        return "HTTP/1.1 " + QByteArray::number(status) + " X\r\nContent-Type: " + contentType + "\r\n" + extra + "Connection: close\r\n\r\n";
    }

    static Script answer(int status, QByteArray contentType, QByteArray body)
    {
        return [=](QTcpSocket* socket) {
            socket->write(head(status, contentType, "Content-Length: " + QByteArray::number(body.size()) + "\r\n") + body);
            socket->disconnectFromHost();
        };
    }

    // A redirect to `location`.
    static Script redirect(QByteArray location)
    {
        return [=](QTcpSocket* socket) {
            socket->write(head(302, "text/plain", "Location: " + location + "\r\nContent-Length: 0\r\n"));
            socket->disconnectFromHost();
        };
    }

    // A body that never ends (no length announced), written as fast as the client takes it.
    Script endless(QByteArray contentType)
    {
        return [this, contentType](QTcpSocket* socket) {
            socket->write(head(200, contentType));
            auto more = [socket, sent = sent_] {
                static const QByteArray chunk(64 * 1024, 'x');
                while (socket->state() == QAbstractSocket::ConnectedState && socket->bytesToWrite() < 256 * 1024) {
                    socket->write(chunk);
                    *sent += chunk.size();
                }
            };
            QObject::connect(socket, &QTcpSocket::bytesWritten, socket, more);
            more();
        };
    }

    // A body of `size` bytes announced, then sent one byte each `everyMs`.
    Script drip(QByteArray contentType, int everyMs, qint64 size = 1 << 20)
    {
        return [this, contentType, everyMs, size](QTcpSocket* socket) {
            socket->write(head(200, contentType, "Content-Length: " + QByteArray::number(size) + "\r\n"));
            auto* timer = new QTimer(socket);
            QObject::connect(timer, &QTimer::timeout, socket, [socket, sent = sent_] {
                socket->write("x");
                ++*sent;
            });
            timer->start(everyMs);
        };
    }

    // A status line, then header lines without end: as fast as the client takes them
    // (`everyMs` 0), or one each `everyMs`. Counted as body bytes sent.
    Script endlessHeader(int everyMs = 0)
    {
        return [this, everyMs](QTcpSocket* socket) {
            socket->write("HTTP/1.1 200 OK\r\n");
            auto line = [socket, sent = sent_] {
                static const QByteArray header = "X-More: " + QByteArray(40, 'h') + "\r\n";
                socket->write(header);
                *sent += header.size();
            };
            if (everyMs == 0) {
                auto more = [socket, line] {
                    while (socket->state() == QAbstractSocket::ConnectedState && socket->bytesToWrite() < 256 * 1024) line();
                };
                QObject::connect(socket, &QTcpSocket::bytesWritten, socket, more);
                more();
            } else {
                auto* timer = new QTimer(socket);
                QObject::connect(timer, &QTimer::timeout, socket, line);
                timer->start(everyMs);
            }
        };
    }

    // Connections the client still holds open.
    int openConnections() const
    {
        int n = 0;
        for (const QTcpSocket* socket : findChildren<QTcpSocket*>())
            n += socket->state() == QAbstractSocket::ConnectedState ? 1 : 0;
        return n;
    }

    // `script`, once the test calls release().
    Script heldBack(Script script)
    {
        return [this, script](QTcpSocket* socket) {
            held_.push_back([socket = QPointer<QTcpSocket>(socket), script] {
                if (socket) script(socket);
            });
        };
    }

private:
    void onData(QTcpSocket* socket)
    {
        QByteArray& buffer = buffers_[socket];
        buffer += socket->readAll();
        const qsizetype end = buffer.indexOf("\r\n\r\n");
        if (end < 0) return;
        const QList<QByteArray> lines = buffer.left(end).split('\n');
        buffers_.remove(socket);
        QObject::disconnect(socket, &QTcpSocket::readyRead, socket, nullptr);
        const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
        const QByteArray target = requestLine.value(1);
        QByteArray host;
        for (const QByteArray& line : lines)
            if (line.toLower().startsWith("host:")) host = line.mid(5).trimmed();
        requests_.append(QString::fromLatin1(host + target));
        const QString path = QString::fromLatin1(target.left(target.indexOf('?') < 0 ? target.size() : target.indexOf('?')));
        const auto it = scripts_.constFind(path);
        (it != scripts_.cend() ? *it : answer(404, "text/plain", "not found"))(socket);
    }

    QTcpServer server_;
    QHash<QString, Script> scripts_;
    QHash<QTcpSocket*, QByteArray> buffers_;
    QStringList requests_;
    std::vector<std::function<void()>> held_;
    std::shared_ptr<qint64> sent_ = std::make_shared<qint64>(0);
};

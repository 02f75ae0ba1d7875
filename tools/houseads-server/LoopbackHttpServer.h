#pragma once
// A small HTTP/1.1 server that listens on the loopback address only and answers every
// request through one handler; it logs one line per request.
//
// Anyone on the machine can reach the port, so what a client may cost is bounded: the
// request line and headers, the body (read and dropped: the handler sees none), the time a
// request may take to arrive and a connection may sit idle, the connections open at once
// (at the limit a new one takes the place of the one that has waited longest), and the
// answers waiting to be read. A client that asks for `Connection: close` (or speaks
// HTTP/1.0 without keep-alive) is answered and the connection closed.
#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QString>
#include <QTcpServer>
#include <QUrl>
#include <functional>

class QTcpSocket;

class LoopbackHttpServer : public QObject {
    Q_OBJECT
public:
    struct Reply {
        int status = 200;
        QByteArray contentType = "text/plain; charset=utf-8";
        QByteArray body;
    };
    // `method` is the request's method ("GET", ...); `url` its path and query as sent.
    using Handler = std::function<Reply(const QByteArray& method, const QUrl& url)>;

    struct Limits {
        qsizetype maxHeaderBytes = 8 * 1024; // request line and headers together
        qsizetype maxBodyBytes = 1024;
        int requestTimeoutMs = 10000; // from a connection's start, or its last answer, to a whole request
        int maxConnections = 64;
        qsizetype maxLoggedTargetChars = 160;
    };

    explicit LoopbackHttpServer(Handler handler, QObject* parent = nullptr);
    ~LoopbackHttpServer() override;

    // Listens on 127.0.0.1; port 0 picks a free one. Returns the port, 0 when it cannot.
    quint16 listenOnLoopback(quint16 port = 0);
    quint16 port() const { return port_; }
    // "http://127.0.0.1:<port>/"
    QString baseUrl() const;

    // Receives the log line of each request (none: no logging).
    std::function<void(const QString&)> onLog;
    int requestCount() const { return requests_; }
    int openConnections() const { return int(connections_.size()); }
    // Bytes of answers written and not yet taken by their clients, all connections together.
    qint64 queuedAnswerBytes() const;

    Limits limits;

private:
    struct Connection;
    void onNewConnection();
    // At the connection limit: closes the connection that has waited longest.
    void makeRoom();
    // Answers every whole request received so far, while the client keeps reading answers.
    void serve(QTcpSocket* socket);
    // Sends an answer; `close` ends the connection once it is written.
    void respond(QTcpSocket* socket, const QByteArray& method, const QString& target, const Reply& reply, bool close);
    void log(const QByteArray& method, const QString& target, const Reply& reply);

    Handler handler_;
    QTcpServer server_;
    QHash<QTcpSocket*, Connection*> connections_;
    quint16 port_ = 0;
    int requests_ = 0;
};

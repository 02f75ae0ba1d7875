#pragma once
// A small HTTP server that listens on the loopback address only and answers every request
// through one handler; it logs one line per request.
#include <QAbstractHttpServer>
#include <QByteArray>
#include <QString>
#include <QUrl>
#include <functional>

class LoopbackHttpServer : public QAbstractHttpServer {
    Q_OBJECT
public:
    struct Reply {
        int status = 200;
        QByteArray contentType = "text/plain; charset=utf-8";
        QByteArray body;
    };
    // `method` is the request's method ("GET", ...); `url` its path and query as sent.
    using Handler = std::function<Reply(const QByteArray& method, const QUrl& url)>;

    explicit LoopbackHttpServer(Handler handler, QObject* parent = nullptr);

    // Listens on 127.0.0.1; port 0 picks a free one. Returns the port, 0 when it cannot.
    quint16 listenOnLoopback(quint16 port = 0);
    quint16 port() const { return port_; }
    // "http://127.0.0.1:<port>/"
    QString baseUrl() const;

    // Receives the log line of each request (none: no logging).
    std::function<void(const QString&)> onLog;
    int requestCount() const { return requests_; }

protected:
    bool handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) override;
    void missingHandler(const QHttpServerRequest& request, QTcpSocket* socket) override;

private:
    Handler handler_;
    quint16 port_ = 0;
    int requests_ = 0;
};

#include "LoopbackHttpServer.h"

#include <QDateTime>
#include <QHostAddress>
#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QMetaEnum>

LoopbackHttpServer::LoopbackHttpServer(Handler handler, QObject* parent) : QAbstractHttpServer(parent), handler_(std::move(handler)) {}

quint16 LoopbackHttpServer::listenOnLoopback(quint16 port)
{
    port_ = listen(QHostAddress(QHostAddress::LocalHost), port);
    return port_;
}

QString LoopbackHttpServer::baseUrl() const { return QStringLiteral("http://127.0.0.1:%1/").arg(port_); }

bool LoopbackHttpServer::handleRequest(const QHttpServerRequest& request, QTcpSocket* socket)
{
    ++requests_;
    const QByteArray method = QByteArray(QMetaEnum::fromType<QHttpServerRequest::Method>().valueToKey(int(request.method()))).toUpper();
    Reply reply = handler_ ? handler_(method, request.url()) : Reply{404, "text/plain; charset=utf-8", "not found\n"};
    if (onLog) {
        const QUrl& url = request.url();
        const QString target = url.path(QUrl::FullyEncoded) + (url.hasQuery() ? QLatin1Char('?') + url.query(QUrl::FullyEncoded) : QString());
        // One arg() call: the request target is never scanned for further placeholders.
        onLog(QStringLiteral("%1 %2 %3 -> %4 (%5 bytes)")
                  .arg(QDateTime::currentDateTime().toString(Qt::ISODate), QString::fromLatin1(method), target,
                       QString::number(reply.status), QString::number(reply.body.size())));
    }
    QHttpServerResponder responder = makeResponder(request, socket);
    responder.write(reply.body, reply.contentType, QHttpServerResponder::StatusCode(reply.status));
    return true;
}

void LoopbackHttpServer::missingHandler(const QHttpServerRequest& request, QTcpSocket* socket)
{
    makeResponder(request, socket).write(QHttpServerResponder::StatusCode::NotFound);
}

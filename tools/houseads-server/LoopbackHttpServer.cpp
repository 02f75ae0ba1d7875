#include "LoopbackHttpServer.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QHostAddress>
#include <QRegularExpression>
#include <QTcpSocket>
#include <QTimer>
#include <algorithm>
#include <tuple>

namespace {

// Answers queued for a client that does not read them stop further requests being served:
// a connection holds at most this much and one answer more.
constexpr qint64 kMaxUnreadAnswerBytes = 64 * 1024;

QByteArray reason(int status)
{
    switch (status) {
    case 200: return "OK";
    case 400: return "Bad Request";
    case 404: return "Not Found";
    case 405: return "Method Not Allowed";
    case 408: return "Request Timeout";
    case 411: return "Length Required";
    case 413: return "Content Too Large";
    case 431: return "Request Header Fields Too Large";
    case 500: return "Internal Server Error";
    case 505: return "HTTP Version Not Supported";
    default: return "Status";
    }
}

LoopbackHttpServer::Reply plain(int status, const char* message) { return {status, "text/plain; charset=utf-8", QByteArray(message) + '\n'}; }

// Every LF follows a CR and every CR comes before an LF (or ends what has come so far), and
// there is no NUL.
bool wellFormedLines(QByteArrayView head)
{
    for (qsizetype i = 0; i < head.size(); ++i) {
        const char ch = head[i];
        if (ch == '\0') return false;
        if (ch == '\n' && (i == 0 || head[i - 1] != '\r')) return false;
        if (ch == '\r' && i + 1 < head.size() && head[i + 1] != '\n') return false;
    }
    return true;
}

bool hasToken(const QByteArray& list, const char* token)
{
    for (const QByteArray& item : list.split(','))
        if (item.trimmed().compare(token, Qt::CaseInsensitive) == 0) return true;
    return false;
}

} // namespace

struct LoopbackHttpServer::Connection {
    QByteArray buffer;
    QTimer timer;       // the time left for the next whole request
    QElapsedTimer idle; // since the connection opened or last had an answer
    bool closing = false;

    void await(int timeoutMs)
    {
        timer.start(timeoutMs);
        idle.start();
    }
};

LoopbackHttpServer::LoopbackHttpServer(Handler handler, QObject* parent) : QObject(parent), handler_(std::move(handler))
{
    connect(&server_, &QTcpServer::newConnection, this, &LoopbackHttpServer::onNewConnection);
}

LoopbackHttpServer::~LoopbackHttpServer()
{
    for (auto it = connections_.begin(); it != connections_.end(); ++it) {
        it.key()->disconnect(this);
        delete it.value();
        it.key()->abort();
    }
}

quint16 LoopbackHttpServer::listenOnLoopback(quint16 port)
{
    port_ = server_.listen(QHostAddress(QHostAddress::LocalHost), port) ? server_.serverPort() : 0;
    return port_;
}

qint64 LoopbackHttpServer::queuedAnswerBytes() const
{
    qint64 queued = 0;
    for (auto it = connections_.cbegin(); it != connections_.cend(); ++it) queued += it.key()->bytesToWrite();
    return queued;
}

QString LoopbackHttpServer::baseUrl() const { return QStringLiteral("http://127.0.0.1:%1/").arg(port_); }

void LoopbackHttpServer::onNewConnection()
{
    while (QTcpSocket* socket = server_.nextPendingConnection()) {
        socket->setParent(this);
        if (connections_.size() >= limits.maxConnections) makeRoom();
        auto* connection = new Connection;
        connections_.insert(socket, connection);
        // The socket holds no more than one whole request may take: the rest waits in the
        // network until it is read.
        socket->setReadBufferSize(limits.maxHeaderBytes + limits.maxBodyBytes);
        connection->timer.setSingleShot(true);
        connect(&connection->timer, &QTimer::timeout, socket, [this, socket] {
            // Silence between requests closes the connection; half a request gets its answer.
            const Connection* c = connections_.value(socket);
            if (c && !c->buffer.isEmpty()) respond(socket, {}, {}, plain(408, "the request took too long"), true);
            else socket->abort();
        });
        connection->await(limits.requestTimeoutMs);
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { serve(socket); });
        connect(socket, &QTcpSocket::bytesWritten, this, [this, socket] { serve(socket); });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
            delete connections_.take(socket);
            socket->deleteLater();
        });
    }
}

void LoopbackHttpServer::makeRoom()
{
    // Connections that only wait, for a request that is slow to come or for none at all, must
    // not keep every later client out: the one that has waited longest gives way. One that is
    // closing goes first; one still taking its answer goes last.
    QTcpSocket* victim = nullptr;
    auto rank = [](QTcpSocket* socket, const Connection* c) { return std::make_tuple(!c->closing, socket->bytesToWrite() > 0, -c->idle.elapsed()); };
    for (auto it = connections_.cbegin(); it != connections_.cend(); ++it)
        if (!victim || rank(it.key(), it.value()) < rank(victim, connections_.value(victim))) victim = it.key();
    if (!victim) return;
    victim->disconnect(this);
    delete connections_.take(victim);
    victim->abort();
    victim->deleteLater();
}

void LoopbackHttpServer::serve(QTcpSocket* socket)
{
    Connection* c = connections_.value(socket);
    if (!c) return;
    for (;;) {
        if (socket->bytesToWrite() > kMaxUnreadAnswerBytes) return; // until the client reads
        c->buffer += socket->read(limits.maxHeaderBytes + limits.maxBodyBytes + 1 - c->buffer.size());
        const qsizetype headEnd = c->buffer.indexOf("\r\n\r\n");
        // Lines end in CR LF, and nothing else in the head breaks a line or ends a string: a
        // request that another reader would split differently is refused at once.
        if (!wellFormedLines(QByteArrayView(c->buffer).first(headEnd < 0 ? c->buffer.size() : headEnd + 2))) {
            respond(socket, {}, {}, plain(400, "a line break or NUL out of place"), true);
            return;
        }
        if (headEnd < 0) {
            if (c->buffer.size() > limits.maxHeaderBytes) respond(socket, {}, {}, plain(431, "the request's headers are too large"), true);
            return;
        }
        if (headEnd + 4 > limits.maxHeaderBytes) {
            respond(socket, {}, {}, plain(431, "the request's headers are too large"), true);
            return;
        }
        QList<QByteArray> lines = c->buffer.left(headEnd).split('\n');
        for (QByteArray& line : lines) line.chop(line.endsWith('\r') ? 1 : 0);
        // METHOD SP target SP HTTP/1.x
        static const QRegularExpression requestLine(QStringLiteral("^([A-Z]{1,16}) (\\S+) HTTP/1\\.([01])$"));
        const QRegularExpressionMatch m = requestLine.match(QString::fromLatin1(lines.value(0).trimmed()));
        if (!m.hasMatch()) {
            respond(socket, {}, {}, plain(400, "not an HTTP/1.x request"), true);
            return;
        }
        const QByteArray method = m.captured(1).toLatin1();
        const QByteArray rawTarget = m.captured(2).toLatin1();
        const bool http10 = m.captured(3) == QLatin1String("0");
        QByteArray connectionHeader;
        qint64 bodyLength = 0;
        bool lengthGiven = false;
        bool chunked = false;
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const QByteArray& line = lines[i];
            // A line folded onto the one before, or a name with a space before its colon, is
            // one header to one reader and another to the next.
            const qsizetype colon = line.indexOf(':');
            if (colon <= 0 || line.left(colon).contains(' ') || line.left(colon).contains('\t')) {
                respond(socket, method, {}, plain(400, "a header line without a name of its own"), true);
                return;
            }
            const QByteArray name = line.left(colon).toLower();
            const QByteArray value = line.mid(colon + 1).trimmed();
            if (name == "connection") connectionHeader += ',' + value;
            else if (name == "transfer-encoding") chunked = true;
            else if (name == "content-length") {
                // Digits only; a second length must say the same as the first.
                bool ok = !value.isEmpty() && std::all_of(value.begin(), value.end(), [](char ch) { return ch >= '0' && ch <= '9'; });
                const qint64 length = ok ? value.toLongLong(&ok) : 0;
                if (!ok || (lengthGiven && length != bodyLength)) {
                    respond(socket, method, {}, plain(400, "a content length that is not one"), true);
                    return;
                }
                bodyLength = length;
                lengthGiven = true;
            }
        }
        const QUrl url = QUrl::fromEncoded(rawTarget, QUrl::StrictMode);
        const QString target = url.isValid() ? url.toString(QUrl::FullyEncoded) : QString::fromLatin1(rawTarget.toPercentEncoding("/?&=%"));
        // The service takes no bodies: a small one is read and dropped, a large one refused.
        if (chunked) {
            respond(socket, method, target, plain(411, "a body needs a content length"), true);
            return;
        }
        if (bodyLength > limits.maxBodyBytes) {
            respond(socket, method, target, plain(413, "the request's body is too large"), true);
            return;
        }
        if (c->buffer.size() < headEnd + 4 + bodyLength) return; // the rest of the body is on its way
        c->buffer.remove(0, headEnd + 4 + bodyLength);

        const bool close = hasToken(connectionHeader, "close") || (http10 && !hasToken(connectionHeader, "keep-alive"));
        ++requests_;
        Reply reply = !url.isValid() ? plain(400, "not a valid request target")
                      : handler_     ? handler_(method, url)
                                     : plain(404, "not found");
        respond(socket, method, target, reply, close);
        if (close) return;
        c->await(limits.requestTimeoutMs);
    }
}

void LoopbackHttpServer::respond(QTcpSocket* socket, const QByteArray& method, const QString& target, const Reply& reply, bool close)
{
    log(method, target, reply);
    QByteArray head = "HTTP/1.1 " + QByteArray::number(reply.status) + ' ' + reason(reply.status) + "\r\n";
    head += "Content-Type: " + reply.contentType + "\r\n";
    head += "Content-Length: " + QByteArray::number(reply.body.size()) + "\r\n";
    head += close ? "Connection: close\r\n\r\n" : "Connection: keep-alive\r\n\r\n";
    socket->write(head);
    if (method != "HEAD") socket->write(reply.body);
    if (close) {
        if (Connection* c = connections_.value(socket)) {
            c->timer.stop();
            c->closing = true;
        }
        // No more requests from this one; what is written still goes out before it closes.
        disconnect(socket, &QTcpSocket::readyRead, this, nullptr);
        disconnect(socket, &QTcpSocket::bytesWritten, this, nullptr);
        socket->disconnectFromHost();
        // A client that never reads its answer does not keep the connection open either.
        QTimer::singleShot(limits.requestTimeoutMs, socket, [socket] { socket->abort(); });
    }
}

void LoopbackHttpServer::log(const QByteArray& method, const QString& target, const Reply& reply)
{
    if (!onLog) return;
    // A target can be as long as the headers allow: the log keeps its start.
    QString shown = target.isEmpty() ? QStringLiteral("-") : target;
    if (shown.size() > limits.maxLoggedTargetChars) shown = shown.left(limits.maxLoggedTargetChars) + QStringLiteral("…");
    // One arg() call: the request target is never scanned for further placeholders.
    onLog(QStringLiteral("%1 %2 %3 -> %4 (%5 bytes)")
              .arg(QDateTime::currentDateTime().toString(Qt::ISODate), method.isEmpty() ? QStringLiteral("-") : QString::fromLatin1(method), shown,
                   QString::number(reply.status), QString::number(reply.body.size())));
}

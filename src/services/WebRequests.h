#pragma once
// Web requests: HTTP GET of a text body or of a picture, answered asynchronously on the main
// thread. A routine starts one and waits for it without blocking the screens:
//
//   auto request = platform::services().web->getText(url);
//   co_await platform::untilDone(request);
//   if (request->succeeded()) use(request->text());
#include <QByteArray>
#include <QDeadlineTimer>
#include <QImage>
#include <QObject>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <memory>

#include "engine/Routine.h"

namespace platform {

// One request and, once it has finished, its outcome.
class WebRequest {
public:
    enum class Result {
        InProgress,
        Success,
        ConnectionError,     // no answer: refused, unreachable, timed out, aborted, bad address
        ProtocolError,       // the server answered with an HTTP error status (400 and above)
        DataProcessingError, // an answer came, but its body is not what was asked for (a picture that does not decode)
    };

    explicit WebRequest(QUrl url) : url_(std::move(url)) {}

    const QUrl& url() const { return url_; }
    bool isDone() const { return result_ != Result::InProgress; }
    Result result() const { return result_; }
    bool succeeded() const { return result_ == Result::Success; }
    // The HTTP status of the answer; 0 when none came.
    int responseCode() const { return responseCode_; }
    QString error() const { return error_; }
    const QByteArray& data() const { return data_; }
    QString text() const { return QString::fromUtf8(data_); }
    // The decoded picture of a picture request (null otherwise).
    const QImage& image() const { return image_; }

    // Called once by the implementation when the request ends.
    void finish(Result result, int responseCode, QString error, QByteArray data = {}, QImage image = {});

private:
    QUrl url_;
    Result result_ = Result::InProgress;
    int responseCode_ = 0;
    QString error_;
    QByteArray data_;
    QImage image_;
};

// What one request may cost. Whatever breaks a limit ends the request as a connection
// error, the transfer cut off at once: a server cannot make the game hold more than it
// asked for, wait longer than it meant to, or talk to a host it did not choose.
struct WebLimits {
    // The most body bytes accepted (after any decompression); -1: no limit.
    qint64 maxBytes = -1;
    // When the request must have finished, answer and all.
    QDeadlineTimer deadline = QDeadlineTimer(QDeadlineTimer::Forever);
    // Redirects are followed only to this address's host and port, in its scheme or
    // upgraded from http to https. Empty: none is followed.
    QUrl redirectsWithin;
    // A picture larger than this is kept only as large as it is shown: cropped around its
    // centre to this shape, then scaled down to this size. Empty: kept as it came.
    QSize pictureBox;
};

class WebRequests : public QObject {
    Q_OBJECT
public:
    using Request = std::shared_ptr<WebRequest>;

    // A GET whose body is kept as it came.
    virtual Request getText(const QUrl& url, const WebLimits& limits = {}) = 0;
    // A GET whose body is decoded into a picture; a body that does not decode ends the
    // request with DataProcessingError. The request keeps the picture, not the body.
    virtual Request getImage(const QUrl& url, const WebLimits& limits = {}) = 0;
    // Requests started and not yet finished.
    virtual int inFlight() const = 0;

signals:
    // A request has finished (on the main thread, after its outcome is set).
    void finished();
};

// Waits until the request has finished (the game wakes the engine on `finished`, so the
// frame loop need not poll it). Made here, outside the routine, on purpose: GCC 12
// destroys a closure twice when it captures a shared pointer and is written inside the
// co_await expression itself.
inline engine::Wait untilDone(std::shared_ptr<WebRequest> request)
{
    return engine::untilWoken([request = std::move(request)] { return request->isDone(); });
}

// Whether a redirect to `to` stays with the service at `base` (see WebLimits).
bool redirectAllowed(const QUrl& base, const QUrl& to);
// The origins a redirect from the service at `base` may reach, each "scheme://host:port" (lower
// case, the port always written, an IPv6 host without brackets): a redirect is allowed when
// its target's redirectOrigin() is one of them.
QStringList redirectOrigins(const QUrl& base);
// `url`'s origin in that form; empty for an address that no redirect may reach (not http or
// https, no host, or a user or password in it).
QString redirectOrigin(const QUrl& url);

} // namespace platform

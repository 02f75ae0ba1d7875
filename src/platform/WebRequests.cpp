/*
 * Fetches http and https addresses and sorts each outcome into a result. get() hands back a shared
 * request at once and keeps it in pending_ under its reply; onReplyFinished() takes it out, fills
 * it in and emits finished(). The signal carries no request, so listeners look at the ones they
 * hold.
 */
#include "WebRequests.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

namespace platform {

void WebRequest::finish(Result result, int responseCode, QString error, QByteArray data, QImage image)
{
    // The first outcome stands: a later call changes nothing.
    if (isDone()) return;
    responseCode_ = responseCode;
    error_ = std::move(error);
    data_ = std::move(data);
    image_ = std::move(image);
    result_ = result;
}

NetworkWebRequests::NetworkWebRequests(QObject* parent) : manager_(new QNetworkAccessManager(this)) { setParent(parent); }

NetworkWebRequests::~NetworkWebRequests()
{
    // abort() emits the reply's finished signal at once, so the map is emptied and the reply
    // disconnected first; otherwise onReplyFinished() would run during destruction. Holders of a
    // request still see it end.
    const auto pending = std::exchange(pending_, {});
    for (auto it = pending.begin(); it != pending.end(); ++it) {
        it.key()->disconnect(this);
        it.key()->abort();
        it.value()->finish(WebRequest::Result::ConnectionError, 0, QStringLiteral("aborted"));
    }
}

WebRequests::Request NetworkWebRequests::get(const QUrl& url, bool image)
{
    auto request = std::make_shared<WebRequest>(url);
    const QString scheme = url.scheme();
    if (!url.isValid() || url.host().isEmpty() || (scheme != QLatin1String("http") && scheme != QLatin1String("https"))) {
        request->finish(WebRequest::Result::ConnectionError, 0, QStringLiteral("not an http or https address: ") + url.toString());
        // Still reported from the event loop, as every other outcome is.
        QTimer::singleShot(0, this, [this] { emit finished(); });
        return request;
    }
    QNetworkRequest r(url);
    r.setTransferTimeout(transferTimeoutMs);
    r.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    r.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    QNetworkReply* reply = manager_->get(r);
    pending_.insert(reply, request);
    connect(reply, &QNetworkReply::finished, this, [this, reply, image] { onReplyFinished(reply, image); });
    return request;
}

void NetworkWebRequests::onReplyFinished(QNetworkReply* reply, bool image)
{
    // This runs inside the reply's own signal, so the reply must outlive the call.
    reply->deleteLater();
    const Request request = pending_.take(reply);
    if (!request) return;
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // Without an HTTP response, as when the host is not found, the code is 0.
    const int code = status.isValid() ? status.toInt() : 0;
    QByteArray body = reply->readAll();
    // Tested before error(), which a 404 sets too: that gives ProtocolError with 404, not
    // ConnectionError. The body is kept for failures as well.
    if (code >= 400)
        request->finish(WebRequest::Result::ProtocolError, code, reply->errorString(), std::move(body));
    else if (reply->error() != QNetworkReply::NoError || code == 0)
        request->finish(WebRequest::Result::ConnectionError, code, reply->errorString(), std::move(body));
    else if (!image)
        request->finish(WebRequest::Result::Success, code, {}, std::move(body));
    else if (QImage picture = QImage::fromData(body); !picture.isNull())
        request->finish(WebRequest::Result::Success, code, {}, std::move(body), std::move(picture));
    else
        request->finish(WebRequest::Result::DataProcessingError, code, QStringLiteral("the picture does not decode"), std::move(body));
    // Comes last, so that listeners find the request already filled in.
    emit finished();
}

} // namespace platform

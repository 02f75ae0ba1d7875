#include "NetworkWebRequests.h"

#include <QBuffer>
#include <QImageReader>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

namespace platform {

namespace {

// A service that needs more hops than this to find its answer is not one to follow.
constexpr int kMaxRedirects = 5;

// The largest part of a picture of `size` that has the shape of `box`, around its centre.
QRect centredPart(QSize size, QSize box)
{
    const QSize part = box.scaled(size, Qt::KeepAspectRatio).boundedTo(size).expandedTo(QSize(1, 1));
    return {QPoint((size.width() - part.width()) / 2, (size.height() - part.height()) / 2), part};
}

bool largerThan(QSize size, QSize box) { return size.width() > box.width() || size.height() > box.height(); }

} // namespace

NetworkWebRequests::NetworkWebRequests(QObject* parent) : manager_(new QNetworkAccessManager(this)) { setParent(parent); }

NetworkWebRequests::~NetworkWebRequests()
{
    const auto pending = std::exchange(pending_, {});
    for (auto it = pending.begin(); it != pending.end(); ++it) {
        it.key()->disconnect(this);
        it.key()->abort();
        it.value().request->finish(WebRequest::Result::ConnectionError, 0, QStringLiteral("aborted"));
    }
}

WebRequests::Request NetworkWebRequests::get(const QUrl& url, const WebLimits& limits, bool image)
{
    auto request = std::make_shared<WebRequest>(url);
    const QString scheme = url.scheme();
    QString refused;
    if (!url.isValid() || url.host().isEmpty() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
        refused = QStringLiteral("not an http or https address: ") + url.toString();
    else if (limits.deadline.hasExpired())
        refused = QStringLiteral("no time left for the request");
    if (!refused.isEmpty()) {
        request->finish(WebRequest::Result::ConnectionError, 0, refused);
        // Still reported from the event loop, as every other outcome is.
        QTimer::singleShot(0, this, [this] { emit finished(); });
        return request;
    }
    QNetworkRequest r(url);
    r.setTransferTimeout(transferTimeoutMs);
    r.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    r.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    // Every redirect is put to the limits before it is followed.
    r.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::UserVerifiedRedirectPolicy);
    r.setMaximumRedirectsAllowed(kMaxRedirects);
    QNetworkReply* reply = manager_->get(r);
    // A small buffer between the network and us: a fast server is held back while the body
    // is checked, instead of filling memory ahead of the check.
    reply->setReadBufferSize(64 * 1024);
    pending_.insert(reply, Pending{request, limits, image, {}});

    connect(reply, &QNetworkReply::readyRead, this, [this, reply] { onReadyRead(reply); });
    connect(reply, &QNetworkReply::metaDataChanged, this, [this, reply] {
        const auto it = pending_.constFind(reply);
        if (it == pending_.cend() || it->limits.maxBytes < 0) return;
        // An announced size over the limit is refused before a byte of it comes.
        bool known = false;
        const qint64 announced = reply->header(QNetworkRequest::ContentLengthHeader).toLongLong(&known);
        if (known && announced > it->limits.maxBytes)
            cutOff(reply, QStringLiteral("the answer would be larger than %1 bytes").arg(it->limits.maxBytes));
    });
    connect(reply, &QNetworkReply::redirected, this, [this, reply](const QUrl& to) {
        const auto it = pending_.constFind(reply);
        if (it == pending_.cend()) return;
        const QUrl target = reply->url().resolved(to);
        if (redirectAllowed(it->limits.redirectsWithin, target))
            emit reply->redirectAllowed();
        else
            cutOff(reply, QStringLiteral("redirected away from the service: ") + target.toString(QUrl::RemoveUserInfo | QUrl::RemoveQuery));
    });
    connect(reply, &QNetworkReply::finished, this, [this, reply] { onReplyFinished(reply); });
    if (!limits.deadline.isForever()) {
        auto* timer = new QTimer(reply);
        timer->setSingleShot(true);
        timer->setTimerType(Qt::PreciseTimer);
        connect(timer, &QTimer::timeout, this, [this, reply] { cutOff(reply, QStringLiteral("not finished in the time allowed")); });
        timer->start(std::chrono::milliseconds(std::max<qint64>(0, limits.deadline.remainingTime())));
    }
    return request;
}

void NetworkWebRequests::onReadyRead(QNetworkReply* reply)
{
    const auto it = pending_.find(reply);
    if (it == pending_.end()) return;
    it->body += reply->readAll();
    if (it->limits.maxBytes >= 0 && it->body.size() > it->limits.maxBytes)
        cutOff(reply, QStringLiteral("the answer is larger than %1 bytes").arg(it->limits.maxBytes));
}

void NetworkWebRequests::cutOff(QNetworkReply* reply, const QString& why)
{
    const auto it = pending_.constFind(reply);
    if (it == pending_.cend()) return;
    const Pending pending = *it;
    pending_.erase(it);
    reply->disconnect(this);
    reply->abort();
    reply->deleteLater();
    pending.request->finish(WebRequest::Result::ConnectionError, 0, why);
    emit finished();
}

QImage NetworkWebRequests::decodePicture(const QByteArray& body, QSize box) const
{
    QBuffer buffer;
    buffer.setData(body);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAllocationLimit(pictureAllocationLimitMb);
    const bool fit = box.isValid() && !box.isEmpty();
    const QSize size = reader.size();
    if (size.isValid() && qint64(size.width()) * size.height() > pictureMaxPixels) return {};
    // The reader scales down as it decodes where the format allows it, to the smallest size
    // that still covers the box (a JPEG is then never held at full size, nor refused for the
    // memory its full size would take); the centre is cut out after. (A clip rectangle would
    // make the JPEG reader decode the whole picture first.)
    if (fit && size.isValid() && largerThan(size, box)) {
        const QSize cover = size.scaled(box, Qt::KeepAspectRatioByExpanding);
        if (cover.width() < size.width() && cover.height() < size.height()) reader.setScaledSize(cover);
    }
    QImage image = reader.read();
    if (fit && !image.isNull() && largerThan(image.size(), box)) {
        image = image.copy(centredPart(image.size(), box));
        if (largerThan(image.size(), box)) image = image.scaled(box, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    return image;
}

void NetworkWebRequests::onReplyFinished(QNetworkReply* reply)
{
    reply->deleteLater();
    if (!pending_.contains(reply)) return;
    onReadyRead(reply); // whatever came with the end
    if (!pending_.contains(reply)) return;
    Pending pending = pending_.take(reply);
    const Request& request = pending.request;
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    const int code = status.isValid() ? status.toInt() : 0;
    QByteArray body = std::move(pending.body);
    if (code >= 400)
        request->finish(WebRequest::Result::ProtocolError, code, reply->errorString(), std::move(body));
    else if (reply->error() != QNetworkReply::NoError || code == 0)
        request->finish(WebRequest::Result::ConnectionError, code, reply->errorString(), std::move(body));
    else if (code >= 300)
        // A redirect that was not followed is no answer.
        request->finish(WebRequest::Result::ConnectionError, code, QStringLiteral("redirect not followed"));
    else if (!pending.image)
        request->finish(WebRequest::Result::Success, code, {}, std::move(body));
    else if (QImage picture = decodePicture(body, pending.limits.pictureBox); !picture.isNull())
        request->finish(WebRequest::Result::Success, code, {}, {}, std::move(picture));
    else
        request->finish(WebRequest::Result::DataProcessingError, code, QStringLiteral("the picture does not decode"));
    emit finished();
}

} // namespace platform

/*
 * Records how a request ended and decides which redirects stay with a service. Base and target are
 * both reduced to text of scheme, host and port, so the check is a plain string comparison in
 * which paths and queries play no part.
 */
#include "WebRequests.h"

namespace platform {

namespace {
int effectivePort(const QUrl& url) { return url.port(url.scheme() == QLatin1String("https") ? 443 : 80); }
} // namespace

void WebRequest::finish(Result result, int responseCode, QString error, QByteArray data, QImage image)
{
    // The first outcome stands; a later call changes nothing.
    if (isDone()) return;
    responseCode_ = responseCode;
    error_ = std::move(error);
    data_ = std::move(data);
    image_ = std::move(image);
    result_ = result;
}

QString redirectOrigin(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty() || !url.userInfo().isEmpty()) return {};
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https")) return {};
    return QStringLiteral("%1://%2:%3").arg(scheme, url.host(QUrl::FullyEncoded).toLower()).arg(effectivePort(url));
}

QStringList redirectOrigins(const QUrl& base)
{
    const QString origin = redirectOrigin(base);
    if (origin.isEmpty()) return {};
    QStringList origins{origin};
    // An upgrade to https reaches the host's https port or the base's own one.
    if (base.scheme().toLower() == QLatin1String("http")) {
        // An http base on port 8080 allows http on 8080 and https on 443 or 8080; with no port
        // written, http on 80 and https on 443.
        const QString host = base.host(QUrl::FullyEncoded).toLower();
        origins.append(QStringLiteral("https://%1:443").arg(host));
        if (base.port() != -1) origins.append(QStringLiteral("https://%1:%2").arg(host).arg(base.port()));
    }
    origins.removeDuplicates();
    return origins;
}

bool redirectAllowed(const QUrl& base, const QUrl& to)
{
    const QString origin = redirectOrigin(to);
    return !origin.isEmpty() && redirectOrigins(base).contains(origin);
}

} // namespace platform

#include "WebRequests.h"

namespace platform {

namespace {
int effectivePort(const QUrl& url) { return url.port(url.scheme() == QLatin1String("https") ? 443 : 80); }
} // namespace

void WebRequest::finish(Result result, int responseCode, QString error, QByteArray data, QImage image)
{
    if (isDone()) return;
    responseCode_ = responseCode;
    error_ = std::move(error);
    data_ = std::move(data);
    image_ = std::move(image);
    result_ = result;
}

bool redirectAllowed(const QUrl& base, const QUrl& to)
{
    if (!base.isValid() || base.host().isEmpty() || !to.isValid() || to.host().isEmpty()) return false;
    if (!to.userInfo().isEmpty()) return false;
    if (to.host().compare(base.host(), Qt::CaseInsensitive) != 0) return false;
    const QString from = base.scheme().toLower();
    const QString scheme = to.scheme().toLower();
    if (scheme == from) return (scheme == QLatin1String("http") || scheme == QLatin1String("https")) && effectivePort(to) == effectivePort(base);
    // An upgrade to https reaches the host's https port or the base's own one.
    if (from == QLatin1String("http") && scheme == QLatin1String("https"))
        return effectivePort(to) == 443 || (base.port() != -1 && to.port() == base.port());
    return false;
}

} // namespace platform

#pragma once
#include <QString>
#include <QUrl>

namespace platform {

// Opens an address in the system browser; the app does not learn whether it opened.
class Browser {
public:
    virtual ~Browser() = default;
    virtual void openUrl(const QString& url) = 0;
};

// An absolute http or https address with a host: what the game hands a browser from its
// settings or from the network (never a file, a script or another program's scheme).
inline bool isWebAddress(const QString& text)
{
    const QUrl url(text, QUrl::StrictMode);
    const QString scheme = url.scheme();
    return url.isValid() && !url.isRelative() && !url.host().isEmpty()
        && (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}

} // namespace platform

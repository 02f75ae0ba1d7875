#include "DesktopBrowser.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

namespace platform {
// Only a web address, or a page of our own on this machine (the shipped help and privacy
// pages) goes to the desktop's launcher: never text it could read as one of its options,
// nor another program's scheme.
void DesktopBrowser::openUrl(const QString& url)
{
    const QUrl address(url, QUrl::StrictMode);
    const bool ownPage = address.isValid() && address.isLocalFile() && QFileInfo(address.toLocalFile()).isFile();
    if (!isWebAddress(url) && !ownPage) {
        qWarning("oddword: not opened, not a web address: %s", qPrintable(url));
        return;
    }
    QDesktopServices::openUrl(address);
}
} // namespace platform

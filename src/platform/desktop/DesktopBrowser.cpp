#include "DesktopBrowser.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

#include "platform/ShippedFiles.h"

namespace platform {
namespace {
// One of the pages the program ships (the help, the privacy policy).
bool isShippedPage(const QUrl& address)
{
    if (!address.isValid() || !address.isLocalFile()) return false;
    const QString folder = QFileInfo(shippedFile(QStringLiteral("pages"))).canonicalFilePath();
    const QFileInfo page(address.toLocalFile());
    return !folder.isEmpty() && page.isFile() && page.canonicalFilePath().startsWith(folder + QLatin1Char('/'));
}
} // namespace

// Only a web address, or a page the program ships, goes to the desktop's launcher: never
// text it could read as one of its options, a file of the machine, nor another program's
// scheme.
void DesktopBrowser::openUrl(const QString& url)
{
    const QUrl address(url, QUrl::StrictMode);
    const bool ownPage = isShippedPage(address);
    if (!isWebAddress(url) && !ownPage) {
        qWarning("oddword: not opened, not a web address: %s", qPrintable(url));
        return;
    }
    QDesktopServices::openUrl(address);
}
} // namespace platform

#include "DesktopBrowser.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>
#include <QWidget>

#include "app/AppConfig.h"
#include "platform/desktop/PageView.h"
#include "services/ShippedFiles.h"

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

// The shipped page to show in the game for `url`: the page itself when it is one, else the
// shipped one that a web address set in config.ini stands for.
QString shippedPageFor(const QString& url)
{
    QUrl page(url, QUrl::StrictMode);
    if (!isShippedPage(page)) {
        const AppConfig& config = AppConfig::get();
        const AppConfig defaults;
        if (url == config.helpUrl) page = QUrl(defaults.helpUrl);
        if (url == config.privacyPolicyUrl) page = QUrl(defaults.privacyPolicyUrl);
    }
    return isShippedPage(page) ? page.toLocalFile() : QString();
}
} // namespace

DesktopBrowser::DesktopBrowser(QWidget* screen, Opener opener) : screen_(screen), opener_(std::move(opener))
{
    if (!opener_) opener_ = [](const QUrl& url) { return QDesktopServices::openUrl(url); };
}

DesktopBrowser::~DesktopBrowser() = default;

PageView* DesktopBrowser::shownPage() const { return shown_.data(); }

// Only a web address, or a page the program ships, goes to the desktop's launcher: never
// text it could read as one of its options, a file of the machine, nor another program's
// scheme. Where the launcher cannot open it, the page is shown in the game.
void DesktopBrowser::openUrl(const QString& url)
{
    const QUrl address(url, QUrl::StrictMode);
    if (!isWebAddress(url) && !isShippedPage(address)) {
        qWarning("oddword: not opened, not a web address: %s", qPrintable(url));
        return;
    }
    if (opener_(address) || !screen_) return;
    delete shown_.data(); // one page at a time: the newer one is what was asked for
    const QString page = shippedPageFor(url);
    shown_ = new PageView(screen_, page, page.isEmpty() ? url : QString());
    shown_->show();
    shown_->raise();
}

} // namespace platform

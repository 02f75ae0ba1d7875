#include "DesktopBrowser.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>
#include <QWidget>

#include "app/AppConfig.h"
#include "platform/desktop/PageView.h"

namespace platform {

namespace {
// The shipped page to show for `url`: the page itself when it is a local file, else the
// shipped one that an address set in config.ini stands for.
QString shippedPageFor(const QString& url)
{
    QString local = QUrl(url).isLocalFile() ? url : QString();
    if (local.isEmpty()) {
        const AppConfig& config = AppConfig::get();
        const AppConfig defaults;
        if (url == config.helpUrl) local = defaults.helpUrl;
        if (url == config.privacyPolicyUrl) local = defaults.privacyPolicyUrl;
    }
    const QUrl page(local);
    return page.isLocalFile() && QFileInfo(page.toLocalFile()).isFile() ? page.toLocalFile() : QString();
}
} // namespace

DesktopBrowser::DesktopBrowser(QWidget* screen, Opener opener) : screen_(screen), opener_(std::move(opener))
{
    if (!opener_) opener_ = [](const QUrl& url) { return QDesktopServices::openUrl(url); };
}

void DesktopBrowser::openUrl(const QString& url)
{
    if (opener_(QUrl(url)) || !screen_) return;
    delete shown_.data(); // one page at a time: the newer one is what was asked for
    const QString page = shippedPageFor(url);
    shown_ = new PageView(screen_, page, page.isEmpty() ? url : QString());
    shown_->show();
    shown_->raise();
}

} // namespace platform

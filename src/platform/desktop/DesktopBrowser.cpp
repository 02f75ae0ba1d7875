/*
 * Passes the address to Qt's desktop services; the success flag is dropped.
 */
#include "DesktopBrowser.h"

#include <QDesktopServices>
#include <QUrl>

namespace platform {
void DesktopBrowser::openUrl(const QString& url) { QDesktopServices::openUrl(QUrl(url)); }
} // namespace platform

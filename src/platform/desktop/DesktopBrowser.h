#pragma once
#include <QPointer>
#include <functional>

#include "services/Browser.h"

class QUrl;
class QWidget;

namespace platform {

class PageView;

// The desktop's default browser, through the desktop session. Where none opens (no browser
// installed, no session to ask), the shipped help page and privacy policy are shown inside
// the game instead, and any other address is shown so it can be typed elsewhere.
class DesktopBrowser final : public Browser {
public:
    // Whether the session took the address; QDesktopServices::openUrl unless a test says.
    using Opener = std::function<bool(const QUrl&)>;
    // `screen`: the widget the page is shown over, which must outlive the browser; none: no
    // page is shown when the launcher cannot open it.
    explicit DesktopBrowser(QWidget* screen = nullptr, Opener opener = {});
    ~DesktopBrowser() override;
    void openUrl(const QString& url) override;

    // The page shown in the game, while it is up.
    PageView* shownPage() const;

private:
    QWidget* screen_;
    Opener opener_;
    QPointer<PageView> shown_;
};

} // namespace platform

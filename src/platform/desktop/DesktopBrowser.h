#pragma once
#include "services/Browser.h"

namespace platform {

// The desktop's default browser, through the desktop session.
class DesktopBrowser final : public Browser {
public:
    void openUrl(const QString& url) override;
};

} // namespace platform

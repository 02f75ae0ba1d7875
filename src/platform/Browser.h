#pragma once
#include <QString>

namespace platform {

// Opens an address in the system browser; the app does not learn whether it opened.
class Browser {
public:
    virtual ~Browser() = default;
    virtual void openUrl(const QString& url) = 0;
};

} // namespace platform

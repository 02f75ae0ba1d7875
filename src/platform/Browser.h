#pragma once
#include <QString>
#include <QStringList>

namespace platform {

// Opens an address in the system browser; the app does not learn whether it opened.
class Browser {
public:
    virtual ~Browser() = default;
    virtual void openUrl(const QString& url) = 0;
};

class DesktopBrowser final : public Browser {
public:
    void openUrl(const QString& url) override;
};

// Remembers what it was asked to open (tests, the test driver).
class RecordingBrowser final : public Browser {
public:
    void openUrl(const QString& url) override { opened.append(url); }
    QStringList opened;
};

} // namespace platform

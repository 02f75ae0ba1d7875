#pragma once
#include <QStringList>

#include "services/Browser.h"

namespace platform {

// Remembers what it was asked to open (tests, the test driver).
class RecordingBrowser final : public Browser {
public:
    void openUrl(const QString& url) override { opened.append(url); }
    QStringList opened;
};

} // namespace platform

#pragma once
#include <QLocale>
#include <atomic>

#include "services/Device.h"

namespace platform {

// The language word of a locale ("Japanese", "ChineseSimplified", ..., "Unknown").
QString languageWord(const QLocale& locale);

// The desktop: no phone platform; the language from the system locale; reachability is a
// switch (on unless the user forces the app offline).
class DesktopDevice final : public Device {
public:
    RuntimePlatform runtimePlatform() const override { return RuntimePlatform::Other; }
    QString systemLanguage() const override { return languageWord(QLocale::system()); }
    bool isNetworkReachable() const override { return online.load(); }
    std::atomic<bool> online{true};
};

} // namespace platform

#pragma once
#include <QLocale>
#include <QString>
#include <atomic>

namespace platform {

enum class RuntimePlatform { Android, IPhonePlayer, Other };

// Facts about the device the app runs on.
class Device {
public:
    virtual ~Device() = default;
    virtual RuntimePlatform runtimePlatform() const = 0;
    // The system language as one of the platform's language words ("Japanese", "English",
    // ..., "Unknown").
    virtual QString systemLanguage() const = 0;
    // Whether the network is reachable by any kind of connection. May be asked from any thread.
    virtual bool isNetworkReachable() const = 0;
};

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

// Everything settable, for tests.
class FakeDevice final : public Device {
public:
    RuntimePlatform runtimePlatform() const override { return platform; }
    QString systemLanguage() const override { return language; }
    bool isNetworkReachable() const override { return online.load(); }
    RuntimePlatform platform = RuntimePlatform::Other;
    QString language = QStringLiteral("Japanese");
    std::atomic<bool> online{true};
};

} // namespace platform

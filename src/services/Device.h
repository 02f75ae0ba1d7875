#pragma once
#include <QString>

namespace platform {

enum class RuntimePlatform { Android, IOS, Other };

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

} // namespace platform

/*
 * Answers from public fields that a test sets directly.
 */
#pragma once
#include <atomic>

#include "services/Device.h"

namespace platform {

// Everything settable, for tests.
class FakeDevice final : public Device {
public:
    RuntimePlatform runtimePlatform() const override { return platform; }
    QString systemLanguage() const override { return language; }
    bool isNetworkReachable() const override { return online.load(); }
    RuntimePlatform platform = RuntimePlatform::Other;
    QString language = QStringLiteral("Japanese");
    // Atomic because reachability may be asked from any thread; the other fields have no such
    // guard.
    std::atomic<bool> online{true};
};

} // namespace platform

#pragma once
// The platform's services as in-memory doubles, for tests, tools and benchmarks that run
// the game without touching the machine (no files, no browser, a settable device).
#include "services/Services.h"
#include "services/doubles/FakeDevice.h"
#include "services/doubles/MemorySettingsStore.h"
#include "services/doubles/RecordingBrowser.h"

namespace platform {

struct FakeServices {
    FakeServices()
    {
        services.settings = &settings;
        services.browser = &browser;
        services.device = &device;
    }
    FakeServices(const FakeServices&) = delete;
    FakeServices& operator=(const FakeServices&) = delete;

    MemorySettingsStore settings;
    RecordingBrowser browser;
    FakeDevice device;
    Services services;
};

} // namespace platform

#pragma once
// The services the game reaches outside itself, each behind a small interface with a real
// implementation (desktop here, a phone later) and a test double.
#include <QString>

namespace platform {

class SettingsStore;
class Browser;
class Device;
class WebRequests;
class Audio;
class AdSdk;

struct Services {
    SettingsStore* settings = nullptr;
    Browser* browser = nullptr;
    Device* device = nullptr;
    WebRequests* web = nullptr;
    Audio* audio = nullptr;
    AdSdk* ads = nullptr;
    // The app's persistent data folder (survives between runs).
    QString dataDir;
};

// The services of the running engine.
Services& services();

} // namespace platform

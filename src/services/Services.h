#pragma once
// The services the game reaches outside itself, each behind a small interface with a real
// implementation (desktop here, a phone later) and a test double.
#include <QString>
#include <functional>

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
    // Opens the audio output the first time it is wanted, when `audio` is not set yet:
    // loading the sound libraries and opening a device takes a while that the first
    // picture need not wait for.
    std::function<Audio*()> openAudio;
    AdSdk* ads = nullptr;
    // The app's persistent data folder (survives between runs).
    QString dataDir;

    // The audio output, opened now if it waits to be.
    Audio* audioOutput();
};

// The services of the running engine.
Services& services();

} // namespace platform

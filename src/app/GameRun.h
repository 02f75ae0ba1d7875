#pragma once
// One launch of the game: its platform services, its engine and its scenes. The desktop
// program, the test driver and the tests all start the game through this.
#include <QString>
#include <memory>
#include <stdexcept>

#include "engine/Clock.h"
#include "platform/Services.h"

class QLockFile;
class QWidget;

namespace engine {
class Engine;
}
namespace platform {
class SettingsStore;
class Browser;
class Device;
class SimulatedAdSdk;
class Audio;
class WebRequests;
} // namespace platform

struct LaunchOptions {
    // Where the settings store lives. Empty: the platform's usual place for app data.
    QString dataDir;
    // Another question bank instead of the built-in one (a file path).
    QString bankFile;
    // Record opened addresses instead of handing them to the system browser.
    bool recordBrowser = false;
    // The simulated ad network in its manual mode (tools and tests): a load completes a few
    // frames after it is asked for, and nothing on an ad's screen times itself; the tool
    // earns rewards and closes ads through adNetwork().
    bool manualAds = false;
    // Open no audio device: clips keep time but make no sound.
    bool silentAudio = false;
    // Whether the game may make web requests (the house ads). Off: services().web is null
    // and the house ad ends every attempt as if the network were down.
    bool webRequests = true;
};

// Another launch of the game holds the same data folder: two launches would each keep
// their own copy of the stored values and overwrite each other's unlocks.
class AlreadyRunningError : public std::runtime_error {
public:
    AlreadyRunningError();
};

class GameRun {
public:
    // Throws AlreadyRunningError while another launch (in any process) uses the data folder.
    GameRun(engine::Clock& clock, QWidget* screen, LaunchOptions options);
    ~GameRun();
    GameRun(const GameRun&) = delete;
    GameRun& operator=(const GameRun&) = delete;

    // Opens the boot scene, which hands over to the game scene on the next frame.
    void start();
    void quit();

    engine::Engine& engine() { return *engine_; }
    platform::Services& services() { return services_; }
    const LaunchOptions& options() const { return options_; }
    // The ad network behind services().ads.
    platform::SimulatedAdSdk& adNetwork() { return *ads_; }

    static QString defaultDataDir();

private:
    LaunchOptions options_;
    // Held for the whole launch: one launch at a time on a data folder.
    std::unique_ptr<QLockFile> instanceLock_;
    platform::Services services_;
    std::unique_ptr<platform::SettingsStore> settings_;
    std::unique_ptr<platform::Browser> browser_;
    std::unique_ptr<platform::Device> device_;
    std::unique_ptr<platform::Audio> audio_;
    // Web requests: declared before the engine so that they outlive the routines waiting on them.
    std::unique_ptr<platform::WebRequests> web_;
    // Ads: declared before the engine so that the ad components can let go of their ads.
    std::unique_ptr<platform::SimulatedAdSdk> ads_;
    std::unique_ptr<engine::Engine> engine_;
};

// Registers the scene layouts and templates (once per process).
void registerScenes();

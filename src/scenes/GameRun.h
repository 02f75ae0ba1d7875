#pragma once
// One launch of the game: its engine and its scenes, on the services its platform built.
// Every host (the desktop program, the headless one of the test driver and the tests)
// starts the game through this, and so by the same rules: the launch's options laid over
// config.ini, a bank file read and refused alike.
#include <QString>
#include <memory>
#include <stdexcept>

#include "engine/Clock.h"

class QWidget;

namespace engine {
class Engine;
}
namespace platform {
struct Services;
class ServicesFactory;
}

// What the game itself is asked to do differently on this launch, over what config.ini in
// the data folder says (which is over the build's defaults).
struct GameOptions {
    // Another question bank instead of the built-in one (a file path).
    QString bankFile;
    // The base address of the house-ad service, in Local mode (empty: as config.ini says).
    QString houseAdsBase;
};

class GameRun {
public:
    // A bank of our size is some 40 KB; a file far beyond it is no bank.
    static constexpr qint64 kMaxBankFileBytes = 8 << 20;

    // Why this launch cannot be played, in one line for the person who started it (a bank
    // file that cannot be read, cannot be used or holds no question). Every host refuses
    // the same launches for the same reasons.
    class StartError : public std::runtime_error {
    public:
        using std::runtime_error::runtime_error;
    };

    // `platform` must outlive the run; its services' dataDir holds the game's config.ini.
    // The run ties the platform to its engine once the engine exists, and lets go of it
    // before the engine goes: every host gets that order without writing it out.
    // Throws StartError (see there).
    GameRun(engine::Clock& clock, QWidget* screen, platform::ServicesFactory& platform, GameOptions options = {});
    // Quits, then detaches the platform (nothing more reports into the game), then tears
    // the game down.
    ~GameRun();
    GameRun(const GameRun&) = delete;
    GameRun& operator=(const GameRun&) = delete;

    // Opens the boot scene, which hands over to the game scene on the next frame.
    void start();
    void quit();

    engine::Engine& engine() { return *engine_; }
    platform::Services& services() { return services_; }
    const GameOptions& options() const { return options_; }

private:
    GameOptions options_;
    platform::ServicesFactory& platform_;
    platform::Services& services_;
    std::unique_ptr<engine::Engine> engine_;
};

// Registers the scene layouts and templates (once per process).
void registerScenes();

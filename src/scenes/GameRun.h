#pragma once
// One launch of the game: its engine and its scenes, on the services its platform built.
// Every host (the desktop program, the headless one of the test driver and the tests)
// starts the game through this.
#include <QString>
#include <memory>

#include "engine/Clock.h"

class QWidget;

namespace engine {
class Engine;
}
namespace platform {
struct Services;
class ServicesFactory;
}

// What the game itself is asked to do differently on this launch.
struct GameOptions {
    // Another question bank instead of the built-in one (a file path).
    QString bankFile;
};

class GameRun {
public:
    // A bank of our size is some 40 KB; a file far beyond it is no bank.
    static constexpr qint64 kMaxBankFileBytes = 8 << 20;

    // `platform` must outlive the run; its services' dataDir holds the game's config.ini.
    // The run ties the platform to its engine once the engine exists, and lets go of it
    // before the engine goes: every host gets that order without writing it out.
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

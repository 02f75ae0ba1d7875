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
}

// What the game itself is asked to do differently on this launch.
struct GameOptions {
    // Another question bank instead of the built-in one (a file path).
    QString bankFile;
};

class GameRun {
public:
    // `services` must outlive the run; `services.dataDir` holds the game's config.ini.
    GameRun(engine::Clock& clock, QWidget* screen, platform::Services& services, GameOptions options = {});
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
    platform::Services& services_;
    std::unique_ptr<engine::Engine> engine_;
};

// Registers the scene layouts and templates (once per process).
void registerScenes();

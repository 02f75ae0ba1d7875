#pragma once
// A whole launch of the game without a window of its own: the game on the headless
// services, drawn into a screen widget and ticked by a clock that the caller owns and
// moves (a tool, a test, a benchmark).
#include <QWidget>
#include <memory>

#include "scenes/GameRun.h"
#include "platform/headless/HeadlessServices.h"

namespace platform {

struct HeadlessOptions : HeadlessServiceOptions {
    GameOptions game;
};

class HeadlessHost {
public:
    // `clock` and `screen` must outlive the host. Throws AlreadyRunningError while another
    // launch holds the data folder, and GameRun::StartError for a launch the game refuses.
    HeadlessHost(engine::Clock& clock, QWidget* screen, const HeadlessOptions& options);
    ~HeadlessHost();
    HeadlessHost(const HeadlessHost&) = delete;
    HeadlessHost& operator=(const HeadlessHost&) = delete;

    // Opens the boot scene, which hands over to the game scene on the next frame.
    void start() { run_->start(); }
    void quit() { run_->quit(); }

    GameRun& game() { return *run_; }
    engine::Engine& engine() { return run_->engine(); }
    Services& services() { return services_.services(); }
    SimulatedAdSdk& adNetwork() { return services_.adNetwork(); }
    DesktopDevice& device() { return services_.device(); }
    RecordingBrowser& browser() { return services_.browser(); }

private:
    HeadlessServices services_;
    std::unique_ptr<GameRun> run_;
};

} // namespace platform

#pragma once
// One driver session: the current launch of the game (its clock, screen widget and
// headless host) and the relaunches that `restart` asks for.
#include <QDateTime>
#include <QSize>
#include <QWidget>
#include <memory>

#include "Commands.h"
#include "engine/Clock.h"

namespace drive {

class Launcher final : public Session {
public:
    static constexpr QSize kDefaultSize{540, 960};
    static constexpr QSize kSmallestSize{360, 640};

    explicit Launcher(platform::HeadlessOptions options, QSize screenSize = kDefaultSize);
    ~Launcher() override;

    // Starts a launch whose wall clock begins at `wallStart`; throws when the game fails
    // to come up.
    void launch(const QDateTime& wallStart);
    void end();
    bool quitRequested() const { return quit_; }

    platform::HeadlessHost& run() override;
    engine::Engine& engine() override;
    engine::ManualClock& clock() override;
    QWidget* screen() override;
    void frame(double dt) override;
    void restart() override;
    void requestQuit() override { quit_ = true; }

    // Frames run at start so that the title is up before the first command.
    static constexpr int kStartFrames = 2;

private:
    platform::HeadlessOptions options_;
    QSize screenSize_;
    std::unique_ptr<engine::ManualClock> clock_;
    std::unique_ptr<QWidget> screen_;
    std::unique_ptr<platform::HeadlessHost> run_;
    bool quit_ = false;
};

} // namespace drive

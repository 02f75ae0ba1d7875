#pragma once
#include <QObject>
#include <QTimer>

namespace engine {

class Engine;

// Drives the engine from the real clock. It ticks at the display rate while something
// moves (routines waiting on frames, a fade, recent input) and drops to a slow idle rate
// otherwise, so an idle window costs next to no CPU. While the app is paused it stops.
class FrameLoop : public QObject {
    Q_OBJECT
public:
    explicit FrameLoop(Engine& engine, QObject* parent = nullptr);
    void start();
    void stop();
    void setPaused(bool paused);
    // Longest frame time handed to the game: a stall (a debugger, a busy machine) must not
    // make timers jump by seconds in one frame.
    static constexpr double kMaxFrameTime = 1.0 / 3.0;
    static constexpr int kActiveIntervalMs = 16;
    static constexpr int kIdleIntervalMs = 100;

private:
    void frame();
    void schedule();

    Engine& engine_;
    QTimer timer_;
    double last_ = -1;
    bool paused_ = false;
    bool running_ = false;
};

} // namespace engine

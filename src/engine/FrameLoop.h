#pragma once
#include <QObject>
#include <QTimer>

namespace engine {

class Engine;

// Drives the engine from the real clock. It ticks at the display rate while something
// moves (routines waiting on frames, a fade, recent input), sleeps until the next timed
// wait or requested frame otherwise (a countdown's next second), and not at all while
// nothing is due: then only input or Engine::wake() brings the next frame. A still screen
// costs no wakeups. While the app is paused it stops.
class FrameLoop : public QObject {
    Q_OBJECT
public:
    explicit FrameLoop(Engine& engine, QObject* parent = nullptr);
    void start();
    void stop();
    void setPaused(bool paused);
    // Runs a frame now when the last one is more than a frame old and none is running:
    // called as input arrives, so that what the input starts begins from a frame time that
    // is up to date (a countdown that slept a second has counted that second first).
    void catchUp();

    // The wait before the next frame as planned now, in milliseconds; -1 while the loop
    // sleeps until input or a wake (or is stopped or paused).
    int plannedWaitMs() const;

    // Longest frame time handed to the game beyond what the loop planned to sleep: a stall
    // (a debugger, a busy machine) must not make timers jump by seconds in one frame.
    static constexpr double kMaxFrameTime = 1.0 / 3.0;
    static constexpr int kActiveIntervalMs = 16;

private:
    void frame();
    void schedule();

    Engine& engine_;
    QTimer timer_;
    double last_ = -1;
    double plannedSleep_ = 0; // seconds the current wait was planned for; infinity: until woken
    bool paused_ = false;
    bool running_ = false;
};

} // namespace engine

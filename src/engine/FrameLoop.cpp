#include "FrameLoop.h"

#include <algorithm>

#include "Engine.h"

namespace engine {

FrameLoop::FrameLoop(Engine& engine, QObject* parent) : QObject(parent), engine_(engine)
{
    timer_.setSingleShot(true);
    timer_.setTimerType(Qt::PreciseTimer);
    connect(&timer_, &QTimer::timeout, this, &FrameLoop::frame);
    engine_.onWake = [this] {
        if (running_ && !paused_ && timer_.remainingTime() > kActiveIntervalMs) timer_.start(0);
    };
}

void FrameLoop::start()
{
    running_ = true;
    last_ = engine_.realtimeSinceStartup();
    schedule();
}

void FrameLoop::stop()
{
    running_ = false;
    timer_.stop();
}

void FrameLoop::setPaused(bool paused)
{
    if (paused_ == paused) return;
    paused_ = paused;
    if (paused) {
        timer_.stop();
        return;
    }
    // Time spent in the background is not frame time: the first frame after coming back
    // is an ordinary short one.
    last_ = engine_.realtimeSinceStartup();
    schedule();
}

void FrameLoop::frame()
{
    if (!running_ || paused_ || engine_.hasQuit()) return;
    const double now = engine_.realtimeSinceStartup();
    const double dt = std::clamp(now - last_, 0.0, kMaxFrameTime);
    last_ = now;
    engine_.tick(dt);
    schedule();
}

void FrameLoop::schedule()
{
    if (!running_ || paused_) return;
    timer_.start(engine_.wantsFrames() ? kActiveIntervalMs : kIdleIntervalMs);
}

} // namespace engine

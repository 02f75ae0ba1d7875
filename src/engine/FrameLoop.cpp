#include "FrameLoop.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "Engine.h"

namespace engine {

namespace {
constexpr double kForever = std::numeric_limits<double>::infinity();
}

FrameLoop::FrameLoop(Engine& engine, QObject* parent) : QObject(parent), engine_(engine)
{
    timer_.setSingleShot(true);
    timer_.setTimerType(Qt::PreciseTimer);
    connect(&timer_, &QTimer::timeout, this, &FrameLoop::frame);
    // Something may be due sooner than the loop planned: plan again (this never delays a
    // frame that is already due).
    engine_.onWake = [this] { schedule(); };
}

void FrameLoop::start()
{
    running_ = true;
    last_ = engine_.realtimeSinceStartup();
    plannedSleep_ = 0;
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
    plannedSleep_ = 0;
    schedule();
}

void FrameLoop::catchUp()
{
    if (!running_ || paused_ || engine_.isTicking() || engine_.hasQuit()) return;
    if (engine_.realtimeSinceStartup() - last_ < kActiveIntervalMs / 1000.0) return;
    frame();
}

void FrameLoop::frame()
{
    timer_.stop();
    if (!running_ || paused_ || engine_.hasQuit()) return;
    const double now = engine_.realtimeSinceStartup();
    double dt = now - last_;
    if (plannedSleep_ == kForever)
        // Nothing was due while the loop slept, so nothing counts that time: the frame that
        // input or a wake brings is an ordinary one.
        dt = std::min(dt, kActiveIntervalMs / 1000.0);
    else
        dt = std::clamp(dt, 0.0, plannedSleep_ + kMaxFrameTime);
    last_ = now;
    plannedSleep_ = 0;
    engine_.tick(dt);
    schedule();
}

void FrameLoop::schedule()
{
    if (!running_ || paused_ || engine_.isTicking()) return;
    const double now = engine_.realtimeSinceStartup();
    const double due = engine_.secondsToNextFrame();
    if (due == kForever) {
        timer_.stop();
        plannedSleep_ = kForever;
        return;
    }
    // Asleep until now: the sleep is no frame time (see frame()), the wait starts here.
    if (plannedSleep_ == kForever) last_ = now;
    // Frames while something moves come at the display rate, counted from the last one; a
    // timed wait is met to the millisecond, never early (its frame would find nothing due).
    const double wait = due <= 0 ? std::max(0.0, last_ + kActiveIntervalMs / 1000.0 - now) : due;
    const int ms = int(std::ceil(wait * 1000.0 - 1e-6));
    if (timer_.isActive() && timer_.remainingTime() <= ms) return; // already sooner
    // From the last frame on: the time that the loop has now chosen to wait for.
    plannedSleep_ = now - last_ + ms / 1000.0;
    timer_.start(ms);
}

int FrameLoop::plannedWaitMs() const { return timer_.isActive() ? timer_.remainingTime() : -1; }

} // namespace engine

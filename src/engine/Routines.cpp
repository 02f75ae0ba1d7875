// Routines: coroutines owned by a component that wait for frames, seconds or a condition,
// resumed by the frame loop.
#include "Engine.h"

#include <algorithm>
#include <exception>

#include "Component.h"
#include "EnginePrivate.h"

namespace engine {

RoutineRef Component::startRoutine(Routine routine) { return RoutineRef(Engine::instance().startRoutine(this, std::move(routine))); }

namespace {
// Both parameters are taken by value and so live in the coroutine frame, which outlasts the
// invoke() that made it.
Routine delayedCall(std::function<void()> call, double delay)
{
    co_await seconds(delay);
    call();
}
} // namespace

void Component::invoke(std::function<void()> call, double delaySeconds) { startRoutine(delayedCall(std::move(call), delaySeconds)); }

bool RoutineRef::done() const { return !state_ || state_->done; }
void RoutineRef::stop()
{
    // Only marks the routine: its frame is destroyed with the state, not here, so a routine may
    // stop itself while it is running.
    if (state_) state_->done = true;
}
Wait finished(RoutineRef routine)
{
    return until([routine] { return routine.done(); });
}

namespace {
// Turns the relative wait into an absolute target: at time 5.0, a wait of 0.5 s gives targetTime
// 5.5, and at frame 10 a one-frame wait gives 11.
void armWait(RoutineState& r, const Engine& e)
{
    const Wait& w = r.wait();
    switch (w.kind) {
    case Wait::Kind::Frame: r.targetFrame = e.frameCount() + 1; break;
    case Wait::Kind::FrameTime: r.targetTime = e.time() + w.amount; break;
    case Wait::Kind::RealTime: r.targetRealtime = e.realtimeSinceStartup() + w.amount; break;
    case Wait::Kind::EndOfFrame:
    case Wait::Kind::Condition: break;
    }
}

// Resumes the routine once; returns false when it has ended.
bool resume(RoutineState& r, const Engine& e)
{
    r.handle.resume();
    auto& p = r.handle.promise();
    // The promise stored whatever escaped the body; it is rethrown here only to read its message,
    // so a failure ends this routine and not the frame.
    if (p.error) {
        try {
            std::rethrow_exception(p.error);
        } catch (const std::exception& ex) {
            qWarning("routine ended by an exception: %s", ex.what());
        } catch (...) {
            qWarning("routine ended by an exception");
        }
        p.error = nullptr;
        return false;
    }
    if (r.handle.done()) return false;
    armWait(r, e);
    return true;
}
} // namespace

std::shared_ptr<RoutineState> Engine::startRoutine(Component* owner, Routine routine)
{
    auto state = std::make_shared<RoutineState>();
    state->handle = routine.release();
    state->owner = owner;
    if (!state->handle) {
        state->done = true;
        return state;
    }
    routines_.push_back(state);
    // The body runs up to its first co_await before the caller gets the state back, so a routine
    // that never waits is already done on return.
    if (!resume(*state, *this)) state->done = true;
    scheduleChanged();
    return state;
}

bool Engine::resumeIfReady(RoutineState& r, bool endOfFrame)
{
    if (r.done) return false;
    // A routine whose owner is gone ends without being resumed, so its body cannot touch the dead
    // component.
    if (!r.owner || r.owner->destroyed_) {
        r.done = true;
        return false;
    }
    const Wait& w = r.wait();
    bool ready = false;
    switch (w.kind) {
    case Wait::Kind::Frame: ready = !endOfFrame && frameCount_ >= r.targetFrame; break;
    // The slack absorbs rounding in summed frame times: ten steps of 0.1 add up to just under 1.0
    // and must still meet a target of 1.0.
    case Wait::Kind::FrameTime: ready = !endOfFrame && time_ >= r.targetTime - 1e-9; break;
    case Wait::Kind::RealTime: ready = !endOfFrame && realtimeSinceStartup() >= r.targetRealtime - 1e-9; break;
    case Wait::Kind::EndOfFrame: ready = endOfFrame; break;
    case Wait::Kind::Condition: ready = !endOfFrame && (!w.done || w.done()); break;
    }
    if (!ready) return false;
    if (!resume(r, *this)) r.done = true;
    return true;
}

void Engine::stepRoutines(bool endOfFrame)
{
    // New routines started meanwhile are appended and looked at in the same pass; they have
    // just armed a wait for a later frame, so they do not run twice.
    for (size_t i = 0; i < routines_.size(); ++i) {
        // Copies the shared pointer, since a resumed routine may start another and make the vector
        // reallocate, which would leave a reference dangling.
        auto r = routines_[i];
        resumeIfReady(*r, endOfFrame);
    }
    // Ended routines are removed only after the pass, so the indexes stay valid during it.
    routines_.erase(std::remove_if(routines_.begin(), routines_.end(), [](const auto& r) { return r->done; }), routines_.end());
}

} // namespace engine

#pragma once
// Routines: functions that run across frames. A routine is a C++20 coroutine returning
// engine::Routine; it suspends with `co_await` on one of the waits below and the engine
// resumes it from its frame loop, always on the main thread.
//
//   engine::Routine blink(Lamp* lamp) {
//       for (;;) { lamp->toggle(); co_await engine::seconds(0.5); }
//   }
//   component->startRoutine(blink(lamp));

#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <utility>

namespace engine {

// What a suspended routine waits for. Exactly one of the forms is used.
struct Wait {
    enum class Kind { Frame, FrameTime, RealTime, EndOfFrame, Condition };
    Kind kind = Kind::Frame;
    double amount = 0;               // seconds for FrameTime / RealTime
    std::function<bool()> done;      // for Condition: resume once this returns true
    // For Condition: whether the condition must be asked every frame. A condition that only
    // changes when someone calls Engine::wake() (a reply from the network, an SDK's event)
    // is asked at the frames that wake brings, and the loop can sleep meanwhile.
    bool polled = true;
};

// One frame: resumes in the routine phase of the next frame.
inline Wait nextFrame() { return {Wait::Kind::Frame, 0, {}}; }
// Seconds of frame time (the game clock that stops while the app is paused).
inline Wait seconds(double s) { return {Wait::Kind::FrameTime, s, {}}; }
// Seconds of the real-time clock (keeps running while the app is in the background).
inline Wait realSeconds(double s) { return {Wait::Kind::RealTime, s, {}}; }
// The end of the current frame, after the overlay has been drawn.
inline Wait endOfFrame() { return {Wait::Kind::EndOfFrame, 0, {}}; }
// Until the condition holds; it is asked once per frame.
// GCC 12 destroys a lambda with non-trivial captures twice when the lambda is written inside
// the co_await expression itself. Capture only trivially destructible things (pointers,
// numbers) there, or build the wait in an ordinary function (as finished() does) and
// co_await its result.
inline Wait until(std::function<bool()> condition) { return {Wait::Kind::Condition, 0, std::move(condition)}; }
// Until the condition holds, where whatever makes it hold also calls Engine::wake(): it is
// asked at every frame that runs, but asks for none itself.
inline Wait untilWoken(std::function<bool()> condition)
{
    Wait w{Wait::Kind::Condition, 0, std::move(condition)};
    w.polled = false;
    return w;
}

// A wait object with its own keep-waiting test, asked once per frame.
class YieldInstruction {
public:
    virtual ~YieldInstruction() = default;
    virtual bool keepWaiting() const = 0;
};

class Routine {
public:
    struct promise_type {
        Wait wait;
        std::exception_ptr error;
        std::shared_ptr<YieldInstruction> instruction;

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }

        struct Awaiter {
            promise_type* promise;
            Wait wait;
            bool await_ready() const noexcept { return false; }
            void await_suspend(std::coroutine_handle<>) { promise->wait = std::move(wait); }
            void await_resume() const noexcept {}
        };
        Awaiter await_transform(Wait w) { return {this, std::move(w)}; }
        // Any YieldInstruction (by value) is kept alive while the routine waits on it.
        template <class Y>
            requires std::is_base_of_v<YieldInstruction, Y>
        Awaiter await_transform(Y y)
        {
            auto held = std::make_shared<Y>(std::move(y));
            instruction = held;
            return {this, until([held] { return !held->keepWaiting(); })};
        }
    };

    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept
    {
        if (this != &o) {
            reset();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { reset(); }

    Handle release() { return std::exchange(handle_, {}); }
    explicit operator bool() const { return bool(handle_); }

private:
    void reset()
    {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

} // namespace engine

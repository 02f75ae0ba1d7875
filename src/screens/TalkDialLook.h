#pragma once
// How the talk's dial shows the time left: the ring's share, when it warns, pulses and
// ticks. Pure rules, so the dial's look can be checked without painting it.

namespace talkdial {

// The last half minute turns the ring to its warning colour, the last ten seconds pulse,
// and each of the last five seconds ticks.
constexpr float WarningSeconds = 30;
constexpr float PulseSeconds = 10;
constexpr int TickSeconds = 5;

// The remaining share of the ring, 0 (empty) to 1 (full), with `full` seconds a full ring.
double share(float remaining, float full);
bool warning(float remaining);
bool pulsing(float remaining);
// Whether a countdown step from `before` to `after` seconds left passed one of the last
// whole seconds (5, 4, 3, 2, 1): each gets one tick. Reaching zero is the end's own sound.
bool ticks(float before, float after);

// The seconds a full ring stands for: the set talk time, or more when minutes were added
// beyond it (the ring is then full at the most there has been).
class FullRing {
public:
    void reset(float setSeconds) { full_ = setSeconds; }
    float follow(float remaining)
    {
        if (remaining > full_) full_ = remaining;
        return full_;
    }
    float seconds() const { return full_; }

private:
    float full_ = 0;
};

} // namespace talkdial

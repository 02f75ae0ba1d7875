#include "TalkDialLook.h"

#include <algorithm>
#include <cmath>

namespace talkdial {

double share(float remaining, float full)
{
    if (full <= 0) return 0;
    return std::clamp(double(remaining) / double(full), 0.0, 1.0);
}

bool warning(float remaining) { return remaining <= WarningSeconds; }
bool pulsing(float remaining) { return remaining <= PulseSeconds; }

bool ticks(float before, float after)
{
    if (!(after < before)) return false;
    // The highest of the ticking seconds at or below `before`: the step ticks when it went
    // under it.
    const int second = std::min(int(std::floor(before)), TickSeconds);
    return second >= 1 && second <= TickSeconds && float(second) > after;
}

} // namespace talkdial

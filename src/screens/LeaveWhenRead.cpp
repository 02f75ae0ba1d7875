#include "LeaveWhenRead.h"

#include "engine/Engine.h"
#include "engine/SettleGuard.h"
#include "screens/ui/Button.h"

void LeaveWhenRead::onEnable()
{
    auto& e = engine::Engine::instance();
    readyAt = e.clock().realtime() + WaitSeconds;
    waiting = true;
    for (const auto& b : ways) {
        e.settleGuard().settle(b, WaitSeconds);
        ui::setIdle(b, true);
    }
    requestFrameIn(WaitSeconds);
}

void LeaveWhenRead::update()
{
    if (!waiting) return;
    // The guard's own time is what a press meets: the look follows the same clock.
    if (engine::Engine::instance().clock().realtime() < readyAt - 1e-9) {
        requestFrameIn(readyAt - engine::Engine::instance().clock().realtime());
        return;
    }
    waiting = false;
    for (const auto& b : ways) ui::setIdle(b, false);
}

#include "HoldPress.h"

#include "engine/Engine.h"

namespace {
// A float sum of frame times lands a hair short of the time it was meant to reach.
constexpr double kTolerance = 1e-9;
} // namespace

ui::HoldButton* HoldPress::button() const { return qobject_cast<ui::HoldButton*>(object()); }

void HoldPress::attached()
{
    if (ui::HoldButton* b = button())
        connect(b, &ui::HoldButton::holdStarted, this, [this] {
            startedAt = engine::Engine::instance().clock().realtime();
            requestFrameIn(0);
        });
}

void HoldPress::update()
{
    ui::HoldButton* b = button();
    if (!b || !b->isHeld()) return;
    const double held = engine::Engine::instance().clock().realtime() - startedAt;
    if (held >= HoldSeconds - kTolerance) {
        b->finishHold();
        return;
    }
    b->setProgress(held / HoldSeconds);
    requestFrameIn(0);
}

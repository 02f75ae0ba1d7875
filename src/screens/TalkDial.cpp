#include "TalkDial.h"

#include <QtMath>
#include <cmath>

#include "engine/Engine.h"
#include "model/GameSettings.h"
#include "sound/SoundComponents.h"

void TalkDial::onEnable()
{
    // Every talk starts from the full set time (the presenter sets it just after the panel
    // shows, so it is not read from there yet).
    const float set = float(GameSettings::Instance()->TalkTimeMinute() * 60);
    full.reset(set);
    last = ringAt = set;
    if (!dial) return;
    dial->setShare(1);
    dial->setWarning(talkdial::warning(set));
    dial->setPulse(0);
    dial->setStopped(false);
}

void TalkDial::update()
{
    if (!talk || !dial) return;
    const float left = talk->TalkTime();
    const bool stopped = talk->IsStop();
    const float ringFull = full.follow(left);
    // One tick for each of the last whole seconds the countdown passed (a jump from the time
    // buttons or the debug shortcut is no countdown).
    if (!stopped && left < last && last - left < 1.0f && talkdial::ticks(last, left)) playSE(QStringLiteral("tick"));
    last = left;

    dial->setStopped(stopped, QStringLiteral("一時停止"));
    dial->setWarning(talkdial::warning(left));
    if (std::abs(left - ringAt) >= RingStepSeconds || (left <= 0 && ringAt > 0)) {
        ringAt = left;
        dial->setShare(talkdial::share(left, ringFull));
    }
    if (!stopped && talkdial::pulsing(left)) {
        // One soft swell a second, brightest as each second turns.
        const double phase = left - std::floor(left);
        dial->setPulse(0.5 + 0.5 * std::cos(2 * M_PI * phase));
        engine::Engine::instance().wantFramesFor(0.1);
    } else {
        dial->setPulse(0);
    }
}

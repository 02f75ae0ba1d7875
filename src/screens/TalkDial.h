#pragma once
#include <QPointer>

#include "TalkDialLook.h"
#include "TalkPresenter.h"
#include "engine/Component.h"
#include "screens/ui/Dial.h"

// Drives the talk's dial from the countdown, once per frame. The ring moves in steps of a
// third of a second (a degree or two at any talk length, so it reads as smooth) and so
// repaints only a few times a second; the pulse of the last seconds asks for full frames.
class TalkDial : public engine::Component {
    Q_OBJECT
public:
    static constexpr float RingStepSeconds = 1.0f / 3.0f;
    TalkDial(TalkPresenter* talk, ui::Dial* dial) : talk(talk), dial(dial) {}

protected:
    void onEnable() override;
    void update() override;

private:
    QPointer<TalkPresenter> talk;
    QPointer<ui::Dial> dial;
    talkdial::FullRing full;
    float last = 0;     // the time left at the previous frame
    float ringAt = 0;   // the time left the ring shows
};

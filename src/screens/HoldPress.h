#pragma once
// Times the hold of a HoldButton on the engine's clock: the button fills over HoldSeconds
// while it is held and acts when full. On a manual clock (tests, the driver) a hold lasts
// exactly as long as the frames that pass.
#include <QPointer>

#include "engine/Component.h"
#include "screens/ui/HoldButton.h"

class HoldPress : public engine::Component {
    Q_OBJECT
public:
    // Long enough that no tap, double tap or hurried re-press fills it; short enough that a
    // player who means it hardly waits. A press held back as a control appears (the settle
    // time) is no part of it: the hold counts from the press the button received.
    static constexpr double HoldSeconds = 0.5;

    HoldPress() = default;

protected:
    void attached() override;
    void update() override;

private:
    ui::HoldButton* button() const;
    double startedAt = 0;
};

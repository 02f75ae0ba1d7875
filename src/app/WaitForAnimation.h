#pragma once
#include <QPointer>

#include "engine/Animator.h"
#include "engine/Routine.h"

// Keeps a routine waiting while the captured animation state is still playing its first run.
class WaitForAnimation : public engine::YieldInstruction {
public:
    WaitForAnimation() = default;
    WaitForAnimation(engine::Animator* animator, int layerNo);
    void Init(engine::Animator* animator, int layerNo, int hash);
    bool keepWaiting() const override;

private:
    QPointer<engine::Animator> m_animator;
    int m_lastStateHash = 0;
    int m_layerNo = 0;
};

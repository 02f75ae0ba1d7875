/*
 * Waits by comparing the animator's current state hash with the captured one and its normalized
 * time with 1.0.
 */
#include "WaitForAnimation.h"

WaitForAnimation::WaitForAnimation(engine::Animator* animator, int layerNo)
    : m_animator(animator), m_lastStateHash(animator ? animator->currentStateHash(layerNo) : 0), m_layerNo(layerNo)
{
}

void WaitForAnimation::Init(engine::Animator* animator, int layerNo, int hash)
{
    m_animator = animator;
    m_layerNo = layerNo;
    m_lastStateHash = hash;
}

bool WaitForAnimation::keepWaiting() const
{
    // A destroyed or never set animator ends the wait.
    if (!m_animator) return false;
    return m_animator->currentStateHash(m_layerNo) == m_lastStateHash && m_animator->normalizedTime(m_layerNo) < 1.0;
}

/*
 * Keeps a hash, a length and a running time per layer, which play() resets and update() moves on
 * by the frame time.
 */
#include "Animator.h"

#include <QHashFunctions>

namespace engine {

// The mask drops the sign bit, so the result is never negative; 0 also stands for no state.
int Animator::stateHash(const QString& state) { return state.isEmpty() ? 0 : int(qHash(state, 0x5eed) & 0x7fffffff); }

Animator::Layer* Animator::layer(int index)
{
    if (index < 0) return nullptr;
    if (size_t(index) >= layers_.size()) layers_.resize(size_t(index) + 1);
    return &layers_[size_t(index)];
}

void Animator::play(const QString& state, double lengthSeconds, int index)
{
    if (auto* l = layer(index)) *l = {stateHash(state), lengthSeconds, 0};
}

int Animator::currentStateHash(int index) const
{
    return index >= 0 && size_t(index) < layers_.size() ? layers_[size_t(index)].hash : 0;
}

double Animator::normalizedTime(int index) const
{
    if (index < 0 || size_t(index) >= layers_.size()) return 0;
    const Layer& l = layers_[size_t(index)];
    // The value is not capped: 3 s into a 2 s state gives 1.5. A state without length counts as
    // played.
    return l.length > 0 ? l.elapsed / l.length : 1.0;
}

void Animator::update()
{
    for (Layer& l : layers_) l.elapsed += Engine::instance().deltaTime();
}

} // namespace engine

#pragma once
#include <functional>
#include <memory>

#include "platform/Audio.h"

namespace platform {

// The SDL_mixer output on the system's audio device, or on SDL's dummy driver when no
// device opens; where even that fails, a SilentAudio on `clock`.
std::unique_ptr<Audio> openAudio(std::function<double()> clock);

} // namespace platform

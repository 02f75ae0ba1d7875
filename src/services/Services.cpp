/*
 * Gives the running engine's services and opens their audio on demand.
 */
#include "Services.h"

#include "engine/Engine.h"

namespace platform {
Services& services() { return engine::Engine::instance().services(); }

Audio* Services::audioOutput()
{
    if (!audio && openAudio) {
        // Cleared before the call, so an open that gives null is not repeated.
        auto open = std::move(openAudio);
        openAudio = nullptr;
        audio = open();
    }
    return audio;
}
} // namespace platform

/*
 * Hands out the services held by the one engine instance.
 */
#include "Services.h"

#include "engine/Engine.h"

namespace platform {
Services& services() { return engine::Engine::instance().services(); }
} // namespace platform

#include "HeadlessHost.h"

namespace platform {

HeadlessHost::HeadlessHost(engine::Clock& clock, QWidget* screen, const HeadlessOptions& options)
    : services_(options, clock, screen), run_(std::make_unique<GameRun>(clock, screen, services_, options.game))
{
}

HeadlessHost::~HeadlessHost() = default; // the run goes first, letting go of the services

} // namespace platform

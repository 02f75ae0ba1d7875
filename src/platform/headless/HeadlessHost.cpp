#include "HeadlessHost.h"

namespace platform {

HeadlessHost::HeadlessHost(engine::Clock& clock, QWidget* screen, const HeadlessOptions& options)
    : services_(options, clock, screen), run_(std::make_unique<GameRun>(clock, screen, services_.services(), options.game))
{
    services_.attach(run_->engine());
}

HeadlessHost::~HeadlessHost()
{
    run_->quit();
    services_.detach(); // nothing more is reported while the game is torn down
    run_.reset();
}

} // namespace platform

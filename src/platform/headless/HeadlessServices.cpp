/*
 * Fills the one Services record the game works from: the desktop machine takes a reference to it
 * during construction, then the constructor body adds the recording browser and one of two audio
 * routes.
 */
#include "HeadlessServices.h"

#include "platform/common/AudioModule.h"
#include "services/doubles/RecordingBrowser.h"
#include "services/doubles/SilentAudio.h"

namespace platform {

HeadlessServices::HeadlessServices(const HeadlessServiceOptions& options, engine::Clock& clock, QWidget* screen)
    : machine_({.dataDir = options.dataDir, .manualAds = options.manualAds, .webRequests = options.webRequests}, screen, services_),
      browser_(std::make_unique<RecordingBrowser>())
{
    services_.browser = browser_.get();
    auto realtime = [&clock] { return clock.realtime(); };
    if (options.silentAudio) {
        audio_ = std::make_unique<SilentAudio>(realtime);
        services_.audio = audio_.get();
    } else {
        // Runs after the constructor has returned, hence the copied `realtime`; audio_ keeps the
        // ownership and the caller gets a plain pointer.
        services_.openAudio = [this, realtime] {
            audio_ = openAudio(realtime);
            return audio_.get();
        };
    }
}

HeadlessServices::~HeadlessServices() = default;

} // namespace platform

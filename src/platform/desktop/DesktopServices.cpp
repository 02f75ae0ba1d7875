#include "DesktopServices.h"

#include <QStandardPaths>

#include "platform/common/AudioModule.h"
#include "platform/desktop/DesktopBrowser.h"
#include "platform/desktop/PageView.h"

namespace platform {

QString DesktopServices::defaultDataDir() { return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation); }

DesktopServices::DesktopServices(const Options& options, engine::Clock& clock, QWidget* screen)
    : dataDir_(dataDirFor(options.dataDir)),
      machine_({.dataDir = dataDir_, .webRequests = options.webRequests, .webAfterFirstPicture = true}, screen, services_),
      browser_(std::make_unique<DesktopBrowser>(screen))
{
    services_.browser = browser_.get();
    // Sound: the system's device, else silent (no device, or no sound module).
    // The device opens when a sound is first wanted, which is after the first picture.
    services_.openAudio = [this, &clock] {
        audio_ = openAudio([&clock] { return clock.realtime(); });
        return audio_.get();
    };
}

DesktopServices::~DesktopServices() = default;

} // namespace platform

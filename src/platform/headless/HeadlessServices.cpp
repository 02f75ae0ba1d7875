#include "HeadlessServices.h"

#include <QDir>

#include "platform/desktop/DesktopDevice.h"
#include "platform/desktop/DesktopServices.h"
#include "platform/desktop/FileSettingsStore.h"
#include "platform/desktop/InstanceLock.h"
#include "platform/desktop/NetworkWebRequests.h"
#include "platform/desktop/AudioModule.h"
#include "platform/desktop/ShippedFiles.h"
#include "platform/desktop/SimulatedAdSdk.h"
#include "platform/doubles/RecordingBrowser.h"
#include "platform/doubles/SilentAudio.h"

namespace platform {

HeadlessServices::HeadlessServices(const HeadlessServiceOptions& options, engine::Clock& clock, QWidget* screen)
{
    // The headless host runs from the same build tree as the desktop program.
    setShippedFileLookup(desktopShippedFile);
    const QString& dataDir = options.dataDir;
    QDir().mkpath(dataDir);
    lock_ = std::make_unique<InstanceLock>(dataDir);
    settings_ = std::make_unique<FileSettingsStore>(QDir(dataDir).filePath(QStringLiteral("settings.ini")));
    browser_ = std::make_unique<RecordingBrowser>();
    device_ = std::make_unique<DesktopDevice>();
    auto adNetwork = AdNetworkSettings::fromIni(QDir(dataDir).filePath(QStringLiteral("config.ini")));
    adNetwork.manual = options.manualAds;
    if (adNetwork.offline) device_->online = false;
    ads_ = std::make_unique<SimulatedAdSdk>(device_.get(), adNetwork, screen);
    auto realtime = [&clock] { return clock.realtime(); };
    if (options.silentAudio) {
        audio_ = std::make_unique<SilentAudio>(realtime);
        services_.audio = audio_.get();
    } else {
        services_.openAudio = [this, realtime] {
            audio_ = openAudio(realtime);
            return audio_.get();
        };
    }
    if (options.webRequests) web_ = std::make_unique<NetworkWebRequests>();

    services_.settings = settings_.get();
    services_.browser = browser_.get();
    services_.device = device_.get();
    services_.ads = ads_.get();
    services_.web = web_.get();
    services_.dataDir = dataDir;
}

HeadlessServices::~HeadlessServices() = default;

void HeadlessServices::attach(engine::Engine& engine) { connectAdNetwork(*ads_, engine); }

void HeadlessServices::detach() { ads_->shutdown(); }

} // namespace platform

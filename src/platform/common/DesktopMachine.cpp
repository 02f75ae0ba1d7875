#include "DesktopMachine.h"

#include <QDir>
#include <stdexcept>

#include "engine/Engine.h"
#include "services/Services.h"
#include "platform/common/DesktopDevice.h"
#include "platform/common/FileSettingsStore.h"
#include "platform/common/InstanceLock.h"
#include "platform/common/LateWebRequests.h"
#include "platform/common/ShippedFiles.h"
#include "platform/common/SimulatedAdSdk.h"

namespace platform {

DesktopMachine::DesktopMachine(const Options& options, QWidget* screen, Services& services)
{
    // The desktop program and the headless host both find their shipped files beside the binary.
    setShippedFileLookup(desktopShippedFile);
    // An empty folder would mean the working directory: a tool started in the source tree
    // would leave its lock and stored values there.
    if (options.dataDir.isEmpty()) throw std::invalid_argument("a launch needs a data folder");
    const QDir dataDir(options.dataDir);
    QDir().mkpath(dataDir.path());
    lock_ = std::make_unique<InstanceLock>(dataDir.path());
    settings_ = std::make_unique<FileSettingsStore>(dataDir.filePath(QStringLiteral("settings.ini")));
    device_ = std::make_unique<DesktopDevice>();
    // [adnetwork] in config.ini tunes the simulated network.
    auto adNetwork = AdNetworkSettings::fromIni(dataDir.filePath(QStringLiteral("config.ini")));
    adNetwork.manual = options.manualAds;
    if (adNetwork.offline) device_->online = false;
    ads_ = std::make_unique<SimulatedAdSdk>(device_.get(), adNetwork, screen);
    if (options.webRequests) {
        web_ = std::make_unique<LateWebRequests>();
        if (options.webAfterFirstPicture) web_->hold();
    }

    services.settings = settings_.get();
    services.device = device_.get();
    services.ads = ads_.get();
    services.web = web_.get();
    services.dataDir = options.dataDir;
}

DesktopMachine::~DesktopMachine() = default;

void DesktopMachine::attach(engine::Engine& engine)
{
    // Ad events arrive on the network's thread.
    if (ads_->isManual())
        QObject::connect(&engine, &engine::Engine::frameDone, &engine, [sdk = ads_.get()] { sdk->step(); });
    else
        ads_->setOnEvent([e = &engine] { e->wake(); });
}

void DesktopMachine::firstPictureShown()
{
    if (web_) web_->release();
}

void DesktopMachine::detach() { ads_->shutdown(); }

} // namespace platform

#include "DesktopServices.h"

#include <QDir>
#include <QStandardPaths>

#include "engine/Engine.h"
#include "platform/desktop/DesktopBrowser.h"
#include "platform/desktop/DesktopDevice.h"
#include "platform/desktop/FileSettingsStore.h"
#include "platform/desktop/InstanceLock.h"
#include "platform/desktop/NetworkWebRequests.h"
#include "platform/desktop/AudioModule.h"
#include "platform/desktop/ShippedFiles.h"
#include "platform/desktop/SimulatedAdSdk.h"

namespace platform {

QString DesktopServices::defaultDataDir() { return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation); }

DesktopServices::DesktopServices(Options options, engine::Clock& clock, QWidget* screen)
{
    setShippedFileLookup(desktopShippedFile);
    const QString dataDir = options.dataDir.isEmpty() ? defaultDataDir() : options.dataDir;
    QDir().mkpath(dataDir);
    lock_ = std::make_unique<InstanceLock>(dataDir);
    settings_ = std::make_unique<FileSettingsStore>(QDir(dataDir).filePath(QStringLiteral("settings.ini")));
    browser_ = std::make_unique<DesktopBrowser>();
    device_ = std::make_unique<DesktopDevice>();
    // Ads: the simulated network, drawn over the screen; [adnetwork] in config.ini tunes it.
    const auto adNetwork = AdNetworkSettings::fromIni(QDir(dataDir).filePath(QStringLiteral("config.ini")));
    if (adNetwork.offline) device_->online = false;
    ads_ = std::make_unique<SimulatedAdSdk>(device_.get(), adNetwork, screen);
    // Sound: the system's device, else silent (on SDL's dummy driver or with no SDL at all).
    // The device opens when a sound is first wanted, which is after the first picture.
    services_.openAudio = [this, &clock] {
        audio_ = openAudio([&clock] { return clock.realtime(); });
        return audio_.get();
    };
    if (options.webRequests) web_ = std::make_unique<NetworkWebRequests>();

    services_.settings = settings_.get();
    services_.browser = browser_.get();
    services_.device = device_.get();
    services_.ads = ads_.get();
    services_.web = web_.get();
    services_.dataDir = dataDir;
}

DesktopServices::~DesktopServices() = default;

void DesktopServices::attach(engine::Engine& engine) { connectAdNetwork(*ads_, engine); }

void DesktopServices::detach() { ads_->shutdown(); }

void connectAdNetwork(SimulatedAdSdk& network, engine::Engine& engine)
{
    // Ad events arrive on the network's thread.
    if (network.isManual())
        QObject::connect(&engine, &engine::Engine::frameDone, &engine, [sdk = &network] { sdk->step(); });
    else
        network.setOnEvent([e = &engine] { e->wake(); });
}

} // namespace platform

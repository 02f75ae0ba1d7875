#include "GameRun.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QStandardPaths>
#include <stdexcept>

#include "AppConfig.h"
#include "engine/Engine.h"
#include "platform/Audio.h"
#include "platform/desktop/AudioModule.h"
#include "platform/Browser.h"
#include "platform/Device.h"
#include "platform/SettingsStore.h"
#include "platform/SimulatedAdSdk.h"
#include "platform/WebRequests.h"

QString GameRun::defaultDataDir() { return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation); }

AlreadyRunningError::AlreadyRunningError() : std::runtime_error("Oddword はすでに起動しています。") {}

GameRun::GameRun(engine::Clock& clock, QWidget* screen, LaunchOptions options) : options_(std::move(options))
{
    if (options_.dataDir.isEmpty()) options_.dataDir = defaultDataDir();
    QDir().mkpath(options_.dataDir);
    // The lock names its process; one left by a launch that died is taken over at once.
    // It is held for hours, so only a dead holder makes it stale, never its age. A folder
    // where no lock can be made (read-only) holds no lock: nothing can be saved there anyway.
    const QString lockPath = QDir(options_.dataDir).filePath(QStringLiteral("oddword.lock"));
    instanceLock_ = std::make_unique<QLockFile>(lockPath);
    instanceLock_->setStaleLockTime(0);
    if (!instanceLock_->tryLock(0) && instanceLock_->error() == QLockFile::LockFailedError && QFileInfo(lockPath).isFile()) {
        // One that names this process is a lock an earlier launch in it could not remove
        // (the folder has become read-only since): no other launch holds the folder.
        qint64 holder = 0;
        QString host, app;
        if (!instanceLock_->getLockInfo(&holder, &host, &app) || holder != QCoreApplication::applicationPid()) throw AlreadyRunningError();
    }
    AppConfig::get().load(QDir(options_.dataDir).filePath(QStringLiteral("config.ini")));
    settings_ = std::make_unique<platform::FileSettingsStore>(QDir(options_.dataDir).filePath(QStringLiteral("settings.ini")));
    if (options_.recordBrowser)
        browser_ = std::make_unique<platform::RecordingBrowser>();
    else
        browser_ = std::make_unique<platform::DesktopBrowser>();
    device_ = std::make_unique<platform::DesktopDevice>();
    // Ads: the simulated network, drawn over the screen; [adnetwork] in config.ini tunes it.
    auto adNetwork = platform::AdNetworkSettings::fromIni(QDir(options_.dataDir).filePath(QStringLiteral("config.ini")));
    adNetwork.manual = options_.manualAds;
    if (adNetwork.offline) static_cast<platform::DesktopDevice&>(*device_).online = false;
    ads_ = std::make_unique<platform::SimulatedAdSdk>(device_.get(), adNetwork, screen);
    // Sound: the system's device, else silent (on SDL's dummy driver or with no SDL at all).
    // The device opens when a sound is first wanted, which is after the first picture.
    if (options_.silentAudio)
        audio_ = std::make_unique<platform::SilentAudio>([&clock] { return clock.realtime(); });
    else
        services_.openAudio = [this, &clock] {
            audio_ = platform::openAudio([&clock] { return clock.realtime(); });
            return audio_.get();
        };

    services_.settings = settings_.get();
    services_.browser = browser_.get();
    services_.device = device_.get();
    services_.ads = ads_.get();
    services_.audio = audio_.get();
    services_.dataDir = options_.dataDir;

    // Web requests (house ads): a finished request wakes the frame loop so that the routine
    // waiting on it resumes at once.
    if (options_.webRequests) {
        web_ = std::make_unique<platform::NetworkWebRequests>();
        services_.web = web_.get();
    }

    registerScenes();
    engine_ = std::make_unique<engine::Engine>(clock, services_, screen);
    // Ad events arrive on the network's thread: in real time they wake the frame loop; in
    // manual time each frame lets the network's clock move on by one frame.
    if (adNetwork.manual)
        QObject::connect(engine_.get(), &engine::Engine::frameDone, engine_.get(), [sdk = ads_.get()] { sdk->step(); });
    else
        ads_->setOnEvent([e = engine_.get()] { e->wake(); });
    if (web_) QObject::connect(web_.get(), &platform::WebRequests::finished, engine_.get(), [e = engine_.get()] { e->wake(); });
    if (!options_.bankFile.isEmpty()) {
        QFile bank(options_.bankFile);
        if (!bank.open(QIODevice::ReadOnly)) throw std::runtime_error(("cannot read question bank " + options_.bankFile).toStdString());
        engine_->overrideText(QStringLiteral("MasterData/question"), bank.readAll());
    }
}

GameRun::~GameRun()
{
    quit();
    ads_->shutdown(); // nothing more is reported while the components are torn down
    engine_.reset();
}

void GameRun::start() { engine_->loadSceneNow(QStringLiteral("BootScene")); }

void GameRun::quit()
{
    if (engine_) engine_->quit();
}

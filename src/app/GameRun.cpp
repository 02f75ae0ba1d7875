#include "GameRun.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <stdexcept>

#include "AppConfig.h"
#include "engine/Engine.h"
#include "platform/Audio.h"
#include "platform/Browser.h"
#include "platform/Device.h"
#include "platform/SettingsStore.h"

QString GameRun::defaultDataDir() { return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation); }

GameRun::GameRun(engine::Clock& clock, QWidget* screen, LaunchOptions options) : options_(std::move(options))
{
    if (options_.dataDir.isEmpty()) options_.dataDir = defaultDataDir();
    QDir().mkpath(options_.dataDir);
    AppConfig::get().load(QDir(options_.dataDir).filePath(QStringLiteral("config.ini")));
    settings_ = std::make_unique<platform::FileSettingsStore>(QDir(options_.dataDir).filePath(QStringLiteral("settings.ini")));
    if (options_.recordBrowser)
        browser_ = std::make_unique<platform::RecordingBrowser>();
    else
        browser_ = std::make_unique<platform::DesktopBrowser>();
    device_ = std::make_unique<platform::DesktopDevice>();
    // Sound: the system's device, else silent (on SDL's dummy driver or with no SDL at all).
    if (options_.silentAudio)
        audio_ = std::make_unique<platform::SilentAudio>([&clock] { return clock.realtime(); });
    else
        audio_ = platform::openAudio([&clock] { return clock.realtime(); });

    services_.settings = settings_.get();
    services_.browser = browser_.get();
    services_.device = device_.get();
    services_.audio = audio_.get();
    services_.dataDir = options_.dataDir;

    registerScenes();
    engine_ = std::make_unique<engine::Engine>(clock, services_, screen);
    if (!options_.bankFile.isEmpty()) {
        QFile bank(options_.bankFile);
        if (!bank.open(QIODevice::ReadOnly)) throw std::runtime_error(("cannot read question bank " + options_.bankFile).toStdString());
        engine_->overrideText(QStringLiteral("MasterData/question"), bank.readAll());
    }
}

GameRun::~GameRun()
{
    quit();
    engine_.reset();
}

void GameRun::start() { engine_->loadSceneNow(QStringLiteral("BootScene")); }

void GameRun::quit()
{
    if (engine_) engine_->quit();
}

#include "GameRun.h"

#include <QDir>
#include <stdexcept>

#include "app/AppConfig.h"
#include "engine/Engine.h"
#include "model/GameDataManager.h"
#include "platform/OwnFiles.h"
#include "platform/Services.h"
#include "platform/ServicesFactory.h"
#include "platform/WebRequests.h"

GameRun::GameRun(engine::Clock& clock, QWidget* screen, platform::ServicesFactory& platform, GameOptions options)
    : options_(std::move(options)), platform_(platform), services_(platform.services())
{
    AppConfig::get().load(QDir(services_.dataDir).filePath(QStringLiteral("config.ini")));
    registerScenes();
    engine_ = std::make_unique<engine::Engine>(clock, services_, screen);
    // Web requests (house ads): a finished request wakes the frame loop so that the routine
    // waiting on it resumes at once.
    if (services_.web)
        QObject::connect(services_.web, &platform::WebRequests::finished, engine_.get(), [e = engine_.get()] { e->wake(); });
    if (!options_.bankFile.isEmpty()) {
        QString problem;
        const auto bytes = platform::readOwnFile(options_.bankFile, kMaxBankFileBytes, &problem);
        if (!bytes) throw std::runtime_error(QStringLiteral("cannot read the question bank %1: %2").arg(options_.bankFile, problem).toStdString());
        engine_->overrideText(GameDataManager::QuestionAsset, *bytes);
    }
    platform_.attach(*engine_);
}

GameRun::~GameRun()
{
    quit();
    platform_.detach();
    engine_.reset();
}

void GameRun::start() { engine_->loadSceneNow(QStringLiteral("BootScene")); }

void GameRun::quit()
{
    if (engine_) engine_->quit();
}

/*
 * Takes the app from the boot scene to its first game state. Enabling BootScene requests
 * GameScene, whose awake seeds the random generator, initialises both managers, registers the
 * states and only then enters GameSettings.
 */
#include "StartUp.h"

#include "StateManager.h"
#include "engine/Random.h"
#include "model/GameDataManager.h"
#include "services/Device.h"
#include "services/Services.h"

void ApplicationEntryPoint::awake() { engine::Engine::instance().dontDestroyOnLoad(object()); }

void BootScene::InitializeAds() { engine::Engine::instance().loadScene(QStringLiteral("GameScene")); }

void BootScene::RequestATT()
{
    // The app-tracking consent request belongs here on iOS; elsewhere there is nothing to ask.
    InitializeAds();
}

float BootScene::GetiOSVersion()
{
    auto* device = platform::services().device;
    if (device && device->runtimePlatform() == platform::RuntimePlatform::IOS) return 0.0f;
    return -1.0f;
}

void BootScene::onEnable() { InitializeAds(); }

void GameScene::awake()
{
    // msec() is the millisecond within the second, so 12:34:56.789 seeds with 789 and seeds run
    // from 0 to 999.
    engine::Random::initState(engine::Engine::instance().clock().localNow().time().msec());
    StateManager::Instance()->Initialize();
    GameDataManager::Instance()->Initialize();
    auto* states = StateManager::Instance();
    // Registration comes before ChangeState, which names its state by key and is handed no object
    // itself.
    states->RegisterState(StateManager::State::Opening, std::make_shared<OpeningState>());
    states->RegisterState(StateManager::State::GameSettings, std::make_shared<GameSettingsState>());
    states->RegisterState(StateManager::State::InGame, std::make_shared<InGameState>());
    states->RegisterState(StateManager::State::Ending, std::make_shared<EndingState>());
    states->ChangeState(StateManager::State::GameSettings);
}

void TitleScene::OnPushStartButton() { engine::Engine::instance().loadScene(QStringLiteral("GameScene")); }

#pragma once
// Shared set-up of the game-model tests: an engine with an empty scene, and the bank
// replaced by a small text when a test gives one.
#include <QByteArray>
#include <set>

#include "TestRun.h"
#include "engine/Random.h"
#include "model/GameDataManager.h"
#include "model/GameSettings.h"

class ModelTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        engine::Engine::registerScene("ModelEmpty", [](QWidget*) {});
        e().loadSceneNow("ModelEmpty");
    }

    GameSettings& gameSettings() { return *GameSettings::Instance(); }

    // The data manager initialised over `csv` as its bank.
    GameDataManager& dataWithBank(const QByteArray& csv)
    {
        e().overrideText(GameDataManager::QuestionAsset, csv);
        GameDataManager* data = GameDataManager::Instance();
        data->Initialize();
        return *data;
    }

    // Keys of the current question over `draws` games, seeds 1..draws.
    std::set<int> drawnKeys(GameDataManager& data, int draws)
    {
        std::set<int> keys;
        for (int seed = 1; seed <= draws; ++seed) {
            engine::Random::initState(seed);
            data.DecideQuestion();
            keys.insert(keyOf(data, data.CurrentQuestion));
        }
        return keys;
    }

    static int keyOf(const GameDataManager& data, const std::shared_ptr<Question>& q)
    {
        for (const auto& [key, candidate] : data.GetQuestionList())
            if (candidate == q) return key;
        return -1;
    }
};

// The question bank: loading the shipped bank and synthetic banks of 10k, 100k and 1M
// lines (time should grow in proportion to size), and 100,000 draws per category.
#include <benchmark/benchmark.h>

#include "model/GameDataManager.h"
#include "model/GameSettings.h"
#include "services/doubles/HeadlessEngine.h"

namespace {

// Each benchmark installs its bank text as an override of the question asset, then has a
// GameDataManager on a temporary holder object read it through Initialize. The load benchmarks
// time a manager's whole life, from creation to destruction, while the draw benchmark prepares one
// manager and the settings first and times only DecideQuestion.
const char* kCategories[] = {"一般", "食べ物", "学校", "オタク", "恋愛", "アダルト"};

QByteArray syntheticBank(int lines)
{
    QByteArray text = "category,name1,name2,child\n";
    text.reserve(lines * 40);
    for (int i = 0; i < lines; ++i) {
        text += kCategories[i % 6];
        text += ",ことば" + QByteArray::number(i) + "a,ことば" + QByteArray::number(i) + "b," + (i % 2 ? "1" : "0") + "\n";
    }
    return text;
}

// A fresh manager loading whatever the asset holds now.
void loadOnce(platform::HeadlessEngine& h)
{
    QObject* holder = engine::createObject(QStringLiteral("bank"));
    auto* manager = engine::addComponent<GameDataManager>(holder);
    manager->Initialize();
    benchmark::DoNotOptimize(manager->GetQuestionList().size());
    engine::destroyObject(holder);
    h.engine->tick(0);
}

void BM_LoadShippedBank(benchmark::State& state)
{
    auto& h = platform::HeadlessEngine::get();
    const auto shipped = h.engine->loadText(GameDataManager::QuestionAsset);
    h.engine->overrideText(GameDataManager::QuestionAsset, *shipped);
    for (auto _ : state) loadOnce(h);
}
BENCHMARK(BM_LoadShippedBank)->Unit(benchmark::kMicrosecond);

void BM_LoadSyntheticBank(benchmark::State& state)
{
    auto& h = platform::HeadlessEngine::get();
    h.engine->overrideText(GameDataManager::QuestionAsset, syntheticBank(int(state.range(0))));
    for (auto _ : state) loadOnce(h);
    // The N that Complexity(oN) fits the times against.
    state.SetComplexityN(state.range(0));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_LoadSyntheticBank)->Arg(10'000)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

void BM_DecideQuestion100k(benchmark::State& state)
{
    auto& h = platform::HeadlessEngine::get();
    const auto shipped = h.engine->loadText(GameDataManager::QuestionAsset);
    h.engine->overrideText(GameDataManager::QuestionAsset, *shipped);
    QObject* holder = engine::createObject(QStringLiteral("bank"));
    auto* manager = engine::addComponent<GameDataManager>(holder);
    manager->Initialize();
    // Both settings live in a shared instance, so every run sets them anew before drawing.
    GameSettings::Instance()->SetCategory(int(state.range(0)));
    GameSettings::Instance()->SetEnableLoveAduleCategory(state.range(1) != 0);
    // One iteration is 100,000 draws: a reported 1 ms means 10 ns per draw.
    for (auto _ : state)
        for (int i = 0; i < 100'000; ++i) {
            manager->DecideQuestion();
            benchmark::DoNotOptimize(manager->CurrentQuestion.get());
        }
    engine::destroyObject(holder);
    h.engine->tick(0);
}
// Category 0 (all) without and with the love/adult opt-in, then categories 1..7.
BENCHMARK(BM_DecideQuestion100k)
    ->Args({0, 0})->Args({0, 1})->Args({1, 0})->Args({2, 0})->Args({3, 0})->Args({4, 0})->Args({5, 0})->Args({6, 0})->Args({7, 0})
    ->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();

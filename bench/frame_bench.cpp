// Cost of one frame of the game loop with the whole game scene alive: on the title screen
// and during a running talk countdown (the busiest per-frame work).
#include <QApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include "BenchGame.h"
#include "BenchTap.h"
#include "engine/Engine.h"
#include "platform/headless/HeadlessHost.h"

namespace {

struct Game : BenchGame {
    Game()
    {
        frames(1, false);
        // Every screen built, as if each had been shown once: the whole scene is alive.
        run->engine().buildEverything();
        frames(2, false);
    }
    void toTalk()
    {
        auto& e = run->engine();
        benchTap(e, "Title", "StartButton");
        benchTap(e, "GameSettings", "SettingCompleteButton");
        for (int i = 0; i < 3; ++i) {
            benchTap(e, "ShowTheme", "ShowButton");
            benchTap(e, "ShowTheme", "LearnButton");
        }
        benchTap(e, "ShowTheme", "GameStartButton");
        frames(2, false);
    }
};

void BM_FrameOnTitle(benchmark::State& state)
{
    Game game;
    auto& e = game.run->engine();
    for (auto _ : state) {
        game.clock.advance(1.0 / 60);
        e.tick(1.0 / 60);
    }
    state.counters["components"] = double(e.components().size());
}
BENCHMARK(BM_FrameOnTitle)->Unit(benchmark::kMicrosecond);

void BM_FrameDuringTalk(benchmark::State& state)
{
    Game game;
    game.toTalk();
    auto& e = game.run->engine();
    int frames = 0;
    for (auto _ : state) {
        game.clock.advance(1.0 / 60);
        e.tick(1.0 / 60);
        // Keep the countdown running: restart the talk before it runs out.
        if (++frames % (60 * 60) == 0) {
            state.PauseTiming();
            benchTap(e, "Talk", "TimePlusButton");
            state.ResumeTiming();
        }
    }
    state.counters["components"] = double(e.components().size());
}
BENCHMARK(BM_FrameDuringTalk)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("ODDWORD_AUDIO_DEVICE", "null");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

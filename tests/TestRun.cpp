#include "TestRun.h"

void EngineTest::SetUp()
{
    screen.resize(540, 960);
    services.settings = &settings;
    services.browser = &browser;
    services.device = &device;
    engine = std::make_unique<engine::Engine>(clock, services, &screen);
}

void EngineTest::TearDown() { engine.reset(); }

void EngineTest::frames(int n, double dt)
{
    for (int i = 0; i < n; ++i) {
        clock.advance(dt);
        engine->tick(dt);
    }
}

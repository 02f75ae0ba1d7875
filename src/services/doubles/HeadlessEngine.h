#pragma once
// An engine without a window on in-memory services and a manual clock, for tools that run
// the game's code in-process (fuzz targets, benchmarks). One per process; it needs an
// application object, which it makes on the offscreen platform when there is none.
#include <QApplication>
#include <QWidget>

#include "engine/Clock.h"
#include "engine/Engine.h"
#include "services/doubles/FakeServices.h"

namespace platform {

struct HeadlessEngine {
    HeadlessEngine()
    {
        if (!QCoreApplication::instance()) {
            if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
            static int argc = 1;
            static char name[] = "oddword-headless";
            static char* argv[] = {name, nullptr};
            new QApplication(argc, argv);
        }
        screen = new QWidget;
        screen->resize(540, 960);
        engine = new engine::Engine(clock, fakes.services, screen);
        engine::Engine::registerScene(QStringLiteral("Headless"), [](QWidget*) {});
        engine->loadSceneNow(QStringLiteral("Headless"));
    }
    static HeadlessEngine& get()
    {
        static HeadlessEngine e;
        return e;
    }
    engine::ManualClock clock;
    FakeServices fakes;
    QWidget* screen;
    engine::Engine* engine;
};

} // namespace platform

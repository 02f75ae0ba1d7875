#pragma once
// Shared set-up of the ad tests: an engine with an empty scene over the simulated ad network
// in its manual mode (a load completes two frames after it was asked for, each frame waits
// for the events it makes due), which still reports every event from its own thread.
#include <QMutex>
#include <QStringList>
#include <memory>

#include "TestRun.h"
#include "platform/common/SimulatedAdSdk.h"

class AdsTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        platform::AdNetworkSettings network;
        network.manual = true;
        network.seed = 7;
        sdk = std::make_unique<platform::SimulatedAdSdk>(&device, network, nullptr);
        services.ads = sdk.get();
        QObject::connect(engine.get(), &engine::Engine::frameDone, &logOwner, [this] { sdk->step(); });
        engine::Engine::addLogObserver(&logOwner, [this](const QString& line) {
            QMutexLocker lock(&logMutex);
            logLines.append(line);
        });
        engine::Engine::registerScene("AdsEmpty", [](QWidget*) {});
        e().loadSceneNow("AdsEmpty");
    }
    void TearDown() override
    {
        sdk->shutdown();
        EngineTest::TearDown();
        sdk.reset();
    }

    template <class T>
    T* add(const QString& name = QStringLiteral("Ads"))
    {
        return engine::addComponent<T>(engine::createObject(name, e().sceneRoot()));
    }

    // The log lines written since the last call.
    QStringList takeLog()
    {
        QMutexLocker lock(&logMutex);
        return std::exchange(logLines, {});
    }

    // Seconds of frames, in steps of `dt`.
    void run(double seconds, double dt = 0.5) { frames(int(seconds / dt + 0.5), dt); }

    QObject logOwner;
    QMutex logMutex;
    QStringList logLines;
    std::unique_ptr<platform::SimulatedAdSdk> sdk;
};

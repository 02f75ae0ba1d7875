#pragma once
// Test fixtures: an engine on a manual clock with in-memory platform doubles.
#include <QWidget>
#include <gtest/gtest.h>
#include <memory>

#include "engine/Clock.h"
#include "engine/Engine.h"
#include "services/doubles/FakeServices.h"

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // Runs n frames of dt seconds each; both clocks move on by dt per frame.
    void frames(int n, double dt = 1.0 / 60.0);
    engine::Engine& e() { return *engine; }

    engine::ManualClock clock{QDateTime(QDate(2026, 12, 23), QTime(10, 0, 0))};
    platform::FakeServices fakes;
    platform::MemorySettingsStore& settings = fakes.settings;
    platform::RecordingBrowser& browser = fakes.browser;
    platform::FakeDevice& device = fakes.device;
    platform::Services& services = fakes.services;
    QWidget screen;
    std::unique_ptr<engine::Engine> engine;
};

// ---------------------------------------------------------------- game scene (screens)
// A whole launch of the game (the headless host: boot scene, then the game scene) on a
// manual clock with a fresh data folder and a recording browser. The screens are driven through their
// views' controls, by panel name and accessor, as a player (or the test driver) would.
#include <QTemporaryDir>

class Dialog;
namespace engine {
class View;
}
namespace platform {
class HeadlessHost;
}


class GameSceneTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // `buildAll`: build every screen at once (as tools do) instead of on first showing.
    void launch(bool buildAll = true);
    void frames(int n, double dt = 1.0 / 60.0);
    // The app goes to the background, `seconds` of real time pass, it comes back.
    void background(double seconds);

    engine::Engine& e();
    QWidget* panel(const QString& name);
    engine::View* view(const QString& panel);
    template <class T>
    T* presenter(const QString& panelName)
    {
        return engine::getComponent<T>(panel(panelName));
    }
    QObject* control(const QString& panel, const QString& accessor);
    QString text(const QString& panel, const QString& accessor);
    bool shown(const QString& panel, const QString& accessor);
    bool enabled(const QString& panel, const QString& accessor);
    // Presses a button (or flips a toggle) and runs one frame; fails the test when it is
    // hidden or disabled. press() does the same without the frame.
    void tap(const QString& panel, const QString& accessor);
    void press(const QString& panel, const QString& accessor);
    // The screen panels shown now, in the order of the screen graph.
    QStringList screens();
    // A panel's yes/no dialog, and whether it is open.
    Dialog* dialog(const QString& panel);
    bool dialogOpen(const QString& panel);
    void answer(const QString& panel, bool yes);
    // The views of a screen's list rows, in order.
    QList<engine::View*> rows(const QString& panel);

    // From the title through the settings (as they are) to the first ready sub-panel.
    void startRound();
    // Every player sees the word; the talk starts (before its first frame).
    void revealAll();

    QTemporaryDir dir;
    engine::ManualClock clock{QDateTime(QDate(2026, 12, 23), QTime(10, 0, 0))};
    QWidget screen;
    std::unique_ptr<platform::HeadlessHost> run;
};

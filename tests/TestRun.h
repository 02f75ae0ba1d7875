#pragma once
// Test fixtures: an engine on a manual clock with in-memory platform doubles.
#include <QWidget>
#include <gtest/gtest.h>
#include <memory>

#include "engine/Clock.h"
#include "engine/Engine.h"
#include "platform/Browser.h"
#include "platform/Device.h"
#include "platform/Services.h"
#include "platform/SettingsStore.h"

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // Runs n frames of dt seconds each; both clocks move on by dt per frame.
    void frames(int n, double dt = 1.0 / 60.0);
    engine::Engine& e() { return *engine; }

    engine::ManualClock clock{QDateTime(QDate(2026, 12, 23), QTime(10, 0, 0))};
    platform::MemorySettingsStore settings;
    platform::RecordingBrowser browser;
    platform::FakeDevice device;
    platform::Services services;
    QWidget screen;
    std::unique_ptr<engine::Engine> engine;
};

#pragma once
// A whole launch of the game for benchmarks: the game scene on a shown 540 by 960 screen
// (Qt's offscreen platform), a manual clock and a data folder of its own.
#include <QCoreApplication>
#include <QTemporaryDir>
#include <QWidget>
#include <functional>
#include <memory>

#include "engine/Clock.h"
#include "engine/Engine.h"
#include "platform/desktop/DesktopHost.h"
#include "platform/headless/HeadlessHost.h"

struct BenchGame {
    // `options` may change the launch options before the game starts.
    explicit BenchGame(const std::function<void(platform::HeadlessOptions&)>& options = {})
    {
        screen.resize(540, 960);
        screen.show();
        // Sound, ads and web requests as in the program, unless `options` says otherwise.
        platform::HeadlessOptions o;
        o.dataDir = dir.path();
        o.silentAudio = false;
        o.manualAds = false;
        o.webRequests = true;
        if (options) options(o);
        run = std::make_unique<platform::HeadlessHost>(clock, &screen, o);
        run->start();
    }
    // What the desktop program does once its first picture is up: screens built ahead in
    // the still frames (`buildAhead`), Qt's thread pool sized for the game.
    void afterFirstPicture(bool buildAhead = true)
    {
        if (buildAhead) run->engine().buildAheadWhenIdle(true);
        platform::useGameThreadPool();
    }
    // n frames of 1/60 s; with `paint`, each followed by the painting it causes.
    void frames(int n, bool paint = true)
    {
        for (int i = 0; i < n; ++i) {
            clock.advance(1.0 / 60);
            run->engine().tick(1.0 / 60);
            if (paint) QCoreApplication::processEvents();
        }
    }
    QTemporaryDir dir;
    engine::ManualClock clock;
    QWidget screen;
    std::unique_ptr<platform::HeadlessHost> run;
};

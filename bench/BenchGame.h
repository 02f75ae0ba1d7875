#pragma once
// A whole launch of the game for benchmarks: the game scene on a shown 540 by 960 screen
// (Qt's offscreen platform), a manual clock, a data folder of its own and the program's own
// fonts (a launch without them draws every text from the system's whole CJK font, whose
// pages come in word by word over an evening: not what the program costs).
#include <QCoreApplication>
#include <QTemporaryDir>
#include <QWidget>
#include <functional>
#include <memory>

#include "engine/Clock.h"
#include "engine/Engine.h"
#include "platform/desktop/DesktopHost.h"
#include "platform/desktop/StartUpWarmUp.h"
#include "platform/headless/HeadlessHost.h"

struct BenchGame {
    // `options` may change the launch options before the game starts.
    explicit BenchGame(const std::function<void(platform::HeadlessOptions&)>& options = {})
    {
        // As the program does before its first text; the application object exists.
        fonts.applicationReady();
        fonts.waitForFonts();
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
    platform::StartUpWarmUp fonts{QStringLiteral(ODDWORD_BENCH_FONT_DIR)};
    QTemporaryDir dir;
    engine::ManualClock clock;
    QWidget screen;
    std::unique_ptr<platform::HeadlessHost> run;
};

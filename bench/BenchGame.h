#pragma once
// A whole launch of the game for benchmarks: the game scene on a shown 540 by 960 screen
// (Qt's offscreen platform), a manual clock and a data folder of its own.
#include <QCoreApplication>
#include <QTemporaryDir>
#include <QWidget>
#include <functional>
#include <memory>

#include "app/GameRun.h"
#include "engine/Clock.h"
#include "engine/Engine.h"

struct BenchGame {
    // `options` may change the launch options before the game starts.
    explicit BenchGame(const std::function<void(LaunchOptions&)>& options = {})
    {
        screen.resize(540, 960);
        screen.show();
        LaunchOptions o;
        o.dataDir = dir.path();
        o.recordBrowser = true;
        if (options) options(o);
        run = std::make_unique<GameRun>(clock, &screen, o);
        run->start();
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
    std::unique_ptr<GameRun> run;
};

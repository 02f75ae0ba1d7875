#include "Launcher.h"

#include <QCoreApplication>

#include "engine/Engine.h"

namespace drive {

Launcher::Launcher(platform::HeadlessOptions options, QSize screenSize) : options_(std::move(options)), screenSize_(screenSize) {}

Launcher::~Launcher() { end(); }

void Launcher::launch(const QDateTime& wallStart)
{
    end();
    platform::HeadlessOptions options = options_;
    for (const auto& hook : registry::launchHooks())
        if (hook.configure) hook.configure(options);

    // A relaunch starts the real-time clock from zero, as a new process would, while the
    // wall clock carries on exactly where the last launch left it.
    clock_ = std::make_unique<engine::ManualClock>(wallStart);
    clock_->setWall(wallStart);
    screen_ = std::make_unique<QWidget>();
    screen_->setWindowTitle(QStringLiteral("Oddword"));
    screen_->resize(screenSize_);
    screen_->show();
    run_ = std::make_unique<platform::HeadlessHost>(*clock_, screen_.get(), options);
    for (const auto& hook : registry::launchHooks())
        if (hook.beforeStart) hook.beforeStart(*this);
    run_->start();
    // The game scene comes up in the first frame and builds a screen when it is first shown;
    // the driver reaches every control by name from the start (a hidden one answers "is
    // hidden"), so it has everything built then, before the other start frames.
    frame(1.0 / 60.0);
    run_->engine().buildEverything();
    for (int i = 1; i < kStartFrames; ++i) frame(1.0 / 60.0);
}

void Launcher::end()
{
    if (run_) {
        for (const auto& hook : registry::launchHooks())
            if (hook.beforeEnd) hook.beforeEnd(*this);
        run_->quit();
        run_.reset();
    }
    screen_.reset();
    QCoreApplication::processEvents();
}

platform::HeadlessHost& Launcher::run()
{
    if (!run_) throw Error(QStringLiteral("the game is not running"));
    return *run_;
}

engine::Engine& Launcher::engine() { return run().engine(); }

engine::ManualClock& Launcher::clock()
{
    run();
    return *clock_;
}

QWidget* Launcher::screen()
{
    run();
    return screen_.get();
}

void Launcher::frame(double dt)
{
    engine::Engine& e = engine();
    clock_->advance(dt);
    QCoreApplication::processEvents();
    e.tick(dt);
}

void Launcher::restart()
{
    const QDateTime now = clock().localNow();
    launch(now);
}

} // namespace drive

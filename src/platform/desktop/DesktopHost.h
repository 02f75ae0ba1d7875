#pragma once
// The desktop host: the game in a portrait, phone-shaped window on the real clock.
// Minimising the window (or the session hiding the app) pauses the game, coming back
// resumes it, closing the window quits. The engine's overlay pass is drawn above the scenes.
// The window opens where the player left it (the first time: as large a portrait as the
// screen lets it be), F11 toggles full screen and Escape leaves it when nothing on the
// screen takes Escape itself, and a second launch on the same data folder brings it up.
#include <QWidget>
#include <memory>

#include "scenes/GameRun.h"
#include "engine/Clock.h"
#include "platform/desktop/DesktopServices.h"
#include "platform/desktop/StartUpWarmUp.h"

namespace engine {
class FrameLoop;
}

namespace platform {

class OverlayWidget;
class RaiseListener;
class WindowPlace;

// Qt's raster engine spreads each large fill over its global thread pool, a thread per core
// by default. The pictures painted at start-up gain from all of them; once the first picture
// is up, the game's repaints are small, and two threads cost less of the CPU than a dozen
// (a dialog's steps at pixel density 2 took a quarter less).
void useGameThreadPool();

class DesktopHost : public QObject {
    Q_OBJECT
public:
    // Throws AlreadyRunningError while another launch holds the data folder, and
    // GameRun::StartError for a launch the game refuses. `warmUp`: one
    // started before the application object (the program's main does), which must outlive
    // the host; without it the host starts one of its own.
    explicit DesktopHost(DesktopServices::Options services, GameOptions game = {}, StartUpWarmUp* warmUp = nullptr);
    ~DesktopHost() override;

    // Starts the game and shows the window; false (with a message on stderr) when start-up fails.
    bool start();
    QWidget& window() { return *window_; }
    GameRun& run() { return *run_; }
    DesktopServices& services() { return *services_; }
    // Whether a second launch finds this one to bring up.
    bool answersSecondLaunch() const;
    // Full screen, or back to the window it was.
    void toggleFullScreen();
    // Where the window's size and place are kept between launches (the host saves it as
    // the program quits and as the host goes).
    void saveWindowPlace();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setPaused(bool paused);
    void startFrames();
    void bringToFront();

    std::unique_ptr<StartUpWarmUp> ownWarmUp_; // first: it runs while the rest is made
    StartUpWarmUp* warmUp_;
    engine::RealClock clock_;
    std::unique_ptr<QWidget> window_;
    OverlayWidget* overlay_ = nullptr;
    // Before the game: the services outlive it.
    std::unique_ptr<DesktopServices> services_;
    std::unique_ptr<GameRun> run_;
    std::unique_ptr<engine::FrameLoop> loop_;
    std::unique_ptr<WindowPlace> place_;
    RaiseListener* raiseListener_ = nullptr;
    bool shown_ = false;
    bool placeSaved_ = false;
    bool waitingForFirstPaint_ = false;
};

} // namespace platform

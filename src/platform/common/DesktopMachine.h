#pragma once
// What every launch on a desktop machine is given, whatever shows it (the program's window
// or a tool's headless screen): the data folder, held by this launch alone, with its
// settings store; the desktop's device facts; the simulated ad network drawn over the
// screen; web requests. The browser and the sound output are the host's choice.
#include <QString>
#include <memory>

class QWidget;

namespace engine {
class Engine;
}

namespace platform {

struct Services;
class InstanceLock;
class FileSettingsStore;
class DesktopDevice;
class LateWebRequests;
class SimulatedAdSdk;

class DesktopMachine {
public:
    struct Options {
        QString dataDir;
        // The ad network in its manual mode (tools and tests), else in real time.
        bool manualAds = false;
        bool webRequests = true;
        // The web requests (each a run of the fetch program) start only after
        // firstPictureShown(), whatever asks before: a window's first picture does not
        // share the machine with them.
        bool webAfterFirstPicture = false;
    };

    // Fills in `services` (all but the browser and the sound). `screen` is the widget the
    // ads are drawn over; it must outlive the machine. Throws AlreadyRunningError while
    // another launch holds the data folder.
    DesktopMachine(const Options& options, QWidget* screen, Services& services);
    ~DesktopMachine();
    DesktopMachine(const DesktopMachine&) = delete;
    DesktopMachine& operator=(const DesktopMachine&) = delete;

    // The ad network reports through the engine: in real time each event wakes the frame
    // loop; in manual time each frame moves the network's clock on by one frame.
    void attach(engine::Engine& engine);
    // Nothing more is reported: the game is about to be torn down.
    void detach();

    // The window's first picture is on the screen.
    void firstPictureShown();

    SimulatedAdSdk& adNetwork() { return *ads_; }
    DesktopDevice& device() { return *device_; }

private:
    std::unique_ptr<InstanceLock> lock_;
    std::unique_ptr<FileSettingsStore> settings_;
    std::unique_ptr<DesktopDevice> device_;
    std::unique_ptr<LateWebRequests> web_;
    std::unique_ptr<SimulatedAdSdk> ads_;
};

} // namespace platform

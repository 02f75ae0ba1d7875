#pragma once
// The services of a launch without a window of its own, on a clock the caller moves: the
// test driver, the screenshot tool, the tests and benchmarks that run the whole game. It is
// the desktop machine seen from a tool: the settings store in the data folder (held by this
// launch alone, as the program holds it), the desktop's device facts and the simulated ad
// network; addresses opened are recorded rather than handed to a browser, and sound is
// silent unless asked for.
#include <QString>
#include <memory>

#include "engine/Clock.h"
#include "services/Services.h"
#include "services/ServicesFactory.h"
#include "platform/common/DesktopMachine.h"

class QWidget;

namespace platform {

class RecordingBrowser;

struct HeadlessServiceOptions {
    // Where the settings store lives (a tool or test gives a fresh folder of its own; empty
    // is refused rather than taken as the working directory).
    QString dataDir;
    // Whether the game may make web requests (the house ads). Off: services().web is null
    // and the house ad ends every attempt as if the network were down.
    bool webRequests = false;
    // The silent output, keeping time on the clock; off: the system's sound device (or
    // the null audio device), opened when a sound is first wanted.
    bool silentAudio = true;
    // The simulated ad network in its manual mode: a load completes a few frames after it
    // is asked for, nothing on an ad's screen times itself, and the tool earns rewards and
    // closes ads through adNetwork(). Off: the network keeps real time.
    bool manualAds = true;
};

class HeadlessServices final : public ServicesFactory {
public:
    // `screen` is the widget the ads are drawn over; it must outlive the services.
    // Throws AlreadyRunningError while another launch holds the data folder.
    HeadlessServices(const HeadlessServiceOptions& options, engine::Clock& clock, QWidget* screen);
    ~HeadlessServices() override;

    Services& services() override { return services_; }
    void attach(engine::Engine& engine) override { machine_.attach(engine); }
    void detach() override { machine_.detach(); }

    // The controls a tool has over the machine around the game.
    SimulatedAdSdk& adNetwork() { return machine_.adNetwork(); }
    DesktopDevice& device() { return machine_.device(); }
    RecordingBrowser& browser() { return *browser_; }

private:
    Services services_;
    DesktopMachine machine_;
    std::unique_ptr<RecordingBrowser> browser_;
    std::unique_ptr<Audio> audio_;
};

} // namespace platform

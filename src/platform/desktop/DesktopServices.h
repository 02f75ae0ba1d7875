#pragma once
// The desktop's services for one launch of the game: the settings store in the data
// folder (held by this launch alone), the system browser, the desktop's device facts, the
// simulated ad network drawn over the window, sound on the system's device, web requests.
#include <QString>
#include <memory>

#include "engine/Clock.h"
#include "platform/Services.h"
#include "platform/ServicesFactory.h"

class QWidget;

namespace platform {

class InstanceLock;
class FileSettingsStore;
class DesktopBrowser;
class DesktopDevice;
class NetworkWebRequests;
class SimulatedAdSdk;

class DesktopServices final : public ServicesFactory {
public:
    struct Options {
        // Where the settings store lives. Empty: the desktop's usual place for app data.
        QString dataDir;
        // Whether the game may make web requests (the house ads). Off: services().web is
        // null and the house ad ends every attempt as if the network were down.
        bool webRequests = true;
    };

    // `screen` is the widget the ads are drawn over; it must outlive the services.
    // Throws AlreadyRunningError while another launch holds the data folder.
    DesktopServices(Options options, engine::Clock& clock, QWidget* screen);
    ~DesktopServices() override;

    Services& services() override { return services_; }
    void attach(engine::Engine& engine) override;
    void detach() override;

    static QString defaultDataDir();

private:
    std::unique_ptr<InstanceLock> lock_;
    Services services_;
    std::unique_ptr<FileSettingsStore> settings_;
    std::unique_ptr<DesktopBrowser> browser_;
    std::unique_ptr<DesktopDevice> device_;
    std::unique_ptr<Audio> audio_;
    std::unique_ptr<NetworkWebRequests> web_;
    std::unique_ptr<SimulatedAdSdk> ads_;
};

// Lets the simulated ad network report through the engine: in real time each event wakes
// the frame loop; in manual time each frame moves the network's clock on by one frame.
void connectAdNetwork(SimulatedAdSdk& network, engine::Engine& engine);

} // namespace platform

#pragma once
// The desktop program's services for one launch of the game: those of the desktop machine
// (DesktopMachine.h), the system browser, and sound on the system's device.
#include <QString>
#include <memory>

#include "engine/Clock.h"
#include "services/Services.h"
#include "services/ServicesFactory.h"
#include "platform/common/DesktopMachine.h"

class QWidget;

namespace platform {

class DesktopBrowser;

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
    DesktopServices(const Options& options, engine::Clock& clock, QWidget* screen);
    ~DesktopServices() override;

    Services& services() override { return services_; }
    void attach(engine::Engine& engine) override { machine_.attach(engine); }
    void detach() override { machine_.detach(); }
    // The window's first picture is on the screen: what waited for it may load now (the web
    // module; the sound module waits for the first sound anyway).
    void firstPictureShown() { machine_.firstPictureShown(); }

    static QString defaultDataDir();
    // The data folder a launch given `dataDir` (empty: none) uses.
    static QString dataDirFor(const QString& dataDir) { return dataDir.isEmpty() ? defaultDataDir() : dataDir; }
    // The data folder this launch holds.
    const QString& dataDir() const { return dataDir_; }
    DesktopBrowser& browser() { return *browser_; }

private:
    QString dataDir_;
    Services services_;
    DesktopMachine machine_;
    std::unique_ptr<DesktopBrowser> browser_;
    std::unique_ptr<Audio> audio_;
};

} // namespace platform

#pragma once
// oddword-drive: the game under a manual clock, played one command line at a time.
//
// Extension points. Each subsystem adds what it needs in a file of its own under
// tools/drive/ (every tools/drive/*.cpp is built into the driver), through static objects:
//
//   // a command: "ad fill on" reaches the handler with args "fill on"
//   static drive::Command ad("ad", [](drive::Session& s, const QString& args) -> QString {
//       if (args == "state") return "interstitial=none reward=none";  // answered "ok <value>"
//       throw drive::Error("unknown ad command: " + args);             // answered "error <reason>"
//   });
//
//   // names appended to the `screen` answer while they are open; each also covers every
//   // control outside its own root (root nullptr: covers every control)
//   static drive::ScreenHook adOverlay([](drive::Session& s) {
//       return QList<drive::Overlay>{{"Ad.Interstitial", nullptr}};
//   });
//
//   // a command-line option, read by its owner (usually in a launch hook)
//   static drive::Option houseAds("houseads", "URL", "base address of the house-ad service");
//
//   // runs for every launch: the first and each `restart`
//   static drive::LaunchHook hook({
//       .configure = [](platform::HeadlessOptions& o) { ... }, // before the launch is built
//       .beforeStart = [](drive::Session& s) { ... },     // launch built, scene not yet opened
//       .beforeEnd = [](drive::Session& s) { ... },       // just before the launch ends
//   });
//
// Handlers run on the main thread between frames. Anything they throw becomes the error
// answer (its what() is the reason); they never print to standard output themselves.
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <stdexcept>

#include "platform/headless/HeadlessHost.h"

class QWidget;

namespace engine {
class Engine;
class ManualClock;
} // namespace engine

namespace drive {

// A refused command: the reason is the answer's text after "error ".
class Error : public std::runtime_error {
public:
    explicit Error(const QString& reason) : std::runtime_error(reason.toStdString()) {}
};

class Session;

using Handler = std::function<QString(Session&, const QString& args)>;

struct Command {
    Command(const QString& name, Handler handler);
};

// Something open over the screens: its name in `screen`, and the object inside which
// controls stay reachable while it is open (nullptr: nothing is reachable).
struct Overlay {
    QString name;
    QObject* root = nullptr;
};

struct ScreenHook {
    explicit ScreenHook(std::function<QList<Overlay>(Session&)> openOverlays);
};

struct Option {
    Option(const QString& name, const QString& valueName, const QString& description);
    bool isSet() const;
    QString value() const;

private:
    QString name_;
};

struct LaunchPhases {
    std::function<void(platform::HeadlessOptions&)> configure = {};
    std::function<void(Session&)> beforeStart = {};
    std::function<void(Session&)> beforeEnd = {};
};

struct LaunchHook {
    explicit LaunchHook(LaunchPhases phases);
};

// The running launch and what the commands need of it.
class Session {
public:
    virtual ~Session() = default;
    // The launch: the game, its services and the controls of the machine around it.
    virtual platform::HeadlessHost& run() = 0;
    virtual engine::Engine& engine() = 0;
    virtual engine::ManualClock& clock() = 0;
    // The widget the scenes are shown in (540x960 unless --size says otherwise, shown on the
    // offscreen platform).
    virtual QWidget* screen() = 0;
    // One frame of dt seconds: both clocks move on, pending events are handled, the engine
    // ticks.
    virtual void frame(double dt) = 0;
    // Ends this launch and starts a new one on the same data directory.
    virtual void restart() = 0;
    // The driver stops after answering the current command.
    virtual void requestQuit() = 0;
};

// --- used by the driver itself
namespace registry {
const Handler* find(const QString& name);
QStringList commandNames();
QList<Overlay> openOverlays(Session& session); // from the screen hooks, in registration order
QList<LaunchPhases> launchHooks();
struct OptionSpec {
    QString name, valueName, description;
};
QList<OptionSpec> options();
void setOptionValue(const QString& name, const QString& value);
} // namespace registry

} // namespace drive

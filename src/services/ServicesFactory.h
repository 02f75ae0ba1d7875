#pragma once
// What a platform builds for each launch of the game: the services behind the interfaces of
// this folder. A platform's host (its `main`, or a tool's launcher) makes its factory and
// hands it to the game, which attaches it once its engine exists and detaches it before the
// engine goes:
//
//   DesktopServices factory(...);
//   GameRun run(clock, screen, factory, options); // calls factory.attach(engine)
//   ...
//   // ~GameRun: quit, factory.detach(), then the game is torn down
namespace engine {
class Engine;
}

namespace platform {

struct Services;

class ServicesFactory {
public:
    virtual ~ServicesFactory() = default;
    ServicesFactory() = default;
    ServicesFactory(const ServicesFactory&) = delete;
    ServicesFactory& operator=(const ServicesFactory&) = delete;

    // This launch's services. They outlive the game they are handed to.
    virtual Services& services() = 0;
    // The game's engine exists: services that finish work on their own (on another thread,
    // or as frames pass) report it through the engine from now on.
    virtual void attach(engine::Engine& engine) = 0;
    // The game is about to be torn down: nothing reports into it any more.
    virtual void detach() = 0;
};

} // namespace platform

#pragma once
// Work that Qt does at its first need, done ahead on threads of their own while the main
// thread gets on with starting the game:
// - reading the system's font configuration (fontconfig's files and caches), the largest
//   single cost of the first text a Qt program draws on Linux. It needs nothing from Qt, so
//   it starts before the QApplication, while Qt connects to the display;
// - connecting to the session bus, which the accessibility bridge waits for when the first
//   widget gets a text (on a machine without a bus, finding that out means starting a
//   helper program). It needs the QApplication.
#include <thread>

namespace platform {

class StartUpWarmUp {
public:
    StartUpWarmUp(); // make it before the QApplication
    ~StartUpWarmUp(); // waits for what still runs
    StartUpWarmUp(const StartUpWarmUp&) = delete;
    StartUpWarmUp& operator=(const StartUpWarmUp&) = delete;

    // Call once the QApplication exists.
    void applicationCreated();

private:
    std::thread fonts_;
    std::thread bus_;
};

} // namespace platform
